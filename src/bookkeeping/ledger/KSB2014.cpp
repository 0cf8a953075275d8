/*
 * Shows the analytic bookings of one account in a grid, a page at a time, with totals and a detail
 * panel for the current row. StelIn starts a chain: it loads the plans, selecting a plan loads its
 * accounts, and selecting an account fetches rows through HaalHistoriek. The search and paging
 * buttons adjust the row window and end in that same HaalHistoriek. Combo signals drive the chain,
 * so m_rebuilding must be set while a list is being refilled. CDSh holds the fetched page and
 * feeds the grid, the totals and ToonLijn.
 */
#include "KSB2014.h"
#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "BookingLines.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "MISC500Objects.h"
#include "MiscFunctions.h"
#include "RecordPages.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableFields.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using ksb::balance::textButton;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;
using ksb::memtable::TFDMemTable;
using ksb::session::fieldInt;
using ksb::session::fieldNumber;
using ksb::session::fieldText;
using ksb::session::IconKind;
using ksb::session::NamedCheck;
using ksb::session::NamedDateEdit;
using ksb::session::NamedEdit;

// Builds the controls first and connects the signals last, so filling the combos with their fixed
// entries triggers nothing. No rows are fetched here; that begins with StelIn.
TKSB2014Form::TKSB2014Form(TDMForm *dm, QWidget *parent) : QDialog(parent, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB2014Form"));
    setWindowTitle(QStringLiteral("Raadplegen Historiek"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    const struct {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"BJNR", FieldType::Integer, 0},     {"SOORTDOC", FieldType::String, 1}, {"DAGB", FieldType::String, 6},
                  {"VOLGNR", FieldType::Integer, 0},   {"LYNNR", FieldType::Integer, 0},   {"LYNNR2", FieldType::Integer, 0},
                  {"VOLGNR2", FieldType::Integer, 0},  {"AREK", FieldType::String, 6},     {"OMS", FieldType::String, 40},
                  {"PLANKODE", FieldType::String, 6},  {"BRS", FieldType::String, 6},      {"DBDOC", FieldType::Currency, 0},
                  {"CRDOC", FieldType::Currency, 0},   {"DBBASIS", FieldType::Currency, 0}, {"CRBASIS", FieldType::Currency, 0},
                  {"BEDRAG", FieldType::Currency, 0},  {"COMM", FieldType::String, 0},     {"DOC", FieldType::String, 8},
                  {"REVISIE", FieldType::String, 1},   {"BDATUM", FieldType::Date, 0},     {"FDATUM", FieldType::Date, 0},
                  {"FC", FieldType::String, 1},        {"KLNR_H", FieldType::String, 10},  {"MUNT", FieldType::String, 3},
                  {"KOERS", FieldType::Float, 0},      {"STATUS", FieldType::Integer, 0},  {"LOCKSTATUS", FieldType::Integer, 0},
                  {"ACCSTATUS", FieldType::Integer, 0}};
    // These names are looked up as text further on: by the grid columns, by the totals in
    // HaalHistoriek and by the details in ToonLijn. A field renamed here must be renamed there
    // too.
    for (const auto &f : fields)
        CDSh.AddField(QLatin1String(f.name), f.type, f.size);
    // CFdoc is filled by the callback below from DOC and REVISIE. Its length of 9 is the 8
    // characters of DOC plus the 1 of REVISIE.
    CDSh.AddCalcField(QStringLiteral("CFdoc"), FieldType::String, 9);
    CDSh.SetOnCalcFields([](TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFdoc")).SetAsString(ksb::session::DocumentNumber(fieldText(t, "DOC"), fieldText(t, "REVISIE")));
    });
    const QString nbsp(QChar(0xA0));
    const auto c = [](const char *f, const QString &h, Qt::Alignment a, const QString &fmt = QString()) {
        return TableColumn{QLatin1String(f), h, a | Qt::AlignVCenter, fmt};
    };
    const QString date = QStringLiteral("dd/mm/yyyy");
    // Other code relies on this column order by position: the icon list names columns 0 to 2, the
    // width list follows the same order, 7 stands for CFdoc and HaalHistoriek makes column 3
    // current. Inserting a column means shifting those numbers as well.
    m_model = new ksb::session::LineGridModel(
        &CDSh,
        {c("STATUS", nbsp, Qt::AlignHCenter), c("LOCKSTATUS", nbsp, Qt::AlignHCenter), c("ACCSTATUS", nbsp, Qt::AlignHCenter),
         c("SOORTDOC", QStringLiteral("S"), Qt::AlignHCenter), c("DAGB", QStringLiteral("Dagboek"), Qt::AlignLeft),
         c("BDATUM", QStringLiteral("B.datum"), Qt::AlignLeft, date), c("FDATUM", QStringLiteral("Doc.datum"), Qt::AlignLeft, date),
         c("CFdoc", QStringLiteral("Doc.nr"), Qt::AlignHCenter), c("FC", QStringLiteral("F/C"), Qt::AlignHCenter),
         c("AREK", QStringLiteral("A.rek"), Qt::AlignLeft), c("OMS", QStringLiteral("Omschrijving"), Qt::AlignLeft),
         c("DBBASIS", QStringLiteral("Debet"), Qt::AlignRight, ClientVar::FormatB),
         c("CRBASIS", QStringLiteral("Credit"), Qt::AlignRight, ClientVar::FormatB)},
        {{0, IconKind::Status}, {1, IconKind::Lock}, {2, IconKind::Accept}},
        [](const QString &name) { return QIcon(QStringLiteral(":/ledger/icons/") + name); }, this);
    GRIDh = ksb::session::HistoryGrid(m_model);
    StyleDataGrid(GRIDh, 9);
    // One width for each of the thirteen columns, in model order. The 0 belongs to index 9, AREK.
    ksb::session::SetColumnWidths(GRIDh, {32, 32, 32, 30, 80, 80, 80, 80, 35, 0, 200, 90, 90});
    ksb::session::FitDocumentNumberColumn(GRIDh, 7);

    EDbedrag = NamedEdit("EDbedrag", true);
    EDkoers = NamedEdit("EDkoers", true);
    LBLkl = new QLabel(QStringLiteral("Klant : "));
    LBLkl->setObjectName(QStringLiteral("LBLkl"));
    EDklnr = NamedEdit("EDklnr", true);
    EDklnaam = NamedEdit("EDklnaam", true);
    MEMOcomm = ksb::session::CommentMemo(52);
    auto *detail = new QGridLayout;
    detail->addWidget(new QLabel(QStringLiteral("Geboekt Bedrag : ")), 0, 0);
    detail->addWidget(EDbedrag, 0, 1);
    detail->addWidget(new QLabel(QStringLiteral("Aan een Koers van :")), 1, 0);
    detail->addWidget(EDkoers, 1, 1);
    detail->addWidget(LBLkl, 0, 2);
    detail->addWidget(EDklnr, 0, 3);
    detail->addWidget(EDklnaam, 0, 4);
    detail->addWidget(new QLabel(QStringLiteral("Commentaar :")), 1, 2);
    detail->addWidget(MEMOcomm, 1, 3, 1, 2);
    // The four total fields get no value anywhere else in this constructor, so this call has to
    // come before HaalHistoriek can hand them to ShowTotals.
    ksb::session::AddTotals(detail, 0, 5, EDtotdb, EDtotcr, EDsaldb, EDsalcr, ksb::session::CurrencyLabel(),
                            ksb::session::CurrencyLabel());
    detail->setColumnStretch(4, 1);

    CBplan = new QComboBox;
    CBplan->setObjectName(QStringLiteral("CBplan"));
    CBarek = new QComboBox;
    CBarek->setObjectName(QStringLiteral("CBarek"));
    CHBvan = NamedCheck("CHBvan", QStringLiteral("Van : "), true);
    CHBtot = NamedCheck("CHBtot", QStringLiteral("Tot : "), true);
    EDvan = NamedDateEdit("EDvan", ClientVar::BJVanDatum);
    EDtot = NamedDateEdit("EDtot", ClientVar::BJTotDatum);
    BTNper = textButton("BTNper", QStringLiteral("Per"));
    CBstatus = new QComboBox;
    CBstatus->setObjectName(QStringLiteral("CBstatus"));
    // The position decides what is asked of the server: HaalHistoriek sends 2 for the first entry
    // and -1 for the second.
    CBstatus->addItems({QStringLiteral("Enkel de Defintief Geboekte Documenten"), QStringLiteral("Alle Documenten")});
    CHBaan = NamedCheck("CHBaan", QStringLiteral("AAN"), true);
    CHBdiv = NamedCheck("CHBdiv", QStringLiteral("DIV"), true);
    CHBver = NamedCheck("CHBver", QStringLiteral("VER"), true);
    CHBfin = NamedCheck("CHBfin", QStringLiteral("FIN"), true);
    CBsorted = new QComboBox;
    CBsorted->setObjectName(QStringLiteral("CBsorted"));
    // The index itself is sent as the sort order, so entries cannot be reordered without changing
    // what 0, 1 and 2 mean to the server call.
    CBsorted->addItems({QStringLiteral("Boekingsdatum"), QStringLiteral("Documentdatum"), QStringLiteral("Documentnummer")});
    EDaantal = new QLineEdit(QString::number(ClientVar::AantalRecords));
    EDaantal->setObjectName(QStringLiteral("EDaantal"));
    EDaantal->setValidator(new QIntValidator(1, 9999999, EDaantal));
    EDaantal->setMaximumWidth(70);
    BTNprior = textButton("BTNprior", QStringLiteral("<"));
    BTNnext = textButton("BTNnext", QStringLiteral(">"));
    CHBgetall = NamedCheck("CHBgetall", QStringLiteral("Allemaal Ophalen"), false);
    BTNzoek = textButton("BTNzoek", QStringLiteral("Zoek (F5)"));
    auto *kinds = new QHBoxLayout;
    for (QCheckBox *b : {CHBaan, CHBdiv, CHBver, CHBfin})
        kinds->addWidget(b);
    QGroupBox *paging = ksb::session::PagingGroup(EDaantal, BTNprior, BTNnext, CHBgetall);
    auto *selection = new QWidget;
    auto *sg = new QGridLayout(selection);
    sg->addWidget(new QLabel(QStringLiteral("Plan : ")), 0, 0);
    sg->addWidget(CBplan, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("Rekening : ")), 1, 0);
    sg->addWidget(CBarek, 1, 1);
    sg->addWidget(CHBvan, 0, 2);
    sg->addWidget(EDvan, 0, 3);
    sg->addWidget(CHBtot, 1, 2);
    sg->addWidget(EDtot, 1, 3);
    sg->addWidget(BTNper, 2, 3);
    sg->addWidget(new QLabel(QStringLiteral("Boekingen : ")), 0, 4);
    sg->addWidget(CBstatus, 0, 5);
    sg->addWidget(new QLabel(QStringLiteral("Dagboeken : ")), 1, 4);
    sg->addLayout(kinds, 1, 5);
    sg->addWidget(new QLabel(QStringLiteral("Gesorteerd : ")), 2, 4);
    sg->addWidget(CBsorted, 2, 5);
    sg->addWidget(paging, 0, 6, 3, 1);
    sg->addWidget(BTNzoek, 0, 7, 3, 1);
    sg->setColumnStretch(1, 1);
    auto *tabs = new QTabWidget;
    tabs->setTabPosition(QTabWidget::South);
    tabs->addTab(selection, QStringLiteral("Selecties"));

    // The controls were created without a parent. Placing them in layouts that belong to this
    // dialog, or to the tab page inside it, makes Qt reparent them, so they are deleted along with
    // the dialog.
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(GRIDh, 1);
    outer->addLayout(detail);
    outer->addWidget(tabs);
    resize(ksb::ui::scaled(1076, ksb::ui::userScale()), ksb::ui::scaled(660, ksb::ui::userScale()));

    // Wraps an action so that a failure in it is reported with this dialog as parent. The returned
    // lambda takes no arguments, which lets one wrapper serve both clicked(bool) and
    // currentIndexChanged(int).
    const auto guarded = [this](auto action) {
        return [this, action] { ksb::session::runReportingFailure([&] { action(); }, this); };
    };
    connect(BTNzoek, &QPushButton::clicked, this, guarded([this] { Zoek(); }));
    connect(BTNnext, &QPushButton::clicked, this, guarded([this] { VolgendePagina(); }));
    connect(BTNprior, &QPushButton::clicked, this, guarded([this] { VorigePagina(); }));
    connect(BTNper, &QPushButton::clicked, this, guarded([this] { KiesPeriode(); }));
    // Selecting an entry from code emits this signal too. LeesPlannen and PlanGekozen depend on
    // that to start the next step of the chain.
    connect(CBplan, &QComboBox::currentIndexChanged, this, guarded([this] { PlanGekozen(); }));
    connect(CBarek, &QComboBox::currentIndexChanged, this, guarded([this] { RekeningGekozen(); }));
    // The tick controls more than the enabled state: HaalHistoriek looks at the check box and
    // sends -1 instead of the date when it is off.
    connect(CHBvan, &QCheckBox::toggled, EDvan, &QWidget::setEnabled);
    connect(CHBtot, &QCheckBox::toggled, EDtot, &QWidget::setEnabled);
    ksb::session::FollowGridRow(GRIDh, CDSh, this, [this] { ToonLijn(); });
    ksb::ui::installKeyUpPreview(this);
}

// CurrBrs has to be set before LeesPlannen, because both the plan query and the row fetch that
// follows from it filter on that value. The rows of the first plan are requested before this
// method returns.
void TKSB2014Form::StelIn(const QString &pBrs, const QString &pOms)
{
    CurrBrs = pBrs;
    setWindowTitle(QStringLiteral("Historiek Analytisch : ") + pBrs.trimmed() + QStringLiteral(" - ") + pOms.trimmed());
    LeesPlannen();
}

// Offers the plans that occur on analytic lines of this account. The codes are copied into a list
// first because the lookup per plan reuses the same aTBL and would overwrite the result still
// being walked.
void TKSB2014Form::LeesPlannen()
{
    QStringList codes;
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("KSBDOCD2"), QStringLiteral("DISTINCT(plankode)"),
                                QStringLiteral("brs=") + QuotedSQL(CurrBrs) + QStringLiteral(" AND soortlyn='A'"), QString(),
                                -1, -1))
        for (TFDMemTable &t = m_dm->aTBL; !t.Eof(); t.Next())
            codes << fieldText(t, "plankode").trimmed();
    // Clearing a combo and adding its first item both change the current index and so emit the
    // signal. The flag makes PlanGekozen ignore those intermediate changes.
    m_rebuilding = true;
    CBplan->clear();
    SLplankode.clear();
    // m_dm needs no test inside this loop: codes can only hold something when the query above ran
    // through it.
    for (const QString &code : std::as_const(codes)) {
        // Only a plan with exactly one, unlocked row is offered.
        if (!m_dm->Open_aTBL(QStringLiteral("ANLPLANh"), QStringLiteral("oms,islocked"),
                             QStringLiteral("plankode=") + QuotedSQL(code), QString(), -1, -1) ||
            m_dm->aTBL.RecordCount() != 1 || fieldText(m_dm->aTBL, "islocked").trimmed() != QLatin1String("N"))
            continue;
        // The combo and SLplankode grow together, so a combo index can be used directly to find
        // the plan code.
        CBplan->addItem(fieldText(m_dm->aTBL, "oms").trimmed());
        SLplankode << code;
    }
    // Adding the first item made it current. Going back to -1 while the flag is still set ensures
    // that the later switch to 0 is a real change and emits the signal.
    CBplan->setCurrentIndex(-1);
    m_rebuilding = false;
    // Without a plan to offer, the selection stays at -1 and no rows are requested.
    if (!SLplankode.isEmpty())
        CBplan->setCurrentIndex(0);
}

// Refills the account list for the chosen plan and then selects "(Allemaal)", which makes
// RekeningGekozen fetch the rows.
void TKSB2014Form::PlanGekozen()
{
    if (m_rebuilding)
        return;
    CurrPlankode = SLplankode.value(CBplan->currentIndex());
    m_rebuilding = true;
    CBarek->clear();
    SLarek.clear();
    CBarek->addItem(QStringLiteral("(Allemaal)"));
    // The empty code at index 0 stands for "(Allemaal)". With accounts X and Y, SLarek holds "",
    // X, Y, in step with the three combo entries.
    SLarek << QString();
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("ANLPLANd"), QStringLiteral("arek,oms"),
                                QStringLiteral("plankode=") + QuotedSQL(CurrPlankode), QString(), -1, -1))
        for (TFDMemTable &t = m_dm->aTBL; !t.Eof(); t.Next()) {
            CBarek->addItem(fieldText(t, "oms").trimmed());
            SLarek << fieldText(t, "arek").trimmed();
        }
    // As in LeesPlannen, the index is dropped to -1 under the flag so that selecting 0 afterwards
    // emits the signal.
    CBarek->setCurrentIndex(-1);
    m_rebuilding = false;
    CBarek->setCurrentIndex(0);
}

void TKSB2014Form::RekeningGekozen()
{
    if (m_rebuilding)
        return;
    // value() gives an empty string for an index outside the list, so an index of -1 is harmless
    // here.
    CurrARek = SLarek.value(CBarek->currentIndex());
    HaalHistoriek(-1);
}

// The argument order AAN, VER, FIN, DIV differs from the order on screen, which is AAN, DIV, VER,
// FIN.
QString TKSB2014Form::CheckedKinds() const
{
    return ksb::session::JournalKinds(CHBaan, CHBver, CHBfin, CHBdiv);
}

// Text that is not a number, including an emptied field, gives 0.
int TKSB2014Form::PageSize() const
{
    return EDaantal->text().toInt();
}

// Replaces the contents of CDSh with the rows from CurrFrom to CurrTo for the current filters. A
// changed date, status, kind or sort order takes effect here, since none of those controls
// triggers a fetch itself.
void TKSB2014Form::HaalHistoriek(int pRecNo)
{
    CDSh.Close();
    // With the table closed, ToonLijn only blanks the detail fields, so no details of an old row
    // remain if the fetch returns early.
    ToonLijn();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> result;
    const auto sets = proxy->B_HT_GetAnal(CurrBrs, CheckedKinds(), CurrPlankode, CurrARek, 0, 0,
                                          CHBvan->isChecked() ? ksb::rtl::dateToDateTime(EDvan->date()) : -1,
                                          CHBtot->isChecked() ? ksb::rtl::dateToDateTime(EDtot->date()) : -1,
                                          CBstatus->currentIndex() == 0 ? 2 : -1, CBsorted->currentIndex(), CurrFrom,
                                          CurrTo, result);
    const TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
    // On an unsuccessful call the table stays closed and the grid has no rows to show.
    if (!result || !result->IsSuccess || !rows)
        return;
    CDSh.AppendData(*rows);
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.ShowButtons(CDSh.RecordCount(), PageSize(), BTNprior, BTNnext);
    // The analytic rows carry their amounts in capitals; the totals read them so.
    ksb::session::LineTotals totals;
    // The totals cover the fetched page, not the whole account. This loop also moves the cursor to
    // the end, which is why RestoreRecNo follows.
    for (CDSh.First(); !CDSh.Eof(); CDSh.Next()) {
        totals.debit += fieldNumber(CDSh, "DBBASIS");
        totals.credit += fieldNumber(CDSh, "CRBASIS");
    }
    // Rounding happens once, on the sum. With two decimals, three rows of 0.004 give 0.012 and so
    // 0.01, where rounding per row would give 0.00.
    totals.debit = RoundDec(totals.debit, ClientVar::DefaultDec);
    totals.credit = RoundDec(totals.credit, ClientVar::DefaultDec);
    ksb::session::ShowTotals(totals, EDtotdb, EDtotcr, EDsaldb, EDsalcr);
    CDSh.RestoreRecNo(pRecNo);
    // RecNo counts from 1 and model rows from 0, so record 5 is row 4. An empty page has no record
    // to select.
    if (CDSh.RecNo() > 0)
        GRIDh->selectionModel()->setCurrentIndex(m_model->index(CDSh.RecNo() - 1, 3),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Called directly so that the details are also right when the selection step was skipped.
    ToonLijn();
    GRIDh->setFocus();
}

// Blanks the panel before anything else, so a closed or empty table leaves no values behind.
void TKSB2014Form::ToonLijn()
{
    EDbedrag->clear();
    EDkoers->clear();
    EDklnr->clear();
    EDklnaam->clear();
    MEMOcomm->clear();
    if (!CDSh.Active() || CDSh.RecNo() <= 0)
        return;
    const QString klnr = fieldText(CDSh, "KLNR_H").trimmed();
    if (!klnr.isEmpty()) {
        EDklnr->setText(klnr);
        // Only purchases and sales name their relation; other kinds keep the label as it was.
        const QString soort = fieldText(CDSh, "SOORTDOC").trimmed();
        // Type A looks the number up as a supplier with "L", type V as a customer with "K".
        if ((soort == QLatin1String("A") || soort == QLatin1String("V")) && m_dm) {
            EDklnaam->setText(m_dm->LeesKLGeg(soort == QLatin1String("A") ? QStringLiteral("L") : QStringLiteral("K"), klnr, 0));
            LBLkl->setText(soort == QLatin1String("A") ? QStringLiteral("Leverancier : ") : QStringLiteral("Klant : "));
        }
    }
    // Debit and credit are added to get one amount whichever side is filled: 0 and 1250.5 give
    // 1250.5, followed by the currency code.
    EDbedrag->setText(ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), fieldNumber(CDSh, "DBDOC") + fieldNumber(CDSh, "CRDOC")) +
                      u' ' + fieldText(CDSh, "MUNT"));
    EDkoers->setText(ksb::rtl::FormatFloat(ClientVar::FormatKoers, fieldNumber(CDSh, "KOERS")));
    MEMOcomm->setPlainText(fieldText(CDSh, "COMM").replace(u'\r', u'\n'));
}

// Starts again at the first page; this is where the "Allemaal Ophalen" tick is taken into account.
void TKSB2014Form::Zoek()
{
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.First(CHBgetall->isChecked(), PageSize());
    HaalHistoriek(-1);
}

void TKSB2014Form::VolgendePagina()
{
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Next(PageSize());
    HaalHistoriek(-1);
}

void TKSB2014Form::VorigePagina()
{
    // Without an earlier page nothing is fetched again and the current row stays as it is.
    if (!ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Prior(PageSize()))
        return;
    HaalHistoriek(-1);
}

// Changes the period fields without fetching; the new dates go out with the next HaalHistoriek.
void TKSB2014Form::KiesPeriode()
{
    ksb::session::PickPeriod(m_dm, this, EDvan, EDtot, CHBvan, CHBtot);
}

void TKSB2014Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    QDialog::keyReleaseEvent(event);
}
