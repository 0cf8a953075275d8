// Filling the dossier records from the current row of an in-memory table. Every reader
// works on a copy and commits it only when all columns were read, so a missing column
// leaves the record as it was instead of half of one row and half of another.

#include "DOS500Objects.h"

#include "MemTable.h"
#include "Strings.h"

#include <climits>
#include <cmath>

using ksb::memtable::TFDMemTable;

namespace {

// For columns that must exist. A reference cannot stand for "not found", so a missing column has
// to leave by an exception, and that exception is what keeps readWhole from reaching its commit.
const ksb::memtable::TField &col(const TFDMemTable &ds, const char *name)
{
    return ds.FieldByName(QLatin1String(name));
}

// For columns a query may leave out: the result is null when the column is missing, and callers
// test it before use.
const ksb::memtable::TField *optionalCol(const TFDMemTable &ds, const char *name)
{
    return ds.FindField(QLatin1String(name));
}

// Trims, so padding from fixed-width columns does not get into keys and names. Use raw where outer
// spaces belong to the value.
QString text(const TFDMemTable &ds, const char *name)
{
    return ksb::rtl::Trim(col(ds, name).AsString());
}

// Keeps the text exactly as stored, for free text and parameters in which leading or trailing
// spaces and line ends may count.
QString raw(const TFDMemTable &ds, const char *name)
{
    return col(ds, name).AsString();
}

int integer(const TFDMemTable &ds, const char *name)
{
    return col(ds, name).AsInteger();
}

double number(const TFDMemTable &ds, const char *name)
{
    return col(ds, name).AsFloat();
}

double dateTime(const TFDMemTable &ds, const char *name)
{
    return col(ds, name).AsDateTime();
}

bool boolean(const TFDMemTable &ds, const char *name)
{
    return col(ds, name).AsBoolean();
}

// Reads into a copy of the target (so values a reader only takes when present keep the
// target's) and commits the copy when every column was read.
template <class T, class Reader>
void readWhole(T &target, Reader &&reader)
{
    // The reader must write to the copy it is given and not to the captured object. An exception
    // from it skips the assignment below, and the target stays untouched.
    T copy(target);
    reader(copy);
    target = std::move(copy);
}

// The caller's get picks the conversion, so one helper serves text, numbers and dates. When the
// column is missing, into keeps its value; a caller that wants a default instead must set it
// beforehand.
template <class V, class Get>
void readIfPresent(const TFDMemTable &ds, const char *name, V &into, Get get)
{
    if (const auto *f = optionalCol(ds, name))
        into = get(*f);
}

} // namespace

// ---- relations ------------------------------------------------------------------------

void TADR::ReadFromDS(const TFDMemTable &pDS)
{
    // The texts are trimmed except Opm, which is read raw and so keeps its own spaces and line
    // ends.
    readWhole(*this, [&pDS](TADR &r) {
        r.KL = text(pDS, "KL");
        r.KLNR = text(pDS, "KLNR");
        r.Naam1 = text(pDS, "Naam1");
        r.Naam2 = text(pDS, "Naam2");
        r.Naam3 = text(pDS, "Naam3");
        r.Voornaam = text(pDS, "Voornaam");
        r.Adres = text(pDS, "Adres");
        r.PC = text(pDS, "PC");
        r.GEM = text(pDS, "GEM");
        r.ISOLand = text(pDS, "ISOLand");
        r.Groep = text(pDS, "Groep");
        r.Alfa = text(pDS, "Alfa");
        r.Zoek = text(pDS, "Zoek");
        r.Munt = text(pDS, "Munt");
        r.DOSLocked = text(pDS, "doslocked");
        r.KSBLocked = text(pDS, "ksblocked");
        r.COMLocked = text(pDS, "comlocked");
        r.BTWp = text(pDS, "Btwp");
        r.BtwNr = text(pDS, "BTWNR");
        r.PeppolID = text(pDS, "peppolid");
        r.BijkZone1 = text(pDS, "BijkZone1");
        r.BijkZone2 = text(pDS, "BijkZone2");
        r.BijkZone3 = text(pDS, "BijkZone3");
        r.BijkZone4 = text(pDS, "BijkZone4");
        r.BijkZone5 = text(pDS, "BijkZone5");
        r.Opm = raw(pDS, "opm");
        r.Aans1 = integer(pDS, "aans1");
        r.Aans2 = integer(pDS, "aans2");
        r.Aans3 = integer(pDS, "aans3");
        r.Taal = integer(pDS, "taal");
        r.Betvw = integer(pDS, "betvw");
        r.Soort = integer(pDS, "Soort");
        // A date of 0 (or none) keeps the value the record had.
        for (auto [name, field] : {std::pair{"CreateDate", &r.CreateDate},
                                   std::pair{"ModifyDate", &r.ModifyDate},
                                   std::pair{"GebDatum", &r.GebDatum},
                                   std::pair{"LastActionDate", &r.LastActionDate}}) {
            // The column itself is still required; only its value may be 0. A record with
            // CreateDate 45000 that meets a row with 0 keeps 45000, so a record reused for another
            // relation carries the old date along unless it is reset first. The pointers in the
            // list refer to the copy, so these dates are committed together with the rest.
            const double d = dateTime(pDS, name);
            if (d != 0)
                *field = d;
        }
        r.NatNr = text(pDS, "NatNr");
    });
}

void TADRContact::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TADRContact &r) {
        r.KL = text(pDS, "kl");
        r.KLnr = text(pDS, "klnr");
        r.ContactId = integer(pDS, "contactid");
        r.Naam = text(pDS, "naam");
        r.TelNr = text(pDS, "telnr");
        r.FaxNr = text(pDS, "faxnr");
        r.GsmNr = text(pDS, "gsmnr");
        r.EmailAdres = text(pDS, "emailadres");
        r.Mailing = text(pDS, "mailing");
        r.Mailingtype = text(pDS, "mailingtype");
        r.Epw = text(pDS, "epw");
        r.ECanOrder = text(pDS, "ecanorder");
        r.Commentaar = text(pDS, "commentaar");
    });
}

void TADRContact::ReadTagsFromDS(TFDMemTable &pDS)
{
    QStringList tags;
    // Reads the whole table, not the current row, so it goes back to the first row itself,
    // wherever the caller left the cursor. Afterwards the cursor stands at the end, which is why
    // the table is not const here.
    pDS.First();
    while (!pDS.Eof()) {
        tags << text(pDS, "tag");
        pDS.Next();
    }
    // Set only after the loop, so a failed read keeps the old tags and the old flag. An empty
    // table also sets the flag: it then means the tags were read and there are none.
    Tags = tags;
    TagsIngelezen = true;
}

void TLA::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TLA &r) {
        r.KL = text(pDS, "KL");
        r.KLNR = text(pDS, "KLNR");
        r.Soort = integer(pDS, "soort");
        r.Volgnr = integer(pDS, "VolgNr");
        r.Naam1 = text(pDS, "Naam1");
        r.Naam2 = text(pDS, "Naam2");
        r.Naam3 = text(pDS, "Naam3");
        r.Adres = text(pDS, "Adres");
        r.PC = text(pDS, "PC");
        r.GEM = text(pDS, "GEM");
        r.ISOLand = text(pDS, "ISOLand");
        r.Telnr = text(pDS, "telnr");
        r.Faxnr = text(pDS, "faxnr");
        r.Emailadres = text(pDS, "emailadres");
        r.Regio = integer(pDS, "regio");
        r.isDefault = text(pDS, "isdefault");
        r.LocationId = text(pDS, "locationid");
    });
}

void TSA::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TSA &r) {
        r.AFK = text(pDS, "AFK");
        r.OMS = text(pDS, "OMS");
        r.SColor = integer(pDS, "scolor");
        r.Bijkoms1 = text(pDS, "bijkoms1");
        r.Bijkoms2 = text(pDS, "bijkoms2");
        r.Bijkoms3 = text(pDS, "bijkoms3");
        r.Bijkoms4 = text(pDS, "bijkoms4");
        r.Bijkoms5 = text(pDS, "bijkoms5");
        r.Aans = text(pDS, "aans");
        r.profnr = text(pDS, "profnr");
    });
}

void TBV::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TBV &r) {
        r.NR = integer(pDS, "NR");
        r.OMS = text(pDS, "OMS");
        // Pointers into the copy r, in the order of the column numbers; the loop relies on that
        // order.
        QString *more[] = {&r.OMS2, &r.OMS3, &r.OMS4, &r.OMS5, &r.OMS6,
                           &r.OMS7, &r.OMS8, &r.OMS9, &r.OMS10};
        // The array starts at OMS2, hence the offset: i = 0 reads OMS2 and i = 8 reads OMS10. The
        // name lives in a temporary that lasts until the end of the statement, long enough for the
        // call to text.
        for (int i = 0; i < 9; ++i)
            *more[i] = text(pDS, QStringLiteral("OMS%1").arg(i + 2).toLatin1().constData());
        r.MF = text(pDS, "MF");
        r.Dagen = integer(pDS, "Dagen");
    });
}

void TADRIS::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TADRIS &r) {
        r.KL = text(pDS, "kl");
        r.KLnr = text(pDS, "klnr");
        r.IsBh = text(pDS, "isbh");
        r.IsGc = text(pDS, "isgc");
        r.IsVervoer = text(pDS, "isvervoer");
        r.IsInco = text(pDS, "isinco");
        r.IsRegio = text(pDS, "isregio");
    });
}

// Writes straight into the object without any protection, so call it on a copy, as both ReadFromDS
// methods that use it do. If a column is missing halfway, the fields before it have already
// changed.
void TADRCOM::readOwnFields(const TFDMemTable &pDS)
{
    KLnr = text(pDS, "klnr");
    FSendMethod = integer(pDS, "fsendmethod");
    FContactId = integer(pDS, "fcontactid");
    KlnrToInvoice = text(pDS, "klnrtoinvoice");
    ExternKlnr = text(pDS, "externklnr");
    Verteg = text(pDS, "verteg");
    Levering = text(pDS, "levering");
    SoortF = text(pDS, "soortf");
    SoortC = text(pDS, "soortc");
    KlPrijs = text(pDS, "klprijs");
    Regio = integer(pDS, "regio");
    ArtOms = integer(pDS, "artoms");
    FinKt = number(pDS, "finkt");
}

void TADRCOM::ReadFromDS(const TFDMemTable &pDS)
{
    // The qualified assignment replaces just the TADRCOM part. Run on an object of a derived type,
    // it leaves the fields added there alone.
    TADRCOM copy(*this);
    copy.readOwnFields(pDS);
    TADRCOM::operator=(copy);
}

void TADRCOMKL::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TADRCOMKL &r) {
        // The shared columns and the extra ones go into the same copy, so a missing extra column
        // also undoes the shared part.
        r.readOwnFields(pDS);
        r.FGroupFMethod = integer(pDS, "fgroupfmethod");
        r.FGroupMethod = integer(pDS, "fgroupmethod");
        r.Kt = number(pDS, "kt");
        r.KtGroep = text(pDS, "ktgroep");
        r.ArtPtn = integer(pDS, "artptn");
        r.WebPtn = integer(pDS, "webptn");
        r.HoevKt = text(pDS, "hoevkt");
        r.DocIncl = text(pDS, "docincl");
        r.WebKt = number(pDS, "webkt");
        r.KK = text(pDS, "kk");
        r.ArtKosten = text(pDS, "artkosten");
        r.ArtKostenGroep = text(pDS, "artkostengroep");
    });
}

// Shared by the TADRKSB, TADRKsbK and TADRKsbL readers, each of which calls it on a copy; called
// directly on a live record, it could leave that record half filled. A column added here becomes
// compulsory for the tables of all three.
void TADRKSB::readOwnFields(const TFDMemTable &pDS)
{
    KL = text(pDS, "kl");
    KLnr = text(pDS, "klnr");
    Btwt = integer(pDS, "btwt");
    BvrstF = text(pDS, "bvrstf");
    BvrstC = text(pDS, "bvrstc");
    BwF = integer(pDS, "bwf");
    BwC = integer(pDS, "bwc");
    RefF = text(pDS, "reff");
    RefC = text(pDS, "refc");
    CommF = text(pDS, "commf");
    CommC = text(pDS, "commc");
    Brs1 = text(pDS, "brs1");
    ExternKlnr = text(pDS, "externklnr");
    Cent = integer(pDS, "cent");
    Iban = text(pDS, "iban");
    Bic = text(pDS, "bic");
}

void TADRKSB::ReadFromDS(const TFDMemTable &pDS)
{
    // Same pattern as TADRCOM: only the TADRKSB part is assigned back, so fields of a derived type
    // keep their values.
    TADRKSB copy(*this);
    copy.readOwnFields(pDS);
    TADRKSB::operator=(copy);
}

void TADRKsbK::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TADRKsbK &r) {
        r.readOwnFields(pDS);
        r.Rappels = text(pDS, "rappels");
        r.RapMethod = integer(pDS, "rapmethod");
        r.RapContactId = integer(pDS, "rapcontactid");
        r.KVerz = text(pDS, "kverz");
        r.KRating = integer(pDS, "krating");
        r.Limiet = number(pDS, "limiet");
    });
}

void TADRKsbL::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TADRKsbL &r) {
        r.readOwnFields(pDS);
        r.Beto = text(pDS, "beto");
        r.Iban = text(pDS, "iban");
        r.Bic = text(pDS, "bic");
        r.BetDerde = text(pDS, "betderde");
        r.IbanDerde = text(pDS, "ibanderde");
        r.BicDerde = text(pDS, "bicderde");
        r.BetKt = number(pDS, "betkt");
        r.BetDagen = integer(pDS, "betdagen");
        r.Limiet = number(pDS, "limiet");
    });
}

// ---- user parameters ------------------------------------------------------------------

TUserPar::TUserPar(const TFDMemTable &pDS)
{
    // Assign replaces the whole object, so the values set here do not outlast a successful read.
    // If a column is missing, the exception leaves the constructor and no object exists.
    Initialiseren();
    Assign(pDS);
}

void TUserPar::Assign(const TFDMemTable &pDS)
{
    // Starts from a new object and not from a copy of this one, unlike the readWhole readers. A
    // field that is not read below therefore gets its default and does not keep its old value.
    TUserPar copy;
    // The key is made in one go from three columns, so it never mixes parts of two rows. Par1 and
    // Par2 are read raw, because spaces in a stored parameter may matter.
    copy.Key = TUserParKey(text(pDS, "App"), integer(pDS, "ID"), integer(pDS, "Nr"));
    copy.Oms = text(pDS, "Oms");
    copy.par1 = raw(pDS, "Par1");
    copy.par2 = raw(pDS, "Par2");
    copy.getal1 = number(pDS, "Getal1");
    copy.getal2 = number(pDS, "Getal2");
    copy.datum1 = dateTime(pDS, "Datum1");
    copy.datum2 = dateTime(pDS, "Datum2");
    *this = copy;
}

// ---- PEPPOL ---------------------------------------------------------------------------

void TDOSpeppol::ReadFromDS(const TFDMemTable &pDS, bool pWithContent)
{
    readWhole(*this, [&pDS, pWithContent](TDOSpeppol &r) {
        r.soortdoc = raw(pDS, "soortdoc");
        r.Period = integer(pDS, "Period");
        r.Volgnr = integer(pDS, "Volgnr");
        r.ts = dateTime(pDS, "ts");
        r.doc_type = raw(pDS, "doc_type");
        // Without pWithContent the doc_content column need not be in the table, which suits lists
        // that leave the document itself out. The record then keeps the content it had, so one
        // reused for another row needs Initialiseren first.
        if (pWithContent)
            r.doc_content = raw(pDS, "doc_content");
        r.ap_id = integer(pDS, "ap_id");
        r.ap_documentid = raw(pDS, "ap_documentid");
        r.processed = boolean(pDS, "processed");
        r.invoiced = boolean(pDS, "invoiced");
        r.invoiced_ts = dateTime(pDS, "invoiced_ts");
        r.ksb_bjnr = integer(pDS, "ksb_bjnr");
        r.ksb_volgnr = integer(pDS, "ksb_volgnr");
        r.ksb_soortdoc = raw(pDS, "ksb_soortdoc");
        r.ksb_dagb = raw(pDS, "ksb_dagb");
        r.xerr = integer(pDS, "xerr");
        r.xwarn = integer(pDS, "xwarn");
        r.params = raw(pDS, "params");
        r.process_messages = raw(pDS, "process_messages");
    });
}

// ---- CRM (texts as they stand) --------------------------------------------------------

void TCRM::readOwnFields(const TFDMemTable &pDS)
{
    // The columns up to Aangemaakt are compulsory, the ones after the lambdas optional. It writes
    // directly into the object, so callers work on a copy.
    KL = raw(pDS, "kl");
    KLNR = raw(pDS, "klnr");
    ProjID = integer(pDS, "projid");
    StartDatum = dateTime(pDS, "Startdatum");
    Commentaar = raw(pDS, "Commentaar");
    Oms = raw(pDS, "oms");
    Aangemaakt = raw(pDS, "Aangemaakt");
    auto asText = [](const ksb::memtable::TField &f) { return f.AsString(); };
    auto asInt = [](const ksb::memtable::TField &f) { return f.AsInteger(); };
    auto asDate = [](const ksb::memtable::TField &f) { return f.AsDateTime(); };
    // An optional column that is missing leaves its field as it was. When one record is used for
    // several queries, such a field can still hold the value of an earlier row.
    readIfPresent(pDS, "EindDatum", EindDatum, asDate);
    readIfPresent(pDS, "Opvolging", Opvolging, asText);
    readIfPresent(pDS, "ContactID", ContactID, asInt);
    readIfPresent(pDS, "status", Status, asText);
    readIfPresent(pDS, "Projtype", Projtype, asInt);
    readIfPresent(pDS, "verwerker", Verwerker, asText);
    readIfPresent(pDS, "VerwerkTS", VerwerkTS, asDate);
    readIfPresent(pDS, "Verwerkstatus", Verwerkstatus, asInt);
    readIfPresent(pDS, "NaamKlant", Klant, asText);
    readIfPresent(pDS, "NaamContact", Contact, asText);
    readIfPresent(pDS, "Termijn", Termijn, asInt);
    readIfPresent(pDS, "EinddatumSoort", EinddatumSoort, asInt);
    readIfPresent(pDS, "AangemaaktTS", AangemaaktTS, asDate);
}

void TCRM::ReadFromDS(const TFDMemTable &pDS)
{
    // Assigns only the TCRM part, so a project or activity read through this method keeps the
    // fields it adds.
    TCRM copy(*this);
    copy.readOwnFields(pDS);
    TCRM::operator=(copy);
}

void TCRMProj::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TCRMProj &r) {
        r.readOwnFields(pDS);
        // A missing StatusID gives 0 and not the old value, unlike the optional columns in
        // readOwnFields.
        const auto *f = optionalCol(pDS, "StatusID");
        r.StatusID = f ? f->AsInteger() : 0;
    });
}

void TCRMActiviteit::readActivityFields(const TFDMemTable &pDS)
{
    // The common columns go first, because some of them are read again below under stricter rules.
    readOwnFields(pDS);
    ActID = integer(pDS, "taskid");
    // Optional in readOwnFields, but compulsory for an activity: Opvolging here and VerwerkTS
    // below are read once more with the helpers that fail on a missing column.
    Opvolging = raw(pDS, "opvolging");
    ActTypeID = integer(pDS, "tasktype");
    VerwerkTS = dateTime(pDS, "VerwerkTS");
    Soort = integer(pDS, "Soort");
    Locatie = raw(pDS, "Locatie");
    // Older lists have no invoicing columns: the first one missing ends these three.
    if (const auto *f = optionalCol(pDS, "Factureerbaar")) {
        // The fields after the first missing column keep their old values. A table with
        // Factureerstatus but without Factureerbaar changes none of the three.
        Factureerbaar = f->AsBoolean();
        if (const auto *g = optionalCol(pDS, "Factureerstatus")) {
            Factureerstatus = g->AsInteger();
            if (const auto *h = optionalCol(pDS, "factureerTS"))
                FactureerTS = h->AsDateTime();
        }
    }
    // Emptied first, so that a missing column means no project data instead of that of an earlier
    // activity. ProjOms and Factureerder are not emptied and do keep their old value when their
    // column is missing.
    ProjOpvolging.clear();
    ProjStatus.clear();
    ProjStatusID = 0;
    auto asText = [](const ksb::memtable::TField &f) { return f.AsString(); };
    readIfPresent(pDS, "ProjOms", ProjOms, asText);
    readIfPresent(pDS, "Factureerder", Factureerder, asText);
    readIfPresent(pDS, "ProjOpvolging", ProjOpvolging, asText);
    readIfPresent(pDS, "ProjStatus", ProjStatus, asText);
    readIfPresent(pDS, "StatusId", ProjStatusID, [](const ksb::memtable::TField &f) { return f.AsInteger(); });
}

void TCRMActiviteit::ReadFromDS(const TFDMemTable &pDS)
{
    // Works on a copy, because readActivityFields fills the object in steps and can stop halfway;
    // only the TCRMActiviteit part is assigned back.
    TCRMActiviteit copy(*this);
    copy.readActivityFields(pDS);
    TCRMActiviteit::operator=(copy);
}

void TCRMType::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TCRMType &r) {
        r.Soort = integer(pDS, "soort");
        r.ProjId = integer(pDS, "projid");
        r.TaskId = integer(pDS, "taskid");
        r.Typeid = integer(pDS, "typeid");
        r.Oms = raw(pDS, "oms");
        r.Termijn = integer(pDS, "Termijn");
        r.SoortDoc = raw(pDS, "SoortDoc");
        r.Dagb = raw(pDS, "Dagb");
        r.ArtNr = raw(pDS, "ArtNr");
        r.PrijsSoort = integer(pDS, "PrijsSoort");
        r.AantalSoort = integer(pDS, "AantalSoort");
        r.Factureerbaar = boolean(pDS, "Factureerbaar");
    });
}

void TCRMOpvGroep::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TCRMOpvGroep &r) {
        r.Groep = raw(pDS, "Groep");
        r.Omschrijving = raw(pDS, "Omschrijving");
        r.Gebruiker = raw(pDS, "Gebruiker");
        r.Emailadres = raw(pDS, "EmailAdres");
    });
}

void TCRMVARS::ReadFromDS(TFDMemTable &pDS)
{
    // Here each row holds one setting, so the whole table is needed to fill one record. Settings
    // without a row keep their value, and the copy is assigned only after the last row.
    TCRMVARS copy(*this);
    int *byNr[] = {&copy.SelectieGebruiker, &copy.SelectieGroep, &copy.SorterenProject,
                   &copy.SorterenActiviteit, &copy.Groeperen, &copy.StatusProject,
                   &copy.StatusActiviteit};
    // Starts at the current row and does not go back to the first, so the caller has to place the
    // cursor. It ends behind the last row; a second call without First would read nothing.
    while (!pDS.Eof()) {
        const int nr = integer(pDS, "nr");
        // Row numbers 2 to 8 match places 0 to 6 in byNr: nr 4 gives byNr[2], SorterenProject.
        // Other numbers are skipped, and if a number occurs twice the later row wins. The order of
        // byNr is thus tied to the stored numbers.
        if (nr >= 2 && nr <= 8) {
            // The value is stored as a floating-point number and cut towards zero, so 3.9 becomes
            // 3 and -3.9 becomes -3. Casting a value outside the int range is undefined, so such a
            // value becomes 0; NaN fails both comparisons and becomes 0 too.
            const double v = std::trunc(number(pDS, "getal1"));
            *byNr[nr - 2] = (v >= INT_MIN && v <= INT_MAX) ? static_cast<int>(v) : 0;
        }
        pDS.Next();
    }
    *this = copy;
}

void TCRMTicket::ReadFromDS(const TFDMemTable &pDS)
{
    // The columns are all compulsory and the texts are kept untrimmed, Kl and Klnr included.
    // Compare them with the trimmed keys of TADR only after trimming.
    readWhole(*this, [&pDS](TCRMTicket &r) {
        r.TicketID = integer(pDS, "ticketid");
        r.GroepId = integer(pDS, "groepid");
        r.Titel = raw(pDS, "titel");
        r.Opvolging = raw(pDS, "opvolging");
        r.CreateTs = dateTime(pDS, "createts");
        r.LastActionTS = dateTime(pDS, "lastactionts");
        r.Kl = raw(pDS, "kl");
        r.Klnr = raw(pDS, "klnr");
        r.ContactID = integer(pDS, "contactid");
        r.StatusId = integer(pDS, "statusid");
        r.PriorityId = integer(pDS, "priorityid");
    });
}

void TCRMTicketDetail::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TCRMTicketDetail &r) {
        r.TicketID = integer(pDS, "ticketid");
        r.DetailId = integer(pDS, "detailid");
        r.UserName = raw(pDS, "username");
        r.StartTs = dateTime(pDS, "startts");
        r.EindTs = dateTime(pDS, "eindts");
        r.Soort = integer(pDS, "soort");
        r.Params = raw(pDS, "params");
    });
}

void TCRMTicketAtt::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TCRMTicketAtt &r) {
        r.TicketID = integer(pDS, "ticketid");
        r.DetailId = integer(pDS, "detailid");
        r.AttId = integer(pDS, "attid");
        r.Titel = raw(pDS, "titel");
        r.Soort = integer(pDS, "soort");
    });
}

void TCRMTicketDoc::ReadFromDS(const TFDMemTable &pDS)
{
    readWhole(*this, [&pDS](TCRMTicketDoc &r) {
        r.TicketID = integer(pDS, "ticketid");
        r.SoortDoc = raw(pDS, "soortdoc");
        r.Dagb = raw(pDS, "dagb");
        r.Doc = raw(pDS, "doc");
        r.Revisie = raw(pDS, "revisie");
    });
}

// ---- images ---------------------------------------------------------------------------

void TDOSBMPList::AddRecord(const TFDMemTable &pDS)
{
    // Filled completely before it joins the list, so a missing column leaves the list as it was
    // and the half-filled image is freed. LocalFName does not come from the table; TrySetFName
    // fills it later.
    auto bmp = std::make_unique<TDOSBMP>();
    bmp->Naam = raw(pDS, "naam");
    bmp->BType = integer(pDS, "bType");
    bmp->BWidth = integer(pDS, "BWidth");
    bmp->BHeight = integer(pDS, "BHeight");
    bmp->Volgnr = integer(pDS, "volgnr");
    // Adds without looking for a duplicate name or number. The searches return the first match, so
    // of two images with the same Volgnr the one added earlier is found.
    Items.push_back(std::move(bmp));
}
