/*
 * Shared building blocks for the CRM windows: form rows, dialog keys, grid positioning, relation
 * lookup, icons and round buttons. They keep no state of their own apart from the one-time
 * registration of the icon resources and some constant tables; results go to the caller through
 * return values and reference parameters. The parts are made to be chained: relationContacts
 * delivers the list that fillContacts puts in a combo, and roundButtons builds on roundButton,
 * which takes its picture from crmIcon.
 */
#include "CrmKit.h"

#include "GridStyle.h"
#include "NamedControls.h"

#include "DMForm.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"

#include "DOS500Objects.h"
#include "Format.h"

#include <QComboBox>
#include <map>
#include <QFile>
#include <QSvgRenderer>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

// The icons of the CRM windows live in this static library's resources (declared at
// global scope, as the resource compiler names them).
static void initCrmResources()
{
    // Resources in a static library are not registered by themselves, as the linker may drop the
    // object that does it. Without this call the ":/crm/..." paths could find nothing.
    Q_INIT_RESOURCE(crm);
}

namespace ksb::crm {

namespace {

// Puts label and field in one widget, so that hiding the returned widget hides both. The layout
// goes back through h for the caller to add the field to; addRow gives the so far parentless
// widget its parent.
QWidget *rowWithLabel(QFormLayout *form, const QString &label, const char *name, int labelWidth, QHBoxLayout *&h)
{
    auto *w = new QWidget;
    w->setObjectName(QLatin1String(name));
    h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto *l = new QLabel(label);
    l->setMinimumWidth(labelWidth);
    h->addWidget(l);
    form->addRow(w);
    return w;
}

} // namespace

QWidget *labelledRow(QFormLayout *form, const QString &label, QWidget *field, const char *name, int labelWidth)
{
    QHBoxLayout *h = nullptr;
    QWidget *row = rowWithLabel(form, label, name, labelWidth, h);
    // Stretch 1 gives the spare width to the field, while the label keeps to its minimum.
    h->addWidget(field, 1);
    return row;
}

QWidget *labelledRow(QFormLayout *form, const QString &label, QLayout *fields, const char *name, int labelWidth)
{
    QHBoxLayout *h = nullptr;
    QWidget *row = rowWithLabel(form, label, name, labelWidth, h);
    h->addLayout(fields, 1);
    return row;
}

// Neither the combo nor ids is cleared here. A combo index finds its id only when both start out
// equally long, normally empty, so a caller that refills must clear both first.
void fillContacts(const QList<QPair<int, QString>> &contacts, QComboBox *combo, QList<int> &ids, QWidget *row)
{
    for (const auto &[id, naam] : contacts) {
        ids.append(id);
        combo->addItem(naam);
    }
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    row->setVisible(combo->count() > 0);
}

// True means the key was handled, not that the dialog closed: when check refuses F12 or F8, the
// dialog stays open and the key is still used up. An empty check counts as passed. F8 where it is
// not offered gives false, so the caller can pass it on.
bool dialogKey(QDialog *dialog, const QKeyEvent *event, const std::function<bool()> &check, bool f8)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        dialog->done(2);
        return true;
    case Qt::Key_F12:
        if (!check || check())
            dialog->done(1);
        return true;
    case Qt::Key_F8:
        if (!f8)
            return false;
        if (!check || check())
            dialog->done(11);
        return true;
    default:
        return false;
    }
}

QTableView *listGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                     const QList<ksb::memtable::TableColumn> &columns)
{
    return ksb::ui::listGrid(new QTableView(parent), name, table, columns);
}

void placeRow(QTableView *grid, ksb::memtable::TFDMemTable &table, int position)
{
    if (!table.Active() || table.IsEmpty())
        return;
    if (position == -1 || !table.SetRecNo(position))
        table.First();
    // RecNo counts from 1 and model rows from 0, so record 3 is row 2.
    grid->setCurrentIndex(grid->model()->index(table.RecNo() - 1, 0));
}

bool onRow(const ksb::memtable::TFDMemTable &table)
{
    return table.Active() && !table.IsEmpty() && table.RecNo() >= 1;
}

bool lookupRelation(QWidget *owner, const QString &text, FoundRelation &found)
{
    auto &pickers = ksb::session::relationPickers();
    if (!pickers.installed() || text.trimmed().isEmpty())
        return false;
    auto picker = pickers.Create(owner);
    if (!picker)
        return false;
    // The three attempts run from left to right and stop at the first that yields 1, so the window
    // is shown only when neither search settled on a relation. The text is passed on as typed;
    // trimming served only the test for empty.
    if (picker->ZoekAdres(QString(), text, 2, 0) != 1 && picker->ZoekAdres(QString(), text, 0, 0) != 1
        && picker->ShowModal() != 1)
        return false;
    const TADR *adr = picker->GetCurrAdr();
    if (adr->DOSLocked == QLatin1String("J")) {
        MsgError(0, {}, QStringLiteral("Klant is geblokkeerd"), owner);
        return false;
    }
    // Filled in only after the block check, so after a false return found still holds what the
    // caller had in it.
    found.kl = adr->KL;
    found.klnr = adr->KLNR;
    found.naam = adr->NaamGem();
    found.alert.clear();
    // The pattern names \r\n first, so a Windows line end counts as one break and does not leave
    // an empty line between.
    ExtractBlock(adr->Opm.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r"))), found.alert,
                 QStringLiteral("BELL"), false);
    return true;
}

QList<QPair<int, QString>> relationContacts(TDMForm *dm, const QString &kl, const QString &klnr)
{
    QList<QPair<int, QString>> out;
    if (!dm || !dm->Open_aTBL(QStringLiteral("DOSCONTACTS"), QStringLiteral("*"),
                              QStringLiteral("kl=%1 AND klnr=%2").arg(QuotedSQL(kl), QuotedSQL(klnr)), QString(), -1, -1))
        return out;
    // This moves the cursor of dm's own aTBL and leaves it at the end, so a caller must not be
    // halfway through reading that table.
    for (dm->aTBL.First(); !dm->aTBL.Eof(); dm->aTBL.Next())
        out.append(qMakePair(dm->aTBL.FieldByName(QStringLiteral("ContactID")).AsInteger(),
                             dm->aTBL.FieldByName(QStringLiteral("NAAM")).AsString()));
    return out;
}

QIcon crmIcon(const QString &name)
{
    // The static makes registration happen once, on first use. timelineIcon has its own, since
    // either function may be called first.
    static const bool loaded = (initCrmResources(), true);
    Q_UNUSED(loaded);
    return QIcon(QStringLiteral(":/crm/icons/") + name);
}

QIcon timelineIcon(const QString &name)
{
    static const bool loaded = (initCrmResources(), true);
    Q_UNUSED(loaded);
    // "kind[_colour]_24.png": the kind's picture, red, orange or green, else blue.
    static const QRegularExpression pattern(QStringLiteral("^(ok|call|calendar|message)(?:_(red|orange|green))?_24\\.png$"));
    // For "ok_red_24.png" the captures are "ok" and "red", which gives tl_ok.svg in #d32f2f. For
    // "call_24.png" the second capture is empty, is not found in the map and so falls back to
    // blue.
    const auto match = pattern.match(name);
    if (!match.hasMatch())
        return QIcon();
    QFile file(QStringLiteral(":/crm/icons/tl_%1.svg").arg(match.captured(1)));
    if (!file.open(QIODevice::ReadOnly))
        return QIcon();
    static const std::map<QString, QByteArray> colours{{QStringLiteral("red"), "#d32f2f"},
                                                       {QStringLiteral("orange"), "#ef6c00"},
                                                       {QStringLiteral("green"), "#2e7d32"}};
    const auto colour = colours.find(match.captured(2));
    QByteArray svg = file.readAll();
    // The colour has to be filled in before the renderer is made, because that parses the SVG at
    // once.
    svg.replace("COLOR", colour != colours.end() ? colour->second : QByteArray("#1565c0"));
    QSvgRenderer renderer(svg);
    QPixmap pixmap(48, 48);
    // A new pixmap has undefined content, so without this the background could show rubbish.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Ends the painting before the icon takes its copy of the pixmap.
    painter.end();
    return QIcon(pixmap);
}

QToolButton *roundButton(QWidget *parent, const char *name, const QString &icon, const QString &text,
                         const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(crmIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setText(text);
    b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    b->setToolTip(hint.isEmpty() ? text : hint);
    // A click leaves the keyboard focus in the field where the user was typing.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QList<QToolButton *> roundButtons(QWidget *parent, std::initializer_list<RoundButton> row)
{
    QList<QToolButton *> made;
    for (const RoundButton &b : row) {
        *b.button = roundButton(parent, b.name, QLatin1String(b.icon), QString::fromUtf8(b.text), QString::fromUtf8(b.hint));
        if (b.clicked)
            QObject::connect(*b.button, &QToolButton::clicked, parent, [run = b.clicked] { run(); });
        made << *b.button;
    }
    return made;
}

QString crmStamp(TDateTime value)
{
    // The quotes keep the u as a plain letter, and nn stands for minutes, as mm is the month.
    return ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy hh\"u\"nn"), value);
}

QString crmByOn(const QString &name, TDateTime value)
{
    // A value of 0 means that no moment was recorded.
    return value != 0 ? name + QStringLiteral(" op ") + crmStamp(value) : name;
}

} // namespace ksb::crm
