/*
 * Supplies the data side of mailings to relations: e-mail lists, a check on address list and label
 * jobs, and the conversion of a relation into a customer or supplier. The e-mail list wraps the
 * relation list's own query, so it covers the same selection. The job check only inspects
 * parameters, while the conversion rewrites a relation's key across several tables in one write
 * transaction. Installation creates and registers the label layout table, seeds demo rows if
 * asked, then adds the handlers and the job check.
 */
#include "RelationMailing.h"

#include "Answers.h"
#include "JobInterface.h"
#include "Relations.h"
#include "StandinServer.h"
#include "TableRead.h"

#include "AddressListColumns.h"
#include "DOS500Objects.h"
#include "MemTable.h"

#include <QSqlQuery>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

// Layouts are numbered per dossier and per le value, so the same volgnr may occur under different
// le values.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS dosalh (dossierid INTEGER NOT NULL, le TEXT NOT NULL, volgnr INTEGER NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', pl TEXT NOT NULL DEFAULT 'P', lefont TEXT NOT NULL DEFAULT '', "
    "lefontsize INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, le, volgnr))",
};

// D_ADR_GetEmail(pSel, out pResult): the list "EMAIL" of the selection's contacts.
void getEmail(Call &c)
{
    const auto sel = readSelection<TADRSel>(c);
    if (!sel)
        return;
    // An empty query ends the call here, before anything is wrapped around it.
    const RelationListSql list = selectedRelations(c, *sel);
    if (list.sql.isEmpty())
        return;
    // The sub-select stands before the join in the statement, so its own values must be bound
    // first and the dossier for the join last.
    QVariantList values = list.values;
    values << c.session->dossierId;
    // The LEFT JOIN keeps relations that have no matching contact, and COALESCE gives those an
    // empty address. They stay in the list, so the caller can see who can't be reached. The inner
    // query has to deliver kl, klnr, naam1 and contactid.
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT s.klnr, s.naam1, COALESCE(e.emailadres, '') FROM (%1) s "
                                          "LEFT JOIN doscontacts e ON e.dossierid = ? AND e.kl = s.kl "
                                          "AND e.klnr = s.klnr AND e.contactid = s.contactid")
                               .arg(list.sql),
                           values, "reading the e-mail addresses");
    // Fields are filled by position, so their order must stay that of the selected columns, and
    // the loop bound must equal their number.
    auto table = std::make_unique<TFDMemTable>();
    table->AddField(QStringLiteral("KLNR"), FieldType::String, 10);
    table->AddField(QStringLiteral("naam1"), FieldType::String, 60);
    table->AddField(QStringLiteral("emailadres"), FieldType::String, 255);
    table->Open();
    while (q.next()) {
        table->Append();
        for (int i = 0; i < 3; ++i)
            table->Fields(i).SetAsString(q.value(i).toString());
        table->Post();
    }
    // Appending leaves the cursor on the last record; the data set is handed over standing on the
    // first.
    table->First();
    answerDataSet(c, QStringLiteral("EMAIL"), std::move(table));
}

// The codes of one field text (each code followed by CR LF); the first one not in the
// list, or empty when all are known.
QString unknownCode(const QString &text, std::span<const ksb::objects::ListColumn> known)
{
    // Because each code ends in CR LF, splitting leaves an empty last part, which is skipped: "A",
    // CR LF, "B", CR LF gives A and B. Codes must match exactly, including case, and an empty text
    // has no unknown code.
    for (const QString &code : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        bool found = false;
        for (const auto &column : known)
            found = found || code == QLatin1String(column.code);
        if (!found)
            return code;
    }
    return QString();
}

// Reports 1100 (address list) and 1101 (labels) of module "DOS".
QString checkAddressJob(Call &c, const TRPars &pars)
{
    // An empty text means no objection, so jobs of other modules or with other report numbers pass
    // through unchecked.
    if (pars.RModule.trimmed().compare(QLatin1String("DOS"), Qt::CaseInsensitive) != 0
        || (pars.RNr != 1100 && pars.RNr != 1101))
        return QString();
    // The parameters arrive as the base class; the cast yields null when the job carries another
    // parameter type, and that is refused.
    const auto *list = dynamic_cast<const TAfdrukDOSlijstPars *>(&pars);
    if (!list)
        return QStringLiteral("FOUT : Geen parameters voor de adressenlijst.");
    using namespace ksb::objects;
    // One field text may hold customer and supplier columns, so both lists are joined. The span
    // below points into this vector, which must therefore outlive the loop and not grow after the
    // span is made.
    std::vector<ListColumn> commercial(std::begin(kCustomerComColumnsOfList), std::end(kCustomerComColumnsOfList));
    commercial.insert(commercial.end(), std::begin(kSupplierComColumnsOfList), std::end(kSupplierComColumnsOfList));
    const std::pair<const QString *, std::span<const ListColumn>> lists[] = {
        {&list->VeldenLijstADR, kAdrColumnsOfList},
        {&list->VeldenLijstADRcontacts, kContactColumnsOfList},
        {&list->VeldenLijstADRksb, kKsbColumnsOfList},
        {&list->VeldenLijstADRcom, commercial},
    };
    // Stops at the first unknown code. It is cut to 40 characters because the text comes from the
    // caller and could be of any length.
    for (const auto &[text, known] : lists) {
        const QString bad = unknownCode(*text, known);
        if (!bad.isEmpty())
            return QStringLiteral("FOUT : Onbekend veld \"%1\" in de adressenlijst.").arg(bad.left(40));
    }
    // Builds a query over the relations only to learn whether the selections can be parsed; the
    // query itself is dropped. This way a bad selection is reported while the job is being
    // checked.
    if (!list->ExtraSelecties.trimmed().isEmpty()) {
        QString error;
        if (!buildTableQuery(QStringLiteral("DOSADR"), QStringLiteral("*"), list->ExtraSelecties, QString(), 0, 0,
                             c.session ? c.session->dossierId : 0, &error))
            return QStringLiteral("FOUT : De extra selecties kunnen niet gelezen worden: %1").arg(error);
    }
    return QString();
}

// D_ADR_Converteer(pKL, pKLNR, pNewKL, pNewKLNR): a relation of another group becomes a
// customer or supplier, with its contacts, tags, files and extra fields; an empty new
// number takes the next free one of that kind.
void convert(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString kl = c.inString(0).trimmed();
    const QString klnr = c.inString(1).trimmed();
    const QString newKl = c.inString(2).trimmed();
    QString newKlnr = c.inString(3).trimmed();
    // Refusals before and after the transaction go out the same way, as a failure record in the
    // call's result.
    const auto refuse = [&c](const QString &text) { c.setRecord(c.resultOrdinal(), *failure(text)); };
    if (newKl != QLatin1String("K") && newKl != QLatin1String("L"))
        return refuse(QStringLiteral("Een adres kan enkel naar een klant of leverancier geconverteerd worden."));
    // Together with the check above, this means the old and new group always differ, so the
    // relation can't collide with its own row.
    if (kl == QLatin1String("K") || kl == QLatin1String("L"))
        return refuse(QStringLiteral("Enkel adressen van een andere groep kunnen geconverteerd worden."));
    const int dossier = c.session->dossierId;
    // Stays empty when the conversion went through; the lambda sets it before leaving early, and
    // nothing has been changed at that point.
    QString refusal;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        QSqlQuery found = runBound(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                                   {dossier, kl, klnr}, "reading the relation");
        if (!found.next()) {
            refusal = QStringLiteral("Adres %1 %2 niet gevonden.").arg(kl, klnr);
            return;
        }
        // Ends the open read before rows of the same table are updated.
        found.finish();
        if (newKlnr.isEmpty()) {
            // Only the first six characters count as the number, and the suffix starts again at
            // 000. If the highest customer is 000012/003, the cast gives 12 and the new number
            // becomes 000013/000. With no relations of that kind yet it is 000001/000.
            QSqlQuery last = runBound(db,
                                      QStringLiteral("SELECT COALESCE(MAX(CAST(substr(klnr, 1, 6) AS INTEGER)), 0) "
                                                     "FROM dosadr WHERE dossierid = ? AND kl = ?"),
                                      {dossier, newKl}, "numbering the relation");
            const int next = last.next() ? last.value(0).toInt() + 1 : 1;
            newKlnr = QStringLiteral("%1/000").arg(next, 6, 10, QLatin1Char('0'));
        } else {
            // A number given by the caller is used as it stands and has to be free within the new
            // group only; the same number in another group is no obstacle.
            QSqlQuery taken = runBound(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                                       {dossier, newKl, newKlnr}, "numbering the relation");
            if (taken.next()) {
                refusal = QStringLiteral("Nummer %1 %2 bestaat al.").arg(newKl, newKlnr);
                return;
            }
        }
        // Changes only the key columns, so all other data of the rows is kept. A table without
        // rows for this relation is simply left as it is. Another table keyed by kl and klnr has
        // to be added here, or its rows stay behind under the old key.
        for (const char *table : {"dosadr", "doscontacts", "dosadrtag", "dosadrfiles", "dosadrextra"})
            runBound(db,
                     QStringLiteral("UPDATE %1 SET kl = ?, klnr = ? WHERE dossierid = ? AND kl = ? AND klnr = ?")
                         .arg(QLatin1String(table)),
                     {newKl, newKlnr, dossier, kl, klnr}, "converting the relation");
        // This row is not carried over: the old one is deleted and the new key starts with the
        // column defaults. OR IGNORE leaves a row that already exists under the new key untouched.
        runBound(db, QStringLiteral("DELETE FROM dosadrksb WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                 {dossier, kl, klnr}, "converting the relation");
        runBound(db, QStringLiteral("INSERT OR IGNORE INTO dosadrksb (dossierid, kl, klnr) VALUES (?, ?, ?)"),
                 {dossier, newKl, newKlnr}, "converting the relation");
    });
    if (!refusal.isEmpty())
        return refuse(refusal);
    // Par1 returns the final number, which the caller can't know when it left the number empty.
    auto r = okResult();
    r->Par1 = newKlnr;
    c.setRecord(c.resultOrdinal(), *r);
}

// Seeds only while dosalh holds no layouts for any dossier, so later starts don't undo changes
// made to the demo data. The other rows depend on that same test, not on their own tables.
void seedDemo(QSqlDatabase db, int smtpPort)
{
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM dosalh"), {}, "checking the label layouts");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    any.finish();
    runBound(db,
             QStringLiteral("INSERT INTO dosalh (dossierid, le, volgnr, oms, pl, lefont, lefontsize) VALUES "
                            "(1, 'E', 1, 'Etiketten 3 x 8 (70 x 36 mm)', 'P', 'Arial', 10), "
                            "(1, 'E', 2, 'Enveloppen C5', 'L', 'Times New Roman', 12)"),
             {}, "seeding the label layouts");
    // The demo dossier mails through the loopback mail server.
    runBound(db, QStringLiteral("INSERT OR REPLACE INTO dospm1 (dossierid, nr, oms) VALUES (1, 12, ?)"),
             {QStringLiteral("127.0.0.1:%1").arg(smtpPort)}, "seeding the mail server");
    // A group of prospects with one relation that can become a customer or supplier.
    // The group may already be there (the relation writes seed it with its template relation).
    runBound(db, QStringLiteral("INSERT INTO dossa (dossierid, afk, oms, scolor, aans) SELECT 1, 'P', 'Prospecten', "
                                "16744448, 'N' WHERE NOT EXISTS (SELECT 1 FROM dossa WHERE dossierid = 1 AND afk = 'P')"),
             {}, "seeding the prospects");
    // An existing relation with this key is kept as it is. Its contact below uses contactid 0 and
    // the same key, so the e-mail list can join the two.
    runBound(db, QStringLiteral("INSERT OR IGNORE INTO dosadr (dossierid, kl, klnr, naam1, adres, pc, gem, isoland, munt) "
                                "VALUES (1, 'P', '000001/000', 'Nieuwbouw Desmet', 'Veldstraat 12', '9000', 'Gent', "
                                "'BE', 'EUR')"),
             {}, "seeding the prospects");
    runBound(db, QStringLiteral("INSERT OR IGNORE INTO doscontacts (dossierid, kl, klnr, contactid, naam, emailadres) "
                                "VALUES (1, 'P', '000001/000', 0, 'Nieuwbouw Desmet', 'info@nieuwbouwdesmet.be')"),
             {}, "seeding the prospects");
    // One customer without and one with an invalid e-mail address.
    runBound(db, QStringLiteral("UPDATE doscontacts SET emailadres = '' WHERE dossierid = 1 AND kl = 'K' "
                                "AND klnr = '000004/000' AND contactid = 0"),
             {}, "seeding the e-mail addresses");
    // The address has "(at)" where the @ belongs, which makes it invalid without being empty. Both
    // updates change nothing if these customers don't exist yet.
    runBound(db, QStringLiteral("UPDATE doscontacts SET emailadres = 'kapsalon.lotte(at)telenet' WHERE dossierid = 1 "
                                "AND kl = 'K' AND klnr = '000005/000' AND contactid = 0"),
             {}, "seeding the e-mail addresses");
}

} // namespace

// With demo data, the tables for relations, contacts, groups and parameters must already exist,
// since the seeding writes to them; only dosalh is created here.
void installRelationMailing(StandinServer &server, int demoSmtpPort)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the label layouts");
    // Lists all seven columns of the schema above by hand, so a column added there doesn't appear
    // here by itself.
    registerKnownTables({{QStringLiteral("DOSalh"), QStringLiteral("dosalh"),
                          {QStringLiteral("dossierid"), QStringLiteral("le"), QStringLiteral("volgnr"),
                           QStringLiteral("oms"), QStringLiteral("pl"), QStringLiteral("lefont"),
                           QStringLiteral("lefontsize")},
                          QStringLiteral("dossierid"),
                          false}});
    if (server.options().demo)
        seedDemo(db, demoSmtpPort);
    server.addHandler(QStringLiteral("D_ADR_GetEmail"), getEmail);
    server.addHandler(QStringLiteral("D_ADR_Converteer"), convert);
    addJobCheck(server, checkAddressJob);
}

} // namespace ksb::standin
