/*
 * Fills VAT records from dataset rows, words a document's state as Dutch text, and checks the
 * boxes of a periodic return. In the return, Inlezen loads amounts per box code into the Roosters
 * map and ends by deriving the missing totals; ControleV1 then tests the map and collects the
 * codes of the failed rules. The map is written through Add and read by code through Get, where a
 * missing box counts as zero. The tariffs must be set with StelInBtwT before ControleV1, because
 * several rules multiply by them.
 */
#include "KSB500Objects.h"

#include "KSB500Objects_Read.h"
#include "MiscFunctions.h"

#include <cmath>

// VAT documents with their status sentences, the final settlement, OSS lines, fiches,
// UBL VAT categories and the periodic VAT return with its consistency checks.

namespace rd = ksb::objects::read;
using ksb::rtl::Trim;

// ---- TBTWDoc ------------------------------------------------------------------------

TBTWDoc::TBTWDoc(int pSoort, int pJaar, int pKW, int pVolgNr, int pStatus, bool pVoorlopig,
                 const QString &pMandataris, const QString &pKL)
{
    Initialiseer();
    Soort = pSoort;
    Jaar = pJaar;
    KW = pKW;
    Volgnr = pVolgNr;
    Status = pStatus;
    Voorlopig = pVoorlopig;
    Mandataris = pMandataris;
    KL = pKL;
}

// Resets the progress and the flags but leaves Soort, Jaar, KW, Mandataris, KL, Comment and Opm
// alone. The constructor therefore calls it first and sets its own values afterwards; the other
// way round Volgnr, Status and Voorlopig would be lost.
void TBTWDoc::Initialiseer()
{
    Volgnr = 0;
    Status = -1;
    Voorlopig = Bezig = BTWLNihil = Payment = Restit = ICReq = IsNihil = false;
    Bestand.clear();
    GeBruiker.clear();
}

// Soort is not read from the row and must be set before the call, since it decides which columns
// are asked for: 0 takes kl but neither kw nor volgnr, and 3 takes kw but neither volgnr nor
// comment.
bool TBTWDoc::ReadFromCDS(const ksb::memtable::TFDMemTable &pDS)
{
    const QString yes = QStringLiteral("J");
    return rd::readWhole(*this, [&pDS, &yes](TBTWDoc &r) {
        r.Jaar = rd::integer(pDS, "jaar");
        if (r.Soort != 0) {
            r.KW = rd::integer(pDS, "kw");
            if (r.Soort != 3)
                r.Volgnr = rd::integer(pDS, "volgnr");
        }
        if (r.Soort == 2) {
            // The column may be absent, so FindField is tested before the text is read. It holds a
            // box code here, not the "J" of the other flags, and it is separate from the nihil
            // column that fills BTWLNihil.
            r.IsNihil = pDS.FindField(QStringLiteral("isnihil")) && rd::text(pDS, "isnihil") == QLatin1String("71");
            r.Payment = rd::text(pDS, "payment") == yes;
            r.Restit = rd::text(pDS, "restit") == yes;
            r.BTWLNihil = rd::text(pDS, "nihil") == yes;
        }
        if (r.Soort == 0)
            r.KL = rd::text(pDS, "kl");
        r.Status = rd::integer(pDS, "status");
        r.GeBruiker = rd::text(pDS, "BGebruiker");
        r.Bestand = rd::text(pDS, "BBestand");
        r.Voorlopig = rd::text(pDS, "voorlopig") == yes;
        if (r.Soort != 3)
            r.Comment = rd::text(pDS, "comment");
        r.Opm = rd::text(pDS, "opm");
    });
}

// Copies field by field, so a field added to the class must be added here too. Mandataris and
// Bezig keep the values the target already had.
void TBTWDoc::Assign(const TBTWDoc &pDoc)
{
    Jaar = pDoc.Jaar;
    KW = pDoc.KW;
    Volgnr = pDoc.Volgnr;
    Soort = pDoc.Soort;
    IsNihil = pDoc.IsNihil;
    ICReq = pDoc.ICReq;
    Status = pDoc.Status;
    GeBruiker = pDoc.GeBruiker;
    Bestand = pDoc.Bestand;
    Voorlopig = pDoc.Voorlopig;
    BTWLNihil = pDoc.BTWLNihil;
    Payment = pDoc.Payment;
    Restit = pDoc.Restit;
    KL = pDoc.KL;
    Comment = pDoc.Comment;
    Opm = pDoc.Opm;
}

namespace {

// Indexed by Soort, 0 to 3. The texts of these three tables end in a space so that the next part
// of a sentence can be appended directly.
const char *const kKindTexts[] = {"BTW-Listing ", "IC-Listing ", "BTW-Aangifte ", "BTW-Afrekening "};
const char *const kMonthTexts[] = {"Januari ", "Februari ", "Maart ",     "April ",   "Mei ",      "Juni ",
                                   "Juli ",    "Augustus ", "September ", "Oktober ", "November ", "December "};
const char *const kQuarterTexts[] = {"1e Kwartaal ", "2e Kwartaal ", "3e Kwartaal ", "4e Kwartaal "};

QString kindText(int soort)
{
    // The range check keeps an unknown Soort from indexing outside the table; such a document
    // simply gets no kind in its text.
    return soort >= 0 && soort <= 3 ? QString::fromUtf8(kKindTexts[soort]) : QString();
}

} // namespace

// Builds the sentence from left to right. Soort 2, KW 32 and Status 0 give "De BTW-Aangifte voor
// 2e Kwartaal is opgemaakt ".
QString TBTWDoc::GetOms() const
{
    // An IC listing that has not been made yet gets a whole sentence of its own, chosen by ICReq,
    // because it may not be required at all.
    if (Soort == 1 && Status == -1)
        return ICReq ? QStringLiteral("Er moet nog een IC listing opgemaakt worden")
                     : QStringLiteral("Er wordt geen IC listing verwacht");

    QString s = QStringLiteral("De ");
    if (Voorlopig)
        s += QStringLiteral("(Voorlopige) ");
    if (Soort == 2 && IsNihil)
        s += QStringLiteral("(NIHIL) ");
    s += kindText(Soort);
    s += QStringLiteral("voor ");

    const QString yearText = QString::number(Jaar) + QLatin1Char(' ');
    // KW codes the period: 0 is the whole year, 1 to 12 a month and 31 to 34 a quarter. For Soort
    // 0 the last month and the last quarter stand for the year, so 12 and 34 print Jaar. Any other
    // code adds no period.
    if (KW == 0)
        s += yearText;
    else if (KW >= 1 && KW <= 11)
        s += QString::fromUtf8(kMonthTexts[KW - 1]);
    else if (KW == 12)
        s += Soort == 0 ? yearText : QString::fromUtf8(kMonthTexts[11]);
    else if (KW >= 31 && KW <= 33)
        s += QString::fromUtf8(kQuarterTexts[KW - 31]);
    else if (KW == 34)
        s += Soort == 0 ? yearText : QString::fromUtf8(kQuarterTexts[3]);

    switch (Status) {
    case 0:
        s += QStringLiteral("is opgemaakt ");
        break;
    case 1:
        s += QStringLiteral("is gecontroleerd ");
        break;
    case 2:
        s += QStringLiteral("is geëxporteerd naar XML bestand ");
        break;
    case 3:
        // Status 3 covers two outcomes: with a file name the document counts as exported, without
        // one as sent, either to Mandataris or, if that is empty, to the accountant.
        if (!Bestand.isEmpty())
            s += QStringLiteral("is geëxporteerd naar XML");
        else
            s += QStringLiteral("is verzonden ")
                + (Mandataris.isEmpty() ? QStringLiteral("naar je boekhouder") : QStringLiteral("naar ") + Mandataris);
        break;
    case -1:
        s += QStringLiteral("moet nog worden opgemaakt ");
        break;
    default:
        break;
    }
    return s;
}

// Gives a short label without the status, for the same KW codes as GetOms.
QString TBTWDoc::GetBasicOms() const
{
    QString s;
    if (Voorlopig)
        s += QStringLiteral("Voorlopige ");
    if (Soort == 2 && IsNihil)
        s += QStringLiteral("(NIHIL)");
    s += kindText(Soort);
    s += QStringLiteral(" van ");
    if (KW == 0)
        s += QString::number(Jaar);
    else if (KW >= 1 && KW <= 11)
        s += QString::fromUtf8(kMonthTexts[KW - 1]);
    else if (KW == 12)
        s += Soort == 0 ? QString::number(Jaar) : QString::fromUtf8(kMonthTexts[11]);
    else if (KW >= 31 && KW <= 34)
        s += QString::fromUtf8(kQuarterTexts[KW - 31]);
    // Month and quarter texts carry no year, so it is added here. For Soort 0 the branches for KW
    // 0 and 12 have already written it.
    if (Soort != 0)
        s += QString::number(Jaar);
    return s;
}

// ---- TBTWAfrekening -------------------------------------------------------------------

double TBTWAfrekening::KLTOT() const
{
    // The smaller total is the part that cancels out on both sides. With TOTL 500 and TOTR 300
    // this is 300, so at Status 0 PrintF1 gives 200 and PrintF2 gives 0; at most one of them is
    // above zero.
    return std::min(TOTL(), TOTR());
}

// Only at Status 0 is the balance worked out from the current totals; any other status shows the
// stored F1, so later changes in the totals do not alter the figure. PrintF2 follows the same
// rule.
double TBTWAfrekening::PrintF1() const
{
    return Status != 0 ? F1 : TOTL() - KLTOT();
}

double TBTWAfrekening::PrintF2() const
{
    return Status != 0 ? F2 : TOTR() - KLTOT();
}

// ---- OSS lines, fiches, UBL VAT categories ---------------------------------------------

void TOSSd::Initialiseren()
{
    *this = TOSSd();
}

bool TOSSd::ReadFomDS(const ksb::memtable::TFDMemTable &pDS)
{
    return rd::readWhole(*this, [&pDS](TOSSd &r) {
        r.Jaar = rd::integer(pDS, "jaar");
        r.Volgnr = rd::integer(pDS, "volgnr");
        r.Lynnr = rd::integer(pDS, "lynnr");
        r.IsoAfk = rd::text(pDS, "isoafk");
        r.SupplyType = rd::text(pDS, "supplytype");
        r.VatRateType = rd::text(pDS, "vatratetype");
        r.Tarief = rd::number(pDS, "tarief");
        r.Omzet = rd::number(pDS, "omzet");
        r.Btw = rd::number(pDS, "btw");
        r.doc_bjnr = rd::integer(pDS, "doc_bjnr");
        r.doc_volgnr = rd::integer(pDS, "doc_volgnr");
        r.doc_lynnr = rd::integer(pDS, "doc_lynnr");
        r.doc_lynnr2 = rd::integer(pDS, "doc_lynnr2");
        r.doc_soortdoc = rd::text(pDS, "doc_soortdoc");
        r.doc_dagb = rd::text(pDS, "doc_dagb");
        r.Manmod = rd::boolean(pDS, "manmod");
    });
}

void TFiche::Initialiseren()
{
    // The list is created on first use and only emptied after that, so the list object itself
    // stays the same over repeated calls.
    if (!FicheData)
        FicheData = std::make_unique<KsbObjectList<TFicheDataItem>>();
    FicheData->Clear();
    Jaar = 0;
    JaarVolgnr = 0;
    FicheVolgnr = -1;
    Fiche.clear();
    FicheModel.clear();
    NaamGem.clear();
    SelStatus = 0;
}

bool TUBLBTWCat::ReadFromDS(const ksb::memtable::TFDMemTable &pDS)
{
    return rd::readWhole(*this, [&pDS](TUBLBTWCat &r) {
        r.Soortdoc = rd::text(pDS, "soortdoc");
        r.FC = rd::text(pDS, "FC");
        r.ID = rd::text(pDS, "ID");
        r.Name = rd::text(pDS, "Name");
        r.Brs = rd::text(pDS, "Brs");
        r.Bvrst = rd::text(pDS, "Bvrst");
        r.Procent = rd::number(pDS, "Procent");
    });
}

void TUBLBTWCat::Assign(const TUBLBTWCat &pCat)
{
    if (&pCat != this)
        *this = pCat;
}

// ---- TBTWaangifte ---------------------------------------------------------------------

void TBTWaangifte::StelInBtwT(double p1, double p2, double p3, double p4)
{
    // Percentages come in and fractions are kept, 21 becoming 0.21, so that ControleV1 can
    // multiply amounts by them directly.
    Btwt1 = p1 / 100;
    Btwt2 = p2 / 100;
    Btwt3 = p3 / 100;
    Btwt4 = p4 / 100;
}

// Replaces the amount of a box, it does not add to it. A zero removes the box, except for 71 and
// 91, which stay as explicit zeros. Pass the code already trimmed: it is stored as given, whereas
// Get trims before it searches.
void TBTWaangifte::Add(const QString &pRooster, double pValue)
{
    Roosters[pRooster] = pValue;
    if (pValue == 0) {
        const QString code = Trim(pRooster);
        if (code != QLatin1String("71") && code != QLatin1String("91"))
            Roosters.erase(pRooster);
    }
}

double TBTWaangifte::Get(const QString &pRooster) const
{
    const auto it = Roosters.find(Trim(pRooster));
    return it == Roosters.end() ? 0.0 : it->second;
}

// Reads the amounts from the column named by pVeld. If a code occurs in several rows the last one
// counts, and a zero there removes the earlier amount.
void TBTWaangifte::Inlezen(ksb::memtable::TFDMemTable &pData, const QString &pVeld)
{
    Roosters.clear();
    // Rows hidden by a filter belong to the return as well. The filter stays off afterwards and
    // the cursor ends behind the last row.
    pData.SetFiltered(false);
    pData.First();
    while (!pData.Eof()) {
        const QString code = Trim(pData.FieldByName(QStringLiteral("Rooster")).AsString());
        Add(code, pData.FieldByName(pVeld).AsFloat());
        pData.Next();
    }
    LeidTotalenAf();
}

// Fills in only totals that are still zero, so totals delivered with the data are kept. XX and YY
// must come first because the balance is taken from them: 54 at 210 and 59 at 60 give XX 210, YY
// 60 and 71 at 150.
void TBTWaangifte::LeidTotalenAf()
{
    auto g = [this](const char *code) { return Get(QLatin1String(code)); };
    if (g("XX") == 0)
        Add(QStringLiteral("XX"), g("54") + g("55") + g("56") + g("57") + g("61") + g("63"));
    if (g("YY") == 0)
        Add(QStringLiteral("YY"), g("59") + g("62") + g("64"));
    if (g("72") == 0 && g("71") == 0) {
        // Equal totals reach the else branch with 0, which Add does not keep, so both balance
        // boxes then read as zero.
        if (g("XX") > g("YY"))
            Add(QStringLiteral("71"), g("XX") - g("YY"));
        else
            Add(QStringLiteral("72"), g("YY") - g("XX"));
    }
    if (g("XX-YY") == 0)
        Add(QStringLiteral("XX-YY"), g("XX") - g("YY"));
}

// Starts from empty results, so it can be run again after a change. Each failed rule adds its code
// to Errors or Warnings and raises the matching counter. With pVolledig false, rules 0, 13 and Za
// are skipped.
void TBTWaangifte::ControleV1(bool pVolledig, double pVerschil, int pPrecisie)
{
    xErr = 0;
    Errors.clear();
    xWarn = 0;
    Warnings.clear();
    xCrErr = 0;
    CrErrors.clear();

    auto g = [this](const char *code) { return Get(QLatin1String(code)); };
    // Differences are rounded before they are compared with zero, since sums of doubles can leave
    // tiny remainders that would otherwise fail a correct total.
    auto R = [pPrecisie](double x) { return RoundDec(x, pPrecisie); };
    auto error = [this](bool fails, const char *code) {
        if (fails) {
            ++xErr;
            Errors.append(QLatin1String(code));
        }
    };
    auto warning = [this](bool fails, const char *code) {
        if (fails) {
            ++xWarn;
            Warnings.append(QLatin1String(code));
        }
    };
    const double V = pVerschil;
    const double absV = std::fabs(pVerschil);
    const double XX = g("XX"), YY = g("YY");

    error(pVolledig && Roosters.empty(), "0");
    error(g("71") != 0 && g("72") != 0, "2");
    error(XX > YY && R(g("71") - (XX - YY)) != 0, "3a");
    error(YY > XX && R(g("72") - (YY - XX)) != 0, "3b");
    error(R(XX - (g("54") + g("55") + g("56") + g("57") + g("61") + g("63"))) != 0, "3c");
    error(R(YY - (g("59") + g("62") + g("64"))) != 0, "3d");

    // XX-YY is left out of this list because it is rightly negative whenever YY is larger than XX.
    bool negative = false;
    for (const char *code : {"00", "01", "02", "03", "44", "45", "46", "47", "54", "55", "56", "57", "59", "61",
                             "62", "63", "64", "65", "66", "71", "72", "81", "82", "83", "84", "85", "86", "87",
                             "88", "91", "YY", "XX"})
        negative = negative || g(code) < 0;
    error(pVolledig && negative, "13");

    // A and B are each other's mirror: sales need VAT in box 54, and box 54 needs sales.
    const bool sales = g("01") != 0 || g("02") != 0 || g("03") != 0;
    error(sales && g("54") == 0, "A");
    error(g("54") != 0 && !sales, "B");
    error((g("86") != 0 || g("88") != 0) && g("55") == 0, "C");
    error(g("87") != 0 && g("56") == 0 && g("57") == 0, "D");

    // Rule O works in both directions with different weight. At a tariff of 0.21, 1000 in box 03
    // expects 210; with a margin of 1, 215 in box 54 is an error and 205 only a warning.
    const double vatOfSales = g("01") * Btwt2 + g("02") * Btwt3 + g("03") * Btwt4;
    error(g("54") - vatOfSales > V, "O");
    warning(vatOfSales - g("54") > V, "O");
    error(g("55") > (g("84") + g("86") + g("88")) * Btwt4 + V, "P");
    error(R(g("56") + g("57")) > R((g("85") + g("87")) * Btwt4 + V), "Q");
    // Deductible VAT may reach half of the purchases in 81 to 85: on 1000, exactly 500 passes and
    // more fails.
    error(R(g("59")) > R((g("81") + g("82") + g("83") + g("84") + g("85")) * 0.5), "S");
    error(g("63") - g("85") * Btwt4 > absV, "T");
    error(g("64") - g("49") * Btwt4 > absV, "U");
    // The limit itself already fails: on a turnover of 1000, 250 in box 91 is an error. Without
    // turnover any positive amount fails.
    error(g("91") > 0 && g("91") >= (g("00") + g("01") + g("02") + g("03")) * 0.25, "Y");
    warning(pVolledig && (g("44") > 0 || g("46") > 0 || g("48") > 0), "Za");
}

// Counts on Add keeping a zero in 71 while dropping other zeros, so a return with nothing else to
// declare holds just that entry.
bool TBTWaangifte::GetIsNihil() const
{
    if (Roosters.size() != 1)
        return false;
    const QString &code = Roosters.begin()->first;
    return code == QLatin1String("71") || code == QLatin1String("72");
}
