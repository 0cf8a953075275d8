// The dossier parameters through the proxies: the identity rows and the dossier's name,
// the reference tables and what they keep, external access within the granting user's
// reach, the dossier password kept as a slow hash, the API key of the system login, the
// PEPPOL id and check, and the updater download.
#include "ApplicationServer.h"
#include "DossierWrites.h"
#include "DemoStandin.h"
#include "DossierParameters.h"
#include "JobInterface.h"
#include "UpdateCatalogue.h"

#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "DosServerMethods.h"
#include "Marshal.h"
#include "MemTable.h"
#include "MiscFunctions.h"
#include "TFDJSONDataSets.h"

#include <QCryptographicHash>
#include <QDate>
#include <QSqlQuery>

#include <functional>

using ksb::datasnap::makeRecord;

namespace {

// Checks the dossier calls by sending them through the proxies and then reading the tables, or
// calling the matching read, to see what was really kept. Most writes run as tables of a name, a
// call and the expected message, where an empty message stands for success; the entries run
// against one database, so later ones build on earlier ones. The fixture's own connection belongs
// to the demo user, and tests that need the system administrator open a second connection beside
// it. Levels are changed directly in the users table between calls.
class DossierParameters : public WholeDemoStandinTest {
protected:

    TDOSServerMethodsClient dos() { return TDOSServerMethodsClient(&connection, false); }
    // Binds the values to the question marks by position, so their order has to follow the
    // statement. The query comes back executed and standing before its first row, ready for
    // next().
    QSqlQuery sql(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q(server->storage().db());
        q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << statement.toStdString();
        return q;
    }
    // Gives the first column of the rows as texts. Comparing the whole list also catches a row too
    // many, which a search for single values would not.
    QStringList column(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q = sql(statement, values);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // No row and an empty value both give an empty string, so this suits values that are expected
    // to be filled.
    QString scalar(const QString &statement, const QVariantList &values = {})
    {
        const QStringList c = column(statement, values);
        return c.isEmpty() ? QString() : c.first();
    }
    // A session of the suite's system administrator in dossier 1 on `into`.
    void loginSystem(ksb::datasnap::TDSConnection &into)
    {
        // OR IGNORE leaves an existing row with the same key as it is. The stored hash is the
        // inner half of the login digest computed below.
        sql(QStringLiteral("INSERT OR IGNORE INTO users (klantid, loginname, userfullname, passhash, isadmin, level) "
                           "VALUES (1000, 'qvsysadmin', 'Systeem', ?, 1, 4)"),
            {MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234"))});
        into.setHostName(QStringLiteral("127.0.0.1"));
        // The port is asked from the running server, so the server has to be started before this
        // helper is used.
        into.setPort(server->appPort());
        into.setUserName(QStringLiteral("KSB"));
        const QDate d = QDate::currentDate();
        // The stored hash is hashed once more with the sum of year, month and day as key: for 1
        // June 2024 that is 2024 + 6 + 1 = 2031. The digest sent therefore depends on the day of
        // the login.
        const QString pass = MD5Hex(QString::number(d.year() + d.month() + d.day()),
                                    MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234")));
        // This proxy is gone at the end of the helper, but the login and the open dossier belong
        // to the connection. Later proxies on the same connection work in that session.
        TKSBServerMethodsClient p(&into, false);
        ASSERT_TRUE(p.QV_Login(1000, QStringLiteral("qvsysadmin"), pass)->IsSuccess);
        // Login comes first and opening the dossier second. A failed ASSERT leaves only this
        // helper; the calling test goes on.
        ASSERT_TRUE(p.B_OpenSession(1, QString())->IsSuccess);
    }
    // Writes past the server, and the session that is already open follows the new level from its
    // next call.
    void setLevel(int level) { sql(QStringLiteral("UPDATE users SET level = ? WHERE loginname = 'demo'"), {level}); }
};


TEST_F(DossierParameters, IdentityRowsNameTheDossierAndNeedAnAdministrator)
{
    // A name of one space counts as empty. The contact is written after the identity rows, and
    // parameter 0 is refused because no such row exists.
    expectWrites(dos(), {
        {"no name", [](auto &p) { return p.D_SetBasisParams(" ", "", "", "", "", "", "", ""); },
         "De naam van het dossier mag niet leeg zijn."},
        {"identity", [](auto &p) {
             return p.D_SetBasisParams("Nieuw BV", "Dorp 2", "9000", "Gent", "09", "", "x@y.be", "BE0123.456.749");
         }, ""},
        {"contact", [](auto &p) { return p.D_UpdateParam(11, "Jan"); }, ""},
        {"row 0", [](auto &p) { return p.D_UpdateParam(0, "x"); }, "Parameter 0 bestaat niet."},
    });
    // Rows 1, 2 and 8 hold the first, second and eighth argument of the identity call, while row
    // 11 comes from the single update.
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM dospm1 WHERE dossierid = 1 AND nr IN (1, 2, 8, 11) ORDER BY nr")),
              (QStringList{"Nieuw BV", "Dorp 2", "BE0123.456.749", "Jan"}));
    // The name is kept in two places, and the identity call has to change the dossier's own row
    // along with the parameter row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT naam FROM dossiers WHERE dossierid = 1")), QStringLiteral("Nieuw BV"));
    // Level 2 falls short of what the parameters ask for.
    setLevel(2);
    expectWrites(dos(), {{"a user", [](auto &p) { return p.D_UpdateParam(11, "Piet"); },
                          "U heeft onvoldoende rechten voor deze actie."}});
    // Still the earlier contact, so the refusal came before the write.
    EXPECT_EQ(scalar(QStringLiteral("SELECT oms FROM dospm1 WHERE dossierid = 1 AND nr = 11")), QStringLiteral("Jan"));
}

TEST_F(DossierParameters, TheDemoHasEachAddressGroupOnce)
{
    // There is no DISTINCT, so a group seeded twice would show up as an extra entry.
    EXPECT_EQ(column(QStringLiteral("SELECT afk FROM dossa WHERE dossierid = 1 ORDER BY afk")),
              (QStringList{"K", "L", "P"}));
}

TEST_F(DossierParameters, ReferenceTablesKeepWhatIsInUse)
{
    // First takes the salutations and payment terms off the addresses of the dossier, then gives
    // one customer salutation 1 and term 2. Exactly those two are then in use, and the others can
    // be deleted.
    sql(QStringLiteral("UPDATE dosadr SET aans1 = 0, aans2 = 0, aans3 = 0, betvw = 0 WHERE dossierid = 1"));
    sql(QStringLiteral("UPDATE dosadr SET aans1 = 1, betvw = 2 WHERE dossierid = 1 AND kl = 'K' AND klnr = '000001/000'"));
    // Builds a payment term, with -1 as number for one that is still to be added. The record lives
    // until the end of the statement that calls this, long enough for the proxy call that borrows
    // it.
    auto term = [](int nr, const char *oms, const char *mf) {
        auto bv = makeRecord<TBV>();
        bv->NR = nr;
        bv->OMS = QString::fromUtf8(oms);
        bv->OMS2 = QStringLiteral("Au comptant");
        bv->MF = QString::fromUtf8(mf);
        bv->Dagen = 10;
        return bv;
    };
    // Builds an address group. An empty code is accepted when adding, whereas a code already taken
    // is refused.
    auto group = [](const char *afk, const char *oms) {
        auto sa = makeRecord<TSA>();
        sa->AFK = QString::fromUtf8(afk);
        sa->OMS = QString::fromUtf8(oms);
        return sa;
    };
    // The order counts. The added salutation gets number 3, which the next entry renames, and the
    // added payment term gets 3 because term 1 is deleted only later. The renamed category 3 is
    // likewise the one added just before. A length of 256 is the first value above the limit of
    // 255.
    expectWrites(dos(), {
        {"salutation", [](auto &p) { return p.D_AANS_InsertUpdateDelete("I", "Meester ", -1); }, ""},
        {"salutation changed", [](auto &p) { return p.D_AANS_InsertUpdateDelete("U", "Dokter", 3); }, ""},
        {"salutation in use", [](auto &p) { return p.D_AANS_InsertUpdateDelete("D", "De heer", 1); },
         "De aanspreking wordt door een relatie gebruikt."},
        {"salutation deleted", [](auto &p) { return p.D_AANS_InsertUpdateDelete("D", "Mevrouw", 2); }, ""},
        {"extra field of a contact", [](auto &p) { return p.D_DOSADRBIJK_Insert("C", " Hobby ", "", 20); }, ""},
        {"extra field of kind X", [](auto &p) { return p.D_DOSADRBIJK_Insert("X", "Hobby", "", 20); },
         "Onbekende soort extra veld X."},
        {"extra field too long", [](auto &p) { return p.D_DOSADRBIJK_Insert("K", "Lang", "", 256); },
         "De lengte van een extra veld ligt tussen 1 en 255."},
        {"extra field renamed", [](auto &p) { return p.D_DOSADRBIJK_Update("C", "Sport", 1); }, ""},
        {"payment term", [&](auto &p) { return p.D_BV_InsertUpdate("I", term(-1, "Betalingsvoorwaarde (nieuw)", "X").get()); }, ""},
        {"payment term without text", [&](auto &p) { return p.D_BV_InsertUpdate("I", term(-1, " ", "F").get()); },
         "De omschrijving van de betalingsvoorwaarde mag niet leeg zijn."},
        {"payment term in use", [](auto &p) { return p.D_BV_Delete(2, "30 dagen"); },
         "De betalingsvoorwaarde wordt door een relatie gebruikt."},
        {"payment term deleted", [](auto &p) { return p.D_BV_Delete(1, "Contant"); }, ""},
        {"group", [&](auto &p) { return p.D_DOSSA_InsertUpdate("I", group("", "Prospecten").get()); }, ""},
        {"group with a taken code", [&](auto &p) { return p.D_DOSSA_InsertUpdate("I", group("K", "Andere").get()); },
         "Groep K bestaat al."},
        {"customers kept", [](auto &p) { return p.D_DOSSA_Delete("K"); },
         "De groepen Klanten en Leveranciers kunnen niet verwijderd worden."},
        {"category", [](auto &p) { return p.D_ADRFCAT_Insert("Facturen"); }, ""},
        {"category renamed", [](auto &p) { return p.D_ADRFCAT_Wijzig(3, "Aanmaningen"); }, ""},
        {"missing category", [](auto &p) { return p.D_ADRFCAT_Delete(9); }, "Categorie 9 bestaat niet."},
    });
    // Number 2 is gone and the others keep their numbers; a deletion does not close the gap, so
    // references from relations stay right.
    EXPECT_EQ(column(QStringLiteral("SELECT nr || ':' || oms FROM dosaans WHERE dossierid = 1 ORDER BY nr")),
              (QStringList{"1:De heer", "3:Dokter"}));
    // Renaming changed the text and left the length at 20. The refused kind X and the refused
    // field of 256 do not show here or elsewhere in this list.
    EXPECT_EQ(column(QStringLiteral("SELECT kl || volgnr || ':' || oms1 || ':' || veldlengte FROM dosadrbijk WHERE dossierid = 1 "
                                    "AND kl = 'C'")),
              QStringList{"C1:Sport:20"});
    // The new term was sent with "X" as mf and is kept with "M". The double colon shows an empty
    // second text and not NULL, because joining NULL with || would make the whole line NULL in
    // SQLite.
    EXPECT_EQ(column(QStringLiteral("SELECT nr || ':' || oms || ':' || oms2 || ':' || mf FROM dosbv WHERE dossierid = 1 ORDER BY nr")),
              (QStringList{"2:30 dagen::F", "3:Betalingsvoorwaarde (nieuw):Au comptant:M"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT afk FROM dossa WHERE dossierid = 1 AND oms = 'Prospecten'")), QStringLiteral("P"));
    // The two categories of the demo stand before the added one, which carries its new name.
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM dosadrfcat WHERE dossierid = 1 ORDER BY volgnr")),
              (QStringList{"Contracten", "Offertes", "Aanmaningen"}));
    // Level 1 may not change the reference tables either.
    setLevel(1);
    expectWrites(dos(), {{"a viewer", [](auto &p) { return p.D_ADRFCAT_Insert("Nog een"); },
                          "U heeft onvoldoende rechten voor deze actie."}});
}

TEST_F(DossierParameters, ExternalAccessOnlyForAnotherCustomerUpToTheGrantersLevel)
{
    // Access can only be given to a customer that exists, so a second office is added before the
    // calls.
    sql(QStringLiteral("INSERT INTO customers (klantid, naam) VALUES (5000, 'Boekhoudkantoor Peeters')"));
    // Level 3 is accepted and 4 refused, which puts the granting user at level 3. Dossier 2 is
    // refused because the session has dossier 1 open. The change comes after the second add has
    // been refused, so it works on the single grant that exists, and removing the demo's own grant
    // leaves that one alone.
    expectWrites(dos(), {
        {"own office", [](auto &p) { return p.S_Beheer_Toevoegen(1000, 1, 2, 2, false); },
         "Uw eigen kantoor heeft al toegang tot dit dossier."},
        {"unknown customer", [](auto &p) { return p.S_Beheer_Toevoegen(777, 1, 2, 2, false); }, "Klant 777 bestaat niet."},
        {"another dossier", [](auto &p) { return p.S_Beheer_Toevoegen(5000, 2, 2, 2, false); }, "Geen toegang."},
        {"above the granter", [](auto &p) { return p.S_Beheer_Toevoegen(5000, 1, 4, 2, false); },
         "U kan geen hoger niveau toekennen dan uw eigen niveau."},
        {"no level chosen", [](auto &p) { return p.S_Beheer_Toevoegen(5000, 1, -1, 2, false); },
         "Kies een gebruikersniveau."},
        {"added", [](auto &p) { return p.S_Beheer_Toevoegen(5000, 1, 3, 1, true); }, ""},
        {"added twice", [](auto &p) { return p.S_Beheer_Toevoegen(5000, 1, 3, 1, true); },
         "Klant 5000 heeft al toegang tot dit dossier."},
        {"changed", [](auto &p) { return p.S_Beheer_Wijzigen(5000, 1, 1, 0, false); }, ""},
        {"demo's removed", [](auto &p) { return p.S_DeleteExtAcc(4000); }, ""},
        {"removed twice", [](auto &p) { return p.S_DeleteExtAcc(4000); }, "Klant 4000 heeft geen toegang tot dit dossier."},
    });
    std::unique_ptr<TResult> r;
    auto sets = dos().S_GetExtAccList(r);
    ASSERT_TRUE(r && r->IsSuccess);
    auto *list = sets->GetDataSet(QStringLiteral("EXTACC"));
    ASSERT_TRUE(list);
    // One row proves two things: the second add made no double, and the grant of customer 4000 is
    // gone.
    ASSERT_EQ(list->RecordCount(), 1);
    list->First();
    EXPECT_EQ(list->FieldByName(QStringLiteral("CLID")).AsInteger(), 5000);
    EXPECT_EQ(list->FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Boekhoudkantoor Peeters"));
    // The level from the change, not the 3 with which the access was first given.
    EXPECT_EQ(list->FieldByName(QStringLiteral("KSBLEVEL")).AsInteger(), 1);
    EXPECT_EQ(list->FieldByName(QStringLiteral("MANDATARIS")).AsString(), QStringLiteral("N"));
}

TEST_F(DossierParameters, ThePasswordIsKeptAsASlowHashAndTheOldOneMustMatch)
{
    // Passwords travel as digests keyed with the customer number. An empty password is thus sent
    // as the digest of an empty text, which the server has to recognise as empty.
    const auto digest = [](const char *pw) { return MD5Hex(QStringLiteral("1000"), QString::fromUtf8(pw)); };
    // Starts from 'C' so that the last check can show that switching the password off brings back
    // this value and does not simply clear it.
    sql(QStringLiteral("UPDATE dossiers SET pwreq = 'C' WHERE dossierid = 1"));
    // While no password is set, the digest of an empty text serves as the old one. After that the
    // current password has to be given, and the refused change leaves "geheim" valid for the last
    // entry.
    expectWrites(dos(), {
        {"empty new password", [&](auto &p) { return p.S_Dossiers_ChangePW("KSB", "J", digest(""), digest("")); },
         "Het nieuwe paswoord mag niet leeg zijn."},
        {"switched on", [&](auto &p) { return p.S_Dossiers_ChangePW("KSB", "J", digest(""), digest("geheim")); }, ""},
        {"wrong old one", [&](auto &p) { return p.S_Dossiers_ChangePW("KSB", "J", digest("fout"), digest("nieuw")); },
         "Het oude paswoord is niet correct."},
        {"changed", [&](auto &p) { return p.S_Dossiers_ChangePW("KSB", "J", digest("geheim"), digest("nieuw")); }, ""},
    });
    const QString stored = scalar(QStringLiteral("SELECT pwhash FROM dossiers WHERE dossierid = 1"));
    // The prefix names the hash method, so a stored digest without the slow hash would fail here.
    EXPECT_TRUE(stored.startsWith(QLatin1String("pbkdf2-sha256$")));
    // The digest as the client sends it may not be found inside the stored text. Case is ignored
    // because the same hexadecimal digits can be written in capitals or small letters.
    EXPECT_FALSE(stored.contains(digest("nieuw"), Qt::CaseInsensitive));
    EXPECT_EQ(scalar(QStringLiteral("SELECT pwreq FROM dossiers WHERE dossierid = 1")), QStringLiteral("J"))
        << "the commercial module still asks";
    // Opening the dossier tests the stored hash in use: the replaced password is refused and the
    // current one accepted.
    EXPECT_FALSE(proxy().B_OpenSession(1, digest("geheim"))->IsSuccess);
    EXPECT_TRUE(proxy().B_OpenSession(1, digest("nieuw"))->IsSuccess);
    // Switching off asks for the current password just as changing does; the new one may then be
    // empty.
    expectWrites(dos(), {
        {"off with a wrong one", [&](auto &p) { return p.S_Dossiers_ChangePW("KSB", "N", digest(""), digest("")); },
         "Het oude paswoord is niet correct."},
        {"off", [&](auto &p) { return p.S_Dossiers_ChangePW("KSB", "N", digest("nieuw"), digest("")); }, ""},
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT pwreq FROM dossiers WHERE dossierid = 1")), QStringLiteral("C"));
}

TEST_F(DossierParameters, OnlyTheSystemLoginReadsAndChangesTheApiKey)
{
    // A key that may not upload is shown masked to the dossier's users.
    sql(QStringLiteral("UPDATE dosapi SET kind = 0 WHERE dossierid = 1"));
    const QString key = scalar(QStringLiteral("SELECT apikey FROM dosapi WHERE dossierid = 1"));
    // The length has to be right before the mask is compared: 4 visible characters and 36 stars
    // make 40.
    ASSERT_EQ(key.size(), 40) << "the demo's key";
    auto shown = dos().D_API_Get();
    ASSERT_TRUE(shown->IsSuccess);
    EXPECT_EQ(shown->Par1, key.left(4) + QString(36, QLatin1Char('*')));
    // The kind set above comes back as a number next to the masked key.
    EXPECT_EQ(shown->DPar1, 0);
    // The key offered has the full length of 40, so the refusal is about who asks and not about
    // the form of the key.
    expectWrites(dos(), {{"demo", [](auto &p) { return p.D_API_Save(QString(40, QLatin1Char('a')), 1); },
                          "Enkel de systeembeheerder kan de API key wijzigen."}});

    // A connection of its own leaves the fixture's one logged in as the demo user. It is declared
    // before the proxy that uses it, and so outlives it.
    ksb::datasnap::TDSConnection system;
    loginSystem(system);
    TDOSServerMethodsClient sys(&system, false);
    EXPECT_EQ(sys.D_API_Get()->Par1, key);
    // A user interface could send back the masked text it was shown. Accepting that would
    // overwrite the real key with stars.
    EXPECT_FALSE(sys.D_API_Save(shown->Par1, 1)->IsSuccess) << "a masked key is no key";
    ASSERT_TRUE(sys.D_API_Save(QString(40, QLatin1Char('b')), 1)->IsSuccess);
    // Read with the server's own function, which shows that the kind is stored together with the
    // key.
    EXPECT_EQ(ksb::standin::dossierApiKey(server->storage().db(), 1).kind, 1);
    // The system login gets the new key in full, even though its kind is now 1.
    EXPECT_EQ(sys.D_API_Get()->Par1, QString(40, QLatin1Char('b')));
}

TEST_F(DossierParameters, ThePeppolIdAndTheCheckOfTheRelations)
{
    std::unique_ptr<TResult> r;
    auto sets = dos().S_PEPPOL_ReadReceiverPar(1, r);
    ASSERT_TRUE(r && r->IsSuccess);
    auto *qry = sets->GetDataSet(QStringLiteral("QRY"));
    // Both the data set and its single row are needed before the field can be read, so the test
    // stops here if either is lacking.
    ASSERT_TRUE(qry && qry->RecordCount() == 1);
    qry->First();
    const QString id = qry->FieldByName(QStringLiteral("peppol_receiver_id")).AsString();
    EXPECT_EQ(id, QStringLiteral("0208:0123456749"));
    // The id just read goes unchanged into the lookup, which ties the dossier's own setting to
    // what the network knows.
    EXPECT_TRUE(dos().D_PEPPOL_IDLookup(0, id)->IsSuccess) << "known to the network";
    // Dossier 2 is not the one that is open. The call puts a new result in r, so the earlier
    // success cannot be mistaken for this one.
    dos().S_PEPPOL_ReadReceiverPar(2, r);
    EXPECT_FALSE(r->IsSuccess);

    // The same record is offered twice, first by the demo user and then by the system
    // administrator, so the login is the only difference between refusal and acceptance.
    auto job = makeRecord<TRPars>();
    job->RModule = QStringLiteral("DOS");
    job->RSoort = 3;
    job->MSoort = 1;
    job->RNr = 2001;
    job->RNaam = QStringLiteral("Controle Adressen op PEPPOL ");
    job->Par1B = true;
    EXPECT_EQ(proxy().S_BS_Add(job.get())->ExtMss, QStringLiteral("Enkel de systeembeheerder kan de controle op PEPPOL uitvoeren."));
    ksb::datasnap::TDSConnection system;
    loginSystem(system);
    ASSERT_TRUE(TKSBServerMethodsClient(&system, false).S_BS_Add(job.get())->IsSuccess);
    // The check of the relations happens here; until the pending jobs are run the table has
    // nothing to show for the accepted job.
    ksb::standin::runPendingJobs(server->storage().db());
    // Two customers show the two outcomes: one registered on the network and one that has no id to
    // look up.
    EXPECT_EQ(column(QStringLiteral("SELECT klnr || ':' || status FROM dospeppolcheck WHERE dossierid = 1 AND klnr IN "
                                    "('000004/000', '000006/000') ORDER BY klnr")),
              (QStringList{"000004/000:Geregistreerd", "000006/000:Geen PEPPOL id"}));
    // Customers are the only relations checked, so no row of another kind may have been written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dospeppolcheck WHERE kl <> 'K'")), QStringLiteral("0"));
}

TEST_F(DossierParameters, TheUpdaterComesWithItsSizeAndDigest)
{
    std::unique_ptr<TResult> r;
    // Even when there is nothing to download the call has to give a result, which is why the
    // pointer is checked before its success flag.
    auto none = dos().D_GetUpdateProg(r);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->IsSuccess) << "no catalogue yet";
    // The catalogue is filled while the server is already running, and the next call finds it
    // without a restart.
    ksb::standin::UpdateCatalogue::seedDemo(dir.filePath(QStringLiteral("updates")));
    auto stream = dos().D_GetUpdateProg(r);
    ASSERT_TRUE(r && r->IsSuccess) << r->ExtMss.toStdString();
    ASSERT_TRUE(stream);
    // The stream is read to its end once and the bytes are kept, as the size and the digest both
    // have to be taken over the same content.
    const QByteArray bytes = stream->readAll();
    EXPECT_TRUE(bytes.startsWith("QV5Updates demo build"));
    EXPECT_EQ(r->DPar1, bytes.size());
    // The digest is SHA-256 in small hexadecimal letters, the form that toHex gives. The
    // comparison is exact, so capitals would fail.
    EXPECT_EQ(r->Par1, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
}

} // namespace
