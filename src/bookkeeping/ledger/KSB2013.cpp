/*
 * Shows the booked quantities of one ledger account in one unit, a page at a time, with the total
 * of the rows fetched. StelIn has to come first: it sets the account and fills the unit box, but
 * fetches no lines. Zoek and the two paging methods set the record range CurrFrom..CurrTo and then
 * call HaalHistoriek, which sends that range with the filters on screen to the server and refills
 * CDSh, the table behind the grid. Choosing another unit empties the list until the next search.
 */
#include "KSB2013.h"
#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "BookingLines.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "MISC500Objects.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using ksb::balance::textButton;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;
using ksb::memtable::TFDMemTable;
using ksb::session::fieldNumber;
using ksb::session::fieldText;
using ksb::session::IconKind;
using ksb::session::NamedCheck;
using ksb::session::NamedDateEdit;

// Builds the table first, then the model and grid on top of it, then the filter controls. The
// signals are connected last, so the starting values set here run no handler; the unit box is
// still empty at that point and is filled by StelIn.
TKSB2013Form::TKSB2013Form(TDMForm *dm, QWidget *parent) : QDialog(parent, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB2013Form"));
    setWindowTitle(QStringLiteral("Raadplegen Historiek Hoeveelheden"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    const struct {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"HOEV", FieldType::String, 10},     {"AANTAL", FieldType::Float, 0},  {"COMM", FieldType::String, 0},
                  {"BJNR", FieldType::Integer, 0},     {"SOORTDOC", FieldType::String, 1}, {"DAGB", FieldType::String, 6},
                  {"VOLGNR", FieldType::Integer, 0},   {"DOC", FieldType::String, 8},    {"REVISIE", FieldType::String, 1},
                  {"BDATUM", FieldType::Date, 0},      {"FDATUM", FieldType::Date, 0},   {"FC", FieldType::String, 1},
                  {"STATUS", FieldType::Integer, 0},   {"LOCKSTATUS", FieldType::Integer, 0},
                  {"ACCSTATUS", FieldType::Integer, 0}};
    // The column list, the calculated fields and the total look these fields up by name, so a
    // renamed field has to be changed there too.
    for (const auto &f : fields)
        CDSh.AddField(QLatin1String(f.name), f.type, f.size);
    // Nine characters hold the 8 of DOC plus the 1 of REVISIE.
    CDSh.AddCalcField(QStringLiteral("CFdoc"), FieldType::String, 9);
    CDSh.AddCalcField(QStringLiteral("CFcomm"), FieldType::String, 255);
    CDSh.SetOnCalcFields([](TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFdoc")).SetAsString(ksb::session::DocumentNumber(fieldText(t, "DOC"), fieldText(t, "REVISIE")));
        // Every line of the comment, blank ones kept.
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        // The pattern tries \r\n before the single characters, so a Windows line end counts as one
        // break: "a\r\n\r\nb" becomes "a\r\rb" and keeps its blank line. The cut at 255 matches
        // the size declared for CFcomm.
        t.FieldByName(QStringLiteral("CFcomm")).SetAsString(fieldText(t, "COMM").split(breaks).join(u'\r').left(255));
    });
    const QString nbsp(QChar(0xA0));
    const auto c = [](const char *f, const QString &h, Qt::Alignment a, const QString &fmt = QString()) {
        return TableColumn{QLatin1String(f), h, a | Qt::AlignVCenter, fmt};
    };
    const QString date = QStringLiteral("dd/mm/yyyy");
    // Column order matters beyond the screen: the icon map below names columns 0, 1 and 2 by
    // position, and the width list and the document number column further down count the same way.
    // Inserting a column means shifting all of these.
    m_model = new ksb::session::LineGridModel(
        &CDSh,
        {c("STATUS", nbsp, Qt::AlignHCenter), c("LOCKSTATUS", nbsp, Qt::AlignHCenter), c("ACCSTATUS", nbsp, Qt::AlignHCenter),
         c("SOORTDOC", QStringLiteral("S"), Qt::AlignHCenter), c("DAGB", QStringLiteral("Dagboek"), Qt::AlignLeft),
         c("BDATUM", QStringLiteral("B.Datum"), Qt::AlignLeft, date), c("FDATUM", QStringLiteral("Doc.Datum"), Qt::AlignLeft, date),
         c("CFdoc", QStringLiteral("Doc.nr"), Qt::AlignHCenter), c("FC", QStringLiteral("F/C"), Qt::AlignHCenter),
         c("CFcomm", QStringLiteral("Commentaar"), Qt::AlignLeft),
         c("AANTAL", QStringLiteral("Aantal"), Qt::AlignRight, ClientVar::FormatB)},
        {{0, IconKind::Status}, {1, IconKind::Lock}, {2, IconKind::Accept}},
        [](const QString &name) { return QIcon(QStringLiteral(":/ledger/icons/") + name); }, this);
    GRIDh = ksb::session::HistoryGrid(m_model);
    StyleDataGrid(GRIDh, 9);
    // One width for each of the eleven columns, in model order; the 0 belongs to CFcomm. The 7 in
    // the next call is CFdoc, counted from 0.
    ksb::session::SetColumnWidths(GRIDh, {32, 32, 32, 30, 80, 80, 80, 80, 30, 0, 100});
    ksb::session::FitDocumentNumberColumn(GRIDh, 7);

    EDtotaal = new QLineEdit;
    EDtotaal->setObjectName(QStringLiteral("EDtotaal"));
    EDtotaal->setReadOnly(true);
    EDtotaal->setAlignment(Qt::AlignRight);
    EDtotaal->setMaximumWidth(140);
    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(EDtotaal);

    CBhoev = new QComboBox;
    CBhoev->setObjectName(QStringLiteral("CBhoev"));
    CHBvan = NamedCheck("CHBvan", QStringLiteral("Van : "), true);
    CHBtot = NamedCheck("CHBtot", QStringLiteral("Tot : "), true);
    EDvan = NamedDateEdit("EDvan", ClientVar::BJVanDatum);
    EDtot = NamedDateEdit("EDtot", ClientVar::BJTotDatum);
    BTNper = textButton("BTNper", QStringLiteral("Selecteer Periode"));
    CBstatus = new QComboBox;
    CBstatus->setObjectName(QStringLiteral("CBstatus"));
    // The position of each entry is what counts: HaalHistoriek uses it as an index into its
    // statuses table. Entry 1, chosen below as the start, is sent as status 2.
    CBstatus->addItems({QStringLiteral("Alle Documenten"), QStringLiteral("Enkel de Defintief Geboekte Documenten"),
                        QStringLiteral("Enkel de voorlopig geboekte Documenten"), QStringLiteral("Enkel de nieuwe Documenten")});
    CBstatus->setCurrentIndex(1);
    CBsorted = new QComboBox;
    CBsorted->setObjectName(QStringLiteral("CBsorted"));
    // The index of the chosen entry goes to the server as the sort order, so these entries can't
    // be reordered here alone.
    CBsorted->addItems({QStringLiteral("Boekingsdatum"), QStringLiteral("Documentdatum"), QStringLiteral("Documentnummer")});
    CHBaan = NamedCheck("CHBaan", QStringLiteral("AAN"), true);
    CHBver = NamedCheck("CHBver", QStringLiteral("VER"), true);
    CHBfin = NamedCheck("CHBfin", QStringLiteral("FIN"), true);
    CHBdiv = NamedCheck("CHBdiv", QStringLiteral("DIV"), true);
    auto *kinds = new QGroupBox(QStringLiteral("Dagboeken"));
    auto *kl = new QHBoxLayout(kinds);
    for (QCheckBox *b : {CHBaan, CHBver, CHBfin, CHBdiv})
        kl->addWidget(b);
    EDaantal = new QLineEdit(QString::number(ClientVar::AantalRecords));
    EDaantal->setObjectName(QStringLiteral("EDaantal"));
    EDaantal->setValidator(new QIntValidator(1, 9999999, EDaantal));
    EDaantal->setMaximumWidth(70);
    BTNprior = textButton("BTNprior", QStringLiteral("<"));
    BTNnext = textButton("BTNnext", QStringLiteral(">"));
    CHBgetall = NamedCheck("CHBgetall", QStringLiteral("Allemaal Ophalen"), false);
    QGroupBox *paging = ksb::session::PagingGroup(EDaantal, BTNprior, BTNnext, CHBgetall);
    BTNzoek = textButton("BTNzoek", QStringLiteral("Zoek (F5)"));
    auto *selection = new QWidget;
    auto *sg = new QGridLayout(selection);
    sg->addWidget(new QLabel(QStringLiteral("Hoeveelheid : ")), 0, 0);
    sg->addWidget(CBhoev, 0, 1);
    sg->addWidget(CHBvan, 1, 0);
    sg->addWidget(EDvan, 1, 1);
    sg->addWidget(CHBtot, 2, 0);
    sg->addWidget(EDtot, 2, 1);
    sg->addWidget(BTNper, 1, 2);
    sg->addWidget(new QLabel(QStringLiteral("Boekingen : ")), 0, 3);
    sg->addWidget(CBstatus, 0, 4);
    sg->addWidget(new QLabel(QStringLiteral("Gesorteerd : ")), 1, 3);
    sg->addWidget(CBsorted, 1, 4);
    sg->addWidget(kinds, 0, 5, 3, 1);
    sg->addWidget(paging, 0, 6, 3, 1);
    sg->addWidget(BTNzoek, 0, 7, 3, 1);
    sg->setColumnStretch(4, 1);
    auto *tabs = new QTabWidget;
    tabs->setTabPosition(QTabWidget::South);
    tabs->addTab(selection, QStringLiteral("Selecties"));

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(GRIDh, 1);
    outer->addLayout(totalRow);
    outer->addWidget(tabs);
    resize(ksb::ui::scaled(998, ksb::ui::userScale()), ksb::ui::scaled(660, ksb::ui::userScale()));

    // Wraps a handler so that a failure is reported with this window as parent, since Qt does not
    // support exceptions thrown out of a slot. The action is captured by value because the
    // connection outlives this constructor.
    const auto guarded = [this](auto action) {
        return [this, action] { ksb::session::runReportingFailure([&] { action(); }, this); };
    };
    connect(BTNzoek, &QPushButton::clicked, this, guarded([this] { Zoek(); }));
    connect(BTNnext, &QPushButton::clicked, this, guarded([this] { VolgendePagina(); }));
    connect(BTNprior, &QPushButton::clicked, this, guarded([this] { VorigePagina(); }));
    connect(BTNper, &QPushButton::clicked, this, guarded([this] { KiesPeriode(); }));
    // Also fires while StelIn clears and refills the box, not just when the user picks a unit.
    connect(CBhoev, &QComboBox::currentIndexChanged, this, [this] { EenheidGekozen(); });
    connect(CHBvan, &QCheckBox::toggled, EDvan, &QWidget::setEnabled);
    connect(CHBtot, &QCheckBox::toggled, EDtot, &QWidget::setEnabled);
    ksb::ui::installKeyUpPreview(this);
}

void TKSB2013Form::StelIn(const QString &pBrs, const QString &pOms, bool pCanOpenDoc)
{
    CurrBrs = pBrs;
    setWindowTitle(QStringLiteral("Bekijken Historiek Hoeveelheden : ") + pBrs.trimmed() + QStringLiteral(" - ") +
                   pOms.trimmed());
    CanOpenDoc = pCanOpenDoc;
    CBhoev->clear();
    SLdformaat.clear();
    // The table name carries the number padded to four digits: 7 gives BJ0007HOEV. If the table
    // doesn't open, the unit box stays empty.
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("BJ%1HOEV").arg(ClientVar::BJnr, 4, 10, QLatin1Char('0')), QStringLiteral("*"),
                                QStringLiteral("brs=") + QuotedSQL(CurrBrs), QString(), -1, -1)) {
        // Both lists grow in step, one entry per record, so the index of a unit in the box also
        // finds its number format.
        QStringList units, formats;
        for (TFDMemTable &t = m_dm->aTBL; !t.Eof(); t.Next()) {
            units << fieldText(t, "hoev").trimmed();
            formats << fieldText(t, "dformaat").trimmed();
        }
        m_dm->aTBL.Close();
        // The formats must be in place before the units are added: adding to an empty box makes
        // the first entry current, which runs EenheidGekozen, and that reads SLdformaat.
        SLdformaat = formats;
        CBhoev->addItems(units);
    }
    if (CBhoev->count() > 0)
        CBhoev->setCurrentIndex(0);
    // Called directly because the box sends no signal when its index doesn't change, for example
    // when it was empty and the account has no units. Rows and total of an earlier account are
    // cleared in that case too.
    EenheidGekozen();
}

// Drops the rows and total of the previous unit, so they never stand under the name of the new
// one. With no unit the index is -1, for which value() returns an empty format.
void TKSB2013Form::EenheidGekozen()
{
    CDSh.Close();
    CurrFormaat = SLdformaat.value(CBhoev->currentIndex());
    EDtotaal->clear();
}

QString TKSB2013Form::CheckedKinds() const
{
    return ksb::session::JournalKinds(CHBaan, CHBver, CHBfin, CHBdiv);
}

// Empty text gives 0, because toInt returns 0 for what it can't read.
int TKSB2013Form::PageSize() const
{
    return EDaantal->text().toInt();
}

// Fetches the range CurrFrom..CurrTo, which the caller must have set. List and total are emptied
// before the call, so when there is no connection or the server gives no successful answer, the
// window stays empty instead of showing rows that don't match the filters.
void TKSB2013Form::HaalHistoriek(int pRecNo)
{
    CDSh.Close();
    EDtotaal->clear();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    // Translates the position in CBstatus to the status sent: all documents -1, definitive 2,
    // provisional 1, new 0. The clamp below keeps an index of -1, nothing chosen, inside the
    // table.
    static const int statuses[] = {-1, 2, 1, 0};
    std::unique_ptr<TResult> result;
    // An unticked date box sends -1 in place of its date.
    const auto sets = proxy->B_HT_GetHoev(CurrBrs, CBhoev->currentText(), CheckedKinds(), -1, -1,
                                          CHBvan->isChecked() ? ksb::rtl::dateToDateTime(EDvan->date()) : -1,
                                          CHBtot->isChecked() ? ksb::rtl::dateToDateTime(EDtot->date()) : -1,
                                          statuses[std::clamp(CBstatus->currentIndex(), 0, 3)], CBsorted->currentIndex(),
                                          CurrFrom, CurrTo, result);
    const TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
    if (!result || !result->IsSuccess || !rows)
        return;
    CDSh.AppendData(*rows);
    // Comes after AppendData because the paging buttons are set from the number of rows received
    // compared with the page size.
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.ShowButtons(CDSh.RecordCount(), PageSize(), BTNprior, BTNnext);
    // Adds up the rows just fetched, so on a paged list this is the total of the page, not of the
    // account. The loop leaves the cursor at the end, which is why RestoreRecNo follows.
    double total = 0;
    for (CDSh.First(); !CDSh.Eof(); CDSh.Next())
        total += fieldNumber(CDSh, "AANTAL");
    // A unit without its own format falls back on FormatB, the format the Aantal column was given
    // in the constructor.
    const QString format = CurrFormaat.isEmpty() ? ClientVar::FormatB : CurrFormaat;
    EDtotaal->setText(ksb::rtl::FormatFloat(format, total));
    CDSh.RestoreRecNo(pRecNo);
    GRIDh->setFocus();
}

void TKSB2013Form::Zoek()
{
    // The temporary works on the window's own three paging fields, so the new range is in place
    // when HaalHistoriek reads it.
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.First(CHBgetall->isChecked(), PageSize());
    HaalHistoriek(-1);
}

void TKSB2013Form::VolgendePagina()
{
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Next(PageSize());
    HaalHistoriek(-1);
}

void TKSB2013Form::VorigePagina()
{
    // When there is no earlier page, nothing is fetched and the current rows stay.
    if (!ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Prior(PageSize()))
        return;
    HaalHistoriek(-1);
}

// Changes the period controls only; the list is not searched again until the user asks for it.
void TKSB2013Form::KiesPeriode()
{
    ksb::session::PickPeriod(m_dm, this, EDvan, EDtot, CHBvan, CHBtot);
}

// F5 does the same as the search button. The event goes on to QDialog after either key; that still
// works after close(), which doesn't destroy the window on the spot.
void TKSB2013Form::keyReleaseEvent(QKeyEvent *event)
{
    ksb::session::runReportingFailure(
        [&] {
            if (event->key() == Qt::Key_Escape)
                close();
            else if (event->key() == Qt::Key_F5)
                Zoek();
        },
        this);
    QDialog::keyReleaseEvent(event);
}
