/*
 * Runs the management window for balance structures around one table, CDSsbalh, which holds the
 * headers last read. ZoekStructuren fills it, and RowChanged turns the row it stands on into the
 * enabled state of the buttons and menu entries, which the key handler consults as well. The add,
 * change, delete and convert routines test their own conditions again, send one request through
 * sendChange and then call ZoekStructuren, so the grid shows what the server returns and not a
 * local edit. Lines, subtotals and import are handed to other windows.
 */
#include "KSB9140.h"
#include "KSB9141.h"
#include "KSB9143.h"
#include "KSB9149.h"

#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::balance;

namespace {

// Each caption names the kind a structure will get, not the kind it has. The constructor starts
// with the internal one and RowChanged swaps them per row.
const QString kToSelfMade = QStringLiteral("Omzetten naar een Zelfgemaakte Structuur");
const QString kToInternal = QStringLiteral("Omzetten naar een Interne Structuur");

} // namespace

// Builds the controls, wires them, sets widths and combo entries, and reads the list last. The
// order matters because ZoekStructuren already uses the search field, both combo boxes, the grid
// and, through RowChanged, the buttons and menu entries.
TKSB9140Form::TKSB9140Form(TDMForm *dm, QWidget *parent) : ScaledWindow(dm, parent, Qt::Window)
{
    setObjectName(QStringLiteral("KSB9140Form"));
    setWindowTitle(QStringLiteral("Beheer Balansstructuren"));
    QVBoxLayout *main = panelLayout();

    m_model = structureModel(&CDSsbalh, QStringLiteral("Balanstype"), QStringLiteral("Structuur"), this);
    GRIDh = grid("GRIDh", m_model);
    main->addWidget(GRIDh, 1);
    main->addWidget(descriptionBox(QStringLiteral("Beschrijving Structuur"), 70, Memo1));

    QWidget *selection = structureSelection("EDsel", QString(), EDsel, CBsort, CBtype, BTNsel);

    BTNdef = textButton("BTNdef", QStringLiteral("Balans Definiëren"));
    BTNtoevoegen = textButton("BTNtoevoegen", QStringLiteral("Toevoegen"));
    BTNwijzigen = textButton("BTNwijzigen", QStringLiteral("Wijzigen"));
    BTNverwijderen = textButton("BTNverwijderen", QStringLiteral("Verwijderen"));
    BTNomzettten = textButton("BTNomzettten", kToInternal);
    BTNImport = textButton("BTNImport", QStringLiteral("Importeren van Dossier"));
    BTNsub = textButton("BTNsub", QStringLiteral("Beheer Subtotalen"));
    auto *basic = new QWidget;
    auto *basicGrid = new QGridLayout(basic);
    basicGrid->addWidget(BTNdef, 0, 0);
    basicGrid->addWidget(BTNtoevoegen, 0, 1);
    basicGrid->addWidget(BTNwijzigen, 0, 2);
    basicGrid->addWidget(BTNverwijderen, 0, 3);
    basicGrid->addWidget(BTNomzettten, 1, 0, 1, 2);
    basicGrid->addWidget(BTNImport, 1, 2);
    basicGrid->addWidget(BTNsub, 1, 3);

    TABcontrol = bottomTabs("TABcontrol", {{selection, QStringLiteral("Selecties")}, {basic, QStringLiteral("Basisfuncties")}});
    main->addWidget(TABcontrol);

    PopupMenu = new QMenu(this);
    pm_toevoegen = menuEntry(PopupMenu, QStringLiteral("Toevoegen"), Qt::Key_Insert);
    pm_Wijzigen = menuEntry(PopupMenu, QStringLiteral("Wijzigen"), Qt::Key_F2);
    pm_Verwijderen = menuEntry(PopupMenu, QStringLiteral("Verwijderen"), Qt::Key_Delete);
    pm_Omzetten = menuEntry(PopupMenu, kToInternal, {});
    PopupMenu->addSeparator();
    pm_definieren = menuEntry(PopupMenu, QStringLiteral("Definiëren"), QKeySequence(Qt::CTRL | Qt::Key_D));
    PopupMenu->addSeparator();
    pm_SubTotalen = menuEntry(PopupMenu, QStringLiteral("Beheer Subtotalen"), {});
    keysByWindow(PopupMenu);
    popupOnGrid(GRIDh, PopupMenu);

    onClick(this, BTNsel, nullptr, [this] { ZoekStructuren(-1); });
    // A braced list needs one element type, so only routines without arguments fit here;
    // ZoekStructuren takes a record number and is wired by hand. The init-capture copies the
    // member pointer, since a structured binding cannot be captured by its plain name before
    // C++20.
    for (auto [button, action, routine] :
         {std::tuple{BTNtoevoegen, pm_toevoegen, &TKSB9140Form::ToevoegenStructuur},
          std::tuple{BTNwijzigen, pm_Wijzigen, &TKSB9140Form::WijzigenStructuur},
          std::tuple{BTNverwijderen, pm_Verwijderen, &TKSB9140Form::VerwijderenStructuur},
          std::tuple{BTNdef, pm_definieren, &TKSB9140Form::DefinierenStructuur},
          std::tuple{BTNomzettten, pm_Omzetten, &TKSB9140Form::OmzettenStructuur},
          std::tuple{BTNsub, pm_SubTotalen, &TKSB9140Form::BeheerSubtotalen}})
        onClick(this, button, action, [this, routine = routine] { (this->*routine)(); });
    // Works on the record CDSsbalh stands on, as the button does, and ignores the index the signal
    // carries.
    connect(GRIDh, &QTableView::doubleClicked, this,
        ksb::session::reportingFor(this)([this] { DefinierenStructuur(); }));
    onClick(this, BTNImport, nullptr, [this] { ImporterenVanDossier(); });
    followGrid(GRIDh, CDSsbalh, [this] { RowChanged(); });

    sizeAndCentre(this, 760, 560);
    // The level is read once, when the window is built; OmzettenStructuur tests it again at each
    // use.
    pm_Omzetten->setVisible(ClientVar::KSBLevel >= ulAdmin);
    // Has to be filled before the first read: the chosen index goes straight into the request, and
    // an empty combo box reports -1.
    CBsort->addItems({QStringLiteral("Soort"), QStringLiteral("Omschrijving")});
    CBsort->setCurrentIndex(0);
    GRIDh->setColumnWidth(0, 210);
    GRIDh->setColumnWidth(1, 190);
    GRIDh->setColumnWidth(2, 130);
    GRIDh->horizontalHeader()->setStretchLastSection(true);
    CBtype->addItem(QStringLiteral("Analytisch Balansen"));
    CBtype->setCurrentIndex(0);
    TABcontrol->setCurrentIndex(0);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // The table is still closed here, so this call only switches things off; the read that follows
    // switches on what its rows allow.
    RowChanged();
    ZoekStructuren(-1);
}

TKSB9140Form::~TKSB9140Form() = default;

// Gives an empty string when there is no row. That differs from "I", so a caller that only tests
// for "I" would take "no row" for a self-made structure; the change routines therefore test hasRow
// first.
QString TKSB9140Form::CurrentSoort() const
{
    return hasRow(CDSsbalh) ? CDSsbalh.FieldByName(QStringLiteral("SOORT")).AsString().trimmed() : QString();
}

// Starts from everything off and adds per state. A closed table leaves it so; an open but empty
// one allows adding (with the right to change) and the subtotals. With a row, definition,
// conversion and subtotals are on for everyone. An internal row with the right to change, for
// example, has adding on, but changing and deleting off.
void TKSB9140Form::RowChanged()
{
    // Takes each menu entry together with its button, so the two cannot drift apart; the key
    // handler looks at the entries only.
    const auto all = [this](bool on) {
        enable({pm_toevoegen, pm_Wijzigen, pm_Verwijderen, pm_definieren, pm_Omzetten, pm_SubTotalen},
               {BTNtoevoegen, BTNwijzigen, BTNverwijderen, BTNdef, BTNomzettten, BTNsub}, on);
    };
    all(false);
    Memo1->clear();
    if (!CDSsbalh.Active())
        return;
    const bool change = mayChange();
    enable({pm_toevoegen}, {BTNtoevoegen}, change);
    enable({pm_SubTotalen}, {BTNsub}, true);
    if (!hasRow(CDSsbalh))
        return;
    // Switches on too much on purpose of the lines below, which narrow it again; they must stay
    // after this call.
    all(true);
    const bool internal = CurrentSoort() == QLatin1String("I");
    pm_Omzetten->setText(internal ? kToSelfMade : kToInternal);
    BTNomzettten->setText(pm_Omzetten->text());
    enable({pm_toevoegen}, {BTNtoevoegen}, change);
    enable({pm_Wijzigen, pm_Verwijderen}, {BTNwijzigen, BTNverwijderen}, change && !internal);
}

// Closes the table before reading, so a read that fails cannot leave old rows behind with live
// buttons. RowChanged runs twice: once to switch off while the table is closed, and once for the
// row the cursor ends on.
void TKSB9140Form::ZoekStructuren(int pRecNo)
{
    // The pattern is written back into the field because the request below takes its text from
    // there; the user also sees what was searched for.
    EDsel->setText(MakeSearchPattern(EDsel->text(), false));
    CDSsbalh.Close();
    RowChanged();
    readList(m_dm, this, QStringLiteral("FOUT : Kon de Structuren niet inlezen."), CDSsbalh, GRIDh, pRecNo,
             [this](TKSBServerMethodsClient &proxy, std::unique_ptr<TResult> &result) {
                 return proxy.B_BALSH_GET(EDsel->text(), CBsort->currentIndex(), 0, CBtype->currentIndex(), true, result);
             });
    RowChanged();
    focusList(CDSsbalh, GRIDh, EDsel);
}

// Uses h both ways: its values fill the dialog, and they are overwritten only after OK, so a
// cancelled dialog leaves h as it was. Adding and changing share it and differ in title and label.
bool TKSB9140Form::HeaderDialog(const QString &title, const QString &omsLabel, Header &h)
{
    TEditParamsForm dialog(this, title);
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(520, 150, 10);
    const QString g = QStringLiteral("basis");
    dialog.CreateGroup(g, QString());
    dialog.AddComboboxParam(g, QStringLiteral("btype"), QStringLiteral("Type :"), 200, h.btype,
                            {QStringLiteral("Boekhouding"), QStringLiteral("Analytisch")});
    dialog.AddStringParam(g, QStringLiteral("titel"), QStringLiteral("Titel :"), 340, h.titel, 80);
    dialog.AddStringParam(g, QStringLiteral("oms"), omsLabel, 340, h.oms, 80);
    dialog.AddComboboxParam(g, QStringLiteral("witruimte"), QStringLiteral("Witruimte :"), 200, h.witruimte,
                            {QStringLiteral("Voor en na de Totalen"), QStringLiteral("Voor de Totalen"),
                             QStringLiteral("Na de Totalen"), QStringLiteral("Geen")});
    dialog.AddCheckBoxParam(g, QStringLiteral("islocked"), QStringLiteral("Geblokkeerd"), 200, h.islocked);
    dialog.AddMemoParam(g, QStringLiteral("comm"), QStringLiteral("Beschrijving :"), 340, &h.comm, 100);
    // A description of blanks alone does not count as filled in. The test trims only for itself;
    // the text stored in h further down keeps its blanks.
    dialog.OnCheckOkButton = [g](TEditParamsForm *sender) {
        return !sender->GetValue(g, QStringLiteral("oms")).AsString().trimmed().isEmpty();
    };
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return false;
    h.btype = dialog.GetValue(g, QStringLiteral("btype")).AsInteger();
    h.titel = dialog.GetValue(g, QStringLiteral("titel")).AsString();
    h.oms = dialog.GetValue(g, QStringLiteral("oms")).AsString();
    h.witruimte = dialog.GetValue(g, QStringLiteral("witruimte")).AsInteger();
    h.islocked = dialog.GetValue(g, QStringLiteral("islocked")).AsBoolean();
    // The memo is split at line feeds, and both callers join it with the same character, so the
    // text survives the round trip, empty lines included.
    h.comm = dialog.GetValue(g, QStringLiteral("comm")).AsString().split(QLatin1Char('\n'));
    return true;
}

// Needs an open table but no row, so the first structure can be added to an empty list.
void TKSB9140Form::ToevoegenStructuur()
{
    if (!CDSsbalh.Active() || !mayChange())
        return;
    // Only the white space setting is taken over from the current row, as a proposal; the other
    // fields start at the defaults of Header.
    Header h;
    if (hasRow(CDSsbalh))
        h.witruimte = CDSsbalh.FieldByName(QStringLiteral("witruimte")).AsInteger();
    if (!HeaderDialog(QStringLiteral("Toevoegen Balansstructuur"), QStringLiteral("Omschrijving/Versie :"), h))
        return;
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon de structuur niet toevoegen."), [&](TKSBServerMethodsClient &proxy) {
        // New structures are always self-made.
        return proxy.B_BALSH_Insert(QStringLiteral("M"), h.titel, h.oms, BooleanToJN(h.islocked),
                                    h.btype == 0 ? QStringLiteral("B") : QStringLiteral("A"),
                                    h.comm.join(QLatin1Char('\n')), h.witruimte);
    });
    // Runs whatever sendChange returned, so the list is also fresh after a refused insert.
    ZoekStructuren(-1);
}

// Repeats the conditions of RowChanged, so a call that does not come from an enabled button is
// turned away too.
void TKSB9140Form::WijzigenStructuur()
{
    if (!hasRow(CDSsbalh) || !mayChange() || CurrentSoort() == QLatin1String("I"))
        return;
    const auto text = [this](const char *name) { return CDSsbalh.FieldByName(QLatin1String(name)).AsString().trimmed(); };
    // Position and key are copied before the dialog opens, so the request and the return to the
    // row do not depend on where the table stands afterwards. The kind is kept untrimmed, as it
    // was read.
    const int recNo = CDSsbalh.RecNo();
    const QString soort = CDSsbalh.FieldByName(QStringLiteral("SOORT")).AsString();
    const int nr = CDSsbalh.FieldByName(QStringLiteral("NR")).AsInteger();
    Header h;
    // Only "B" becomes index 0; any other value, also an empty one, becomes 1 and is sent back as
    // "A".
    h.btype = text("BTYPE") == QLatin1String("B") ? 0 : 1;
    h.titel = text("TITEL");
    h.oms = text("OMS");
    h.witruimte = CDSsbalh.FieldByName(QStringLiteral("witruimte")).AsInteger();
    h.islocked = JNToBoolean(text("ISLOCKED"));
    h.comm = CDSsbalh.FieldByName(QStringLiteral("COMM")).AsString().split(QLatin1Char('\n'));
    if (!HeaderDialog(QStringLiteral("Wijzigen Balansstructuur"), QStringLiteral("Omschrijving :"), h))
        return;
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon de Structuur niet wijzigen."), [&](TKSBServerMethodsClient &proxy) {
        return proxy.B_BALSH_Update(soort, nr, h.titel, h.oms, BooleanToJN(h.islocked),
                                    h.btype == 0 ? QStringLiteral("B") : QStringLiteral("A"),
                                    h.comm.join(QLatin1Char('\n')), h.witruimte);
    });
    ZoekStructuren(recNo);
}

void TKSB9140Form::VerwijderenStructuur()
{
    if (!hasRow(CDSsbalh) || !mayChange() || CurrentSoort() == QLatin1String("I"))
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker"), this) != mrYes)
        return;
    // An exception is shown here and goes no further, so the list is read again after a failed
    // delete as well.
    try {
        sendChange(m_dm, this, QStringLiteral("FOUT : Kon de structuur niet verwijderen."),
                   [this](TKSBServerMethodsClient &proxy) {
                       return proxy.B_BALSH_Delete(CurrentSoort(), CDSsbalh.FieldByName(QStringLiteral("NR")).AsInteger());
                   });
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
    ZoekStructuren(-1);
}

// Does not ask for the right to change, because the lines of any structure may be looked at; the
// lines window tests that right itself. The header list is not read again afterwards.
void TKSB9140Form::DefinierenStructuur()
{
    if (!hasRow(CDSsbalh))
        return;
    TKSB9141Form lines(m_dm, this);
    // Has to come before exec: it hands over the key of the structure and loads its lines.
    lines.Opstarten(CurrentSoort(), CDSsbalh.FieldByName(QStringLiteral("OMS")).AsString().trimmed(),
                    CDSsbalh.FieldByName(QStringLiteral("NR")).AsInteger());
    ksb::ui::Presenter::instance().exec(&lines);
}

// Converts in either direction. The direction itself is not sent, only the current kind and
// number; the kind decides here which question is asked.
void TKSB9140Form::OmzettenStructuur()
{
    if (ClientVar::KSBLevel < ulAdmin || !hasRow(CDSsbalh))
        return;
    const QString question =
        CurrentSoort() == QLatin1String("I")
            ? QStringLiteral("Dit zet de Strucuur om naar een Zelfgemaakte Structuur, deze kan je dan aanpassen.\r\r"
                             "Verder gaan?")
            : QStringLiteral("Dit zet de Strucuur definitief om naar een Interne Structuur, controleer eerst de "
                             "details.\r\rVerder gaan?");
    if (MsgQuestion(0, {}, question, this) != mrYes)
        return;
    // A conversion that is refused ends here, and the list on screen stays as it is.
    if (!sendChange(m_dm, this, QStringLiteral("FOUT : Kon de Structuur niet omzetten."), [this](TKSBServerMethodsClient &proxy) {
            return proxy.B_BALSH_Omzetten_Intern(CDSsbalh.FieldByName(QStringLiteral("SOORT")).AsString(),
                                                 CDSsbalh.FieldByName(QStringLiteral("NR")).AsInteger());
        }))
        return;
    // The conversion has already succeeded at this point, so a failing read gets its own message.
    try {
        ZoekStructuren(-1);
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
}

// Needs no row, which is why RowChanged keeps this door open on an empty list.
void TKSB9140Form::BeheerSubtotalen()
{
    TKSB9143Form subtotals(m_dm, this);
    ksb::ui::Presenter::instance().exec(&subtotals);
}

// Takes nothing from the current row. Its button is not among those RowChanged switches, so it can
// be reached while the list is closed or empty.
void TKSB9140Form::ImporterenVanDossier()
{
    TKSB9149Form import(m_dm, this);
    ksb::ui::Presenter::instance().exec(&import);
}

// Reuses the enabled state set by RowChanged, so a key does nothing where its menu entry is grey.
void TKSB9140Form::keyReleaseEvent(QKeyEvent *event)
{
    // These are the modifiers at the moment of release: Ctrl must still be down when D comes up,
    // or the key is ignored.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    onKeys(this, event,
           {{Qt::Key_F5, [this] { ZoekStructuren(-1); }},
            {Qt::Key_F3, [this] { toSearch(TABcontrol, EDsel); }},
            {Qt::Key_Insert, [this] { if (pm_toevoegen->isEnabled()) ToevoegenStructuur(); }},
            {Qt::Key_F2, [this] { if (pm_Wijzigen->isEnabled()) WijzigenStructuur(); }},
            {Qt::Key_Delete, [this] {
                 // Delete is also an editing key in the search field, so it counts only while the
                 // grid has the focus.
                 if (focusWidget() == GRIDh && pm_Verwijderen->isEnabled())
                     VerwijderenStructuur();
             }},
            {Qt::Key_D, [this, ctrl] { if (ctrl && pm_definieren->isEnabled()) DefinierenStructuur(); }}});
    QDialog::keyReleaseEvent(event);
}
