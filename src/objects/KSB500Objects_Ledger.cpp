/*
 * Computes the booking plan of a periodic entry and resets or fills the bookkeeping records around
 * it. BerekenPlanning does the main calculation: it turns amount, start date and count into dated
 * bookings, as equal instalments or as shares by days. The ReadFromDS methods take one dataset row
 * through a copy, so a failed read leaves the record unchanged; TKSBPM1 reports the failure as
 * false, the others let the exception out. Initialiseren puts a record back to its start values.
 */
#include "KSB500Objects.h"

#include "Format.h"
#include "KSB500Objects_Read.h"
#include "MiscFunctions.h"

#include <QDate>
#include <QDateTime>

// Periodic booking plans, bookkeeping variables and parameter rows, periods and
// journals, and the ledger, proposal, payment and centralisation records.

namespace rd = ksb::objects::read;
using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;

// ---- TPerJP -----------------------------------------------------------------------

void TPerJP::Initialiseren()
{
    Soort = 0;
    Volgnr = 0;
    Groep.clear();
    VanBrs.clear();
    TegenBrs.clear();
    Oms.clear();
    Bedrag = 0;
    BDatum = 0;
    StartDatum = 0;
    // With SoortAantal and Berekeningswijze both 0, this makes BerekenPlanning spread the amount
    // by days over twelve months.
    Aantal = 12;
    SoortAantal = 0;
    Boekingen = 2;
    Berekeningswijze = 0;
    b_bjnr = b_volgnr = b_lynnr = b_lynnr2 = b_volgnr2 = -1;
    b_soortdoc.clear();
    b_dagb.clear();
    Comm.clear();
    Params.clear();
    // Created on the first call and emptied on later ones, so the list is never null afterwards
    // and keeps its address.
    if (!JournaalPost)
        JournaalPost = std::make_unique<KsbObjectList<TPerJPLijn>>();
    JournaalPost->Clear();
    if (!Anal)
        Anal = std::make_unique<KsbObjectList<TPerJPAnalLijn>>();
}

namespace {

// Leap years are covered by daysInMonth: 10 February 2024 gives 29 February.
QDate monthEnd(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

std::unique_ptr<TPerJPPlanning> planned(int nr, const QDate &day, double amount)
{
    auto p = std::make_unique<TPerJPPlanning>();
    p->plannr = nr;
    p->ExecDatum = dateToDateTime(day);
    p->Bedrag = amount;
    return p;
}

} // namespace

// Changes nothing in the record and never returns null. The list is empty when StartDatum is no
// valid date, or when instalments are asked for with a count of 0 or less. The caller owns the
// result.
std::unique_ptr<KsbObjectList<TPerJPPlanning>> TPerJP::BerekenPlanning(int pDefaultDec) const
{
    auto list = std::make_unique<KsbObjectList<TPerJPPlanning>>();
    const QDate start = toQDate(StartDatum);
    if (!start.isValid())
        return list;

    if (Berekeningswijze != 0) {
        // Equal instalments on consecutive month ends; the last takes the remainder.
        if (Aantal <= 0)
            return list;
        // The count is known to be positive here, so the division holds. For 100 in 3 parts with 2
        // decimals g is 33.33; two of those leave 33.34 in rest for the last entry, and the parts
        // add up to Bedrag again.
        const double g = RoundDec(Bedrag / Aantal, pDefaultDec);
        double rest = Bedrag;
        QDate d = monthEnd(start);
        // Months between instalments: 1, 3 or 12 for SoortAantal 0, 1 or 2. Another value gives 0,
        // which leaves all entries on the first month end.
        const int step = SoortAantal == 0 ? 1 : SoortAantal == 1 ? 3 : SoortAantal == 2 ? 12 : 0;
        for (int i = 1; i <= Aantal; ++i) {
            if (i > 1)
                d = d.addMonths(step); // keeps the day where the month has it, else its last day
            // Needed after addMonths: 31 January goes to 28 February, and a month later to 28
            // March, which this line moves to the 31st.
            d = monthEnd(d);
            if (i < Aantal) {
                list->Add(planned(i, d, g));
                rest -= g;
            } else {
                list->Add(planned(i, d, rest));
            }
        }
        return list;
    }

    // Pro rata by days: one booking per calendar month touched, on its last day.
    int y = start.year();
    int m = start.month();
    // Moves only month and year to the end of the term; the loops below bring the month back into
    // 1 to 12. November 2024 plus 12 months gives month 23, which becomes November 2025.
    if (SoortAantal == 0)
        m += Aantal;
    else if (SoortAantal == 1)
        m += 3 * Aantal;
    else if (SoortAantal == 2)
        y += Aantal;
    while (m > 12) {
        m -= 12;
        ++y;
    }
    // Reached with a negative count: February less 3 months gives -1, which becomes November of
    // the year before.
    while (m < 1) {
        m += 12;
        --y;
    }
    const QDate endMonth(y, m, 1);
    // The day is cut to the length of the end month, or the date would be invalid: one month from
    // 31 January 2023 ends on 28 February.
    const QDate end(y, m, std::min(start.day(), endMonth.daysInMonth()));
    const qint64 t = start.daysTo(end); // the end date itself not counted

    double rest = RoundDec(Bedrag, pDefaultDec);
    qint64 days = t;
    QDate u = start;
    int n = 1;
    // Example: 310 from 15 January to 15 February 2024 is 31 days. January takes 17 days, 310 / 31
    // * 17 = 170; the other 14 days get the remaining 140, booked on 29 February. The body runs at
    // least once, so a count of 0 books the whole amount on the first month end, without dividing
    // by t.
    do {
        const QDate c = monthEnd(u);
        // Both ends count, so 15 to 31 January is 17 days.
        qint64 f = u.daysTo(c) + 1;
        double amount;
        // Strictly less, so a month that uses up exactly the remaining days is the last one.
        // Twelve months from 1 January thus give 12 entries, from 15 January 13.
        if (f < days) {
            // Computed from the full amount rather than from rest, so rounding in one month does
            // not shift the next.
            amount = RoundDec(Bedrag / static_cast<double>(t) * static_cast<double>(f), pDefaultDec);
        } else {
            // The last entry takes what is left, so the entries add up to the rounded amount;
            // rounding again removes noise from the subtractions.
            amount = RoundDec(rest, pDefaultDec);
            // Brings days to exactly 0 below, which ends the loop.
            f = days;
        }
        list->Add(planned(n, c, amount));
        ++n;
        days -= f;
        rest -= amount;
        u = c.addDays(1);
    } while (days > 0);
    return list;
}

// ---- periods and journals ------------------------------------------------------------

void TPeriode::Assign(const TPeriode &pPeriode)
{
    Titel = pPeriode.Titel;
    BeginDat = pPeriode.BeginDat;
    EindDat = pPeriode.EindDat;
    Nr = pPeriode.Nr;
    BJ = pPeriode.BJ;
}

QString TPeriode::ToString() const
{
    const QString pattern = QStringLiteral("dd/mm/yyy");
    return QStringLiteral("Van ") + ksb::rtl::FormatDateTime(pattern, BeginDat) + QStringLiteral(" tot ")
        + ksb::rtl::FormatDateTime(pattern, EindDat);
}

TDagboek::TDagboek(const QString &pSoortDoc, const QString &pAfk, const QString &pOms)
    : SoortDoc(pSoortDoc), Afk(pAfk), Oms(pOms)
{
}

void TDagboek::Assign(const TDagboek &pDagb)
{
    SoortDoc = pDagb.SoortDoc;
    Afk = pDagb.Afk;
    Oms = pDagb.Oms;
}

// ---- bookkeeping variables and parameter rows ---------------------------------------

void TKSBVar::Initialiseren()
{
    // Runs first, so the values set below win over those of the base.
    TDOSVar::Initialiseren();
    SLbjNr.clear();
    SLbjKode.clear();
    // The moment of the call including the time of day, so two resets differ here.
    WerkDatum = ksb::rtl::toDateTime(QDateTime::currentDateTime());
    SoortAktPer = 0;
    AktPerVanDatum = AktPerTotDatum = 0;
    AfboekVerschilAanVer = 0;
    Vvd1 = Vvd2 = Vvd3 = 0;
    CODA2FileType.clear();
    DefaultKSBbjnr = 0;
    DefaultKSBbj.clear();
    DefaultKSBbjoms.clear();
    DefaultSCANbjnr = 0;
    DefaultKSBvanDatum = DefaultKSBtotDatum = 0;
    DefaultKSBboekjaarAfgesloten = DefaultKSBkanergeboektworden = false;
    // fill empties the elements and keeps the length, so indexes into these arrays stay valid.
    CentK.fill(QString());
    CentL.fill(QString());
    CentDF.fill(QString());
    CentBtw.fill(QString());
    BtwT.fill(0.0);
    SoortBTWdossier = 0;
    BTWKleinVerschil = BTWTotaalverschil = 0;
    for (QString *s : {&A_BrsAankoop, &A_BrsVerkoop, &UseUBLImportCatsV, &UseUBLImportCatsA, &UBLImportKlnr,
                       &UBLImportBrsV, &UBLImportLvnr, &UBLImportBrsA})
        s->clear();
    CheckSendResponseA = CheckSendResponseV = CheckSendResponseF = CheckSendResponseD = false;
}

// Builds a table name from the year number padded to four digits: 12 and "X" give "BJ0012X". Only
// -1 selects DefaultKSBbjnr; 0 is used as given.
QString TKSBVar::BJTabel(const QString &pTabel, int pBJNR) const
{
    const int bjnr = pBJNR == -1 ? DefaultKSBbjnr : pBJNR;
    return QStringLiteral("BJ") + ksb::rtl::FormatFloat(QStringLiteral("0000"), bjnr) + pTabel;
}

bool TKSBPM1::ReadFromDS(const ksb::memtable::TFDMemTable &pDS)
{
    return rd::readWhole(*this, [&pDS](TKSBPM1 &r) {
        r.Nr = rd::integer(pDS, "nr");
        r.Oms = rd::text(pDS, "Oms");
        r.par1 = rd::text(pDS, "par1");
        r.par2 = rd::text(pDS, "par2");
        r.getal1 = rd::number(pDS, "getal1");
        r.getal2 = rd::number(pDS, "getal2");
        r.Datum1 = rd::dateTime(pDS, "Datum1");
        r.Datum2 = rd::dateTime(pDS, "Datum2");
    });
}

void TKSBCopyData::Initialiseren()
{
    // Set aside before the assignment below, so the same list object survives the reset, emptied.
    auto groups = std::move(Bj_BrsGroepen);
    *this = TKSBCopyData();
    if (groups) {
        groups->Clear();
        Bj_BrsGroepen = std::move(groups);
    }
}

void TKSBDashboardPar::Initialiseren()
{
    *this = TKSBDashboardPar();
}

void THT1Sel::Initialiseren()
{
    *this = THT1Sel();
}

void THT2Sel::Initialiseren()
{
    *this = THT2Sel();
}

// ---- ledger, proposal, payment and centralisation records ----------------------------

void TBvrst::Initialiseren()
{
    SoortDoc.clear();
    Fc.clear();
    Bvrst.clear();
    isActief.clear();
    Oms.clear();
    HandBtw = HandMC = HandIC = HandVERL = HandUitv = HandPrive = IsInts = QStringLiteral("N");
    ICLCode.clear();
}

// Throws on a missing column or failed conversion. A blank column replaces the "N" default of a
// flag with empty text.
void TBvrst::ReadFromDS(const ksb::memtable::TFDMemTable &pDS)
{
    rd::readWholeOrThrow(*this, [&pDS](TBvrst &r) {
        r.SoortDoc = rd::text(pDS, "soortdoc");
        r.Fc = rd::text(pDS, "fc");
        r.Bvrst = rd::text(pDS, "bvrst");
        r.isActief = rd::text(pDS, "isactief");
        r.Oms = rd::text(pDS, "oms");
        r.HandBtw = rd::text(pDS, "handbtw");
        r.HandMC = rd::text(pDS, "handmc");
        r.HandIC = rd::text(pDS, "handic");
        r.HandVERL = rd::text(pDS, "handverl");
        r.HandUitv = rd::text(pDS, "handuitv");
        r.HandPrive = rd::text(pDS, "handprive");
        r.IsInts = rd::text(pDS, "isints");
        r.ICLCode = rd::text(pDS, "iclcode");
    });
}

void TAr::Initialiseren()
{
    *this = TAr();
    const QString no = QStringLiteral("N");
    // Set after the assignment above, which would otherwise wipe them.
    Islocked = Ca = Cv = Cf = Cd = Hoev = Anal = F28150 = AfPunt = no;
    AftrekP = 100.0;
}

void TAr::ReadFromDS(const ksb::memtable::TFDMemTable &pDS)
{
    rd::readWholeOrThrow(*this, [&pDS](TAr &r) {
        r.Brs = rd::text(pDS, "brs");
        r.Groep = rd::integer(pDS, "groep");
        r.Islocked = rd::text(pDS, "islocked");
        r.Oms = rd::text(pDS, "oms");
        r.BtwCa = rd::text(pDS, "btwca");
        r.BtwCv = rd::text(pDS, "btwcv");
        r.BtwCf = rd::text(pDS, "btwcf");
        r.BtwCd = rd::text(pDS, "btwcd");
        r.Ca = rd::text(pDS, "ca");
        r.Cv = rd::text(pDS, "cv");
        r.Cf = rd::text(pDS, "cf");
        r.Cd = rd::text(pDS, "cd");
        r.Zoek = rd::text(pDS, "zoek");
        r.AftrekP = rd::number(pDS, "aftrekp");
        r.Btwt = rd::integer(pDS, "btwt");
        r.Hoev = rd::text(pDS, "hoev");
        r.Anal = rd::text(pDS, "anal");
        r.F28150 = rd::text(pDS, "f28150");
        r.AfPunt = rd::text(pDS, "afpunt");
        r.Soort = rd::integer(pDS, "soort");
        r.Oms2 = rd::text(pDS, "oms2");
        r.Oms3 = rd::text(pDS, "oms3");
        r.Oms4 = rd::text(pDS, "oms4");
        r.FPPrive = rd::number(pDS, "fpprive");
        r.FBPrive = rd::number(pDS, "fbprive");
        r.FPVerworpen = rd::number(pDS, "fpverworpen");
        r.FBVerworpen = rd::number(pDS, "fbverworpen");
        r.FBManueel = rd::number(pDS, "fbmanueel");
    });
}

void TDocD4::Initialiseren()
{
    *this = TDocD4();
    Bjnr = -1;
}

// Text columns are read with rd::raw, so blanks around codes are kept; comparing them with trimmed
// text from the other records can fail.
void TDocD4::ReadFromDS(const ksb::memtable::TFDMemTable &pDS)
{
    rd::readWholeOrThrow(*this, [&pDS](TDocD4 &r) {
        r.Bjnr = rd::integer(pDS, "bjnr");
        r.SoortDoc = rd::raw(pDS, "soortdoc");
        r.Dagb = rd::raw(pDS, "dagb");
        r.Volgnr = rd::integer(pDS, "volgnr");
        r.Lynnr = rd::integer(pDS, "lynnr");
        r.Lynnr2 = rd::integer(pDS, "lynnr2");
        r.Volgnr2 = rd::integer(pDS, "volgnr2");
        r.HerkBest = rd::raw(pDS, "herkbest");
        r.Oorsprong = rd::raw(pDS, "oosprong"); // the table's own spelling
        r.Vervoer = rd::raw(pDS, "vervoer");
        r.IncoTerm = rd::raw(pDS, "incoterm");
        r.Regio = rd::raw(pDS, "regio");
        r.Aard = rd::raw(pDS, "aard");
        r.BtwNr = rd::raw(pDS, "btwnr");
        r.Gc = rd::raw(pDS, "gc");
        r.Massa = rd::number(pDS, "massa");
        r.Aanv = rd::number(pDS, "aanv");
        r.AanvE = rd::raw(pDS, "aanve");
        r.WDoc = rd::number(pDS, "wdoc");
    });
}

void TBETpmt::Initialiseren()
{
    *this = TBETpmt();
}

void TBETd2::Initialiseren()
{
    *this = TBETd2();
}

void TOpenBoeking::Initialiseren()
{
    *this = TOpenBoeking();
    // A neutral rate, so multiplying or dividing by it leaves an amount unchanged.
    Koers = 1.0;
}

// Resets only the list, creating it when missing; other fields keep their values.
void TParCent::Initialiseren()
{
    if (!CentList)
        CentList = std::make_unique<ksb::objects::TListOf<TCentRek>>();
    CentList->Clear();
}

void TBTWResult::Initialiseren()
{
    TResult::Initialiseren();
    xStatus0 = 0;
    xStatus1 = 0;
    xNotAssigned = 0;
    xAssigned = 0;
}
