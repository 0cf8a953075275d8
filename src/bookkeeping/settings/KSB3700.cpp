/*
 * Shows the periodic bookings by group and lets the user add, change, delete and report them. Data
 * runs down a chain: the tree choice sets SelSoort and SelGroep, ZoekPerJP reads the plans into
 * CDSh, PlanGewijzigd has LeesPlanning read one plan's executions, lines and analytic lines, and
 * UitvoeringGewijzigd and LijnGewijzigd narrow these with filters. Each step ends by calling the
 * next, so a lower grid never keeps rows of an earlier choice. Server calls go through
 * TwoAttempts. After adding, changing or deleting, the list is read again and the cursor put back
 * by record number.
 */
#include "KSB3700.h"
#include "KSB3720.h"
#include "KSB3730.h"
#include "SettingsWidgets.h"

#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "EditParams.h"
#include "Format.h"
#include "FormatSettings.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"
#include "WindowRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// What a node of the group tree stands for.
enum NodeRole { RoleLevel = Qt::UserRole + 1, RoleSoort, RoleGroep, RoleBrs, RoleDagb };

// Closing message for the two reads that fill the window, the list and the planning; the other
// actions pass their own text.
const QString kRestart = QStringLiteral("Actie mislukt, Gelieve Quarnel opnieuw op te starten ");

// "A-AANK-00000001" and revision: the document a plan or execution refers to.
QString documentText(const TFDMemTable &t)
{
    // A b_bjnr of -1 marks a row without a document. The empty text lets the calculated fields
    // show their own wording, and OpenDocument tests the same value.
    if (t.FieldByName(QStringLiteral("b_bjnr")).AsInteger() == -1)
        return QString();
    // The revision follows the number without a dash: A, AANK, 00000001 and revision B give
    // A-AANK-00000001B.
    return t.FieldByName(QStringLiteral("b_soortdoc")).AsString().trimmed() + QLatin1Char('-')
        + t.FieldByName(QStringLiteral("b_dagb")).AsString().trimmed() + QLatin1Char('-')
        + t.FieldByName(QStringLiteral("b_doc")).AsString().trimmed()
        + t.FieldByName(QStringLiteral("b_revisie")).AsString().trimmed();
}

// With a parent the item is attached at once; with null it belongs to no tree until the caller
// adds it, as BouwBoom does for its two roots. The keys are stored as data of column 0, from which
// BoomGewijzigd reads the kind and the group back.
QTreeWidgetItem *node(QTreeWidgetItem *parent, int level, int soort, const QString &groep, const QString &oms,
                      const QString &brs = {}, const QString &dagb = {})
{
    auto *item = new QTreeWidgetItem(parent, {oms});
    item->setData(0, RoleLevel, level);
    item->setData(0, RoleSoort, soort);
    item->setData(0, RoleGroep, groep);
    item->setData(0, RoleBrs, brs);
    item->setData(0, RoleDagb, dagb);
    return item;
}

} // namespace

// Builds everything by hand in a fixed order: calculated fields, grids, layout, connections, start
// values and then the first load. The order matters, because the grids name the calculated fields
// as columns and the connections need the selection models of the grids.
TKSB3700Form::TKSB3700Form(TDMForm *dm, QWidget *parent) : QDialog(parent, Qt::Window), m_dm(dm)
{
    using namespace ksb::settings;
    setObjectName(QStringLiteral("KSB3700Form"));
    setWindowTitle(QStringLiteral("Periodieke Boekingen"));

    CDSh.AddCalcField(QStringLiteral("CFdoc"), FieldType::String, 30);
    CDSh.SetOnCalcFields([](TFDMemTable &t) {
        const QString doc = documentText(t);
        t.FieldByName(QStringLiteral("CFdoc")).SetAsString(doc.isEmpty() ? QStringLiteral("(geen)") : doc);
    });
    CDSp.AddCalcField(QStringLiteral("CFsoort"), FieldType::String, 30);
    CDSp.AddCalcField(QStringLiteral("CFgboekt"), FieldType::String, 30);
    CDSp.SetOnCalcFields([](TFDMemTable &t) {
        // Number 0 is the reversal entry; any other number is shown against the total, so plannr 3
        // with aantal 12 reads "Boeking 3/12".
        const int plannr = t.FieldByName(QStringLiteral("plannr")).AsInteger();
        t.FieldByName(QStringLiteral("CFsoort"))
            .SetAsString(plannr != 0 ? QStringLiteral("Boeking %1/%2")
                                           .arg(plannr)
                                           .arg(t.FieldByName(QStringLiteral("aantal")).AsInteger())
                                     : QStringLiteral("Tegenboeking"));
        const QString doc = documentText(t);
        t.FieldByName(QStringLiteral("CFgboekt")).SetAsString(doc.isEmpty() ? QStringLiteral("(nog niet geboekt)") : doc);
    });

    TVgr = named<QTreeWidget>(this, "TVgr");
    TVgr->setHeaderHidden(true);
    const QString amounts = ClientVar::FormatB;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    GRIDh = grid(this, "GRIDh", &CDSh,
                 {{QStringLiteral("vanbrs"), QStringLiteral("Rek.nr")},
                  {QStringLiteral("vanbrsoms"), QStringLiteral("Rek. omschrijving")},
                  {QStringLiteral("CFdoc"), QStringLiteral("Doc.Nr")},
                  {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                  {QStringLiteral("bedrag"), QStringLiteral("Bedrag"), right, amounts},
                  {QStringLiteral("tegenbrs"), QStringLiteral("Tegenrek.nr")},
                  {QStringLiteral("tegenbrsoms"), QStringLiteral("Tegenrek. omschrijving")}});
    GRIDp = grid(this, "GRIDp", &CDSp,
                 {{QStringLiteral("execdatum"), QStringLiteral("Boekingsdatum"), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("dd/mm/yyyy")},
                  {QStringLiteral("CFsoort"), QStringLiteral("Soort")},
                  {QStringLiteral("CFgboekt"), QStringLiteral("Status")}});
    GRIDd = grid(this, "GRIDd", &CDSd,
                 {{QStringLiteral("brs"), QStringLiteral("Rek.Nr")},
                  {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                  {QStringLiteral("dbdoc"), QStringLiteral("Debet"), right, amounts},
                  {QStringLiteral("crdoc"), QStringLiteral("Credit"), right, amounts}});
    GRIDa = grid(this, "GRIDa", &CDSa,
                 {{QStringLiteral("plankode_oms"), QStringLiteral("Analytisch plan")},
                  {QStringLiteral("arek_oms"), QStringLiteral("Analytische rekening")},
                  {QStringLiteral("dbdoc"), QStringLiteral("Debet"), right, amounts},
                  {QStringLiteral("crdoc"), QStringLiteral("Credit"), right, amounts}});
    // Columns are addressed by position: 3 is the description in GRIDh, 1 the description in GRIDd
    // and the analytic account in GRIDa. Moving a column in the lists above means changing these
    // numbers, and those in ZetKolommen, as well.
    GRIDh->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    for (QTableView *g : {GRIDd, GRIDa})
        g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GRIDp->horizontalHeader()->setStretchLastSection(true);

    LBLplanning = named<QLabel>(this, "LBLplanning");
    LBLplanning->setText(QStringLiteral("Planning"));
    TABdetails = named<QTabWidget>(this, "TABdetails");
    TABdetails->addTab(GRIDd, QStringLiteral("Journaalpost"));
    TABdetails->addTab(GRIDa, QStringLiteral("Analytische Boeking"));

    EDsel = named<QLineEdit>(this, "EDsel");
    CBstatus = combo(this, "CBstatus",
                     {QStringLiteral("Allemaal"), QStringLiteral("Enkel de 'Actieve' boekingen"),
                      QStringLiteral("Enkel de 'Volledig geboekte' boekingen")});
    BTNzoek = button(this, "BTNzoek", QStringLiteral("Zoek"));
    BTNinsert = button(this, "BTNinsert", QStringLiteral("Toevoegen"));
    BTNedit = button(this, "BTNedit", QStringLiteral("Wijzigen"));
    BTNdelete = button(this, "BTNdelete", QStringLiteral("Verwijderen"));
    BTNrapport = button(this, "BTNrapport", QStringLiteral("Rapport"));
    for (auto [b, icon] : {std::pair{BTNinsert, QStyle::SP_FileDialogNewFolder}, std::pair{BTNedit, QStyle::SP_FileDialogDetailedView},
                           std::pair{BTNdelete, QStyle::SP_TrashIcon}, std::pair{BTNrapport, QStyle::SP_FileIcon}})
        b->setIcon(style()->standardIcon(icon));

    auto *selection = new QWidget;
    auto *sel = new QHBoxLayout(selection);
    sel->addWidget(new QLabel(QStringLiteral("Selectie (F3) : ")));
    sel->addWidget(EDsel, 1);
    sel->addWidget(CBstatus);
    sel->addWidget(BTNzoek);
    auto *selTabs = new QTabWidget;
    selTabs->addTab(selection, QStringLiteral("Selectie"));
    selTabs->setTabPosition(QTabWidget::South);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BTNinsert, BTNedit, BTNdelete, BTNrapport})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *details = new QSplitter(Qt::Horizontal);
    details->addWidget(GRIDp);
    details->addWidget(TABdetails);
    details->setStretchFactor(1, 1);
    details->setSizes({400, 560});
    auto *right_ = new QWidget;
    auto *rightLayout = new QVBoxLayout(right_);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(buttons);
    rightLayout->addWidget(GRIDh, 3);
    rightLayout->addWidget(LBLplanning);
    rightLayout->addWidget(details, 2);
    rightLayout->addWidget(selTabs);
    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(TVgr);
    split->addWidget(right_);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 970});
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(split);

    // An exception must not escape from a slot into Qt's event loop, so the handlers that read
    // data or open dialogs are wrapped before they are connected.
    const auto reporting = ksb::session::reportingFor(this);
    connect(TVgr, &QTreeWidget::currentItemChanged, this, reporting([this] { BoomGewijzigd(); }));
    connect(BTNzoek, &QPushButton::clicked, this, reporting([this] { ZoekPerJP(-1); }));
    // The status sent to the server is the list index less one: all is -1, active 0 and fully
    // booked 1. The choice does not search by itself; it counts from the next read.
    connect(CBstatus, &QComboBox::currentIndexChanged, this, [this](int i) { SelStatus = i - 1; });
    connect(BTNinsert, &QPushButton::clicked, this, reporting([this] { Toevoegen(); }));
    connect(BTNedit, &QPushButton::clicked, this, reporting([this] { Wijzigen(); }));
    connect(BTNdelete, &QPushButton::clicked, this, reporting([this] { Verwijderen(); }));
    connect(BTNrapport, &QPushButton::clicked, this, reporting([this] { Rapport(); }));
    // The selection models belong to the models the grids have now; giving a grid another model
    // later would replace its selection model and lose these connections.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, reporting([this] { PlanGewijzigd(); }));
    connect(GRIDp->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            reporting([this] { UitvoeringGewijzigd(); }));
    connect(GRIDd->selectionModel(), &QItemSelectionModel::currentRowChanged, this, reporting([this] { LijnGewijzigd(); }));
    connect(GRIDh, &QTableView::doubleClicked, this, reporting([this] { OpenDocument(CDSh); }));
    connect(GRIDp, &QTableView::doubleClicked, this, reporting([this] { OpenDocument(CDSp); }));

    resize(1200, 720);
    GRIDp->setColumnWidth(0, 110);
    GRIDp->setColumnWidth(1, 110);
    // Start with the active bookings: index 1 stands for status 0, the value set on the next line.
    CBstatus->setCurrentIndex(1);
    SelStatus = 0;
    TABdetails->setCurrentIndex(1);
    // Comes after the default size above, which would otherwise overwrite a restored one.
    // closeEvent saves under the same key.
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB3700"), this);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // Selecting the first root in BouwBoom signals a change of the current item, which
    // BoomGewijzigd ignores while BezigMetOpstarten is set. Clearing the flag and calling it once
    // afterwards gives a single first load, when the tree is complete.
    ksb::session::runReportingFailure([this] { BouwBoom(); }, this);
    BezigMetOpstarten = false;
    ksb::session::runReportingFailure([this] { BoomGewijzigd(); }, this);
}

TKSB3700Form::~TKSB3700Form() = default;

// Runs the call at most twice and stops at the first success. Failure of the first attempt stays
// silent; on the second, a refusal is shown with the text in refused and an exception with its own
// text. An empty refused leaves out the server's reason, but final is shown whenever both attempts
// fail. Since a call may run twice, the reads append their rows only after the result reports
// success.
bool TKSB3700Form::TwoAttempts(const Call &call, const QString &refused, const QString &final)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // The second attempt asks for the client with true instead of false. No data module or
            // no client counts as a failed attempt.
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(attempt == 1) : nullptr;
            if (!proxy)
                continue;
            // A missing result is treated like a refusal, hence the null test before IsSuccess.
            const std::unique_ptr<TResult> result = call(*proxy);
            if (result && result->IsSuccess)
                return true;
            if (attempt == 1 && !refused.isEmpty())
                MsgErrorEx(0, {}, refused, result.get(), this);
        } catch (const std::exception &e) {
            if (attempt == 1)
                MsgError(2, {}, ksb::session::failureText(e), this);
        }
    }
    MsgError(1, {}, final, this);
    return false;
}

// Makes the two roots before reading the groups, so that a failed read still leaves a tree in
// which each kind can be chosen as a whole.
void TKSB3700Form::BouwBoom()
{
    TVgr->setUpdatesEnabled(false);
    TVgr->clear();
    // The roots carry an empty group. BoomGewijzigd takes that as no group chosen, which lists
    // without a group and keeps adding disabled.
    AfboekingenNode = node(nullptr, 0, 0, QString(), QStringLiteral("Overlopende boekingen"));
    GewoneBoekingenNode = node(nullptr, 0, 1, QString(), QStringLiteral("Terugkerende boekingen"));
    TVgr->addTopLevelItems({AfboekingenNode, GewoneBoekingenNode});
    try {
        if (m_dm && m_dm->Open_aTBL(QStringLiteral("KSBJPgroepen"), QStringLiteral("*"), QString(), QStringLiteral("groep"),
                                    -1, -1)) {
            TFDMemTable &t = m_dm->aTBL;
            for (t.First(); !t.Eof(); t.Next()) {
                const auto text = [&t](const char *name) { return t.FieldByName(QLatin1String(name)).AsString().trimmed(); };
                const int soort = t.FieldByName(QStringLiteral("soort")).AsInteger();
                // Groups of a kind other than 0 or 1 have no root to hang under and are left out.
                if (soort == 0 || soort == 1)
                    node(soort == 0 ? AfboekingenNode : GewoneBoekingenNode, 1, soort, text("groep"), text("oms"),
                         text("brs"), text("dagb"));
            }
            t.Close();
        }
    } catch (const std::exception &e) {
        // The result object is made only to carry the exception text as the detail of the message.
        TResult shown;
        shown.ExtMss = ksb::session::failureText(e);
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de groepen niet inlezen."), &shown, this);
    }
    TVgr->expandAll();
    TVgr->setUpdatesEnabled(true);
    // Runs after a failed read too, so there is always a current item.
    TVgr->setCurrentItem(AfboekingenNode);
}

// Without a current item the choice falls back to kind 0 and no group.
void TKSB3700Form::BoomGewijzigd()
{
    if (BezigMetOpstarten)
        return;
    QTreeWidgetItem *item = TVgr->currentItem();
    SelSoort = item ? item->data(0, RoleSoort).toInt() : 0;
    SelGroep = item ? item->data(0, RoleGroep).toString() : QString();
    // A new plan needs a group to belong to, so a root is not enough; the user level must allow
    // changes as well. Toevoegen repeats both conditions.
    BTNinsert->setEnabled(!SelGroep.isEmpty() && ClientVar::KSBLevel >= ulUser);
    ZoekPerJP(-1);
}

void TKSB3700Form::ZetKolommen()
{
    // A recurring plan shows only its description.
    const int widths[] = {70, 170, 130, 0, 95, 90, 170};
    // Column 3, the description, is missing from this loop because it stays visible and stretches
    // over the free space; its width of 0 in the table is never used. Hidden columns keep their
    // width unset until kind 0 is chosen again.
    for (int column : {0, 1, 2, 4, 5, 6}) {
        GRIDh->setColumnHidden(column, SelSoort == 1);
        if (SelSoort != 1)
            GRIDh->setColumnWidth(column, widths[column]);
    }
    GRIDh->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
}

// Reads the plans for the current kind, group, status and search text. pPosition is a record
// number counted from 1; -1 and 0 both put the cursor on the first row. The search text is
// replaced in the field by its pattern, and LeesPlanning sends that same text later.
void TKSB3700Form::ZoekPerJP(int pPosition)
{
    ZetKolommen();
    EDsel->setText(MakeSearchPattern(EDsel->text(), false));
    // All four tables are closed before the read, so that AppendData starts from nothing and a
    // failed read shows empty grids instead of the previous selection.
    CDSd.Close();
    CDSp.Close();
    CDSa.Close();
    CDSh.Close();
    TwoAttempts(
        [&](TKSBServerMethodsClient &proxy) {
            std::unique_ptr<TResult> result;
            // A first argument of 0 asks for the list of plans, with -1 in place of a plan number;
            // LeesPlanning passes 1 for the details of one plan.
            auto sets = proxy.B_PERJP_Get(0, SelSoort, -1, SelStatus, SelGroep, EDsel->text(), result);
            TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("PERJPH")) : nullptr;
            // Success without the PERJPH set is turned into a failure, so that TwoAttempts tries
            // again or reports it instead of leaving the list closed without a word.
            if (result && result->IsSuccess && rows)
                CDSh.AppendData(*rows);
            else if (result && result->IsSuccess)
                result->IsSuccess = false;
            return result;
        },
        QStringLiteral("FOUT : Kon de periodieke boekingen niet inlezen."), kRestart);
    // CDSh is still closed here when both attempts failed.
    if (CDSh.Active()) {
        CDSh.First();
        if (pPosition != -1 && pPosition > 0)
            CDSh.SetRecNo(pPosition);
        ksb::settings::showCursor(GRIDh, CDSh);
    }
    // Called directly because a closed or empty list need not signal a change of row, while the
    // details and buttons still have to be reset.
    PlanGewijzigd();
}

// Starts from "nothing selected": the keys go to -1 and the buttons off, and only a valid current
// row sets them again. Wijzigen and Verwijderen rely on CurrVolgnr being -1 when there is no plan.
void TKSB3700Form::PlanGewijzigd()
{
    LBLplanning->setText(QStringLiteral("Planning"));
    CurrSoort = CurrVolgnr = -1;
    BTNedit->setEnabled(false);
    BTNdelete->setEnabled(false);
    BTNrapport->setEnabled(false);
    if (!CDSh.Active() || CDSh.IsEmpty() || CDSh.RecNo() < 1) {
        CDSd.Close();
        CDSp.Close();
        CDSa.Close();
        // Still needed with the tables closed, because it sets CurrPlannr back to -1.
        UitvoeringGewijzigd();
        return;
    }
    CurrSoort = CDSh.FieldByName(QStringLiteral("soort")).AsInteger();
    CurrVolgnr = CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger();
    const bool change = ClientVar::KSBLevel >= ulUser;
    BTNedit->setEnabled(change);
    BTNdelete->setEnabled(change);
    // The report exists for kind 0 only and changes nothing, so the user level does not matter
    // here.
    BTNrapport->setEnabled(SelSoort == 0);
    const int aantal = CDSh.FieldByName(QStringLiteral("aantal")).AsInteger();
    const int soortAantal = CDSh.FieldByName(QStringLiteral("soortaantal")).AsInteger();
    // The position in this list is the value of soortaantal, so the order is fixed: aantal 12 with
    // soortaantal 0 gives "Planning (12 maanden)", aantal 4 with 1 gives "Planning (4 kwartalen)".
    const QStringList units{QStringLiteral(" maanden)"), QStringLiteral(" kwartalen)"), QStringLiteral(" jaren)")};
    LBLplanning->setText(QStringLiteral("Planning (%1").arg(aantal) + units.value(soortAantal));
    LeesPlanning();
}

// Fetches the lines, executions and analytic lines of the whole plan in one call. Moving through
// the executions afterwards only changes filters and needs no server. CurrSoort and CurrVolgnr
// must have been set by PlanGewijzigd.
void TKSB3700Form::LeesPlanning()
{
    CDSd.Close();
    CDSp.Close();
    CDSa.Close();
    TwoAttempts(
        [&](TKSBServerMethodsClient &proxy) {
            std::unique_ptr<TResult> result;
            auto sets = proxy.B_PERJP_Get(1, CurrSoort, CurrVolgnr, SelStatus, SelGroep, EDsel->text(), result);
            if (result && result->IsSuccess && sets) {
                // A set that is missing from the answer is skipped and its table stays closed,
                // unlike the plan list, where that counts as a failure. The later steps therefore
                // test Active() for each table.
                for (auto [name, table] : {std::pair{"PERJPD", &CDSd}, std::pair{"PERJPP", &CDSp}, std::pair{"PERJPA", &CDSa}})
                    if (TFDMemTable *rows = sets->GetDataSet(QLatin1String(name)))
                        table->AppendData(*rows);
            }
            return result;
        },
        QStringLiteral("FOUT : Kon de planning niet inlezen."), kRestart);
    // The first execution becomes current, so the lines below have something to belong to.
    if (CDSp.Active()) {
        CDSp.First();
        ksb::settings::showCursor(GRIDp, CDSp);
    }
    UitvoeringGewijzigd();
}

// Determines the current execution and limits the lines to it. No execution is -1 and not 0,
// because plannr 0 is the reversal entry.
void TKSB3700Form::UitvoeringGewijzigd()
{
    CurrPlannr = CDSp.Active() && !CDSp.IsEmpty() && CDSp.RecNo() > 0
                     ? CDSp.FieldByName(QStringLiteral("plannr")).AsInteger()
                     : -1;
    if (CDSd.Active()) {
        // The filter captures a copy, so it keeps the number it was made with and does not depend
        // on the form.
        const int plannr = CurrPlannr;
        CDSd.SetFilter([plannr](const TFDMemTable &t) { return t.FieldByName(QStringLiteral("plannr")).AsInteger() == plannr; });
        CDSd.SetFiltered(true);
        CDSd.First();
        ksb::settings::showCursor(GRIDd, CDSd);
    }
    // Comes last, since the analytic filter uses both CurrPlannr and the line that is current
    // after filtering.
    LijnGewijzigd();
}

void TKSB3700Form::LijnGewijzigd()
{
    if (!CDSa.Active())
        return;
    const int plannr = CurrPlannr;
    const int lynnr = CDSd.Active() && !CDSd.IsEmpty() && CDSd.RecNo() > 0
                          ? CDSd.FieldByName(QStringLiteral("lynnr")).AsInteger()
                          : -1;
    CDSa.SetFilter([plannr, lynnr](const TFDMemTable &t) {
        return t.FieldByName(QStringLiteral("plannr")).AsInteger() == plannr
            && t.FieldByName(QStringLiteral("lynnr")).AsInteger() == lynnr;
    });
    CDSa.SetFiltered(true);
    CDSa.First();
}

// Serves both the plan grid and the execution grid, whose tables carry the same b_ fields. A
// double click on a row without a document, with b_bjnr -1, does nothing.
void TKSB3700Form::OpenDocument(const TFDMemTable &pDS)
{
    if (!pDS.Active() || pDS.IsEmpty() || pDS.RecNo() < 1 || pDS.FieldByName(QStringLiteral("b_bjnr")).AsInteger() == -1)
        return;
    auto sel = std::make_unique<TDOCSel>();
    sel->QRYnr = 3;
    sel->Bjnr = pDS.FieldByName(QStringLiteral("b_bjnr")).AsInteger();
    sel->SoortDoc = pDS.FieldByName(QStringLiteral("b_soortdoc")).AsString().trimmed();
    sel->Dagb = pDS.FieldByName(QStringLiteral("b_dagb")).AsString().trimmed();
    sel->Volgnr = pDS.FieldByName(QStringLiteral("b_volgnr")).AsInteger();
    // Closed first, so the count below concerns only this answer and not a document opened
    // earlier.
    CDSdoch.Close();
    TwoAttempts(
        [&](TKSBServerMethodsClient &proxy) {
            std::unique_ptr<TResult> result;
            auto sets = proxy.B_DOC_Get(sel.get(), result);
            TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("DOCH")) : nullptr;
            if (result && result->IsSuccess && rows)
                CDSdoch.AppendData(*rows);
            return result;
        },
        QStringLiteral("FOUT : Document kan niet worden geopend."),
        QStringLiteral("Actie 2x mislukt, gelieve Quarnel af te sluiten en opnieuw op te starten"));
    // The document is opened only when exactly one header came back.
    if (CDSdoch.Active() && CDSdoch.RecordCount() == 1 && m_dm) {
        CDSdoch.First();
        m_dm->OpenenDoc(CDSdoch, this);
    }
}

// Both kinds end with a fresh read of the list, whether or not the dialog was confirmed.
void TKSB3700Form::Toevoegen()
{
    if (SelGroep.isEmpty() || ClientVar::KSBLevel < ulUser)
        return;
    // Remembered before the dialog, as ZoekPerJP closes CDSh and with it the cursor; -1 leads to
    // the first row.
    const int recNo = CDSh.Active() ? CDSh.RecNo() : -1;
    if (SelSoort == 0) {
        // The accrual dialog belongs to the documents module.
        const ksb::session::ModuleOpener *opener = ksb::session::findOpener(QStringLiteral("TKSB3710Form"));
        // The dialog is found by name in the registry, so this window does not depend on its
        // class. When nothing is registered under that name, adding stops without reading the list
        // again.
        if (!opener)
            return;
        // The unique_ptr deletes the dialog at the end of this branch, although the window may
        // also be its parent; a deleted child leaves its parent by itself.
        std::unique_ptr<QWidget> dialog(opener->create(this));
        // The dialog is shown only when its entry accepted the group, so a failed preparation
        // never reaches the screen.
        if (opener->entry && opener->entry(dialog.get(), QStringLiteral("StelInManueel"), {SelGroep}))
            if (auto *d = qobject_cast<QDialog *>(dialog.get()))
                ksb::ui::Presenter::instance().exec(d);
    } else {
        TKSB3720Form dialog(m_dm, this);
        dialog.StelIn(SelGroep);
        ksb::ui::Presenter::instance().exec(&dialog);
    }
    activateWindow();
    raise();
    ZoekPerJP(recNo);
}

// Changes only the description and the comment of a plan; its amounts and planning are not
// touched.
void TKSB3700Form::Wijzigen()
{
    if (CurrVolgnr == -1 || ClientVar::KSBLevel < ulUser)
        return;
    TEditParamsForm dialog(this, QStringLiteral("Wijzigen Periodieke Boeking"));
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(550, 90, 5);
    const QString h = QStringLiteral("h");
    dialog.CreateGroup(h, QString());
    dialog.AddStringParam(h, QStringLiteral("oms"), QStringLiteral("Omschrijving : "), 380,
                          CDSh.FieldByName(QStringLiteral("oms")).AsString(), 255);
    // The memo takes separate lines, so the stored comment is split at the line feeds; an empty
    // comment gives one empty line.
    const QStringList comm = CDSh.FieldByName(QStringLiteral("comm")).AsString().split(QLatin1Char('\n'));
    dialog.AddMemoParam(h, QStringLiteral("comm"), QStringLiteral("Commentaar"), 380, &comm, 170);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    raise();
    // 1 is the value of QDialog::Accepted; any other answer leaves the plan as it was.
    if (answer != 1)
        return;
    // Keys, texts and position are copied before the call, which may run twice, and before
    // ZoekPerJP closes CDSh.
    const int soort = CDSh.FieldByName(QStringLiteral("soort")).AsInteger();
    const int volgnr = CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger();
    const QString oms = dialog.GetValue(h, QStringLiteral("oms")).AsString();
    const QString text = dialog.GetValue(h, QStringLiteral("comm")).AsString();
    const int recNo = CDSh.RecNo();
    TwoAttempts([&](TKSBServerMethodsClient &proxy) { return proxy.B_PERJP_Update(soort, volgnr, oms, text); },
                QStringLiteral("FOUT : Wijzigen mislukt !"),
                QStringLiteral("Actie 2x mislukt, Gelieve Quarnel opnieuw op te starten "));
    ZoekPerJP(recNo);
}

// Deletes the current plan after a confirmation that says journal entries already booked will
// remain.
void TKSB3700Form::Verwijderen()
{
    if (CurrVolgnr == -1 || ClientVar::KSBLevel < ulUser)
        return;
    if (MsgQuestion(9, {5}, QStringLiteral("(De reeds geboekte journaalposten worden niet verwijderd !)"), this) != mrYes)
        return;
    const int soort = CDSh.FieldByName(QStringLiteral("soort")).AsInteger();
    const int volgnr = CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger();
    const int recNo = CDSh.RecNo();
    // A refusal shows nothing but is no success either: the list read that follows shows
    // whether the plan is gone.
    TwoAttempts([&](TKSBServerMethodsClient &proxy) { return proxy.B_PERJP_Delete(soort, volgnr); }, QString(),
                QStringLiteral("Verwijderen 2x mislukt, Gelieve Quarnel opnieuw op te starten "));
    // The row above takes the cursor: after deleting row 5 that is row 4. Deleting row 1 gives 0,
    // which ZoekPerJP treats as the first row.
    ZoekPerJP(recNo - 1);
}

// Asks for the group, period and type in a dialog and passes them to the background jobs as a
// report request.
void TKSB3700Form::Rapport()
{
    if (SelSoort != 0 || !m_dm)
        return;
    TKSB3730Form dialog(m_dm, this);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    raise();
    if (answer != QDialog::Accepted)
        return;
    // The record holds the heading data first and the user's choices last: Par1S is the group,
    // Par1D and Par2D are the start and end of the period.
    auto pars = ksb::datasnap::makeRecord<TRPars>();
    pars->RModule = QStringLiteral("KSB");
    pars->RNaam = QStringLiteral("Periodieke Boekingen");
    pars->RToestand = QString();
    const auto &format = ksb::rtl::formatSettings();
    // The print moment is stored as text, in the short date and long time of the current format
    // settings.
    pars->RDatum = ksb::rtl::FormatDateTime(format.ShortDateFormat + QLatin1Char(' ') + format.LongTimeFormat,
                                            ksb::rtl::toDateTime(QDateTime::currentDateTime()));
    pars->RDossierOms = ClientVar::DossierNaam;
    pars->RSoort = 3;
    pars->RType = dialog.CBtype->currentIndex();
    pars->MSoort = 0;
    pars->RNr = 3700;
    pars->Par1S = dialog.SelGroep;
    pars->Par1D = dialog.SelVan;
    pars->Par2D = dialog.SelTot;
    // Nothing is queued when the data module has no BGJobs.
    if (m_dm->BGJobs)
        m_dm->BGJobs->AddBGMethod2(pars.get(), {});
}

// F5 reads the list again from its first row and F3 goes to the search field, as its label says.
// The event is passed on to QDialog in each case, also after these two keys.
void TKSB3700Form::keyReleaseEvent(QKeyEvent *event)
{
    ksb::session::runReportingFailure(
        [&] {
            switch (event->key()) {
            case Qt::Key_F5:
                ZoekPerJP(-1);
                break;
            case Qt::Key_F3:
                EDsel->setFocus();
                break;
            default:
                break;
            }
        },
        this);
    QDialog::keyReleaseEvent(event);
}

// A minimised window does not save its position, so the one stored earlier is kept for the next
// time.
void TKSB3700Form::closeEvent(QCloseEvent *event)
{
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB3700"), this);
    QDialog::closeEvent(event);
}
