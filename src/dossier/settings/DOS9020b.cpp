/*
 * Lets the user edit one currency and leaves the values in its widgets for the caller to read; it
 * sends nothing to the server itself. The caller runs StelIn, and for a change also FillFields,
 * before showing it. Each edit and the spin box report changes to CheckOk, which keeps the state
 * of "Ok" that the Enter key depends on.
 */
#include "DOS9020b.h"

#include "MemTable.h"
#include "MessageBox.h"
#include "QV5Controls.h"
#include "WindowKit.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using ksb::dossiersettings::named;

namespace {

// QLineEdit applies the maximum to setText as well as to typing: with 3, a text of five characters
// keeps its first three.
TTMSFNCEdit *limitedEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = named(new TTMSFNCEdit(parent), name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TDOS9020bForm::TDOS9020bForm(QWidget *owner)
    : TScaledDialog(owner, "DOS9020bForm", QStringLiteral("Toevoegen/Wijzigen Munt"), 420, 230)
{
    auto *v = new QVBoxLayout(PANELscale);
    PANELh = named(new QWidget(PANELscale), "PANELh");
    auto *h = new QFormLayout(PANELh);
    h->setContentsMargins(0, 0, 0, 0);
    EDafk = limitedEdit(PANELh, "EDafk", 3);
    h->addRow(QStringLiteral("Munt : "), EDafk);
    v->addWidget(PANELh);
    PANELd = named(new QWidget(PANELscale), "PANELd");
    auto *d = new QFormLayout(PANELd);
    d->setContentsMargins(0, 0, 0, 0);
    EDoms = limitedEdit(PANELd, "EDoms", 30);
    EDsymbool = limitedEdit(PANELd, "EDsymbool", 1);
    EDkoers = named(new TTMSFNCEdit(PANELd), "EDkoers");
    EDkoers->SetEditType(etFloat);
    EDkoers->SetPrecision(8);
    EDkoers->setAlignment(Qt::AlignRight);
    // Starting at 0 keeps "Ok" disabled until a rate is entered.
    EDkoers->SetFloatValue(0);
    SBdec = named(new QSpinBox(PANELd), "SBdec");
    // QSpinBox pulls setValue into this range, so a row with 6 decimals would show 4.
    SBdec->setRange(0, 4);
    d->addRow(QStringLiteral("Omschrijving : "), EDoms);
    d->addRow(QStringLiteral("Symbool"), EDsymbool);
    d->addRow(QStringLiteral("Koers : "), EDkoers);
    d->addRow(QStringLiteral("Aantal Decimalen : "), SBdec);
    v->addWidget(PANELd);
    v->addStretch(1);
    // BTNok has to exist before the connections below, since CheckOk uses it at the first change.
    ksb::dossiersettings::okCancelButtons(this, v, BTNok, BTNcancel);
    for (TTMSFNCEdit *e : {EDafk, EDoms, EDsymbool, EDkoers})
        connect(e, &QLineEdit::textChanged, this, [this] { CheckOk(); });
    connect(SBdec, &QSpinBox::valueChanged, this, [this] { CheckOk(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    EDafk->setFocus();
    CheckOk();
}

void TDOS9020bForm::StelIn(const QString &pKind)
{
    const bool adding = pKind == QLatin1String("I");
    setWindowTitle(adding ? QStringLiteral("Toevoegen Munt") : QStringLiteral("Wijzigen Munt"));
    // Disabling the panel disables the code edit inside it for the user only; setText from code
    // still works, which FillFields and the caller rely on.
    PANELh->setEnabled(adding);
    CheckOk();
}

// The fields are filled in order, so a failure halfway shows a message and leaves the later fields
// as they were. CheckOk already runs on each change, but the closing call also covers a row whose
// values equal what the fields held.
void TDOS9020bForm::FillFields(const ksb::memtable::TFDMemTable &pDS)
{
    try {
        EDafk->setText(pDS.FieldByName(QStringLiteral("afk")).AsString().trimmed());
        EDoms->setText(pDS.FieldByName(QStringLiteral("munt")).AsString().trimmed());
        EDsymbool->setText(pDS.FieldByName(QStringLiteral("symbool")).AsString().trimmed());
        EDkoers->SetFloatValue(pDS.FieldByName(QStringLiteral("koers")).AsFloat());
        SBdec->setValue(pDS.FieldByName(QStringLiteral("muntdec")).AsInteger());
        EDoms->setFocus();
        CheckOk();
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij invullen velden\r\r") + QString::fromUtf8(e.what()), this);
    }
}

bool TDOS9020bForm::CheckOk()
{
    // Symbol and decimals do not count: USD with a description and rate 1.08 passes with an empty
    // symbol, while the same with rate 0 does not.
    const bool ok = !EDafk->text().isEmpty() && !EDoms->text().isEmpty() && EDkoers->FloatValue() != 0;
    BTNok->setEnabled(ok);
    return ok;
}

void TDOS9020bForm::keyPressEvent(QKeyEvent *event)
{
    // Enter on "Ok" confirms; elsewhere it has moved on as Tab before it gets here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == BTNok) {
        if (BTNok->isEnabled())
            done(1);
        // Leaves even when "Ok" is disabled, so Enter does not go on to QDialog, which would click
        // its default button.
        return;
    }
    if (!ksb::dossiersettings::swallowDialogKey(event))
        TScaledDialog::keyPressEvent(event);
}

void TDOS9020bForm::keyReleaseEvent(QKeyEvent *event)
{
    // CheckOk is passed as a function, so validity can be judged at the moment of the key and not
    // from an earlier result.
    if (!ksb::dossiersettings::dialogKey(this, event, [this] { return CheckOk(); }))
        TScaledDialog::keyReleaseEvent(event);
}
