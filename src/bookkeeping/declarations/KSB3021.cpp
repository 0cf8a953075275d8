/*
 * Shows the bookings behind one grid of a VAT return and compares their sum with the amount on
 * that return. Open must come first: it stores the grid, the return's total and the period, which
 * Zoek then sends to the server together with the sort order and amount filter from the form. Zoek
 * fills CDSh, the table under the grid view, and Totalen adds it up. Rapport queues a background
 * report from those same settings. Zoek can be repeated with F5 or its button without calling Open
 * again.
 */
#include "KSB3021.h"

#include "DialogParts.h"

#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "NamedControls.h"
#include "ReportFailure.h"
#include "TableModel.h"
#include "WindowKit.h"

#include "Format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::ui::typedAmount;

namespace {

// Sent for both the amount and the deviation when the amount filter is off. Zero could not do
// this, since with the filter on it is a valid value to send.
constexpr double kNoAmount = -999999;

// Falls back on two decimals while FormatB is empty. The grid columns take the format once, in the
// constructor; Totalen asks for it anew each time.
QString amountFormat()
{
    return FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
}

QLineEdit *amountEdit(const char *name, bool readOnly)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setReadOnly(readOnly);
    // Only fields the user can type in get a validator and the start value 0.00; the read-only
    // totals stay empty until Totalen fills them.
    if (!readOnly) {
        auto *v = new QDoubleValidator(-1e12, 1e12, 2, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        v->setLocale(QLocale::c());
        e->setValidator(v);
        e->setText(QStringLiteral("0.00"));
    }
    e->setMaximumWidth(140);
    return e;
}


} // namespace

TKSB3021Form::TKSB3021Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3021Form"));
    setWindowTitle(QStringLiteral("Detail van BTW Rooster"));
    GRIDh = new QTableView;
    GRIDh->setObjectName(QStringLiteral("GRIDh"));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    // The model is tied to the address of CDSh, so a search has to empty and refill that same
    // table instead of putting another in its place.
    m_model = new ksb::memtable::TableModel(&CDSh,
                                            {{QStringLiteral("soortdoc"), QStringLiteral("Soort"), left, {}},
                                             {QStringLiteral("dagb"), QStringLiteral("Dagboek"), left, {}},
                                             {QStringLiteral("doc"), QStringLiteral("Doc.Nr"), left, {}},
                                             {QStringLiteral("fc"), QStringLiteral("F/C"), left, {}},
                                             {QStringLiteral("bdatum"), QStringLiteral("B.Datum"), Qt::AlignCenter,
                                              QStringLiteral("dd/mm/yyyy")},
                                             {QStringLiteral("naam1"), QStringLiteral("Naam"), Qt::AlignCenter, {}},
                                             {QStringLiteral("gem"), QStringLiteral("Gemeente"), Qt::AlignCenter, {}},
                                             {QStringLiteral("totaal"), QStringLiteral("Totaal"), right, amountFormat()},
                                             {QStringLiteral("btw"), QStringLiteral("BTW"), right, amountFormat()},
                                             {QStringLiteral("bbasis"), QStringLiteral("Bedrag rooster"), right,
                                              amountFormat()}},
                                            this);
    GRIDh->setModel(m_model);
    GRIDh->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDh->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StyleGrid(GRIDh);

    CBsorted = new QComboBox;
    CBsorted->setObjectName(QStringLiteral("CBsorted"));
    // The position in this list is what goes to the server and into the report parameters (0 for
    // booking date up to 3 for grid amount reversed), so reordering or inserting items changes the
    // meaning of the number sent.
    CBsorted->addItems({QStringLiteral("Boekingsdatum"), QStringLiteral("Boekingsdatum (omgekeerd)"),
                        QStringLiteral("Bedrag Rooster"), QStringLiteral("Bedrag Rooster (omgekeerd)")});
    CBsorted->setCurrentIndex(0);
    BTNzoek = new QPushButton(QStringLiteral("Zoek  (F5)"));
    BTNzoek->setObjectName(QStringLiteral("BTNzoek"));
    ksb::ui::makePlainButton(BTNzoek);
    CHBbedrag = new QCheckBox(QStringLiteral("Zoeken op Bedrag"));
    CHBbedrag->setObjectName(QStringLiteral("CHBbedrag"));
    EDbedrag = amountEdit("EDbedrag", false);
    EDafwijking = amountEdit("EDafwijking", false);
    EDberekendtotaal = amountEdit("EDberekendtotaal", true);
    EDaangiftetotaal = amountEdit("EDaangiftetotaal", true);
    EDverschil = amountEdit("EDverschil", true);
    BTNrapport = new QPushButton;
    BTNrapport->setObjectName(QStringLiteral("BTNrapport"));
    ksb::ui::makePlainButton(BTNrapport);
    BTNrapport->setIcon(QIcon(QStringLiteral(":/declarations/icons/report.svg")));
    BTNrapport->setIconSize(QSize(22, 22));
    BTNrapport->setToolTip(QStringLiteral("Maak Rapport van dit overzicht"));

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Gesorteerd op : ")));
    search->addWidget(CBsorted);
    search->addWidget(BTNzoek);
    auto *amountBox = new QGroupBox;
    auto *amountForm = new QHBoxLayout(amountBox);
    amountForm->addWidget(CHBbedrag);
    amountForm->addWidget(new QLabel(QStringLiteral("Bedrag : ")));
    amountForm->addWidget(EDbedrag);
    amountForm->addWidget(new QLabel(QStringLiteral("Afwijking : ")));
    amountForm->addWidget(EDafwijking);
    search->addWidget(amountBox);
    search->addStretch();
    search->addWidget(BTNrapport);
    auto *totals = new QFormLayout;
    totals->addRow(QStringLiteral("Berekend Totaal : "), EDberekendtotaal);
    totals->addRow(QStringLiteral("Totaal BTW aangifte : "), EDaangiftetotaal);
    totals->addRow(QStringLiteral("Verschil : "), EDverschil);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addLayout(totals);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(search);
    outer->addWidget(GRIDh, 1);
    outer->addLayout(bottom);

    connect(BTNzoek, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { Zoek(); }, this); });
    connect(BTNrapport, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { Rapport(); }, this); });
    resize(ksb::ui::scaled(1000, ksb::ui::userScale()), ksb::ui::scaled(560, ksb::ui::userScale()));
    ksb::ui::installEnterAsTab(this);
}

TKSB3021Form::~TKSB3021Form() = default;

// Loads the return's header row for its period, then runs the first search. When the header cannot
// be opened or has no row, it returns without searching, as there is no period to search in.
void TKSB3021Form::Open(int pVolgnr, const QString &pRooster, double pTotaal)
{
    CurrVolgnr = pVolgnr;
    CurrRooster = pRooster;
    CurrAangifteTotaal = pTotaal;
    // For return 12 the filter reads volgnr='12'.
    if (!m_dm || !m_dm->Open_aTBL(QStringLiteral("KSBBTWAH"), QStringLiteral("*"),
                                  QStringLiteral("volgnr='%1'").arg(pVolgnr), QString(), -1, -1))
        return;
    if (!m_dm->aTBL.Active() || m_dm->aTBL.IsEmpty())
        return;
    m_dm->aTBL.First();
    // The period is kept as day numbers in a double, the form in which the title, the server call
    // and the report parameters all take it.
    CurrVanDatum = m_dm->aTBL.FieldByName(QStringLiteral("van")).AsFloat();
    CurrTotDatum = m_dm->aTBL.FieldByName(QStringLiteral("tot")).AsFloat();
    const QString format = ksb::rtl::formatSettings().ShortDateFormat;
    setWindowTitle(QStringLiteral("BTW Aangifte : Detail van Rooster ") + CurrRooster + QStringLiteral(" (")
                   + ksb::rtl::FormatDateTime(format, CurrVanDatum) + QStringLiteral(" - ")
                   + ksb::rtl::FormatDateTime(format, CurrTotDatum) + QStringLiteral(")"));
    Zoek();
}

// Shared by Zoek and RapportParameters, so that search and report filter alike. With the box off
// both values become -999999, whatever is typed; with it on, 100.00 and 5.00 give 100 and 5.
void TKSB3021Form::searchAmounts(double &bedrag, double &afwijking) const
{
    bedrag = afwijking = kNoAmount;
    if (CHBbedrag->isChecked()) {
        bedrag = typedAmount(EDbedrag);
        afwijking = typedAmount(EDafwijking);
    }
}

// Tries the server call at most twice. A first failure stays silent and leads to a second attempt;
// only the second one reports its error. Loading the rows, the totals and the column widths lie
// inside the same try, so an exception there also counts as a failed attempt.
void TKSB3021Form::Zoek()
{
    double bedrag = 0, afwijking = 0;
    searchAmounts(bedrag, afwijking);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const bool last = attempt == 2;
        try {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(last) : nullptr;
            // Without a proxy there is no result to report, so two such passes show only the
            // closing message below the loop.
            if (!proxy)
                continue;
            // Emptied on each attempt, because AppendData adds to what is there and rows of an
            // earlier search would otherwise be counted twice.
            CDSh.Close();
            std::unique_ptr<TResult> result;
            auto sets = proxy->B_BTWA_DetailsRooster(CurrRooster, CurrVanDatum, CurrTotDatum, bedrag, afwijking,
                                                     CBsorted->currentIndex(), result);
            ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("BTWA")) : nullptr;
            // A set without rows is still a success: the grid is then empty and the calculated
            // total is 0.
            if (result && result->IsSuccess && rows) {
                CDSh.AppendData(*rows);
                CDSh.First();
                Totalen();
                GRIDh->resizeColumnsToContents();
                return;
            }
            if (last)
                MsgErrorEx(0, {}, QStringLiteral("Inlezen Detail niet mogelijk !"), result.get(), this);
        } catch (const std::exception &e) {
            if (last)
                MsgError(0, {}, QStringLiteral("FOUT : Inlezen Detail niet mogelijk !\r\n\r\n")
                                    + QString::fromUtf8(e.what()), this);
        }
    }
    // Reached only when both attempts failed, since success returns from inside the loop; it
    // follows any error already shown for the second attempt.
    MsgError(1, {}, QStringLiteral("Gelieve Quarnel opnieuw op te starten"), this);
}

// Adds up the grid amount over all loaded rows by moving the table's own cursor, and puts it back
// on the first row afterwards. A table that is not open counts as 0.
void TKSB3021Form::Totalen()
{
    double sum = 0;
    if (CDSh.Active()) {
        for (CDSh.First(); !CDSh.Eof(); CDSh.Next())
            sum += CDSh.FieldByName(QStringLiteral("bbasis")).AsFloat();
        CDSh.First();
    }
    const QString format = amountFormat();
    EDberekendtotaal->setText(ksb::rtl::FormatFloat(format, RoundDec(sum, DefaultDec)));
    EDaangiftetotaal->setText(ksb::rtl::FormatFloat(format, CurrAangifteTotaal));
    // Calculated total minus return total, so a positive figure means the bookings exceed the
    // return: rows of 100.00 and 50.25 against 150.00 give 0.25. It starts from the unrounded sum,
    // so rounding happens once.
    EDverschil->setText(ksb::rtl::FormatFloat(format, RoundDec(sum - CurrAangifteTotaal, DefaultDec)));
}

// Takes the filter and sort order as they stand in the form now, which may differ from the last
// search if the user changed them without pressing F5. Grid and period come from Open.
std::unique_ptr<TBTWARPars> TKSB3021Form::RapportParameters() const
{
    auto pars = std::make_unique<TBTWARPars>();
    pars->Initialiseren();
    pars->RNaam = QStringLiteral("BTW Aangifte : Detail van Rooster ") + CurrRooster;
    pars->RDatum = ksb::rtl::FormatDateTime(ksb::rtl::formatSettings().ShortDateFormat,
                                            ksb::rtl::dateToDateTime(QDate::currentDate()));
    double bedrag = 0, afwijking = 0;
    searchAmounts(bedrag, afwijking);
    // These fields have no telling names, so their position is the only link to their meaning:
    // period start and end, amount, deviation, sort index. The order matches the arguments in
    // Zoek.
    pars->Par1D = CurrVanDatum;
    pars->Par2D = CurrTotDatum;
    pars->Par3D = bedrag;
    pars->Par4D = afwijking;
    pars->Par5D = CBsorted->currentIndex();
    pars->Par1S = CurrRooster;
    pars->RNr = 3021;
    pars->RSoort = 3;
    pars->RType = 0;
    return pars;
}

// Hands over the search settings, not the rows on screen, so the report does not depend on what
// CDSh holds.
void TKSB3021Form::Rapport()
{
    auto pars = RapportParameters();
    if (m_dm && m_dm->BGJobs)
        m_dm->BGJobs->AddBGMethod2(pars.get(), {});
    pars.reset();
    MsgSuccess(0, {},
               QStringLiteral("Er zal een rapport opgemaakt worden van dit overzicht; u kan dit terugvinden bij de "
                              "Rapporten"),
               this);
}

// F5 does the same as BTNzoek and goes no further; other keys are passed on to QDialog.
void TKSB3021Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        ksb::session::runReportingFailure([this] { Zoek(); }, this);
        return;
    }
    QDialog::keyReleaseEvent(event);
}
