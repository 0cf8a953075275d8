// Opening of a dossier and a fiscal year: the parameter caches of the data module and the
// client state they fill.
#include "DMForm.h"
#include "ErrorText.h"
#include "KSBParameterRows.h"

#include "DosServerMethods.h"
#include "Exceptions.h"
#include "MessageBox.h"
#include "TFDJSONDataSets.h"
#include "TableFields.h"

#include <QDate>
#include <QFileInfo>

#include <cmath>

using namespace ClientVar;
using ksb::datasnap::TFDJSONDataSets;
using ksb::datasnap::TObjectList;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

QString txt(const TFDMemTable &t, const char *field)
{
    return ksb::session::fieldText(t, field);
}

double num(const TFDMemTable &t, const char *field)
{
    return ksb::session::fieldNumber(t, field);
}

int intOf(const TFDMemTable &t, const char *field)
{
    return ksb::session::fieldInt(t, field);
}

TDateTime dateOf(const TFDMemTable &t, const char *field)
{
    return ksb::session::fieldDate(t, field);
}

// Surrounding blanks are ignored, so " 25 " gives 25; an empty text or one such as "12a" gives the
// fallback.
int toIntOr(const QString &text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// Sets the sort order when the table has every field of it.
void setIndex(TFDMemTable &t, const QString &spec)
{
    // An index on a missing field is skipped as a whole. This matters for a table that was opened
    // without a reply list and may have no fields.
    for (const QString &name : spec.split(QLatin1Char(';')))
        if (!t.FindField(name))
            return;
    t.SetIndexFieldNames(spec);
}

// The named list of a reply into a cache table, its filter cleared first.
void loadInto(TFDMemTable &t, const TFDJSONDataSets &sets, const QString &list, const QString &index = QString())
{
    // The callers close the table before they send the request, so the rows of the reply do not
    // join those of an earlier load.
    t.SetFilter(nullptr);
    t.SetFiltered(false);
    if (const TFDMemTable *source = sets.GetDataSet(list))
        t.AppendData(*source);
    else if (!t.Active())
        t.Open();
    if (!index.isEmpty())
        setIndex(t, index);
}

void addDef(TObjectList<TTableDef> &defs, const QString &list, const QString &table, const QString &fields,
            const QString &where, const QString &order)
{
    // The list name is the key under which the reply is searched later, separate from the table
    // name. That is how DOSPM1 can be asked for twice in one request, once in full and once as
    // DOSTALEN.
    defs.Add(std::make_unique<TTableDef>(list, table, fields, where, order, -1, -1));
}

// A dossier parameter row into the client state.
void applyDossierRow(int nr, const QString &oms)
{
    // Row numbers without a case are ignored, and a row that is absent leaves its variable as it
    // was. The text arrives trimmed from LeesDOSPar.
    switch (nr) {
    case 1: DossierNaam = oms; break;
    case 2: DossierAdres = oms; break;
    case 3: DossierPC = oms; break;
    case 4: DossierGem = oms; break;
    case 5: DossierTel = oms; break;
    case 6: DossierFax = oms; break;
    case 7: DossierEmail = oms; break;
    case 8:
        DossierBTWnrMet = oms;
        // The first two characters are taken as the country code and the dots are dropped from the
        // rest: "BE0123.456.789" gives "BE" and "0123456789".
        DossierBTWnrZonder = oms.mid(2, 15).remove(QLatin1Char('.'));
        DossierCountryCode = oms.left(2);
        break;
    case 11: DossierContactpersoon = oms; break;
    case 12: DossierMailServer = oms; break;
    case 13: DossierIBAN = oms; break;
    case 14: DossierBIC = oms; break;
    case 15: AdrStandaardSelectie = oms; break;
    case 16: AdrSelectieVeld = toIntOr(oms, 0); break;
    case 17: AdrSortering = toIntOr(oms, 0); break;
    case 18: DefaultMunt = oms; break;
    case 19: DefaultDec = toIntOr(oms, 0); break;
    // A text that is not a number falls back to 50 here, while the other numeric rows fall back to
    // 0. A valid "0" stays 0.
    case 21: AdrAantal = toIntOr(oms, 50); break;
    case 22: AdrAansInGrid = oms == QLatin1String("J"); break;
    case 23: AdrStandaardGroep = oms; break;
    case 24: AdrBevestigAlles = oms == QLatin1String("J"); break;
    case 25: AdrGemeenteInGrid = oms == QLatin1String("J"); break;
    case 33: AdrHoofdletters = oms; break;
    case 34: AdrToonUitgSel = oms; break;
    case 35: AdrToonCOMLocked = oms; break;
    case 36: AdrToonKSBLocked = oms; break;
    case 37: AdrToonDOSLocked = oms; break;
    case 38: AdrToonSaldo = oms; break;
    case 60: DossierPar60 = oms; break;
    case 61: DossierPar61 = oms; break;
    case 62: DossierPar62 = oms; break;
    case 63: DossierPar63 = oms; break;
    default: break;
    }
}

// A bookkeeping parameter row (the current row of t) into the client state.
void applyBookkeepingRow(const TFDMemTable &t)
{
    // Reads the current row without moving the cursor, because LeesKSBPar calls this from inside
    // its loop over the same table.
    const int nr = intOf(t, "nr");
    const QString oms = txt(t, "oms").trimmed();
    switch (nr) {
    case 1:
        AantalRecords = intOf(t, "getal2");
        // Zero counts as not filled in and becomes 25.
        if (AantalRecords == 0)
            AantalRecords = 25;
        break;
    case 4: ParRij4Getal2 = intOf(t, "getal2"); break;
    case 6:
        CodaOms = oms;
        CodaPar1 = txt(t, "par1");
        CodaVerwerking = txt(t, "par2");
        break;
    case 15: BTWDossierSoort = intOf(t, "getal1"); break;
    case 19: BTWAfrekeningOpmaken = txt(t, "par1") == QLatin1String("J"); break;
    case 21:
        MaxBTWVerschilDoc = num(t, "getal1");
        MaxBTWVerschilAangifte = num(t, "getal2");
        break;
    case 22: MandatarisNaam = oms; break;
    case 27: {
        // The trimmed text of this one row holds all three due limits, while its number and date
        // fields describe the active period.
        const auto limits = ksb::objects::pm1::parseDueLimits(oms);
        Vvd1 = limits.first;
        Vvd2 = limits.second;
        Vvd3 = limits.third;
        SoortAktPer = intOf(t, "getal1");
        // Uses WerkDatum as it stands at this moment, so the work date must be set before the
        // parameters are loaded. A later change of the work date does not pass through here by
        // itself.
        TDMForm::BerekenActievePeriode(SoortAktPer, WerkDatum, dateOf(t, "datum1"), dateOf(t, "datum2"),
                                       AktPerVanDatum, AktPerTotDatum, ActPerRefDatum);
        break;
    }
    case 40: MapBTWAangifte = oms; break;
    case 41: MapICListing = oms; break;
    case 42: MapBTWListing = oms; break;
    case 43: MapFiches = oms; break;
    case 44: MapOSS = oms; break;
    default: break;
    }
}

QDate quarterStart(const QDate &d)
{
    // Integer division finds the quarter: for August (8 - 1) / 3 is 2, and 2 * 3 + 1 is 7, so the
    // quarter starts on 1 July.
    return QDate(d.year(), ((d.month() - 1) / 3) * 3 + 1, 1);
}


} // namespace

// Kinds 0 and 1 give the month of the work date and the month before it, kinds 3 and 4 the same
// for quarters, and kind 2 the two given dates. The results go out through the references, which
// here are the client's own period variables when applyBookkeepingRow calls.
void TDMForm::BerekenActievePeriode(int pSoort, TDateTime pWerkDatum, TDateTime pDatum1, TDateTime pDatum2,
                                    TDateTime &pVan, TDateTime &pTot, TDateTime &pRef)
{
    const QDate werk = ksb::rtl::toQDate(pWerkDatum);
    QDate van, tot;
    switch (pSoort) {
    case 0:
    case 1: {
        // addMonths keeps the day within the target month: 31 March 2024 becomes 29 February 2024,
        // so kind 1 gives 1 to 29 February with 29 February as reference date.
        const QDate ref = pSoort == 0 ? werk : werk.addMonths(-1);
        pRef = ksb::rtl::dateToDateTime(ref);
        van = QDate(ref.year(), ref.month(), 1);
        // One month on and one day back gives the last day of the month whatever its length, leap
        // years included.
        tot = van.addMonths(1).addDays(-1);
        break;
    }
    case 2:
        // Returns before the common assignment below, since the dates are already in their final
        // type. The reference date keeps its earlier value.
        pVan = pDatum1;
        pTot = pDatum2;
        return;
    case 3:
    case 4:
        // For both quarter kinds the reference date stays the work date itself, also when the
        // period is the previous quarter.
        pRef = pWerkDatum;
        van = quarterStart(werk);
        if (pSoort == 4)
            van = van.addMonths(-3);
        tot = van.addMonths(3).addDays(-1);
        break;
    default:
        return;
    }
    pVan = ksb::rtl::dateToDateTime(van);
    pTot = ksb::rtl::dateToDateTime(tot);
}

void TDMForm::Install()
{
    TQVBasisDM::Install();
    const QString openingen = ParFolder + QStringLiteral("KSB_Openingen_XLSProfile.xlsx");
    // The profile is written only when the file is absent, so one that is already there is kept.
    // The text file below is requested at every install without such a test.
    if (!QFileInfo::exists(openingen))
        LoadQVResource(QStringLiteral("OPENINGEN"), openingen);
    LoadQVResource(QStringLiteral("CONTROLEBTW"), ParFolder + QStringLiteral("ControleBTWA2.txt"));
    // The job interface's access key is a setting of the installation.
    ksb::session::loadJobSettings(ParFolder);
}

void TDMForm::StartJobPoller()
{
    // BGJobs must exist by now; unlike the destructor, this call and StopJobPoller do not test it.
    BGJobs->StartJobPoller();
}

void TDMForm::StopJobPoller()
{
    BGJobs->StopJobPoller();
}

bool TDMForm::OpenKSBDossier()
{
    // The order matters for the end of the method: the period sent to the server is worked out
    // from bookkeeping parameter row 27, which the last step loads. Each step is wrapped in a
    // lambda so that one loop can treat a false result and an exception alike.
    const struct {
        std::function<bool()> step;
        const char *failure;
    } steps[] = {
        {[this] { return LoadResourceStrings(); }, "FOUT : Bij Inlezen Quarnel Resources"},
        {[this] { return LoadUsers(); }, "FOUT : Bij Inlezen Gebruikers"},
        {[this] { return LoadUserPar(); }, "FOUT : Bij Inlezen Specifieke gebruikersparamters"},
        {[this] { return LeesDOSPar(true, true, true, true, true, true, true, true, true, true, true); },
         "FOUT : Bij Inlezen Dossierparameters"},
        {[this] { return LeesKSBPar(true, true, true, true, true); }, "FOUT : Bij Inlezen Parameters Boekhouding"},
    };
    for (const auto &s : steps) {
        // The first failing step ends the opening. What earlier steps loaded stays in the caches,
        // and neither the server's work date nor the poller is touched.
        bool ok = false;
        QString detail;
        try {
            ok = s.step();
        } catch (const std::exception &e) {
            // A transport error of a load ends the opening like a refusal.
            detail = errorText(e);
        }
        if (!ok) {
            // A step that returned false shows only its fixed text; the detail is added when an
            // exception supplied one.
            QString text = QString::fromUtf8(s.failure);
            if (!detail.isEmpty())
                text += QStringLiteral("\r\r") + detail;
            MsgError(0, {}, text);
            return false;
        }
    }
    try {
        TKSBServerMethodsClient proxy(DSConnection(), false);
        proxy.B_PAR_Werkdatum(SoortAktPer, WerkDatum, AktPerVanDatum, AktPerTotDatum);
    } catch (const std::exception &) {
        // The answer is not used; a lost connection shows at the next gate call.
    }
    // Started last, so that no poller runs for a dossier whose parameters did not load.
    StartJobPoller();
    return true;
}

// Each flag selects one table, and all selected tables travel in a single request. Selected caches
// are closed first, so after a failed request they stay closed, while the others keep their rows.
// The replies are then spread over cache tables, lists and client variables.
bool TDMForm::LeesDOSPar(bool pPM1, bool pSa, bool pAans, bool pBv, bool pMu, bool pLanden, bool pTalen,
                         bool pADRFCat, bool pADRTag, bool pAfb, bool /*pMenu*/)
{
    if (pSa)
        CDSsa.Close();
    if (pAans)
        CDSaans.Close();
    if (pBv)
        CDSbv.Close();
    if (pMu)
        CDSmu.Close();
    if (pLanden)
        CDSlanden.Close();

    TObjectList<TTableDef> defs;
    if (pAfb)
        addDef(defs, QStringLiteral("DOSBMP"), QStringLiteral("DOSBMP"), QStringLiteral("*"), {}, QStringLiteral("volgnr"));
    if (pPM1)
        addDef(defs, QStringLiteral("DOSPM1"), QStringLiteral("DOSPM1"), QStringLiteral("*"), {}, QStringLiteral("nr"));
    if (pSa)
        addDef(defs, QStringLiteral("DOSSA"), QStringLiteral("DOSSA"), QStringLiteral("*"), {}, QStringLiteral("AFK"));
    if (pAans)
        addDef(defs, QStringLiteral("DOSAANS"), QStringLiteral("DOSAANS"), QStringLiteral("*"), {}, QStringLiteral("NR"));
    if (pBv)
        addDef(defs, QStringLiteral("DOSBV"), QStringLiteral("DOSBV"), QStringLiteral("*"), {}, {});
    if (pMu)
        addDef(defs, QStringLiteral("DOSMU"), QStringLiteral("DOSMU"), QStringLiteral("*"), {}, {});
    if (pLanden)
        addDef(defs, QStringLiteral("DOSLANDEN"), QStringLiteral("DOSlanden"), QStringLiteral("*"), {},
               QStringLiteral("isoafk"));
    // The languages are the parameter rows numbered 100 to 109, whatever rows precede them.
    if (pTalen)
        addDef(defs, QStringLiteral("DOSTALEN"), QStringLiteral("DOSPM1"), QStringLiteral("*"),
               QStringLiteral("nr >= 100 AND nr <= 109"), QStringLiteral("NR"));
    if (pADRFCat)
        addDef(defs, QStringLiteral("DOSADRFCAT"), QStringLiteral("DOSADRFCAT"), QStringLiteral("*"), {},
               QStringLiteral("volgnr"));
    if (pADRTag)
        addDef(defs, QStringLiteral("DOSADRTAG"), QStringLiteral("DOSADRTAG"), QStringLiteral("distinct(tag)"), {}, {});

    // Nothing of the client state has been changed up to here except the closed caches, so a
    // refusal leaves the variables and lists as they were.
    const auto sets = OpenTabellen(defs);
    if (!sets)
        return false;

    if (pPM1) {
        // aTBL is the module's shared work table, the same one Open_aTBL fills. Rows that a caller
        // still has in it are gone after this method when one of the lists passing through it is
        // asked for.
        aTBL.SetFilter(nullptr);
        aTBL.SetFiltered(false);
        aTBL.Close();
        if (const TFDMemTable *rows = sets->GetDataSet(QStringLiteral("DOSPM1"))) {
            aTBL.AppendData(*rows);
            for (aTBL.First(); !aTBL.Eof(); aTBL.Next())
                applyDossierRow(intOf(aTBL, "nr"), txt(aTBL, "oms").trimmed());
        }
        aTBL.Close();
        // Tested after all rows, so the default applies both when the row is missing and when its
        // text is empty.
        if (AdrStandaardGroep.isEmpty())
            AdrStandaardGroep = QStringLiteral("KL");
        // Depends on DefaultDec from row 19 and therefore has to follow the loop.
        FormatB = MakeFormatB(DefaultDec);
    }
    if (pSa)
        loadInto(CDSsa, *sets, QStringLiteral("DOSSA"), QStringLiteral("afk"));
    if (pAans) {
        loadInto(CDSaans, *sets, QStringLiteral("DOSAANS"), QStringLiteral("NR"));
        // Filled after the index is set, so the list follows the order in which the table is
        // walked.
        SLaans.clear();
        for (CDSaans.First(); !CDSaans.Eof(); CDSaans.Next())
            SLaans.append(intOf(CDSaans, "NR"));
    }
    if (pBv)
        loadInto(CDSbv, *sets, QStringLiteral("DOSBV"), QStringLiteral("NR"));
    if (pMu)
        loadInto(CDSmu, *sets, QStringLiteral("DOSMU"), QStringLiteral("AFK"));

    // Runs on every call, whatever the flags, because either a new DefaultMunt or a new currency
    // table can change the symbol. It has to follow both loads.
    DefaultMuntSymbool = DefaultMunt;
    if (CDSmu.Active() && CDSmu.FindField(QStringLiteral("afk"))) {
        const QString munt = DefaultMunt;
        CDSmu.SetFilter([munt](const TFDMemTable &t) { return txt(t, "afk") == munt; });
        CDSmu.SetFiltered(true);
        // Only a single match supplies the symbol. With DefaultMunt "EUR" and no row or two rows
        // for it, the symbol stays "EUR".
        if (CDSmu.RecordCount() == 1)
            DefaultMuntSymbool = txt(CDSmu, "symbool").trimmed();
        // CDSmu is a shared cache; with the filter left on, other readers would see just the
        // default currency.
        CDSmu.SetFiltered(false);
        CDSmu.SetFilter(nullptr);
    }

    if (pLanden)
        loadInto(CDSlanden, *sets, QStringLiteral("DOSLANDEN"), QStringLiteral("isoafk"));

    // Walks one list of the reply through aTBL and calls perRow for each row. perRow reads the
    // current row and must not move the cursor or close the table. A list missing from the reply
    // gives no calls, so the target that was cleared beforehand stays empty.
    const auto throughATBL = [this, &sets](const QString &list, const std::function<void()> &perRow) {
        aTBL.SetFilter(nullptr);
        aTBL.SetFiltered(false);
        aTBL.Close();
        if (const TFDMemTable *rows = sets->GetDataSet(list)) {
            aTBL.AppendData(*rows);
            for (aTBL.First(); !aTBL.Eof(); aTBL.Next())
                perRow();
        }
        aTBL.Close();
    };
    if (pTalen) {
        // The list keeps no row numbers: a language is known by its position, in the order the
        // rows arrive.
        SLtaal.clear();
        throughATBL(QStringLiteral("DOSTALEN"), [this] { SLtaal.append(txt(aTBL, "oms").trimmed()); });
    }
    if (pADRTag) {
        SLTags.clear();
        throughATBL(QStringLiteral("DOSADRTAG"), [this] { SLTags.append(txt(aTBL, "tag").trimmed()); });
    }
    if (pADRFCat) {
        // Destroys the category objects, so a plain pointer to one of them must not be kept across
        // a reload.
        DOSFCATList.clear();
        throughATBL(QStringLiteral("DOSADRFCAT"), [this] {
            auto cat = std::make_unique<TDOSFCat>();
            cat->Volgnr = intOf(aTBL, "volgnr");
            cat->Oms = txt(aTBL, "oms").trimmed();
            DOSFCATList.push_back(std::move(cat));
        });
    }
    if (pAfb) {
        SLDOSbmp.Clear();
        throughATBL(QStringLiteral("DOSBMP"), [this] { SLDOSbmp.AddRecord(aTBL); });
    }
    return true;
}

// The flags are positional, in the parameter order of LeesDOSPar, and each of these loaders sets
// exactly one. None sets pPM1, so the dossier variables read from the parameter rows are left
// alone; the currency symbol is still worked out again.
bool TDMForm::LoadDOSsa() { return LeesDOSPar(false, true, false, false, false, false, false, false, false, false, false); }
bool TDMForm::LoadDOSaans() { return LeesDOSPar(false, false, true, false, false, false, false, false, false, false, false); }
bool TDMForm::LoadDOSbv() { return LeesDOSPar(false, false, false, true, false, false, false, false, false, false, false); }
bool TDMForm::LoadDOSMunten() { return LeesDOSPar(false, false, false, false, true, false, false, false, false, false, false); }
bool TDMForm::LoadDOSLanden() { return LeesDOSPar(false, false, false, false, false, true, false, false, false, false, false); }
bool TDMForm::LoadDOSfcat() { return LeesDOSPar(false, false, false, false, false, false, false, true, false, false, false); }
bool TDMForm::LoadDOSafbeeldingen() { return LeesDOSPar(false, false, false, false, false, false, false, false, false, true, false); }

// Works like LeesDOSPar for the bookkeeping tables: close the selected caches, send one request,
// fill them from the reply. Only pPM1 also changes client variables.
bool TDMForm::LeesKSBPar(bool pTeksten, bool pARGroepen, bool pPM1, bool pBJ, bool pBW)
{
    if (pTeksten)
        CDSksbteksten.Close();
    if (pPM1)
        CDSksbpm1.Close();
    if (pARGroepen)
        CDSargroepen.Close();
    if (pBJ)
        CDSbj.Close();
    if (pBW)
        CDSbw.Close();

    TObjectList<TTableDef> defs;
    if (pTeksten)
        addDef(defs, QStringLiteral("KSBTEKSTEN"), QStringLiteral("KSBTeksten"), QStringLiteral("*"), {}, QStringLiteral("titel"));
    if (pPM1)
        addDef(defs, QStringLiteral("KSBPM1"), QStringLiteral("KSBPM1"), QStringLiteral("*"), {}, QStringLiteral("nr"));
    if (pARGroepen)
        addDef(defs, QStringLiteral("KSBARGROEPEN"), QStringLiteral("KSBARGROEPEN"), QStringLiteral("*"), {},
               QStringLiteral("groepid"));
    if (pBJ)
        addDef(defs, QStringLiteral("KSBBJ"), QStringLiteral("KSBBJ"), QStringLiteral("*"), {}, QStringLiteral("nr"));
    if (pBW)
        addDef(defs, QStringLiteral("KSBBW"), QStringLiteral("KSBBW"), QStringLiteral("*"), {}, QStringLiteral("nr"));

    const auto sets = OpenTabellen(defs);
    if (!sets)
        return false;
    if (pTeksten)
        loadInto(CDSksbteksten, *sets, QStringLiteral("KSBTEKSTEN"));
    if (pARGroepen)
        loadInto(CDSargroepen, *sets, QStringLiteral("KSBARGROEPEN"));
    if (pBJ)
        loadInto(CDSbj, *sets, QStringLiteral("KSBBJ"), QStringLiteral("NR"));
    if (pBW)
        loadInto(CDSbw, *sets, QStringLiteral("KSBBW"));
    if (pPM1) {
        loadInto(CDSksbpm1, *sets, QStringLiteral("KSBPM1"));
        for (CDSksbpm1.First(); !CDSksbpm1.Eof(); CDSksbpm1.Next())
            applyBookkeepingRow(CDSksbpm1);
        // The loop leaves the cursor at the end; this puts it back on the first row for later
        // readers.
        CDSksbpm1.First();
    }
    return true;
}

bool TDMForm::LoadUserPar()
{
    // The rows pass through aTBL, so whatever it held is dropped, also when the load fails
    // afterwards.
    aTBL.SetFilter(nullptr);
    aTBL.SetFiltered(false);
    aTBL.Close();
    try {
        // The proxy is made on the connection directly, without the gate's test. An exception
        // becomes false, so OpenKSBDossier shows its fixed text without a detail.
        TDOSServerMethodsClient proxy(DSConnection(), false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.D_UserPars_Load(QStringLiteral("KSB"), UserParID, result);
        if (!result || !result->IsSuccess)
            return false;
        // Emptied only after the server agreed, so a refusal keeps the earlier parameters. The
        // cache lets go of its objects here; a plain pointer from GetUserPar should not be used
        // beyond this point.
        SLUserParams.clear();
        if (sets && sets->GetDataSet(QStringLiteral("QRY"))) {
            aTBL.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
            for (aTBL.First(); !aTBL.Eof(); aTBL.Next()) {
                auto par = std::make_shared<TUserPar>(aTBL);
                // Should two rows share a key, the later one replaces the earlier.
                SLUserParams.insert(par->Key, par);
            }
        }
        aTBL.Close();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TDMForm::OpenBoekjaar(int pNr)
{
    // Locate does more than test: it puts CDSbj on the chosen year, and the reads of "soort" and
    // of the year's fields below rely on that row.
    if (!CDSbj.Active() || !CDSbj.FindField(QStringLiteral("nr"))
        || !CDSbj.Locate(QStringLiteral("nr"), QVariant(pNr)))
        throw MyException(QStringLiteral("FOUT : Het te Openen Boekjaar bestaat niet meer"));
    // 500 is the first value accepted; a year with 499 is turned away before the server is asked.
    if (intOf(CDSbj, "soort") < 500)
        throw MyException(QStringLiteral("FOUT : Het te Openen Boekjaar is GEEN Quarnel5 boekjaar"));

    std::unique_ptr<TResult> result;
    {
        TKSBServerMethodsClient proxy(DSConnection(), false);
        result = proxy.B_BJ_Openen(pNr);
    }
    // A year the server refuses is not opened: the year that was open stays the client's.
    if (!result || !result->IsSuccess) {
        // The text is chosen in order: ExtMss, then IntMss when that is empty, then a fixed
        // sentence, which also covers a missing result.
        QString reason = result ? result->ExtMss : QString();
        if (reason.isEmpty() && result)
            reason = result->IntMss;
        throw MyException(reason.isEmpty() ? QStringLiteral("FOUT : Het boekjaar kon niet worden geopend") : reason);
    }

    // Must be set before LeesBJtabellen, which builds the names of the year's tables from it.
    BJnr = pNr;
    BJKode = txt(CDSbj, "kode").trimmed();
    BJOms = txt(CDSbj, "oms").trimmed();
    BJVanDatum = dateOf(CDSbj, "van");
    BJTotDatum = dateOf(CDSbj, "tot");
    BJAfgesloten = txt(CDSbj, "afgesloten").trimmed() == QLatin1String("J");
    BJKanErGeboektWorden = true;
    // A positive xErr comes with a successful result: the year is opened, but booking is blocked
    // and the server's text is shown as a warning. A closed year blocks booking as well, without a
    // message.
    if (result->xErr > 0) {
        BJKanErGeboektWorden = false;
        MsgWarning2(0, {}, result->ExtMss);
    }
    if (BJAfgesloten)
        BJKanErGeboektWorden = false;
    if (!LeesBJtabellen(true, true, true, true, true))
        throw ksb::rtl::Exception(QStringLiteral("De Boekjaartabellen konden niet worden ingelezen !"));
}

// Loads the tables of the year in BJnr in one request, after closing the selected caches. Called
// with all flags by OpenBoekjaar.
bool TDMForm::LeesBJtabellen(bool pDagb, bool pBtwc, bool pBtwt, bool pBvrst, bool pCent)
{
    if (pDagb)
        CDSdagb.Close();
    if (pBtwc)
        CDSbtwc.Close();
    if (pBtwt)
        CDSbtwt.Close();
    if (pBvrst)
        CDSbvrst.Close();
    if (pCent)
        aTBL.Close();

    // The year number is padded to four digits: BJnr 7 gives "BJ0007" and so the table
    // "BJ0007dagb". A number of more than four digits is not cut.
    const QString prefix = QStringLiteral("BJ") + QStringLiteral("%1").arg(BJnr, 4, 10, QLatin1Char('0'));
    TObjectList<TTableDef> defs;
    if (pDagb)
        addDef(defs, QStringLiteral("DAGB"), prefix + QStringLiteral("dagb"), QStringLiteral("*"), {}, {});
    if (pBtwc)
        addDef(defs, QStringLiteral("BTWC"), prefix + QStringLiteral("btwc"), QStringLiteral("*"), {}, {});
    if (pBtwt)
        addDef(defs, QStringLiteral("BTWT"), prefix + QStringLiteral("btwt"), QStringLiteral("*"), {}, QStringLiteral("nr"));
    if (pBvrst)
        addDef(defs, QStringLiteral("BVRST"), prefix + QStringLiteral("bvrst"), QStringLiteral("*"), {},
               QStringLiteral("soortdoc,fc,bvrst"));
    if (pCent)
        addDef(defs, QStringLiteral("PM1"), prefix + QStringLiteral("pm1"), QStringLiteral("*"), {}, QStringLiteral("nr"));

    const auto sets = OpenTabellen(defs);
    if (!sets)
        return false;
    if (pDagb)
        loadInto(CDSdagb, *sets, QStringLiteral("DAGB"));
    if (pBtwc)
        loadInto(CDSbtwc, *sets, QStringLiteral("BTWC"), QStringLiteral("btwc"));
    if (pBtwt) {
        loadInto(CDSbtwt, *sets, QStringLiteral("BTWT"), QStringLiteral("nr"));
        // Rates are stored under their own number, 1 to 50, which takes 51 places; place 0 is not
        // written here.
        if (BtwTarieven.size() < 51)
            BtwTarieven.resize(51, 0.0);
        for (CDSbtwt.First(); !CDSbtwt.Eof(); CDSbtwt.Next()) {
            const int nr = intOf(CDSbtwt, "nr");
            // Keeps a row number outside the range from writing past the vector.
            if (nr >= 1 && nr <= 50)
                BtwTarieven[std::size_t(nr)] = num(CDSbtwt, "tarief");
        }
        CDSbtwt.First();
    }
    if (pBvrst)
        loadInto(CDSbvrst, *sets, QStringLiteral("BVRST"));
    if (pCent) {
        aTBL.SetFilter(nullptr);
        aTBL.SetFiltered(false);
        aTBL.Close();
        if (const TFDMemTable *rows = sets->GetDataSet(QStringLiteral("PM1"))) {
            aTBL.AppendData(*rows);
            for (aTBL.First(); !aTBL.Eof(); aTBL.Next()) {
                const int nr = intOf(aTBL, "nr");
                const QString par1 = txt(aTBL, "par1");
                // The row numbers come in three blocks, each moved to start at 0: row 23 becomes
                // index 2 of the suppliers, row 48 index 7 of the last block. Rows between the
                // blocks are skipped, which also keeps the indexes within these ranges.
                if (nr >= 1 && nr <= 5)
                    CentRekKlanten[std::size_t(nr - 1)] = par1;
                else if (nr >= 21 && nr <= 25)
                    CentRekLeveranciers[std::size_t(nr - 21)] = par1;
                else if (nr >= 41 && nr <= 48) {
                    CentRekFinDiv[std::size_t(nr - 41)] = par1;
                    CentRekFinDivOms[std::size_t(nr - 41)] = txt(aTBL, "oms").trimmed();
                }
            }
        }
        aTBL.Close();
    }
    return true;
}

void TDMForm::ResetDatasetsAndLists()
{
    // An exception from one of the closes ends the loop at that table and does not reach the
    // caller, so a reset cannot break off what the caller is doing.
    try {
        SLaans.clear();
        SLtaal.clear();
        DOSFCATList.clear();
        for (TFDMemTable *t : {&CDSsa, &CDSaans, &CDSbv, &CDSmu, &CDSlanden, &CDSbvrst, &CDSbtwc, &CDSargroepen, &CDSbtwt,
                               &aTBL})
            t->Close();
    } catch (...) {
    }
}
