/*
 * Resets, copies and fills the document records, and prepares a document header for storage.
 * Records are read from the current data of a memory table through the rd helpers, one column per
 * field. TDOCh goes further: it turns itself into named insert parameters, deriving the amounts
 * from its totals and rate, and builds names for files that belong to the document. Its BetWijze
 * field stands apart, as resetting and assigning a header both leave it unchanged.
 */
#include "KSB500Objects.h"

#include "KSB500Objects_Read.h"
#include "MiscFunctions.h"
#include "SafePath.h"

// Document selections, document info, document lines and the document header.

namespace rd = ksb::objects::read;

void TDOCSel::Initialiseren()
{
    *this = TDOCSel();
}

// Copies field by field, so a field added to the type needs a line here too, whereas Initialiseren
// picks it up from the default constructor.
void TDOCSel::Assign(const TDOCSel &pDocSel)
{
    QRYnr = pDocSel.QRYnr;
    Bjnr = pDocSel.Bjnr;
    SoortDoc = pDocSel.SoortDoc;
    Dagb = pDocSel.Dagb;
    Volgnr = pDocSel.Volgnr;
    Doc = pDocSel.Doc;
    Revisie = pDocSel.Revisie;
    Kl = pDocSel.Kl;
    klnr = pDocSel.klnr;
    Brs = pDocSel.Brs;
    Ref = pDocSel.Ref;
    Gm = pDocSel.Gm;
    FC = pDocSel.FC;
    SoortDatum = pDocSel.SoortDatum;
    VanDatum = pDocSel.VanDatum;
    TotDatum = pDocSel.TotDatum;
    VanBedrag = pDocSel.VanBedrag;
    TotBedrag = pDocSel.TotBedrag;
    ExtraZoekString = pDocSel.ExtraZoekString;
    Status = pDocSel.Status;
    RecordsFrom = pDocSel.RecordsFrom;
    RecordsTo = pDocSel.RecordsTo;
    Sorted = pDocSel.Sorted;
}

TDOCInfo::TDOCInfo(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr)
{
    StelDocIn(pBjnr, pSoortDoc, pDagb, pVolgnr);
}

void TDOCInfo::Initialiseren()
{
    *this = TDOCInfo();
}

// Sets just these four fields, which together point to one document. The constructor goes through
// here as well, so both ways of filling them stay the same.
void TDOCInfo::StelDocIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr)
{
    Bjnr = pBjnr;
    SoortDoc = pSoortDoc;
    Dagb = pDagb;
    Volgnr = pVolgnr;
}

void TDOCd1::Initialiseren()
{
    *this = TDOCd1();
}

bool TDOCd1::ReadFromDS(const ksb::memtable::TFDMemTable &pDS)
{
    // The lambda writes to the r it is given, not to this, and readWhole's result is returned
    // unchanged. A new column should likewise be assigned through r.
    return rd::readWhole(*this, [&pDS](TDOCd1 &r) {
        r.Bjnr = rd::integer(pDS, "bjnr");
        r.SoortDoc = rd::text(pDS, "soortdoc");
        r.Dagb = rd::text(pDS, "dagb");
        r.Volgnr = rd::integer(pDS, "volgnr");
        r.Lynnr = rd::integer(pDS, "lynnr");
        r.FC = rd::text(pDS, "fc");
        r.Brs = rd::text(pDS, "brs");
        r.Oms = rd::text(pDS, "oms");
        r.BBasis = rd::number(pDS, "bbasis");
        r.BBtw = rd::number(pDS, "bbtw");
        r.BNAft = rd::number(pDS, "bnaft");
        r.BVerl = rd::number(pDS, "bverl");
        r.Verl = rd::text(pDS, "verl");
        r.Samen = rd::text(pDS, "samen");
        r.Bvrst = rd::text(pDS, "bvrst");
        r.BtwC = rd::text(pDS, "btwc");
        r.BtwT = rd::integer(pDS, "btwt");
        r.AftrekP = rd::number(pDS, "aftrekp");
        r.Ints = rd::text(pDS, "ints");
        r.IsIcl = rd::text(pDS, "isicl");
        r.ICLCode = rd::text(pDS, "iclcode");
        r.Comm = rd::text(pDS, "comm");
    });
}

void TDOCd1ManualItem::Initialiseren()
{
    // Lynnr is reset to -1 rather than 0, so an item that was not filled in can be told from one
    // with line number 0.
    Lynnr = -1;
    BBasis = 0;
}

void TDOCd1ManualUpdate::Initialiseren()
{
    Bjnr = -1;
    Volgnr = -1;
    SoortDoc.clear();
    Dagb.clear();
    // The list is created on first use and reused afterwards. This must come before Clear, which
    // would otherwise be called through a null pointer. Pointers to the list itself stay valid
    // across a reset.
    if (!D1List)
        D1List = std::make_unique<KsbObjectList<TDOCd1ManualItem>>();
    D1List->Clear();
    MakeD2 = true;
}

void TDOCD6Item::Initialiseren()
{
    FZone.clear();
    Oms.clear();
    KL.clear();
    KLNR.clear();
    BDoc = 0;
}

// Resets both line numbers to -1 along with the document key, then empties the item list, creating
// it first if needed.
void TDOCD6::Initialiseren()
{
    Bjnr = -1;
    Volgnr = -1;
    SoortDoc.clear();
    Dagb.clear();
    Lynnr = -1;
    Lynnr2 = -1;
    if (!ItemList)
        ItemList = std::make_unique<KsbObjectList<TDOCD6Item>>();
    ItemList->Clear();
}

void TJournaalpost::Initialiseren()
{
    // The list of lines is the only thing reset here; other fields of the type, if it has them,
    // keep their values.
    if (!Lijnen)
        Lijnen = std::make_unique<KsbObjectList<TJournaalpostLijn>>();
    Lijnen->Clear();
}

// ---- TDOCh ------------------------------------------------------------------------

void TDOCh::Initialiseren()
{
    // BetWijze must be saved before the whole object is overwritten by a default one and put back
    // afterwards, so a reset header keeps its setting.
    const int betWijze = BetWijze;
    *this = TDOCh();
    BetWijze = betWijze;
}

// Copies everything except BetWijze, which stays that of the target. Use this instead of a plain
// assignment where the target's own setting has to survive.
void TDOCh::Assign(const TDOCh &pDoch)
{
    if (&pDoch == this)
        return;
    const int betWijze = BetWijze;
    *this = pDoch;
    BetWijze = betWijze;
}

bool TDOCh::ReadFromDS(const ksb::memtable::TFDMemTable &pDS)
{
    // BetWijze is not among the columns read, so a value for it has to come from elsewhere.
    return rd::readWhole(*this, [&pDS](TDOCh &r) {
        r.Bjnr = rd::integer(pDS, "bjnr");
        r.SoortDoc = rd::raw(pDS, "soortdoc"); // kind and journal are taken as they come
        r.Dagb = rd::raw(pDS, "dagb");
        r.Volgnr = rd::integer(pDS, "volgnr");
        r.Doc = rd::text(pDS, "doc");
        r.Revisie = rd::text(pDS, "revisie");
        r.BDatum = rd::dateTime(pDS, "bdatum");
        r.FDatum = rd::dateTime(pDS, "fdatum");
        r.VDatum = rd::dateTime(pDS, "vdatum");
        r.LDatum = rd::dateTime(pDS, "ldatum");
        r.BTWSoort = rd::text(pDS, "btwsoort");
        r.BTWOp = rd::number(pDS, "btwop");
        r.FC = rd::text(pDS, "fc");
        r.Bvrst = rd::integer(pDS, "bvrst");
        r.Klnr = rd::text(pDS, "klnr");
        r.Btwt = rd::integer(pDS, "btwt");
        r.Ref = rd::text(pDS, "ref");
        r.GM = rd::text(pDS, "gm");
        r.Munt = rd::text(pDS, "munt");
        r.Koers = rd::number(pDS, "koers");
        r.Totaal = rd::number(pDS, "totaal");
        r.Btw = rd::number(pDS, "btw");
        r.Bs = rd::number(pDS, "bs");
        r.Es = rd::number(pDS, "es");
        r.LOmzDoc = rd::number(pDS, "lomzdoc");
        r.LBtwDoc = rd::number(pDS, "lbtwdoc");
        r.LOmzBasis = rd::number(pDS, "lomzbasis");
        r.LBtwBasis = rd::number(pDS, "lbtwbasis");
        r.BtwrMan = rd::text(pDS, "btwrman");
        r.Status = rd::integer(pDS, "status");
        r.LockStatus = rd::integer(pDS, "lockstatus");
        r.AccStatus = rd::integer(pDS, "Accstatus");
        r.Comm = rd::text(pDS, "comm");
    });
}

// Builds name and value pairs in a fixed order without changing the object. The line totals come
// from Totaal, Btw and Koers, not from the LOmzDoc, LBtwDoc, LOmzBasis and LBtwBasis fields that
// ReadFromDS fills. pDefaultDec is the number of decimals for the amounts in base currency.
std::vector<std::pair<QString, QVariant>> TDOCh::InsertParams(int pDefaultDec) const
{
    std::vector<std::pair<QString, QVariant>> p;
    auto add = [&p](const char *name, const QVariant &value) { p.emplace_back(QLatin1String(name), value); };
    add("bjnr", Bjnr);
    add("soortdoc", SoortDoc);
    add("dagb", Dagb);
    add("volgnr", Volgnr);
    add("doc", Doc);
    add("revisie", Revisie);
    add("bdatum", BDatum);
    add("fdatum", FDatum);
    add("vdatum", VDatum);
    add("ldatum", LDatum);
    add("btwsoort", BTWSoort);
    add("btwop", 0.0); // a new row never inherits the server's number
    add("fc", ksb::rtl::Trim(FC));
    add("bvrst", Bvrst);
    add("klnr", ksb::rtl::Trim(Klnr));
    add("btwt", Btwt);
    add("ref", Ref);
    add("gm", GM);
    add("munt", Munt);
    add("koers", Koers);
    add("totaal", Totaal);
    add("btw", Btw);

    // The match is exact, so a lower-case or padded SoortDoc selects no group. The six amounts
    // below are then left out of the list altogether, instead of being passed as zero.
    const bool purchaseOrSales = SoortDoc == QLatin1String("A") || SoortDoc == QLatin1String("V");
    const bool financial = SoortDoc == QLatin1String("F");
    const bool miscellaneous = SoortDoc == QLatin1String("D");
    if (purchaseOrSales) {
        add("lomzdoc", Totaal - Btw);
        add("lbtwdoc", Btw);
        // Koers multiplies the document amount. With Totaal 121, Btw 21, Koers 1.5 and two
        // decimals, the net is 100, lomzbasis 150 and lbtwbasis 31.5. Net and VAT are rounded
        // separately, so their sum can differ in the last decimal from the rounded converted
        // total.
        add("lomzbasis", RoundDec((Totaal - Btw) * Koers, pDefaultDec));
        add("lbtwbasis", RoundDec(Btw * Koers, pDefaultDec));
        add("bs", Bs);
        add("es", 0.0);
    } else if (financial || miscellaneous) {
        add("lomzdoc", 0.0);
        add("lbtwdoc", 0.0);
        add("lomzbasis", 0.0);
        add("lbtwbasis", 0.0);
        // Kind F keeps both Bs and Es, while D gets zero for both, whatever the object holds.
        // Kinds A and V above pass Bs but force es to zero.
        add("bs", financial ? Bs : 0.0);
        add("es", financial ? Es : 0.0);
    }
    add("btwrman", BtwrMan);
    // A header is always inserted as a new, free, unjudged document.
    add("status", 0);
    add("lockstatus", 0);
    add("accstatus", 0);
    add("comm", Comm);
    return p;
}

QString TDOCh::NextFileName(int pHighestFileNr, const QString &pExt) const
{
    // With Bjnr 3, SoortDoc "V", Dagb "VK ", Volgnr 125, highest number 7 and ".pdf", the result
    // is "3_V_VK_125_0008.pdf". Dagb can arrive padded because it is read raw, hence the Trim. The
    // number is widened to 64 bits before adding 1, so the largest int does not overflow. Four
    // digits is a minimum: 10000 is written in full. pExt must bring its own dot.
    return QString::number(Bjnr) + QLatin1Char('_') + SoortDoc + QLatin1Char('_') + ksb::rtl::Trim(Dagb)
        + QLatin1Char('_') + QString::number(Volgnr) + QLatin1Char('_')
        + QStringLiteral("%1").arg(static_cast<qint64>(pHighestFileNr) + 1, 4, 10, QLatin1Char('0')) + pExt;
}

QString TDOCh::GetNextFilename(int pHighestFileNr, const QString &pExt, const TKSBVar &pVars) const
{
    // Only the file name passes through safePathComponent; the folder is joined as it stands and
    // keeps its slashes. The call reserves no number, so the same pHighestFileNr gives the same
    // name again.
    return JoinPath(pVars.Lserver, pVars.LFolder + QStringLiteral("/Files/KSB/"),
                    ksb::misc::safePathComponent(NextFileName(pHighestFileNr, pExt)));
}
