// The relation selection and the parts of the relation query it stands for.

#include "DOS500Objects.h"
#include "ObjectTexts.h"

#include "RecordCopy.h"

#include <array>

using ksb::datasnap::FieldVisitor;

namespace {


// A text literal for the query: enclosed in single quotes, inner quotes doubled.
QString quotedLiteral(const QString &s)
{
    // The result has to be one SQL string token, so D'Hondt becomes 'D''Hondt'. Tags and the
    // letters of Kl go through here; the search text does not, since it travels as the parameter
    // :sel.
    QString inner = s;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// The position in kSearchFields is the Selop value, so moving an entry changes what a given Selop
// searches. SearchCaptions returns the captions in that same order, which lets a list index serve
// as Selop.
struct SearchField {
    // Null for code 1, which has no single column; GetSelectie must branch on that code before it
    // reads this pointer.
    const char *column;
    const char *caption;
};

// By search code (Selop); code 1 compares the four name columns.
const std::array<SearchField, 24> kSearchFields = {{
    {"upper(DOSADR.naam1)", "NAAM"},
    {nullptr, "ALLE NAMEN"},
    {"DOSADR.klnr", "NUMMER"},
    {"upper(DOSADR.alfa)", "ALFA CODE"},
    {"upper(DOSADR.adres)", "ADRES"},
    {"upper(DOSADR.gem)", "GEMEENTE"},
    {"upper(DOSADR.pc)", "POSTCODE"},
    {"upper(DOSADR.ISOland)", "LAND ISO CODE"},
    {"upper(DOSADR.groep)", "GROEP"},
    {"upper(doscontacts.naam)", "PRIMAIRE CONTACTPERSOON"},
    {"upper(doscontacts.telnr)", "TELEFOON NR"},
    {"upper(doscontacts.faxnr)", "FAXNR"},
    {"upper(doscontacts.gsmnr)", "GSM NR"},
    {"upper(doscontacts.emailadres)", "EMAIL"},
    {"upper(doscontacts.mailing)", "MAILING"},
    {"upper(doscontacts.mailingtype)", "MAILINGTYPE"},
    {"upper(DOSADR.zoek)", "ZOEKVELD"},
    {"upper(DOSADR.bijkzone1)", "Bijkomende zone 1"},
    {"upper(DOSADR.bijkzone2)", "Bijkomende zone 2"},
    {"upper(DOSADR.bijkzone3)", "Bijkomende zone 3"},
    {"upper(DOSADR.bijkzone4)", "Bijkomende zone 4"},
    {"upper(DOSADR.bijkzone5)", "Bijkomende zone 5"},
    {"upper(DOSADR.Voornaam)", "VOORNAAM"},
    {"upper(DOSADR.BTWNR)", "BTWNR"},
}};

// The position in kSortOrders is the value of Sorted, and SortCaptions keeps the same order.
struct SortOrder {
    const char *clause;
    const char *caption;
};

// The two Saldo clauses sort on the name that GetTabellen introduces only while the Saldo flag is
// set.
const std::array<SortOrder, 8> kSortOrders = {{
    {"ORDER BY naam1", "NAAM"},
    {"ORDER BY klnr", "KLANTNUMMER"},
    {"ORDER BY adres", "ADRES"},
    {"ORDER BY pc,gem", "POSTCODE"},
    {"ORDER BY gem", "GEMEENTE"},
    {"ORDER By Saldo Desc,Naam1", "SALDO AFLOPEND"},
    {"ORDER By Saldo Asc,Naam1", "SALDO OPLOPEND"},
    {"ORDER By DOSADR.VOORNAAM", "VOORNAAM"},
}};

// The text columns are wrapped in upper() as well, so the comparison ignores case; DOSADR.klnr is
// compared as it stands.
const QString kSelParam = QStringLiteral("upper(:sel)");

} // namespace

// The values here mean "no restriction" except for Kl, which keeps only 'K', and the search on
// naam1, where "%" matches every name that is not NULL. Minus one switches off Soort, UitgSelectie
// and paging; a Soort of 0 would be a real filter. The Locked flags start true because GetSelectie
// adds a condition only when one is false.
void TADRSel::Initialiseren()
{
    Selop = 0;
    Soort = -1;
    Sorted = 0;
    Sel = QStringLiteral("%");
    Kl = QStringLiteral("K");
    KLNR.clear();
    Cp = false;
    DOSLocked = true;
    KSBLocked = true;
    COMLocked = true;
    FromRecord = -1;
    ToRecord = -1;
    Saldo = false;
    EnkelSaldo = false;
    UitgSelectie = -1;
}

void TADRSel::Assign(const TADRSel &pSel)
{
    // The event belongs to the side that runs the query and is never copied.
    ksb::objects::copyFields<TADRSel>(*this, pSel);
}

void TADRSel::AddTag(const QString &pTag)
{
    Tag << pTag;
}

// Builds the FROM part, which supplies the table names and aliases the WHERE and ORDER BY parts
// refer to. The three parts end without a line break, so whoever joins them has to put a separator
// in between.
QString TADRSel::GetTabellen() const
{
    QStringList lines;
    lines << QStringLiteral("FROM DOSADR") << QStringLiteral("INNER JOIN DOSCONTACTS");
    // With Cp a relation yields one row for each of its contacts. Without it the join is held to
    // contact 0, so the other contacts neither multiply the rows nor match a search on a contact
    // column.
    if (Cp)
        lines << QStringLiteral(" ON DOSADR.KL=DOSCONTACTS.KL AND DOSADR.KLNR=DOSCONTACTS.KLNR");
    else
        lines << QStringLiteral(" ON DOSADR.KL=DOSCONTACTS.KL AND DOSADR.KLNR=DOSCONTACTS.KLNR "
                                "AND DOSCONTACTS.CONTACTID=0");
    // Each tag gets its own inner join, so a contact must carry all of them to stay in the result.
    // The aliases count from 1: two tags give tag1 and tag2, which keeps the repeated table apart.
    for (int n = 0; n < Tag.size(); ++n) {
        const QString alias = QStringLiteral("tag") + QString::number(n + 1);
        lines << QStringLiteral("INNER JOIN DOSADRTAG ") + alias + QStringLiteral(" ON DOSADR.KL=")
                + alias + QStringLiteral(".KL AND DOSADR.KLNR=") + alias
                + QStringLiteral(".KLNR AND ") + alias
                + QStringLiteral(".CONTACTID=DOSCONTACTS.CONTACTID and ") + alias
                + QStringLiteral(".tag =") + quotedLiteral(Tag[n]);
    }
    // The subquery is grouped by KL and KLNR, so it adds at most one row per relation and cannot
    // multiply the result. Debits of 100 and credits of 40 give a Saldo of 60.
    if (Saldo) {
        // The inner join drops relations without any matching document line; the left join keeps
        // them with a NULL Saldo. EnkelSaldo has no effect unless Saldo is set too.
        lines << (EnkelSaldo ? QStringLiteral("INNER JOIN ( ") : QStringLiteral("LEFT JOIN ( "))
              << QStringLiteral(" SELECT KL,DOSADR.KLNR,") << QStringLiteral(" CONVERT(decimal(15,4),")
              << QStringLiteral("     Sum(CASE KSBdocd2.kode WHEN 'K' THEN KSBdocd2.DBbasis WHEN 'L' "
                                "THEN KSBdocd2.DBbasis ELSE 0 END )")
              << QStringLiteral("   - Sum(CASE KSBdocd2.kode WHEN 'K' THEN KSBdocd2.CRbasis WHEN 'L' "
                                "THEN KSBdocd2.CRbasis ELSE 0 END ) ) as Saldo ")
              << QStringLiteral(" FROM DOSADR")
              << QStringLiteral(" INNER JOIN KSBDOCD2 ON DOSADR.KL=KSBdocd2.kode AND "
                                "DOSADR.KLNR=ksbdocd2.KLNR AND KSBdocd2.klafp='N' ")
              << QStringLiteral(" INNER JOIN KSBDOCH ON (KSBDOCD2.bjnr=KSBDOCh.bjnr AND "
                                "KSBDOCD2.soortdoc=KSBDOCh.soortdoc AND "
                                "KSBDOCD2.dagb=KSBDOCh.dagb AND KSBDOCD2.volgnr=KSBDOCh.volgnr AND "
                                "KSBDOCH.status=2 )")
              << QStringLiteral(" group by KL,DOSADR.KLNR ) ADR2")
              << QStringLiteral("on ADR2.kl=DOSADR.KL AND ADR2.KLNR=DOSADR.KLNR");
    }
    // The tests on kl belong in the ON clauses: in a WHERE they would remove the relations of the
    // other kind, whereas here those just get NULL in the joined columns.
    lines << QStringLiteral("LEFT JOIN DOSADRKSB ON DOSADR.KL=DOSADRKSB.kl AND DOSADR.KLNR=DOSADRKSB.KLNR ")
          << QStringLiteral("LEFT JOIN DOSADRCOMKL ON DOSADR.klnr=DOSADRCOMKL.klnr and DOSADR.kl='K'")
          << QStringLiteral("LEFT JOIN DOSADRCOMLV ON DOSADR.klnr=DOSADRCOMLV.klnr and DOSADR.kl='L'");
    return lines.join(kCRLF);
}

// Collects the conditions first and adds the keywords afterwards, so that any of them can be left
// out. No conditions at all gives an empty string.
QString TADRSel::GetSelectie() const
{
    QStringList conditions;
    // An empty Kl or "X" leaves the kind open. Otherwise every character counts as a separate
    // code: "KL" becomes DOSADR.kl IN ('K','L').
    if (!Kl.isEmpty() && Kl != QLatin1String("X")) {
        QStringList letters;
        for (QChar c : Kl)
            letters << quotedLiteral(QString(c));
        conditions << QStringLiteral("DOSADR.kl IN (") + letters.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (Selop >= 0 && Selop < static_cast<int>(kSearchFields.size())) {
        if (Selop == 1) {
            QStringList names;
            for (const char *column : {"upper(DOSADR.naam1)", "upper(DOSADR.naam2)",
                                       "upper(DOSADR.naam3)", "upper(DOSADR.voornaam)"})
                names << QLatin1String(column) + QStringLiteral(" LIKE ") + kSelParam;
            // The parentheses keep the OR group together; without them the AND conditions that
            // follow would bind to the last name column only.
            conditions << QLatin1Char('(') + names.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        } else {
            conditions << QLatin1String(kSearchFields[static_cast<std::size_t>(Selop)].column)
                    + QStringLiteral(" LIKE ") + kSelParam;
        }
    }
    if (!KSBLocked)
        conditions << QStringLiteral(" DOSADR.ksblocked<>'J'");
    if (!DOSLocked)
        conditions << QStringLiteral(" DOSADR.doslocked<>'J'");
    if (!COMLocked)
        conditions << QStringLiteral(" DOSADR.COMlocked<>'J'");
    if (Soort != -1)
        conditions << QStringLiteral(" DOSADR.Soort=") + QString::number(Soort);
    // The handler translates the number into SQL text. Without a handler, or when it leaves the
    // text empty, the selection is not narrowed.
    if (UitgSelectie != -1 && OnZoekUitgSel) {
        QString condition;
        OnZoekUitgSel(UitgSelectie, condition);
        if (!condition.isEmpty())
            conditions << QLatin1Char(' ') + condition;
    }
    QStringList lines;
    for (int i = 0; i < conditions.size(); ++i)
        lines << (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + conditions[i];
    return lines.join(kCRLF);
}

QString TADRSel::GetSortAndOffset() const
{
    QStringList lines;
    if (Sorted >= 0 && Sorted < static_cast<int>(kSortOrders.size()))
        lines << QLatin1String(kSortOrders[static_cast<std::size_t>(Sorted)].clause);
    // FromRecord and ToRecord count from 1 and are both included: 11 to 20 gives OFFSET 10 and
    // FETCH NEXT 10. SQL Server accepts OFFSET only after an ORDER BY, so paging needs a Sorted
    // within the table and a ToRecord not below FromRecord.
    if (FromRecord > 0)
        lines << QStringLiteral(" OFFSET ") + QString::number(FromRecord - 1)
                + QStringLiteral(" ROWS FETCH NEXT ") + QString::number(ToRecord - FromRecord + 1)
                + QStringLiteral(" ROWS ONLY");
    return lines.join(kCRLF);
}

// Cuts the text for the number and the country code, where "BE%" becomes "BE"; shorter text and
// the other codes pass unchanged.
QString TADRSel::SelParameter() const
{
    if (Selop == 2)
        return Sel.left(10);
    if (Selop == 7)
        return Sel.left(2);
    return Sel;
}

// The key has no colon, unlike the placeholder in kSelParam. A "sel" already in the hash is
// replaced.
void TADRSel::AddToParams(QVariantHash &pParams) const
{
    pParams.insert(QStringLiteral("sel"), SelParameter());
}

QStringList TADRSel::SearchCaptions()
{
    QStringList captions;
    for (const SearchField &f : kSearchFields)
        captions << QString::fromUtf8(f.caption);
    return captions;
}

QStringList TADRSel::SortCaptions()
{
    QStringList captions;
    for (const SortOrder &s : kSortOrders)
        captions << QString::fromUtf8(s.caption);
    return captions;
}

// OnZoekUitgSel is not visited, in line with Assign, which leaves the event with its owner.
void TADRSel::visitFields(FieldVisitor &v)
{
    v.field("Selop", Selop);
    v.field("Soort", Soort);
    v.field("Sorted", Sorted);
    v.field("Sel", Sel);
    v.field("Kl", Kl);
    v.field("KLNR", KLNR);
    v.field("Cp", Cp);
    v.field("DOSLocked", DOSLocked);
    v.field("KSBLocked", KSBLocked);
    v.field("COMLocked", COMLocked);
    v.field("FromRecord", FromRecord);
    v.field("ToRecord", ToRecord);
    v.field("Saldo", Saldo);
    v.field("EnkelSaldo", EnkelSaldo);
    v.field("Tag", Tag);
    v.field("UitgSelectie", UitgSelectie);
}
