/*
 * Lists subtotal headers according to the search text, kind, sort order and unused-only box, and
 * lets the user maintain them. SETSQLH is the centre: it closes the table, fetches it again with
 * the current selections and lets RowChanged set the buttons and menu entries. Adding, changing
 * and deleting pass through a dialog or question, then sendChange, then SETSQLH. The grid, the
 * button states and the change methods all work on the current row of CDSbalsh. Ranges are handled
 * in a TKSB9144Form opened on that row.
 */
#include "KSB9143.h"
#include "KSB9144.h"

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
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::balance;

TKSB9143Form::TKSB9143Form(TDMForm *dm, QWidget *parent) : ScaledWindow(dm, parent)
{
    setObjectName(QStringLiteral("KSB9143Form"));
    setWindowTitle(QStringLiteral("Beheer Subtotalen"));
    QVBoxLayout *main = panelLayout();

    // The model reads straight from CDSbalsh. Column positions count from 0 in this order; the
    // setText calls and the column widths below depend on them.
    m_model = new DisplayModel(&CDSbalsh,
                               {{QStringLiteral("Dossier"), QStringLiteral("Int/Ext"), Qt::AlignCenter, {}},
                                {QStringLiteral("OMS"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                {QStringLiteral("SOORT"), QStringLiteral("Soort"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                {QStringLiteral("Codes"), QStringLiteral("Codes"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                {QStringLiteral("Toelichting"), QStringLiteral("Toelichting"),
                                 Qt::AlignLeft | Qt::AlignVCenter, {}},
                                {QStringLiteral("VAN"), QStringLiteral("Van"), Qt::AlignCenter, {}},
                                {QStringLiteral("TOT"), QStringLiteral("Tot"), Qt::AlignCenter, {}}},
                               this);
    // Replaces the dossier number by its relation to the open dossier: with DossierID 12, a row of
    // dossier 12 reads "Intern" and a row of dossier 1 "Extern".
    m_model->setText(0, [](const ksb::memtable::TFDMemTable &t, int row) {
        return cell(t, row, QStringLiteral("Dossier")).toInt() == ClientVar::DossierID ? QStringLiteral("Intern")
                                                                                         : QStringLiteral("Extern");
    });
    m_model->setText(2, [](const ksb::memtable::TFDMemTable &t, int row) {
        const QVariant v = cell(t, row, QStringLiteral("SOORT"));
        // A null kind becomes -1, which fails the range test just as a number past the end does;
        // both show an empty cell instead of indexing outside the list.
        const int kind = v.isNull() ? -1 : v.toInt();
        return kind >= 0 && kind < sectionTexts().size() ? sectionTexts()[kind] : QString();
    });
    GRIDsbalsh = grid("GRIDsbalsh", m_model);
    main->addWidget(GRIDsbalsh, 1);

    EDsel = new QLineEdit;
    EDsel->setObjectName(QStringLiteral("EDsel"));
    CBsoort = new QComboBox;
    CBsoort->setObjectName(QStringLiteral("CBsoort"));
    // The position in this list is sent to the server as the kind filter, with 0 for all kinds and
    // 1 for "Actief". Inserting or reordering items changes the meaning of the request.
    CBsoort->addItems({QStringLiteral("Alle Soorten"), QStringLiteral("Actief"), QStringLiteral("Passief"),
                       QStringLiteral("Actief/Passief"), QStringLiteral("Resultaat")});
    CBSort = new QComboBox;
    CBSort->setObjectName(QStringLiteral("CBSort"));
    // This position is sent as well, as the sort order, so the sequence is part of the call.
    CBSort->addItems({QStringLiteral("Omschrijving"), QStringLiteral("Intern / Extern"), QStringLiteral("Van Rekening"),
                      QStringLiteral("Tot Rekening")});
    CHOngebruikte = new QCheckBox(QStringLiteral("Ongebruikte Subtotalen"));
    CHOngebruikte->setObjectName(QStringLiteral("CHOngebruikte"));
    BTNzoek = textButton("BTNzoek", QStringLiteral("Zoek (F5)"));
    auto *selection = new QWidget;
    auto *sel = new QGridLayout(selection);
    sel->addWidget(new QLabel(QStringLiteral("Zoek :")), 0, 0);
    sel->addWidget(EDsel, 0, 1);
    sel->addWidget(new QLabel(QStringLiteral("Soort : ")), 0, 2);
    sel->addWidget(CBsoort, 0, 3);
    sel->addWidget(new QLabel(QStringLiteral("Sorteer :")), 1, 0);
    sel->addWidget(CBSort, 1, 1);
    sel->addWidget(CHOngebruikte, 1, 2, 1, 2);
    sel->addWidget(BTNzoek, 0, 4, 2, 1);

    BTNtoevoegen = textButton("BTNtoevoegen", QStringLiteral("Toevoegen"));
    BTNwijzigen = textButton("BTNwijzigen", QStringLiteral("Wijzigen"));
    BTNverwijderen = textButton("BTNverwijderen", QStringLiteral("Verwijderen"));
    BTNdef = textButton("BTNdef", QStringLiteral("Definiëren"));
    QWidget *basic = buttonPage({BTNtoevoegen, BTNwijzigen, BTNverwijderen, BTNdef});
    BTNVerwijderLege = textButton("BTNVerwijderLege", QStringLiteral("Verwijder lege detail lijnen"));
    QWidget *extra = buttonPage({BTNVerwijderLege});

    TABcontrol = bottomTabs("TABcontrol", {{selection, QStringLiteral("Selecties")},
                                           {basic, QStringLiteral("Basisfuncties")},
                                           {extra, QStringLiteral("Extra Functies")}});
    main->addWidget(TABcontrol);

    // The entries carry the same keys that keyReleaseEvent handles, so a changed key has to be
    // changed in both places. Their enabled state is also what keyReleaseEvent tests.
    PopupMenu = new QMenu(this);
    PM_toevoegen = menuEntry(PopupMenu, QStringLiteral("Toevoegen"), Qt::Key_Insert);
    PM_Wijzigen = menuEntry(PopupMenu, QStringLiteral("Wijzigen"), Qt::Key_F2);
    PM_verwijderen = menuEntry(PopupMenu, QStringLiteral("Verwijderen"), Qt::Key_Delete);
    PopupMenu->addSeparator();
    pm_def = menuEntry(PopupMenu, QStringLiteral("Definiëren"), QKeySequence(Qt::CTRL | Qt::Key_D));
    keysByWindow(PopupMenu);
    popupOnGrid(GRIDsbalsh, PopupMenu);

    // A new search starts at the first row, because an old record number has no meaning in a
    // different selection.
    onClick(this, BTNzoek, nullptr, [this] { SETSQLH(-1); });
    onClick(this, BTNtoevoegen, PM_toevoegen, [this] { ToevoegenSubtotaal(); });
    onClick(this, BTNwijzigen, PM_Wijzigen, [this] { WijzigenSubtotaal(); });
    onClick(this, BTNverwijderen, PM_verwijderen, [this] { VerwijderenSubtotaal(); });
    onClick(this, BTNdef, pm_def, [this] { DefinierenSubtotaal(); });
    // A double click bypasses the enabled state of the button, so DefinierenSubtotaal has to check
    // for a current row itself.
    connect(GRIDsbalsh, &QTableView::doubleClicked, this,
        ksb::session::reportingFor(this)([this] { DefinierenSubtotaal(); }));
    onClick(this, BTNVerwijderLege, nullptr, [this] { VerwijderLegeLijnen(); });
    followGrid(GRIDsbalsh, CDSbalsh, [this] { RowChanged(); });

    sizeAndCentre(this, 760, 480);
    for (const auto &[col, width] : {std::pair{0, 60}, std::pair{1, 220}, std::pair{2, 110}, std::pair{3, 80},
                                     std::pair{4, 100}, std::pair{5, 65}, std::pair{6, 65}})
        GRIDsbalsh->setColumnWidth(col, width);
    TABcontrol->setCurrentIndex(0);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // Sets the buttons for the still closed table; the first read follows at once, so constructing
    // the window already makes a remote call.
    RowChanged();
    SETSQLH(-1);
}

TKSB9143Form::~TKSB9143Form() = default;

// Three levels: adding needs an open table and the right to change, changing and deleting also
// need a row, and opening the ranges needs just a row. The ranges window tests the right to change
// itself, so a user without it can still look.
void TKSB9143Form::RowChanged()
{
    const bool open = CDSbalsh.Active();
    const bool row = open && hasRow(CDSbalsh);
    const bool change = mayChange();
    enable({PM_toevoegen}, {BTNtoevoegen}, open && change);
    enable({PM_Wijzigen, PM_verwijderen}, {BTNwijzigen, BTNverwijderen}, row && change);
    enable({pm_def}, {BTNdef}, row);
}

void TKSB9143Form::SETSQLH(int pRecNo)
{
    // The converted pattern is written back into the field because the calls below take their text
    // from there; the user also sees what was searched for.
    EDsel->setText(MakeSearchPattern(EDsel->text(), false));
    // Closing before the read, followed by RowChanged, switches off the actions on the old rows.
    // After a failed read the method returns early, and no action is enabled from stale data.
    CDSbalsh.Close();
    RowChanged();
    const bool read = readList(
        m_dm, this, QStringLiteral("FOUT : "), CDSbalsh, GRIDsbalsh, pRecNo,
        [this](TKSBServerMethodsClient &proxy, std::unique_ptr<TResult> &result) {
            // Both calls take the same three selections, so the box changes only which headers are
            // asked for.
            return CHOngebruikte->isChecked()
                       ? proxy.B_BALSUBH_Ongebruikte(EDsel->text(), CBsoort->currentIndex(), CBSort->currentIndex(), result)
                       : proxy.B_BALSUBH_Get(EDsel->text(), CBsoort->currentIndex(), CBSort->currentIndex(), result);
        });
    if (!read)
        return;
    GRIDsbalsh->setFocus();
    RowChanged();
}

// The four references are input and output: they supply the starting values and are overwritten
// only after acceptance. On cancel the caller's values are untouched.
bool TKSB9143Form::SubtotalDialog(const QString &title, QString &oms, int &soort, QString &toel, QString &code)
{
    TEditParamsForm dialog(this, title);
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(420, 100, 10);
    const QString g = QStringLiteral("sub");
    dialog.CreateGroup(g, QString());
    dialog.AddStringParam(g, QStringLiteral("oms"), QStringLiteral("Omschrijving :"), 300, oms, 80);
    dialog.AddComboboxParam(g, QStringLiteral("soort"), QStringLiteral("Soort"), 200, soort, sectionTexts());
    dialog.AddStringParam(g, QStringLiteral("toel"), QStringLiteral("Toelichting :"), 150, toel, 10);
    dialog.AddStringParam(g, QStringLiteral("code"), QStringLiteral("Codes :"), 150, code, 10);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return false;
    oms = dialog.GetValue(g, QStringLiteral("oms")).AsString();
    soort = dialog.GetValue(g, QStringLiteral("soort")).AsInteger();
    toel = dialog.GetValue(g, QStringLiteral("toel")).AsString();
    code = dialog.GetValue(g, QStringLiteral("code")).AsString();
    return true;
}

// The checks repeat what RowChanged shows in the buttons, so a direct call is held to the same
// conditions. An exception from sendChange skips the read that follows.
void TKSB9143Form::ToevoegenSubtotaal()
{
    if (!CDSbalsh.Active() || !mayChange())
        return;
    QString oms, toel, code;
    int soort = 0;
    if (!SubtotalDialog(QStringLiteral("Toevoegen"), oms, soort, toel, code))
        return;
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon het Subtotaal niet toevoegen."),
               [&](TKSBServerMethodsClient &proxy) { return proxy.B_BALSUBH_Insert(oms, toel, code, soort); });
    SETSQLH(-1);
}

void TKSB9143Form::WijzigenSubtotaal()
{
    if (!hasRow(CDSbalsh) || !mayChange())
        return;
    // The record number and the key are taken before the dialog opens, so the update goes to the
    // row the user started from, whatever is current when the dialog closes.
    const int recNo = CDSbalsh.RecNo();
    const auto field = [this](const char *name) -> ksb::memtable::TField & {
        return CDSbalsh.FieldByName(QLatin1String(name));
    };
    const int dossier = field("Dossier").AsInteger(), volgnr = field("VOLGNR").AsInteger();
    QString oms = field("OMS").AsString().trimmed(), toel = field("Toelichting").AsString(),
            code = field("Codes").AsString();
    int soort = field("SOORT").AsInteger();
    if (!SubtotalDialog(QStringLiteral("Wijzigen"), oms, soort, toel, code))
        return;
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon het Subtotaal niet wijzigen."),
               [&](TKSBServerMethodsClient &proxy) { return proxy.B_BALSUBH_Update(dossier, volgnr, oms, toel, code, soort); });
    // The record number is a position and not a key: a new description may sort the subtotal
    // elsewhere, and another row then stands at this number.
    SETSQLH(recNo);
}

void TKSB9143Form::VerwijderenSubtotaal()
{
    if (!hasRow(CDSbalsh) || !mayChange())
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker"), this) != mrYes)
        return;
    const int recNo = CDSbalsh.RecNo();
    // The exception is caught here, unlike when adding or changing, so the list is read again
    // after a failed delete too and shows what the server still holds.
    try {
        sendChange(m_dm, this, QStringLiteral("FOUT : Kon het Subtotaal niet verwijderen."),
                   [this](TKSBServerMethodsClient &proxy) {
                       // The key is read from the current row while the table is still open;
                       // SETSQLH closes it only afterwards.
                       return proxy.B_BALSUBH_Delete(CDSbalsh.FieldByName(QStringLiteral("Dossier")).AsInteger(),
                                                     CDSbalsh.FieldByName(QStringLiteral("VOLGNR")).AsInteger());
                   });
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
    // After deleting record 5, the former record 6 can take that number, so the selection stays
    // near the same place.
    SETSQLH(recNo);
}

void TKSB9143Form::DefinierenSubtotaal()
{
    if (!hasRow(CDSbalsh))
        return;
    TKSB9144Form ranges(m_dm, this);
    // SetSubtot has to come before exec, since it stores the key and reads the ranges the window
    // shows.
    ranges.SetSubtot(CDSbalsh.FieldByName(QStringLiteral("Dossier")).AsInteger(),
                     CDSbalsh.FieldByName(QStringLiteral("VOLGNR")).AsInteger(),
                     CDSbalsh.FieldByName(QStringLiteral("OMS")).AsString());
    ksb::ui::Presenter::instance().exec(&ranges);
}

void TKSB9143Form::VerwijderLegeLijnen()
{
    // The call takes no key, so the clean-up does not depend on the current row.
    sendChange(m_dm, this, QStringLiteral("FOUT : "),
               [](TKSBServerMethodsClient &proxy) { return proxy.B_BALSUBD_DeleteEmptyRows(); });
}

void TKSB9143Form::keyReleaseEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // F5 returns to the current record, unlike the search button; RecNo is evaluated before
    // SETSQLH closes the table. The other keys ask their menu entry whether they are allowed, so
    // RowChanged governs them too.
    onKeys(this, event,
           {{Qt::Key_F5, [this] { SETSQLH(CDSbalsh.Active() ? CDSbalsh.RecNo() : -1); }},
            {Qt::Key_F3, [this] { toSearch(TABcontrol, EDsel); }},
            {Qt::Key_Insert, [this] { if (PM_toevoegen->isEnabled()) ToevoegenSubtotaal(); }},
            {Qt::Key_F2, [this] { if (PM_Wijzigen->isEnabled()) WijzigenSubtotaal(); }},
            {Qt::Key_Delete, [this] {
                 // Delete also edits text in the search field, so it removes a subtotal only while
                 // the grid has the focus.
                 if (PM_verwijderen->isEnabled() && focusWidget() == GRIDsbalsh)
                     VerwijderenSubtotaal();
             }},
            {Qt::Key_D, [this, ctrl] { if (ctrl && pm_def->isEnabled()) DefinierenSubtotaal(); }}});
    // The base class gets the event in every case, also after a key handled above.
    QDialog::keyReleaseEvent(event);
}
