/*
 * Shows the balance layouts in a grid and lets the user search, add, change, delete, convert and
 * detail them. ZoekLayouts fills the table CDSbalh through a remote call, and RowChanged then
 * derives from its current row which actions are open and what the description box shows. Adding
 * and changing share LayoutDialog, which edits a Layout struct that is sent to the server only
 * after OK. The action methods test rights and row themselves, because double clicks and keys
 * reach them as well as buttons. The columns and level formats of a layout are handled in a
 * TKSB9146Form, opened modally.
 */
#include "KSB9145.h"
#include "KSB9146.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

using namespace ksb::balance;

namespace {

// The caption names the kind the layout will become, so it is the opposite of the kind of the
// current row; RowChanged picks one for both the menu entry and the button.
const QString kToSelfMadeLayout = QStringLiteral("Omzetten naar een Zelfgemaakte Lay-out");
const QString kToInternalLayout = QStringLiteral("Omzetten naar een Interne Lay-out");

// Trims the code before comparing, so "I " still counts as "I". A code other than "I" or "M", an
// empty one included, gives an empty cell.
QString layoutKindText(const QString &soort)
{
    const QString s = soort.trimmed();
    if (s == QLatin1String("I"))
        return QStringLiteral("Interne Layout");
    if (s == QLatin1String("M"))
        return QStringLiteral("Zelfgemaakte Layout");
    return QString();
}

// "Maximum 3 periode(s)", "Altijd 3 periode(s)" or "..." for another rule.
QString periodsText(const QVariant &btype, const QVariant &periodes)
{
    const QString count = periodes.toString();
    // The null test has to come before toInt(): a null QVariant converts to 0 and would otherwise
    // be shown as the "Maximum" rule. With BTYPE 1 and periodes 3 the cell reads "Altijd 3
    // periode(s)"; BTYPE 2 or null falls through to "...".
    if (!btype.isNull() && btype.toInt() == 0)
        return QStringLiteral("Maximum %1 periode(s)").arg(count);
    if (!btype.isNull() && btype.toInt() == 1)
        return QStringLiteral("Altijd %1 periode(s)").arg(count);
    return QStringLiteral("...");
}

// The extras of the layout dialog with their bit in "Weergave".
const std::pair<const char *, const char *> kExtras[] = {
    {"verschil", "Automatisch het verschil tonen"},
    {"perc", "Automatisch de percentages weergeven"},
    {"toelichting", "Automatisch de toelichting tonen"},
    {"codes", "Automatisch de codes tonen"},
};

} // namespace

// Builds the widgets first, then connects them, and reads the list last. RowChanged and
// ZoekLayouts use the buttons, the memo, the search field and the sort box, so none of these may
// be created after the two calls at the end.
TKSB9145Form::TKSB9145Form(TDMForm *dm, QWidget *parent) : QDialog(parent, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9145Form"));
    setWindowTitle(QStringLiteral("Beheer Balanslay-outs"));
    auto *main = new QVBoxLayout(this);

    auto *model = new DisplayModel(&CDSbalh,
                                   {{QStringLiteral("oms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    {QStringLiteral("periodes"), QStringLiteral("Periodes"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    {QStringLiteral("soort"), QStringLiteral("Soort"), Qt::AlignLeft | Qt::AlignVCenter, {}}},
                                   this);
    // The column numbers given to setText count from 0 in the list above: 1 is "periodes", 2 is
    // "soort". When a column is inserted or moved there, these numbers must move along. The
    // periods text needs two fields of the row, which is why it is computed and not read from one
    // field.
    model->setText(1, [](const ksb::memtable::TFDMemTable &t, int row) {
        return periodsText(cell(t, row, QStringLiteral("BTYPE")), cell(t, row, QStringLiteral("periodes")));
    });
    model->setText(2, [](const ksb::memtable::TFDMemTable &t, int row) {
        return layoutKindText(cell(t, row, QStringLiteral("soort")).toString());
    });
    GRIDh = grid("GRIDh", model);
    main->addWidget(GRIDh, 1);
    // Memo1 gets its widget through this call; RowChanged clears it, so this must come before the
    // first RowChanged.
    main->addWidget(descriptionBox(QStringLiteral("Beschrijving Balans Layout"), 70, Memo1));

    EDsel = new QLineEdit;
    EDsel->setObjectName(QStringLiteral("EDsel"));
    CBsort = new QComboBox;
    CBsort->setObjectName(QStringLiteral("CBsort"));
    BTNzoek = textButton("BTNzoek", QStringLiteral("Zoek (F5)"));
    auto *selection = new QWidget;
    auto *sel = new QGridLayout(selection);
    sel->addWidget(new QLabel(QStringLiteral("Zoek :")), 0, 0);
    sel->addWidget(EDsel, 0, 1);
    sel->addWidget(new QLabel(QStringLiteral("Sorteer op :")), 0, 2);
    sel->addWidget(CBsort, 0, 3);
    sel->addWidget(BTNzoek, 0, 4);
    sel->setColumnStretch(1, 1);

    BTNtoevoegen = textButton("BTNtoevoegen", QStringLiteral("Toevoegen"));
    BTNwijzigen = textButton("BTNwijzigen", QStringLiteral("Wijzigen"));
    BTNverwijderen = textButton("BTNverwijderen", QStringLiteral("Verwijderen"));
    BTNomzetten = textButton("BTNomzetten", QStringLiteral("Omzetten"));
    BTNdefinieren = textButton("BTNdefinieren", QStringLiteral("Definiëren van Kolommen"));
    BTNniveaus = textButton("BTNniveaus", QStringLiteral("Vormgeving van Niveau's"));
    auto *basic = new QWidget;
    auto *basicGrid = new QGridLayout(basic);
    basicGrid->addWidget(BTNtoevoegen, 0, 0);
    basicGrid->addWidget(BTNwijzigen, 0, 1);
    basicGrid->addWidget(BTNverwijderen, 0, 2);
    basicGrid->addWidget(BTNomzetten, 1, 0);
    basicGrid->addWidget(BTNdefinieren, 1, 1);
    basicGrid->addWidget(BTNniveaus, 1, 2);

    // The search page comes first and so has index 0, the page selected at the end of the
    // constructor.
    TABcontrol = bottomTabs("TABcontrol", {{selection, QStringLiteral("Selecties")}, {basic, QStringLiteral("Basisfuncties")}});
    main->addWidget(TABcontrol);

    PopupMenu = new QMenu(this);
    pm_toevoegen = menuEntry(PopupMenu, QStringLiteral("Toevoegen"), Qt::Key_Insert);
    pm_Wijzigen = menuEntry(PopupMenu, QStringLiteral("Wijzigen"), Qt::Key_F2);
    pm_Verwijderen = menuEntry(PopupMenu, QStringLiteral("Verwijderen"), Qt::Key_Delete);
    pm_Omzetten = menuEntry(PopupMenu, QStringLiteral("Omzetten"), {});
    PopupMenu->addSeparator();
    pm_definieren = menuEntry(PopupMenu, QStringLiteral("Definiëren van Kolommen"), QKeySequence(Qt::CTRL | Qt::Key_D));
    pm_Niveaus = menuEntry(PopupMenu, QStringLiteral("Vormgeving van Niveaus"), QKeySequence(Qt::CTRL | Qt::Key_I));
    // The shortcuts in this menu match the keys that keyReleaseEvent handles, so a changed key has
    // to be changed in both places.
    keysByWindow(PopupMenu);
    popupOnGrid(GRIDh, PopupMenu);

    // The search button has no menu entry, hence the null action. The other buttons are each
    // paired with the entry that does the same, and RowChanged enables or disables both together.
    onClick(this, BTNzoek, nullptr, [this] { ZoekLayouts(-1); });
    onClick(this, BTNtoevoegen, pm_toevoegen, [this] { ToevoegenLayout(); });
    onClick(this, BTNwijzigen, pm_Wijzigen, [this] { WijzigenLayout(); });
    onClick(this, BTNverwijderen, pm_Verwijderen, [this] { VerwijderenLayout(); });
    onClick(this, BTNomzetten, pm_Omzetten, [this] { OmzettenLayout(); });
    onClick(this, BTNdefinieren, pm_definieren, [this] { OpenKolommen(0); });
    onClick(this, BTNniveaus, pm_Niveaus, [this] { OpenKolommen(1); });
    // A double click does not look at the enabled state of pm_definieren; OpenKolommen itself
    // turns away an internal layout or an empty list.
    connect(GRIDh, &QTableView::doubleClicked, this,
        ksb::session::reportingFor(this)([this] { OpenKolommen(0); }));
    followGrid(GRIDh, CDSbalh, [this] { RowChanged(); });

    sizeAndCentre(this, 700, 520);
    // The position in this list is sent to the server as the sort order by ZoekLayouts, so the
    // order of the entries has a meaning: 0 is by "Soort", 1 by "Omschrijving". It must be filled
    // before the first read below.
    CBsort->addItems({QStringLiteral("Soort"), QStringLiteral("Omschrijving")});
    CBsort->setCurrentIndex(0);
    GRIDh->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GRIDh->setColumnWidth(1, 170);
    GRIDh->setColumnWidth(2, 150);
    TABcontrol->setCurrentIndex(0);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // The table is still closed here, so this first call only switches the actions off and empties
    // the memo, until ZoekLayouts has read something.
    RowChanged();
    ZoekLayouts(-1);
}

TKSB9145Form::~TKSB9145Form() = default;

// False also when there is no current row. Callers that need a self-made layout must therefore
// test hasRow as well, as the methods below do.
bool TKSB9145Form::Internal() const
{
    return hasRow(CDSbalh) && CDSbalh.FieldByName(QStringLiteral("soort")).AsString().trimmed() == QLatin1String("I");
}

void TKSB9145Form::RowChanged()
{
    // Everything is switched off first and then opened step by step, so each early return leaves
    // the remaining actions disabled. No state of the previous row can linger.
    enable({pm_toevoegen, pm_Wijzigen, pm_Verwijderen, pm_Omzetten, pm_definieren, pm_Niveaus},
           {BTNtoevoegen, BTNwijzigen, BTNverwijderen, BTNomzetten, BTNdefinieren, BTNniveaus}, false);
    Memo1->clear();
    if (!CDSbalh.Active())
        return;
    // A viewer only looks; conversion needs an administrator.
    const bool change = mayChange();
    // Adding needs an open list but no row, so it comes before the row test; otherwise the first
    // layout could not be added to an empty list.
    enable({pm_toevoegen}, {BTNtoevoegen}, change);
    if (!hasRow(CDSbalh))
        return;
    const bool internal = Internal();
    pm_Omzetten->setText(internal ? kToSelfMadeLayout : kToInternalLayout);
    BTNomzetten->setText(pm_Omzetten->text());
    // Conversion depends on the user level alone and not on the kind, because it is offered for
    // internal and self-made layouts alike.
    enable({pm_Omzetten}, {BTNomzetten}, ClientVar::KSBLevel >= ulAdmin);
    enable({pm_Wijzigen, pm_Verwijderen}, {BTNwijzigen, BTNverwijderen}, change && !internal);
    // The columns and levels of an internal layout are not detailed.
    enable({pm_definieren, pm_Niveaus}, {BTNdefinieren, BTNniveaus}, !internal);
    Memo1->setPlainText(CDSbalh.FieldByName(QStringLiteral("comm")).AsString());
}

// Runs at start, on F5, on the search button and after changes. The table is closed before the
// first RowChanged, so the actions are off while the list is being read; the second RowChanged
// opens them again for the row that is then current. If the table stays closed, they stay off.
void TKSB9145Form::ZoekLayouts(int pRecNo)
{
    // The pattern is written back into the field, so the user sees the text that is really
    // searched for; the remote call below reads it from there.
    EDsel->setText(MakeSearchPattern(EDsel->text(), false));
    CDSbalh.Close();
    RowChanged();
    readList(m_dm, this, QStringLiteral("FOUT : Kon de Layouts niet inlezen."), CDSbalh, GRIDh, pRecNo,
             [this](TKSBServerMethodsClient &proxy, std::unique_ptr<TResult> &result) {
                 return proxy.B_BALH_GET(EDsel->text(), CBsort->currentIndex(), 0, result);
             });
    RowChanged();
    focusList(CDSbalh, GRIDh, EDsel);
}

// Fills the dialog from l and writes the answers back into l after OK. The parameters are looked
// up by group and name, so the names used when adding a parameter and in GetValue must stay equal.
// The flag adding changes only the order of the fields, not which fields there are.
bool TKSB9145Form::LayoutDialog(const QString &title, int width, int labelSpace, bool adding, Layout &l)
{
    TEditParamsForm dialog(this, title);
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(width, labelSpace, 5);
    const QString basis = QStringLiteral("basis"), periodes = QStringLiteral("periodes"),
                  weergave = QStringLiteral("weergave");
    dialog.CreateGroup(basis, QString());
    dialog.CreateGroup(periodes, QStringLiteral("Periodes"));
    dialog.CreateGroup(weergave, QString());
    // The list is fetched once, because the font is handled as an index: the index chosen in the
    // dialog must be looked up in the same list that filled the box.
    const QStringList fonts = printerFonts();
    const auto addExtras = [&] {
        // Box i stands for bit i of weergave, in the order of kExtras. A weergave of 5 is binary
        // 0101, so boxes 0 and 2 are ticked: "verschil" and "toelichting". Reordering kExtras
        // would change the meaning of stored values, and a fifth entry needs both loops extended.
        for (int i = 0; i < 4; ++i)
            dialog.AddCheckBoxParam(weergave, QLatin1String(kExtras[i].first), QString::fromUtf8(kExtras[i].second), 300,
                                    (l.weergave >> i) & 1);
    };
    const auto addOrientationAndFont = [&] {
        dialog.AddComboboxParam(basis, QStringLiteral("PL"), QStringLiteral("Layout :"), 150, l.pl,
                                {QStringLiteral("Portrait"), QStringLiteral("Landscape")});
        // indexOf gives -1 when the layout's font is not among the printer fonts, so no entry is
        // preselected. The test on the returned index after OK relies on this.
        dialog.AddComboboxParam(basis, QStringLiteral("font"), QStringLiteral("Lettertype :"), 300, fonts.indexOf(l.font),
                                fonts);
    };
    dialog.AddComboboxParam(periodes, QStringLiteral("btype"), QStringLiteral("Selectie :"), 150, l.btype,
                            {QStringLiteral("Maximum aantal"), QStringLiteral("Vast aantal")});
    dialog.AddNumberParam(periodes, QStringLiteral("periodes"), QStringLiteral("Aantal :"), 100, l.periodes, 0, 13, 1,
                          QString());
    dialog.AddStringParam(basis, QStringLiteral("oms"), QStringLiteral("Omschrijving :"), 300, l.oms, 80);
    dialog.AddTitel(basis, QStringLiteral("Breedte van één periode :"));
    dialog.AddNumberParam(basis, QStringLiteral("perwidth"), QStringLiteral(" "), 100, l.perwidth, 2, 30, 0,
                          QStringLiteral("cm"));
    dialog.AddCheckBoxParam(basis, QStringLiteral("showbrs"), QStringLiteral("Toon Rekening nummers"), 300, l.showbrs);
    // Adding puts orientation and font before the description memo and the extras after
    // it; changing puts the extras first.
    if (adding) {
        addOrientationAndFont();
        dialog.AddMemoParam(basis, QStringLiteral("comm"), QStringLiteral("Beschrijving :"), 300, &l.comm, 100);
        addExtras();
    } else {
        addExtras();
        addOrientationAndFont();
        dialog.AddMemoParam(basis, QStringLiteral("comm"), QStringLiteral("Beschrijving :"), 300, &l.comm, 100);
    }
    // A description of only blanks is refused, as it is trimmed for the test. The text itself is
    // taken over untrimmed.
    dialog.OnCheckOkButton = [basis](TEditParamsForm *sender) {
        return !sender->GetValue(basis, QStringLiteral("oms")).AsString().trimmed().isEmpty();
    };
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return false;
    // The annual accounts (rule 2) are not offered: such a layout keeps its rule.
    if (const int btype = dialog.GetValue(periodes, QStringLiteral("btype")).AsInteger(); btype >= 0)
        l.btype = btype;
    // The dialog returns a floating-point number. Rounding to the nearest whole keeps a value such
    // as 2.9999999 at 3, where a plain cast would make it 2.
    l.periodes = int(std::lround(dialog.GetValue(periodes, QStringLiteral("periodes")).AsExtended()));
    l.oms = dialog.GetValue(basis, QStringLiteral("oms")).AsString();
    l.perwidth = dialog.GetValue(basis, QStringLiteral("perwidth")).AsExtended();
    l.showbrs = dialog.GetValue(basis, QStringLiteral("showbrs")).AsBoolean();
    l.pl = dialog.GetValue(basis, QStringLiteral("PL")).AsInteger();
    const int font = dialog.GetValue(basis, QStringLiteral("font")).AsInteger();
    // A font the printer lacks leaves no choice: the layout keeps the font it has.
    if (font >= 0 && font < fonts.size())
        l.font = fonts.at(font);
    // Lines are split here and joined with the same character when sent, so the text survives
    // unchanged. An empty text becomes a list of one empty string, which joins to an empty text
    // again.
    l.comm = dialog.GetValue(basis, QStringLiteral("comm")).AsString().split(QLatin1Char('\n'));
    // Starts from zero so that a box the user cleared loses its bit. With only "perc" and "codes"
    // ticked the result is 2 + 8 = 10.
    l.weergave = 0;
    for (int i = 0; i < 4; ++i)
        if (dialog.GetValue(weergave, QLatin1String(kExtras[i].first)).AsBoolean())
            l.weergave |= 1 << i;
    return true;
}

void TKSB9145Form::ToevoegenLayout()
{
    if (!CDSbalh.Active() || !mayChange())
        return;
    // The defaults of the struct are what the user sees first: one period, 6 cm wide, Arial,
    // portrait.
    Layout l;
    if (!LayoutDialog(QStringLiteral("Toevoegen Layout"), 430, 90, true, l))
        return;
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon de Layout niet toevoegen."), [&](TKSBServerMethodsClient &proxy) {
        // A layout made here is always sent as kind "M". Orientation is an index in the dialog but
        // a letter on the server: 1 becomes "L", anything else "P".
        return proxy.B_BALH_Insert(QStringLiteral("M"), l.oms, l.btype, l.periodes, l.perwidth, BooleanToJN(l.showbrs),
                                   l.pl == 1 ? QStringLiteral("L") : QStringLiteral("P"), l.font,
                                   l.comm.join(QLatin1Char('\n')), l.weergave);
    });
    ZoekLayouts(-1);
}

void TKSB9145Form::WijzigenLayout()
{
    if (!hasRow(CDSbalh) || !mayChange() || Internal())
        return;
    // Returns a reference into the table, so each call reads the current row at that moment. The
    // number and kind are read only after the dialog has closed, so the table must still stand on
    // the same row then.
    const auto field = [this](const char *name) -> const ksb::memtable::TField & {
        return CDSbalh.FieldByName(QLatin1String(name));
    };
    // Kept before the change, because ZoekLayouts closes the table and its position is lost; the
    // list then returns to this record.
    const int recNo = CDSbalh.RecNo();
    Layout l;
    l.btype = field("BTYPE").AsInteger();
    l.periodes = field("periodes").AsInteger();
    l.oms = field("oms").AsString().trimmed();
    l.perwidth = field("perwidth").AsFloat();
    // Only "J" counts as yes, and for the orientation below only "L" counts as landscape; an empty
    // field gives no and portrait.
    l.showbrs = field("showbrs").AsString().trimmed() == QLatin1String("J");
    l.weergave = field("Weergave").AsInteger();
    l.pl = field("PL").AsString().trimmed() == QLatin1String("L") ? 1 : 0;
    l.font = field("font").AsString().trimmed();
    l.comm = field("comm").AsString().split(QLatin1Char('\n'));
    if (!LayoutDialog(QStringLiteral("Wijzigen Layout"), 415, 80, false, l))
        return;
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon de layout niet wijzigen."), [&](TKSBServerMethodsClient &proxy) {
        return proxy.B_BALH_Update(field("nr").AsInteger(), field("soort").AsString(), l.oms, l.btype, l.periodes,
                                   l.perwidth, BooleanToJN(l.showbrs), l.pl == 1 ? QStringLiteral("L") : QStringLiteral("P"),
                                   l.font, l.comm.join(QLatin1Char('\n')), l.weergave);
    });
    ZoekLayouts(recNo);
}

void TKSB9145Form::VerwijderenLayout()
{
    if (!hasRow(CDSbalh) || !mayChange() || Internal())
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Weet U zeker dat u deze lay-out wil verwijderen?"), this) != mrYes)
        return;
    // An exception from the remote call is shown here, so the list is still read again below,
    // whatever the outcome of the delete.
    try {
        sendChange(m_dm, this, QStringLiteral("FOUT : Kon de layout niet verwijderen."),
                   [this](TKSBServerMethodsClient &proxy) {
                       return proxy.B_BALH_Delete(CDSbalh.FieldByName(QStringLiteral("soort")).AsString().trimmed(),
                                                  CDSbalh.FieldByName(QStringLiteral("nr")).AsInteger());
                   });
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
    ZoekLayouts(-1);
}

void TKSB9145Form::OmzettenLayout()
{
    // Tests the user level instead of mayChange(), the same rule RowChanged uses for the button,
    // and makes no test on the kind of the layout.
    if (ClientVar::KSBLevel < ulAdmin || !hasRow(CDSbalh))
        return;
    if (MsgQuestion(0, {},
                    QStringLiteral("Dit zet de Strucuur definitief om naar een Interne Layout, controleer eerst de "
                                   "details.\r\rDit kan je niet ongedaan maken, toch verder gaan?"),
                    this)
        != mrYes)
        return;
    // When the conversion fails the method stops without reading again, so the list and the
    // selected row stay as they were. Adding, changing and deleting do not look at this result.
    if (!sendChange(m_dm, this, QStringLiteral("FOUT : Kon de Layout niet omzetten."), [this](TKSBServerMethodsClient &proxy) {
            return proxy.B_BALH_OmzettenIntern(CDSbalh.FieldByName(QStringLiteral("soort")).AsString(),
                                               CDSbalh.FieldByName(QStringLiteral("nr")).AsInteger());
        }))
        return;
    ZoekLayouts(-1);
}

// There is no test on mayChange(): a user without that right may look at the columns and levels,
// and the details window keeps its own change actions closed.
void TKSB9145Form::OpenKolommen(int pTabblad)
{
    if (!hasRow(CDSbalh) || Internal())
        return;
    // The window lives on the stack and exec waits until it is closed. Opstarten must come before
    // exec, as it passes the layout and reads its lists.
    TKSB9146Form details(m_dm, this);
    details.Opstarten(pTabblad, CDSbalh.FieldByName(QStringLiteral("soort")).AsString().trimmed(),
                      CDSbalh.FieldByName(QStringLiteral("oms")).AsString().trimmed(),
                      CDSbalh.FieldByName(QStringLiteral("nr")).AsInteger());
    ksb::ui::Presenter::instance().exec(&details);
}

void TKSB9145Form::keyReleaseEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The actions that change or open something are tested for being enabled, so the keys follow
    // the rules set in RowChanged.
    onKeys(this, event,
           {{Qt::Key_F5, [this] { ZoekLayouts(-1); }},
            {Qt::Key_F3, [this] { toSearch(TABcontrol, EDsel); }},
            {Qt::Key_Insert, [this] { if (pm_toevoegen->isEnabled()) ToevoegenLayout(); }},
            {Qt::Key_F2, [this] { if (pm_Wijzigen->isEnabled()) WijzigenLayout(); }},
            {Qt::Key_Delete, [this] {
                 // Delete also edits text in the search field. Without the focus test, removing a
                 // character there would start deleting the selected layout.
                 if (focusWidget() == GRIDh && pm_Verwijderen->isEnabled())
                     VerwijderenLayout();
             }},
            {Qt::Key_D, [this, ctrl] { if (ctrl && pm_definieren->isEnabled()) OpenKolommen(0); }},
            {Qt::Key_I, [this, ctrl] { if (ctrl && pm_Niveaus->isEnabled()) OpenKolommen(1); }}});
    QDialog::keyReleaseEvent(event);
}
