/*
 * Builds an input dialog at run time from titled groups and typed fields, laid out in unscaled
 * design pixels that each placed widget keeps in its designRect property. An Add method for a
 * field creates the editor under a prefixed object name and hands it to AddToGroup, which gives it
 * a row, raises the group's designHeight and resizes the dialog, so a group has to exist before
 * its fields. GetValue later finds the editor by that name and wraps its content in a TValue.
 * Edits rerun the caller's check to enable or disable Ok, and Confirm runs the caller's Ok
 * callback before closing with 1.
 */
#include "EditParams.h"

#include "Format.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <cmath>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// ---- TValue ----

TValue::TValue(Kind kind, double number, const QString &text)
    : FKind(kind)
    , FText(text)
    , FNumber(number)
{ }

// Text is the one kind kept in FText. The others share the double FNumber: a Boolean as 1 or 0, an
// integer without loss, a date-time as its number.
TValue TValue::FromString(const QString &v)
{
    return TValue(vkString, 0, v);
}
TValue TValue::FromFloat(double v)
{
    return TValue(vkFloat, v);
}
TValue TValue::FromBoolean(bool v)
{
    return TValue(vkBoolean, v ? 1 : 0);
}
TValue TValue::FromInteger(int v)
{
    return TValue(vkInteger, v);
}
TValue TValue::FromDateTime(TDateTime v)
{
    return TValue(vkDateTime, v);
}

QString TValue::AsString() const
{
    switch (FKind) {
    case vkEmpty:
        return QString();
    case vkString:
        return FText;
    case vkBoolean:
        return FNumber != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case vkInteger:
        return QString::number(static_cast<int>(FNumber));
    // Floats and date-times: a date-time comes out as its plain number, not as a formatted date.
    default:
        return ksb::rtl::FloatToStr(FNumber);
    }
}

double TValue::AsExtended() const
{
    // Text is not parsed: a string "12" reads as 0 here, and in the same way as 0 or false in the
    // integer and Boolean accessors.
    return FKind == vkString ? 0.0 : FNumber;
}

bool TValue::AsBoolean() const
{
    return FKind == vkString ? false : FNumber != 0;
}

int TValue::AsInteger() const
{
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return FKind == vkString ? 0 : static_cast<int>(FNumber);
}

TDateTime TValue::AsDateTime() const
{
    return AsExtended();
}

// ---- the dialog ----

TEditParamsForm::TEditParamsForm(QWidget *pOwner, const QString &pTitel)
    : QDialog(
        pOwner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("EditParamsForm"));
    setWindowTitle(pTitel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *layout = new QVBoxLayout(PANELscale);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titles = new QWidget(PANELscale);
    auto *titles = new QVBoxLayout(m_titles);
    titles->setContentsMargins(12, 0, 12, 0);
    titles->setSpacing(0);
    m_titles->hide();
    layout->addWidget(m_titles);

    panelgroups = new QWidget(PANELscale);
    panelgroups->setObjectName(QStringLiteral("panelgroups"));
    layout->addWidget(panelgroups, 1);

    Panel3 = new QWidget(PANELscale);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(36); // the user scale applies to it with the panel
    layout->addWidget(Panel3);
    BTNOk = new QPushButton(QStringLiteral("Ok"), Panel3);
    BTNOk->setObjectName(QStringLiteral("BTNOk"));
    BTNCancel = new QPushButton(QStringLiteral("Annuleren"), Panel3);
    BTNCancel->setObjectName(QStringLiteral("BTNCancel"));
    connect(BTNOk, &QPushButton::clicked, this, [this]() { Confirm(); });
    connect(BTNCancel, &QPushButton::clicked, this, [this]() { done(2); });

    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // Reads m_titles and places both buttons, so it can only run once these exist.
    SizeDialog();
}

void TEditParamsForm::Place(QWidget *w, int x, int y, int width, int height)
{
    // The unscaled rectangle is kept beside the real geometry, so that later layout starts from
    // design numbers and never has to read scaled ones back.
    w->setProperty("designRect", QRect(x, y, width, height));
    ksb::ui::setDesignGeometry(w, QRect(x, y, width, height), ksb::ui::userScale());
}

void TEditParamsForm::SizeDialog()
{
    const int s = ksb::ui::userScale();
    // At the default width of 486, Ok starts at 310 and Annuleren at 398, which leaves 8 pixels
    // between them and 8 at the right edge.
    Place(BTNOk, DialogWidth() - 176, 7, 80, 22);
    Place(BTNCancel, DialogWidth() - 88, 7, 80, 22);
    // isHidden tells whether the titles were switched on even while the dialog is not yet shown;
    // isVisible would be false until then. Their size hint is in real pixels already and is
    // therefore added after the scaling.
    const int titles = m_titles->isHidden() ? 0 : m_titles->sizeHint().height();
    setFixedSize(ksb::ui::scaled(DialogWidth(), s), ksb::ui::scaled(MyHeight, s) + titles);
}

// Groups and buttons move to the new width at once. Fields already placed keep their x and width,
// which were worked out from the earlier label space, so the new label space and spacing count
// only for fields added afterwards.
void TEditParamsForm::SetBounds(int pFormWidth, int pLabelspace, int pVertSpacing)
{
    MyWidth = pFormWidth;
    MyLabelSpace = pLabelspace;
    Myspacing = pVertSpacing;
    PlaceGroups();
    SizeDialog();
}

void TEditParamsForm::ChangeStyleLookupGroup(const QString &pStylename)
{
    // Read when a group is created; existing groups keep their style.
    GroupStyle = pStylename;
}

void TEditParamsForm::CreateGroup(const QString &pName, const QString &pTitle)
{
    auto *group = new QGroupBox(pTitle, panelgroups);
    group->setObjectName(pName);
    group->setProperty("styleLookup", GroupStyle);
    // Height of a group without fields. AddToGroup starts from it, so the first row lies at 20 - 7
    // = 13.
    group->setProperty("designHeight", 20);
    group->show();
    Lastgroupbox = group;
    // Sets the designRect that is read next. A first group gets top 5 and height 20, so MyHeight
    // becomes 5 + 20 + 36 + 10 = 71, where 36 is the height of the button panel.
    PlaceGroups();
    const QRect r = group->property("designRect").toRect();
    MyHeight = r.top() + r.height() + 36 + 10;
}

void TEditParamsForm::PlaceGroups()
{
    // Stacks the groups in child order, which is the order of creation, with 5 pixels above each.
    // Groups of height 52 and 20 get the tops 5 and 62. It runs again after each field, since a
    // group that grows pushes down those below it.
    int y = 0;
    for (QObject *child : panelgroups->children()) {
        auto *group = qobject_cast<QGroupBox *>(child);
        if (!group)
            continue;
        const int h = group->property("designHeight").toInt();
        Place(group, 5, y + 5, DialogWidth() - 10, h);
        y += 5 + h;
    }
}

QGroupBox *TEditParamsForm::FindGroup(const QString &pGroep) const
{
    // The name must match exactly; of two groups with the same name, the one created first is
    // found.
    for (QObject *child : panelgroups->children()) {
        auto *group = qobject_cast<QGroupBox *>(child);
        if (group && group->objectName() == pGroep)
            return group;
    }
    return nullptr;
}

// Takes over the field and its companions: they arrive without a parent and either become children
// of the group or are deleted here, so a caller must not touch them after a false result.
bool TEditParamsForm::AddToGroup(const QString &pGroep, QWidget *field,
    const QList<QWidget *> &companions, int height, int bottomLessTop)
{
    QGroupBox *group = FindGroup(pGroep);
    if (IsFirst) {
        IsFirst = false;
        if (group)
            m_activeField = field;
    }
    if (!group) {
        delete field;
        qDeleteAll(companions);
        return false;
    }
    // The 7 pixels kept free at the bottom of the group come off again. With spacing 10, a first
    // row of height 22 at 13 makes the group 13 + 22 + 10 + 7 = 52 high, and the next row starts
    // at 52 - 7 = 45.
    const int top = group->property("designHeight").toInt() - 7;
    const QRect design = field->property("designRect").toRect();
    field->setParent(group);
    Place(field, design.x(), top, design.width(), height);
    for (QWidget *c : companions) { // labels and buttons beside the field, same row
        const QRect r = c->property("designRect").toRect();
        c->setParent(group);
        Place(c, r.x(), top + r.y(), r.width(), r.height());
        c->show();
    }
    // The caption has to be the first companion. It is fitted after the whole row is placed,
    // because FitCaption shifts the widgets already in the group, and before the group and dialog
    // are sized, because it can change DialogWidth().
    if (auto *caption = companions.isEmpty() ? nullptr : qobject_cast<QLabel *>(companions.first()))
        FitCaption(group, caption);
    group->setProperty("designHeight", top + height + Myspacing + 7 + bottomLessTop);
    PlaceGroups();
    // The last group is the lowest one, so it fixes the dialog's height even when the field went
    // into an earlier group. Finding a group means that CreateGroup has run and set the pointer.
    const QRect last = Lastgroupbox->property("designRect").toRect();
    MyHeight = last.top() + last.height() + 51;
    SizeDialog();
    // setParent hides a widget, so it must be shown explicitly or it would be missing from a
    // dialog that is already open.
    field->show();
    return true;
}

void TEditParamsForm::FitCaption(QGroupBox *group, QLabel *caption)
{
    const QRect column = caption->property("designRect").toRect();
    const int need = caption->fontMetrics().horizontalAdvance(caption->text()) + 2;
    // Only a caption in the label column at x 12 counts, and one that fits changes nothing.
    if (column.x() != 12 || need <= column.width())
        return;
    // Example: in a column 100 wide, a caption that needs 130 gives grow 30. The captions of that
    // width become 130, a field at 115 moves to 145, and the default dialog width goes from 486 to
    // 516.
    const int grow = need - column.width();
    for (QObject *child : group->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || !w->property("designRect").isValid())
            continue;
        // A text line at the same x but of another width is neither a caption nor right of the
        // column, so it stays as it is.
        QRect r = w->property("designRect").toRect();
        if (r.x() == column.x() && r.width() == column.width())
            r.setWidth(need); // a caption of the same column
        else if (r.x() > column.right())
            r.translate(grow, 0);
        else
            continue;
        Place(w, r.x(), r.y(), r.width(), r.height());
    }
    // Enters DialogWidth(); the caller's PlaceGroups and SizeDialog then carry it to the groups,
    // the buttons and the window.
    m_widened += grow;
}

// A label beside a field: x and width in design pixels, y relative to the field's row.
QLabel *TEditParamsForm::MakeLabel(QGroupBox *, const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    // With the default label space the caption ends at 112 and the field starts at 115, as fields
    // are placed at MyLabelSpace + 15.
    label->setProperty("designRect", QRect(12, 0, MyLabelSpace, 22));
    return label;
}

namespace {

// For the field itself only x and width matter: AddToGroup replaces the y of 0 and the height of
// 22 by those of the row.
QWidget *designed(QWidget *w, int x, int width)
{
    w->setProperty("designRect", QRect(x, 0, width, 22));
    return w;
}

} // namespace

bool TEditParamsForm::AddStringParam(const QString &pGroep, const QString &pNaam,
    const QString &pOms, int pWidth, const QString &pValue, int pLength)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("ED") + pNaam);
    // Zero or less keeps the line edit's own limit. With a limit set, a longer pValue is cut to
    // it.
    if (pLength > 0)
        edit->setMaxLength(pLength);
    edit->setText(pValue);
    designed(edit, MyLabelSpace + 15, pWidth);
    // Connected after the value is set, so that filling in the start value does not call the
    // caller's check while the dialog is still being built. The other Add methods keep the same
    // order.
    connect(edit, &QLineEdit::textChanged, this, [this]() { ParamChanged(); });
    return AddToGroup(
        pGroep, edit, { MakeLabel(nullptr, QStringLiteral("LBL") + pNaam, pOms) }, 22);
}

bool TEditParamsForm::AddPassParam(const QString &pGroep, const QString &pNaam, const QString &pOms,
    int pWidth, const QString &pValue, int pLength)
{
    if (!AddStringParam(pGroep, pNaam, pOms, pWidth, pValue, pLength))
        return false;
    // Found again by its name, so the name has to be unique among the text fields; with a
    // duplicate, the search could return the other field.
    findChild<QLineEdit *>(QStringLiteral("ED") + pNaam)->setEchoMode(QLineEdit::Password);
    return true;
}

bool TEditParamsForm::AddNumberParam(const QString &pGroep, const QString &pNaam,
    const QString &pOms, int pWidth, double pValue, int pDec, double, double, const QString &pMaat)
{
    auto *edit = new TTMSFNCEdit;
    edit->setObjectName(QStringLiteral("NUM") + pNaam);
    edit->SetEditType(etSignedFloat);
    edit->SetPrecision(pDec);
    edit->SetFloatValue(pValue);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    designed(edit, MyLabelSpace + 15, pWidth);
    connect(edit, &QLineEdit::textChanged, this, [this]() { ParamChanged(); });
    // The unit stands 6 pixels right of the field: with label space 100 and pWidth 80 the field
    // runs from 115 to 195 and the unit starts at 201.
    auto *unit = new QLabel(pMaat);
    unit->setObjectName(QStringLiteral("LBL") + pNaam + QStringLiteral("2"));
    unit->setProperty("designRect",
        QRect(MyLabelSpace + 15 + pWidth + 6, 0, MyWidth - pWidth - MyLabelSpace, 22));
    return AddToGroup(
        pGroep, edit, { MakeLabel(nullptr, QStringLiteral("LBL") + pNaam, pOms), unit }, 22);
}

bool TEditParamsForm::AddSpinboxParam(const QString &pGroep, const QString &pNaam,
    const QString &pOms, int pWidth, int pValue, int pMax, int pMin)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(QStringLiteral("SB") + pNaam);
    // The range goes in before the value, because a spin box clips to its current range: under the
    // default maximum of 99, a value of 250 would become 99.
    spin->setMaximum(pMax);
    spin->setMinimum(pMin);
    spin->setValue(pValue);
    designed(spin, MyLabelSpace + 15, pWidth);
    connect(spin, &QSpinBox::valueChanged, this, [this]() { ParamChanged(); });
    return AddToGroup(
        pGroep, spin, { MakeLabel(nullptr, QStringLiteral("LBL") + pNaam, pOms) }, 22);
}

bool TEditParamsForm::AddCheckBoxParam(
    const QString &pGroep, const QString &pNaam, const QString &pOms, int pWidth, bool pValue)
{
    auto *check = new QCheckBox(pOms);
    check->setObjectName(QStringLiteral("CH") + pNaam);
    check->setChecked(pValue);
    designed(check, MyLabelSpace + 15, pWidth);
    connect(check, &QCheckBox::toggled, this, [this]() { ParamChanged(); });
    // The check box carries its own text in the field column, so there is no caption to pass or to
    // fit.
    return AddToGroup(pGroep, check, {}, 22);
}

bool TEditParamsForm::AddComboboxParam(const QString &pGroep, const QString &pNaam,
    const QString &pOms, int pWidth, int pIndex, const QStringList &pLines)
{
    auto *combo = new TCombobox;
    combo->setObjectName(QStringLiteral("CB") + pNaam);
    combo->addItems(pLines);
    // The items must be in place first, since an index can only select an existing row. Without a
    // selection GetValue reads -1.
    combo->setCurrentIndex(pIndex);
    designed(combo, MyLabelSpace + 15, pWidth);
    connect(combo, &QComboBox::currentIndexChanged, this, [this]() { ParamChanged(); });
    return AddToGroup(
        pGroep, combo, { MakeLabel(nullptr, QStringLiteral("LBL") + pNaam, pOms) }, 22);
}

bool TEditParamsForm::AddDateParam(
    const QString &pGroep, const QString &pNaam, const QString &pOms, int pWidth, TDateTime pValue)
{
    auto *date = new TQVCalendar;
    date->setObjectName(QStringLiteral("DT") + pNaam);
    date->SetDate(pValue);
    designed(date, MyLabelSpace + 15, pWidth);
    connect(date, &TQVCalendar::OnChange, this, [this]() { ParamChanged(); });
    return AddToGroup(
        pGroep, date, { MakeLabel(nullptr, QStringLiteral("LBL") + pNaam, pOms) }, 22);
}

bool TEditParamsForm::AddMemoParam(const QString &pGroep, const QString &pNaam, const QString &pOms,
    int pWidth, const QStringList *pValue, int pHeight)
{
    auto *memo = new QPlainTextEdit;
    memo->setObjectName(QStringLiteral("ME") + pNaam);
    // Null leaves the memo blank.
    if (pValue)
        memo->setPlainText(pValue->join(QLatin1Char('\n')));
    memo->setProperty("styleLookup", QStringLiteral("memostyle"));
    designed(memo, MyLabelSpace + 15, pWidth);
    connect(memo, &QPlainTextEdit::textChanged, this, [this]() { ParamChanged(); });
    // pHeight is the height of the row; the caption keeps its 22 pixels and stands level with the
    // top of the memo.
    return AddToGroup(
        pGroep, memo, { MakeLabel(nullptr, QStringLiteral("LBL") + pNaam, pOms) }, pHeight);
}

bool TEditParamsForm::AddKLNRSelect(const QString &pGroep, const QString &pNaam,
    const QString &pOms, int pWidth, const QString &pKL, const QString &pValue,
    const QString &pValue2)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("ED") + pNaam);
    edit->setText(pValue);
    edit->setProperty("KL", pKL); // the relation kind, "K" or "L"
    designed(edit, MyLabelSpace + 15, pWidth);
    connect(edit, &QLineEdit::textChanged, this, [this]() { ParamChanged(); });
    auto *name = new QLabel(pValue2);
    name->setObjectName(QStringLiteral("labelklnr"));
    name->setProperty("designRect",
        QRect(MyLabelSpace + 15 + pWidth + 5, 0, MyWidth - MyLabelSpace - pWidth, 22));
    return AddToGroup(
        pGroep, edit, { MakeLabel(nullptr, QStringLiteral("LBL") + pNaam, pOms), name }, 22);
}

bool TEditParamsForm::AddFilename(const QString &pGroep, const QString &pNaam, const QString &pOms,
    int pWidth, const QString &pFolder, const QString &pFilter, const QString &pValue, bool pOpen)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("ED") + pNaam);
    edit->setText(JoinPath(QString(), pFolder, pValue));
    // The last 40 pixels of pWidth are for the browse button: with pWidth 300 the edit runs from
    // 115 to 375 and the button from 380 to 413.
    designed(edit, MyLabelSpace + 15, pWidth - 40);
    connect(edit, &QLineEdit::textChanged, this, [this]() { ParamChanged(); });
    auto *browse = new QPushButton(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("BTN") + pNaam);
    browse->setProperty("designRect", QRect(MyLabelSpace + 15 + pWidth - 40 + 5, 0, 33, 22));
    ksb::ui::makePlainButton(browse);
    // Becomes null when the edit is deleted, so the click handler never follows a dangling
    // pointer.
    QPointer<QLineEdit> field(edit);
    connect(browse, &QPushButton::clicked, this, [this, field, pFolder, pFilter, pOpen]() {
        if (!field)
            return;
        auto &presenter = ksb::ui::Presenter::instance();
        const QString chosen = pOpen
            ? presenter.openFileName(this, pFolder, pFilter, field->text())
            : presenter.saveFileName(this, pFolder, pFilter, field->text());
        // An empty answer keeps the current text. A new name goes through textChanged and so
        // reruns the check.
        if (!chosen.isEmpty())
            field->setText(chosen);
        field->setFocus();
    });
    return AddToGroup(
        pGroep, edit, { MakeLabel(nullptr, QStringLiteral("LBL") + pNaam, pOms), browse }, 22);
}

bool TEditParamsForm::AddTitel(const QString &pGroep, const QString &pTekst)
{
    auto *label = new QLabel(pTekst);
    label->setWordWrap(false);
    label->setFocusPolicy(Qt::NoFocus);
    if (pGroep.isEmpty()) {
        label->setParent(m_titles);
        label->setContentsMargins(0, 10, 0, 5);
        m_titles->layout()->addWidget(label);
        m_titles->show();
        SizeDialog();
        return true;
    }
    designed(label, 12, label->sizeHint().width());
    const bool saveFirst = IsFirst;
    // The -5 draws the next row closer to the text: with spacing 10 it starts 27 pixels below this
    // one instead of 32.
    AddToGroup(pGroep, label, {}, 22, 5 - 10);
    IsFirst = saveFirst; // a text line is no field
    // Also the result for an unknown group, where AddToGroup has deleted the label.
    return true;
}

TValue TEditParamsForm::GetValue(const QString &, const QString &pParamnaam) const
{
    static const QStringList prefixes { "ED", "NUM", "CH", "CB", "DT", "ME", "SB" };
    for (QObject *g : panelgroups->children()) {
        if (!qobject_cast<QGroupBox *>(g))
            continue;
        for (QObject *child : g->children()) {
            const QString name = child->objectName();
            if (!name.endsWith(pParamnaam))
                continue;
            // What stands before the parameter name must be exactly a known prefix. Asked for
            // "Name", the object "EDLastName" leaves "EDLast" and is passed over; captions drop
            // out because "LBL" is not in the list.
            const QString prefix = name.left(name.size() - pParamnaam.size());
            if (!prefixes.contains(prefix))
                continue;
            // The prefix alone decides the cast, so each Add method must keep its prefix tied to
            // its widget class, and a new kind of field needs both a list entry and a branch here.
            if (prefix == QLatin1String("ED"))
                return TValue::FromString(static_cast<QLineEdit *>(child)->text());
            if (prefix == QLatin1String("NUM"))
                return TValue::FromFloat(static_cast<TTMSFNCEdit *>(child)->FloatValue());
            if (prefix == QLatin1String("CH"))
                return TValue::FromBoolean(static_cast<QCheckBox *>(child)->isChecked());
            if (prefix == QLatin1String("CB"))
                return TValue::FromInteger(static_cast<QComboBox *>(child)->currentIndex());
            if (prefix == QLatin1String("DT"))
                return TValue::FromDateTime(static_cast<TQVCalendar *>(child)->Date());
            if (prefix == QLatin1String("ME"))
                return TValue::FromString(static_cast<QPlainTextEdit *>(child)->toPlainText());
            // Only "SB" is left. The whole number is returned as a float kind, and AsInteger gives
            // it back unchanged.
            return TValue::FromFloat(static_cast<QSpinBox *>(child)->value());
        }
    }
    return TValue();
}

bool TEditParamsForm::CheckOk()
{
    // Without a check, Ok is allowed.
    return !OnCheckOkButton || OnCheckOkButton(this);
}

// Runs on each edit of a field. A check that itself changes a field's value comes back in here
// through that field's signal.
void TEditParamsForm::ParamChanged()
{
    BTNOk->setEnabled(CheckOk());
}

// Does not ask the check itself: the key handlers do so before calling it, and a disabled Ok
// button sends no click.
void TEditParamsForm::Confirm()
{
    // Called while the dialog is still open, so the callback can read the fields with GetValue.
    if (OnOkButton)
        OnOkButton(this);
    done(1);
}

void TEditParamsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    for (QObject *g : panelgroups->children()) {
        auto *group = qobject_cast<QGroupBox *>(g);
        if (!group)
            continue;
        for (QObject *child : group->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            // Labels take no Tab focus and are skipped. AddToGroup parents a field before its
            // companions, so a file name edit comes before its browse button.
            if (w && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        // Only the first group is searched, even when nothing in it takes the focus.
        break;
    }
    // Sets the first state of Ok, since adding fields does not run the check.
    if (OnCheckOkButton)
        BTNOk->setEnabled(OnCheckOkButton(this));
}

void TEditParamsForm::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focusWidget() == BTNOk) {
        // Asks the check afresh, because the button's state dates from the last edit or from
        // showing the dialog.
        if (BTNOk->isEnabled() && CheckOk())
            Confirm();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) { // closes when released
        event->accept();
        return;
    }
    // Passes over QDialog's handler, which would click the default button on Enter.
    QWidget::keyPressEvent(event);
}

void TEditParamsForm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        done(2);
    } else if (event->key() == Qt::Key_F12) {
        // Asks the callback directly, as CheckOk would also pass when none is set.
        if (OnCheckOkButton && OnCheckOkButton(this))
            Confirm();
    } else {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
}

void TEditParamsForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Scales the panel's content; the window's own size was already scaled in SizeDialog.
    ksb::ui::applyUserScale(PANELscale, ksb::ui::userScale());
}
