/*
 * Fills sales and purchase documents from tabular data and resets them to their defaults. Each
 * public reader hands a lambda to readDocument, which runs it on a clone and moves the clone back
 * only after the lambda returns. Inside the lambda, shared templates take over header, relation
 * and detail columns, and the method adds what differs, such as its VAT bases. Detail lines are
 * appended and transfer amounts are summed onto what the clone carries over, so a caller that
 * wants only the new source calls Initialiseren first.
 */
#include "KSB500Objects.h"

#include "Convert.h"
#include "KSB500Objects_Read.h"
#include "RecordCopy.h"

#include <QDate>

// Import documents read from a spreadsheet row or from the datasets of the suite's
// transfer format. A reader works on a copy and commits it only when the whole source
// was read, so a failed read leaves the document as it was.

namespace rd = ksb::objects::read;
using ksb::memtable::TFDMemTable;

namespace {

// The reader signals failure by throwing. The exception ends here as false and its message is
// dropped. Only std::exception is caught; another type passes on to the caller, still before
// anything is committed.
template <class T, class Reader>
bool readDocument(T &target, Reader &&reader)
{
    std::unique_ptr<T> copy = ksb::objects::cloneAs<T>(&target);
    if (!copy)
        return false;
    try {
        reader(*copy);
    } catch (const std::exception &) {
        return false;
    }
    // Must stay after the try block: committing earlier would expose half-read values when a later
    // column fails.
    target = std::move(*copy);
    return true;
}

// Slot numbers are not padded: indexed("brs", 3) gives "brs3" and indexed("z28150_", 10) gives
// "z28150_10".
QString indexed(const char *name, int i)
{
    return QLatin1String(name) + QString::number(i);
}

QString textOf(const TFDMemTable &ds, const QString &name)
{
    return ksb::rtl::Trim(ds.FieldByName(name).AsString());
}

// "yyyy-mm-dd" (year in characters 1-4, month 6-7, day 9-10) as a day number.
double transferDate(const TFDMemTable &ds, const char *name)
{
    const QString s = rd::text(ds, name);
    // Positions are fixed, so "2024-03-05" gives 2024, 3 and 5. The two separators are not looked
    // at, and anything after the tenth character is ignored.
    const int y = ksb::rtl::StrToInt(s.mid(0, 4));
    const int m = ksb::rtl::StrToInt(s.mid(5, 2));
    const int d = ksb::rtl::StrToInt(s.mid(8, 2));
    const QDate date(y, m, d);
    // "2024-02-30" splits into three good numbers but is no calendar day. The throw makes
    // readDocument return false, so one bad date rejects the whole document.
    if (!date.isValid())
        throw std::runtime_error("'" + s.toStdString() + "' is not a valid date");
    return ksb::rtl::dateToDateTime(date);
}

// The test is case-sensitive and wants the prefix at the very start: "BE0123" gives "J", while
// "be0123", a number without prefix and an empty text give "N".
QString belgianFlag(const QString &vatNumber)
{
    return vatNumber.startsWith(QLatin1String("BE")) ? QStringLiteral("J") : QStringLiteral("N");
}

// Detail lines of the spreadsheet: slots 1 to 10, empty account slots skipped.
template <class Doc>
void readSheetLines(Doc &r, const TFDMemTable &ds, bool withFiche)
{
    // FieldByName throws on a missing column, so brs1 to brs10 must all exist, even when empty;
    // the other columns are read only for filled slots. With slots 1 and 3 filled, two adjoining
    // lines are added and the gap leaves no trace.
    for (int i = 1; i <= 10; ++i) {
        const QString brs = textOf(ds, indexed("brs", i));
        if (brs.isEmpty())
            continue;
        auto line = std::make_unique<TIMPD2Detail>();
        line->Brs = brs;
        line->ARek = textOf(ds, indexed("arek", i));
        line->Bedrag = ds.FieldByName(indexed("bedrag", i)).AsFloat();
        if (withFiche) {
            line->Z28150 = textOf(ds, indexed("z28150_", i));
            // The fiche amount follows the line amount only when a fiche code is present: a line
            // of 250 gives 250 with a code and 0 without.
            line->F28150 = line->Z28150.isEmpty() ? 0.0 : line->Bedrag;
        }
        r.D2Detail->Add(std::move(line));
    }
}

template <class Doc>
void readSheetHeader(Doc &r, const TFDMemTable &ds)
{
    r.Dagb = rd::text(ds, "dagb");
    r.Doc = rd::text(ds, "doc");
    r.Revisie = rd::text(ds, "revisie");
    r.FC = rd::text(ds, "fc");
    r.Klnr = rd::text(ds, "klnr");
    r.FDatum = rd::dateTime(ds, "fdatum");
    r.VDatum = rd::dateTime(ds, "vdatum");
    r.LDatum = rd::dateTime(ds, "ldatum");
    r.Totaal = rd::number(ds, "totaal");
    r.Btw = rd::number(ds, "btw");
    r.Munt = rd::text(ds, "munt");
    // Taken as it stands; unlike readTransferHeader, no rate is inverted here.
    r.Koers = rd::number(ds, "koers");
}

template <class Doc>
void readSheetRelation(Doc &r, const TFDMemTable &ds)
{
    r.Gm = rd::text(ds, "gm");
    r.Ref = rd::text(ds, "ref");
    r.Comm = rd::text(ds, "comm");
    r.KLBtwnr = rd::text(ds, "klbtwnr");
    r.KLNaam1 = rd::text(ds, "klnaam");
    // The sheet has a single name column. The other two name lines are cleared because the copy
    // may still carry those of an earlier read.
    r.KLNaam2.clear();
    r.KLNaam3.clear();
    r.KLAdres = rd::text(ds, "kladres");
    r.KLpc = rd::text(ds, "klpc");
    r.KLGem = rd::text(ds, "klgem");
    r.KLIsoLand = rd::text(ds, "klisoland");
    r.PlanKode = rd::text(ds, "plankode");
}

template <class Doc>
void readTransferHeader(Doc &r, const TFDMemTable &ds)
{
    r.Dagb = rd::text(ds, "Journal");
    r.Doc = rd::text(ds, "DocNo");
    r.Revisie = rd::text(ds, "Rev");
    r.FC = rd::text(ds, "InvoiceType");
    r.Klnr = rd::text(ds, "CustNo");
    // The three dates arrive as text in this format, so they go through transferDate instead of
    // rd::dateTime, and each of them must be valid.
    r.FDatum = transferDate(ds, "Date");
    r.VDatum = transferDate(ds, "DueDate");
    r.LDatum = transferDate(ds, "DelDate");
    r.Totaal = rd::number(ds, "TotalAmount");
    r.Btw = rd::number(ds, "VatAmount");
    r.Munt = rd::text(ds, "Currency");
    r.Koers = rd::number(ds, "CurrencyRate");
    // A rate of 0.8 with type 0 is stored as 1.25; with another type it stays 0.8.
    if (rd::integer(ds, "CurrencyType") == 0)
        r.Koers = 1 / r.Koers; // the file gives the rate the other way round
    r.Gm = rd::text(ds, "Gm");
    r.Ref = rd::text(ds, "ref");
    r.Comm = rd::text(ds, "comments");
    r.KLBtwnr = rd::text(ds, "VatNo");
    r.KLNaam1 = rd::text(ds, "Name");
    r.KLNaam2.clear();
    r.KLNaam3.clear();
    r.KLAdres = rd::text(ds, "Address");
    r.KLpc = rd::text(ds, "Zip");
    r.KLGem = rd::text(ds, "City");
    r.KLIsoLand = rd::text(ds, "ISOCountry");
    rd::col(ds, "Anlplan"); // must be present; its value is not used
    r.PlanKode.clear();
    r.PDFDocument.clear();
}

// Adds every amount row to the base of its VAT code (unknown codes are ignored).
template <class BaseOf>
void readTransferAmounts(TFDMemTable &dsa, BaseOf &&baseOf)
{
    // The cursor is rewound first and ends past the last row, so the caller's position in the
    // dataset is lost.
    dsa.First();
    while (!dsa.Eof()) {
        // baseOf returns the address of a field in the copy, or null to skip the row. Rows with
        // the same code add up: in a sales document 100 and 50 under "03" raise Basis03 by 150. An
        // amount under an unknown code is not even converted, so it cannot fail the read.
        if (double *base = baseOf(rd::text(dsa, "vatcode")))
            *base += rd::number(dsa, "amount");
        dsa.Next();
    }
}

template <class Doc>
void readTransferLines(Doc &r, TFDMemTable &dsd)
{
    dsd.First();
    while (!dsd.Eof()) {
        const QString acc = rd::text(dsd, "acccode");
        // Rows without an account give no line, and the number of lines has no upper limit. Next
        // must stay outside this test, or such a row would loop forever.
        if (!acc.isEmpty()) {
            auto line = std::make_unique<TIMPD2Detail>();
            line->Brs = acc;
            line->ARek = rd::text(dsd, "anlcode");
            line->Bedrag = rd::number(dsd, "amount");
            r.D2Detail->Add(std::move(line));
        }
        dsd.Next();
    }
}

// The defaults of a new document; its two lists stay the same objects, emptied.
template <class Doc>
void resetKeepingLists(Doc &r)
{
    // Taken out before the assignment, which would otherwise replace them. Pointers to the lists
    // held elsewhere stay valid, but pointers to their elements do not.
    auto d2 = std::move(r.D2Detail);
    auto d4 = std::move(r.D4Detail);
    r = Doc();
    if (d2) {
        d2->Clear();
        r.D2Detail = std::move(d2);
    }
    if (d4) {
        d4->Clear();
        r.D4Detail = std::move(d4);
    }
}

// The line readers dereference D2Detail without a check, so this has to run before them.
template <class Doc>
void ensureLists(Doc &r)
{
    if (!r.D2Detail)
        r.D2Detail = std::make_unique<KsbObjectList<TIMPD2Detail>>();
    if (!r.D4Detail)
        r.D4Detail = std::make_unique<KsbObjectList<TIMPD4Detail>>();
}

} // namespace

// ---- sales document --------------------------------------------------------------------

void TIMPVerkDoc::Initialiseren()
{
    resetKeepingLists(*this);
}

bool TIMPVerkDoc::ReadFromExcelCDS(const TFDMemTable &pDS)
{
    return readDocument(*this, [&pDS](TIMPVerkDoc &r) {
        ensureLists(r);
        readSheetHeader(r, pDS);
        r.Basis00 = rd::number(pDS, "basis00");
        r.Basis01 = rd::number(pDS, "basis01");
        r.Basis02 = rd::number(pDS, "basis02");
        r.Basis03 = rd::number(pDS, "basis03");
        r.Basis44 = rd::number(pDS, "basis44");
        r.Basis45 = rd::number(pDS, "basis45");
        r.Basis46 = rd::number(pDS, "basis46");
        r.Basis47 = rd::number(pDS, "basis47");
        r.Basis48 = rd::number(pDS, "basis48");
        r.Basis49 = rd::number(pDS, "basis49");
        r.BasisDIV = rd::number(pDS, "basisDIV");
        readSheetRelation(r, pDS);
        readSheetLines(r, pDS, false);
        r.Bvrst = QStringLiteral("EXT");
        // Derived from KLBtwnr, so it must follow readSheetRelation; earlier it would judge the
        // number of the previous read.
        r.KLBtwp = belgianFlag(r.KLBtwnr);
    });
}

// Header values come from the current row of pDS, while pDSa and pDSd are walked from first to
// last row.
bool TIMPVerkDoc::ReadFromFTPCDS(const TFDMemTable &pDS, TFDMemTable &pDSa, TFDMemTable &pDSd, TFDMemTable &)
{
    return readDocument(*this, [&](TIMPVerkDoc &r) {
        ensureLists(r);
        readTransferHeader(r, pDS);
        readTransferAmounts(pDSa, [&r](const QString &code) -> double * {
            // codes and bases are matched by index: "44" is at 4, as is Basis44, and "99" leads to
            // BasisDIV. A new code needs an entry at the same place in both. Codes compare as
            // text, so "3" does not find "03".
            static const char *const codes[] = {"00", "01", "02", "03", "44", "45", "46", "47", "48", "49", "99"};
            double *bases[] = {&r.Basis00, &r.Basis01, &r.Basis02, &r.Basis03, &r.Basis44, &r.Basis45,
                               &r.Basis46, &r.Basis47, &r.Basis48, &r.Basis49, &r.BasisDIV};
            for (std::size_t i = 0; i < std::size(codes); ++i)
                if (code == QLatin1String(codes[i]))
                    return bases[i];
            return nullptr;
        });
        readTransferLines(r, pDSd);
        r.Bvrst = QStringLiteral("EXT");
        r.KLBtwp = belgianFlag(r.KLBtwnr);
    });
}

// ---- purchase document -----------------------------------------------------------------

void TIMPAankDoc::Initialiseren()
{
    resetKeepingLists(*this);
}

bool TIMPAankDoc::ReadFromExcelCDS(const TFDMemTable &pDS)
{
    return readDocument(*this, [&pDS](TIMPAankDoc &r) {
        ensureLists(r);
        readSheetHeader(r, pDS);
        r.Basis81 = rd::number(pDS, "basis81");
        r.Basis82 = rd::number(pDS, "basis82");
        r.Basis83 = rd::number(pDS, "basis83");
        r.BasisDIV = rd::number(pDS, "basisDIV");
        r.BTWAfh = rd::text(pDS, "btwafh");
        readSheetRelation(r, pDS);
        readSheetLines(r, pDS, true);
        r.Bvrst = QStringLiteral("EXT");
        r.KLBtwp = belgianFlag(r.KLBtwnr);
    });
}

bool TIMPAankDoc::ReadFromFTPCDS(const TFDMemTable &pDS, TFDMemTable &pDSa, TFDMemTable &pDSd, TFDMemTable &)
{
    return readDocument(*this, [&](TIMPAankDoc &r) {
        ensureLists(r);
        readTransferHeader(r, pDS);
        // Only this source gets a default for an empty value; ReadFromExcelCDS keeps the empty
        // text.
        r.BTWAfh = rd::text(pDS, "VatHandling");
        if (r.BTWAfh.isEmpty())
            r.BTWAfh = QStringLiteral("BTW");
        readTransferAmounts(pDSa, [&r](const QString &code) -> double * {
            if (code == QLatin1String("81"))
                return &r.Basis81;
            if (code == QLatin1String("82"))
                return &r.Basis82;
            if (code == QLatin1String("83"))
                return &r.Basis83;
            if (code == QLatin1String("99"))
                return &r.BasisDIV;
            return nullptr;
        });
        readTransferLines(r, pDSd);
        r.Bvrst = QStringLiteral("EXT");
        r.KLBtwp = belgianFlag(r.KLBtwnr);
    });
}

// Reads a row that already has the document's own columns, so the flag and Bvrst are taken as
// stored instead of being derived. VAT bases and detail lines are not read and stay as they were,
// which is why ensureLists is not needed.
bool TIMPAankDoc::ReadFromDS(const TFDMemTable &pDS)
{
    return readDocument(*this, [&pDS](TIMPAankDoc &r) {
        r.ImpNr = rd::integer(pDS, "impnr");
        r.Dagb = rd::text(pDS, "dagb");
        r.Doc = rd::text(pDS, "doc");
        r.Revisie = rd::text(pDS, "revisie");
        r.FC = rd::text(pDS, "fc");
        r.Bvrst = rd::text(pDS, "bvrst");
        r.FDatum = rd::dateTime(pDS, "fdatum");
        r.VDatum = rd::dateTime(pDS, "vdatum");
        r.LDatum = rd::dateTime(pDS, "ldatum");
        r.Ref = rd::text(pDS, "ref");
        r.Gm = rd::text(pDS, "gm");
        r.Munt = rd::text(pDS, "munt");
        r.Koers = rd::number(pDS, "koers");
        r.Totaal = rd::number(pDS, "totaal");
        r.Btw = rd::number(pDS, "btw");
        r.BTWAfh = rd::text(pDS, "btwafh");
        r.Klnr = rd::text(pDS, "klnr");
        r.KLNaam1 = rd::text(pDS, "klnaam1");
        r.KLNaam2 = rd::text(pDS, "klnaam2");
        r.KLNaam3 = rd::text(pDS, "klnaam3");
        r.KLAdres = rd::text(pDS, "kladres");
        r.KLpc = rd::text(pDS, "klpc");
        r.KLGem = rd::text(pDS, "klgem");
        r.KLIsoLand = rd::text(pDS, "klisoland");
        r.KLBtwp = rd::text(pDS, "klbtwp");
        r.KLBtwnr = rd::text(pDS, "klbtwnr");
        r.Comm = rd::text(pDS, "comm");
    });
}
