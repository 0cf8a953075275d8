/*
 * Covers the dossier records: relations and their contacts, the SQL that a relation selection
 * builds, user keys and lists, dossier settings, CRM mails, PEPPOL settings and images. Many tests
 * compare whole texts, so blanks and line ends in the generated SQL, mail and JSON are part of
 * what is fixed here. A selection passes its search value as the parameter :sel, while kinds and
 * tags are quoted into the SQL text itself. Several classes differ in whether their constructor
 * applies defaults or leaves that to Initialiseren, and the tests record which does what.
 */
#include "DOS500Objects.h"

#include <gtest/gtest.h>

#include <QDateTime>

using ksb::datasnap::makeRecord;

namespace {

// A lone carriage return, without line feed, separates the lines in the ToString texts;
// AdresToString uses CR LF instead.
const QString CR(QChar(13));

// ---- relations ------------------------------------------------------------------------

TEST(TADRTest, StartsZeroedUntilInitialised)
{
    // The constructor leaves the fields empty or zero. Code that needs the currency or the payment
    // defaults has to call Initialiseren itself.
    auto adr = makeRecord<TADR>();
    EXPECT_TRUE(adr->Munt.isEmpty());
    EXPECT_EQ(adr->Betvw, 0);
    adr->Initialiseren();
    EXPECT_EQ(adr->Munt, "EUR");
    EXPECT_EQ(adr->Betvw, 1);
    EXPECT_EQ(adr->BTWp, "?");
    EXPECT_EQ(adr->Taal, 100);
    EXPECT_EQ(adr->KSBLocked, "N");
    EXPECT_EQ(adr->Aans3, 1);
}

TEST(TADRTest, TextRenderings)
{
    // The address is filled in two steps, so the same methods are seen first with parts missing
    // and then complete.
    TADR a;
    a.KL = "K";
    a.KLNR = "1001";
    a.Naam1 = "Bakkerij Peeters";
    a.ISOLand = "BE";
    EXPECT_EQ(a.ToString2(), "Bakkerij Peeters" + CR + "BE"); // no comma without PC and GEM
    EXPECT_EQ(a.NaamGem(), "Bakkerij Peeters");              // no leading blank

    a.Naam2 = "Afdeling Brood";
    a.Adres = "Kerkstraat 1";
    a.PC = "1000";
    a.GEM = "Brussel";
    a.Voornaam = " Jan ";
    // Compare the last line with the first case: the country stood alone as "BE", and once
    // postcode and town are known it becomes "1000 Brussel ,BE".
    EXPECT_EQ(a.ToString2(),
              "Bakkerij Peeters" + CR + "Afdeling Brood" + CR + "Kerkstraat 1" + CR + "1000 Brussel ,BE");
    // This longer text leaves out Naam2 and has no comma before the country, unlike ToString2.
    EXPECT_EQ(a.ToString(), "Soort Adres: K" + CR + "Nummer: 1001" + CR + "Bakkerij Peeters" + CR
                  + "Kerkstraat 1" + CR + "1000 Brussel BE");
    // The first name is trimmed, from " Jan " to "Jan", and put in front. GetKLGeg(0) gives the
    // same text without the first name.
    EXPECT_EQ(a.NaamGem(), "Jan Bakkerij Peeters, Brussel");
    EXPECT_EQ(a.GetKLGeg(0), "Bakkerij Peeters, Brussel");
    EXPECT_EQ(a.GetKLGeg(1), "");
    EXPECT_EQ(a.AdresToString(), "Kerkstraat 1\r\n1000 Brussel");
}

TEST(TADRContactTest, AssignCopiesTagsButNotTheReadFlag)
{
    TADRContact src;
    src.Naam = "Els";
    src.TelNr = "02 123";
    src.EmailAdres = "els@example.be";
    src.Tags = {"vip", "nieuwsbrief"};
    src.TagsIngelezen = true;
    TADRContact dst;
    dst.Assign(src);
    // Emptying the source list after the copy shows that the target has its own tags and does not
    // look into the source.
    src.Tags.clear();
    EXPECT_EQ(dst.Tags, QStringList({"vip", "nieuwsbrief"}));
    // The tags came across but the flag that says they were read did not, so for the target it is
    // still false.
    EXPECT_FALSE(dst.TagsIngelezen);
    EXPECT_EQ(dst.ToString2(), "Els" + CR + "02 123" + CR + "els@example.be");
    dst.KL = "K";
    dst.KLnr = "7";
    dst.ContactId = 2;
    EXPECT_EQ(dst.ToString(), "Soort: K Nr: 7 ContactID:2 Naam: Els");
}

TEST(TADRFullTest, CommercialPartFollowsTheKind)
{
    // The letter given to the constructor picks the class and the defaults of the commercial part:
    // "L" gives a plain TADRCOM with the codes AF010 and AC010, "K" gives a TADRCOMKL with VF010
    // and VC010.
    TADRFull supplier("L");
    EXPECT_EQ(supplier.ADRCom->wireClassName(), "DOS500Objects.TADRCOM");
    EXPECT_EQ(supplier.ADRCom->SoortF, "AF010");
    EXPECT_EQ(supplier.ADRCom->SoortC, "AC010");
    EXPECT_EQ(supplier.ADRCom->KlPrijs, "AKP");
    EXPECT_FALSE(supplier.IsSuccess); // the result part is not initialised
    EXPECT_TRUE(supplier.ADR->Munt.isEmpty());

    TADRFull customer("K");
    auto *kl = dynamic_cast<TADRCOMKL *>(customer.ADRCom.get());
    ASSERT_NE(kl, nullptr);
    EXPECT_EQ(kl->SoortF, "VF010");
    EXPECT_EQ(kl->SoortC, "VC010");
    EXPECT_EQ(kl->KlPrijs, "VKP");
    EXPECT_EQ(kl->DocIncl, "E");
    EXPECT_EQ(kl->ArtOms, 100);

    // False here says only that nothing has set the result part yet. It is not a failure, and it
    // differs from a new TResult, which starts as a success.
    auto made = makeRecord<TADRFull>();
    EXPECT_FALSE(made->IsSuccess);
}

TEST(TADRKSBTest, CustomerAndSupplierDefaults)
{
    auto k = makeRecord<TADRKsbK>();
    EXPECT_TRUE(k->Rappels.isEmpty()); // no constructor defaults
    // The limit is set first so that the reset is visible: Initialiseren brings the customer limit
    // back to 0, whereas the supplier class further down keeps its 500.
    k->Limiet = 500;
    k->Initialiseren();
    EXPECT_EQ(k->Rappels, "J");
    EXPECT_EQ(k->RapMethod, 0);
    EXPECT_EQ(k->RapContactId, 0);
    EXPECT_EQ(k->KVerz, "N");
    EXPECT_EQ(k->Limiet, 0);
    EXPECT_EQ(k->Btwt, 0);
    EXPECT_EQ(k->KRating, 0);
    // Paper and e-mail are bits, so one value can ask for both: the two combined give 3.
    EXPECT_EQ(TADRKsbK::kRapPapier | TADRKsbK::kRapEmail, 3);

    TADRKsbL l;
    l.Limiet = 500;
    l.Initialiseren();
    EXPECT_EQ(l.Beto, "J");
    EXPECT_EQ(l.BetDerde, "N");
    EXPECT_EQ(l.Limiet, 500); // left as it was
}

// ---- relation selection ---------------------------------------------------------------

TEST(TADRSelTest, DefaultSelection)
{
    auto sel = makeRecord<TADRSel>();
    // The kind is written into the text, but the search value stays a parameter. Its default "%"
    // matches any name, so a new selection finds all customers that have one.
    EXPECT_EQ(sel->GetSelectie(), " WHERE DOSADR.kl IN ('K')\r\n AND upper(DOSADR.naam1) LIKE upper(:sel)");
    EXPECT_EQ(sel->SelParameter(), "%");
    EXPECT_EQ(sel->GetSortAndOffset(), "ORDER BY naam1");
    const QString tables = sel->GetTabellen();
    // Without the Cp flag the join is held to contact 0, so a relation with several contacts still
    // gives one row from this join.
    EXPECT_TRUE(tables.startsWith("FROM DOSADR\r\nINNER JOIN DOSCONTACTS\r\n ON DOSADR.KL=DOSCONTACTS.KL "
                                  "AND DOSADR.KLNR=DOSCONTACTS.KLNR AND DOSCONTACTS.CONTACTID=0\r\n"));
    // The balance subquery is added on request; an ordinary search does not pay for it.
    EXPECT_FALSE(tables.contains("Saldo"));
    EXPECT_TRUE(tables.endsWith("LEFT JOIN DOSADRCOMLV ON DOSADR.klnr=DOSADRCOMLV.klnr and DOSADR.kl='L'"));
}

TEST(TADRSelTest, Conditions)
{
    // Each row switches off all but one condition. Kind "X" adds no kind condition, a Selop of -1
    // or 99 adds no search, KSBLocked true adds no block test and Soort -1 adds no type test. With
    // nothing left the word WHERE must disappear as well. The expected texts also fix the blanks:
    // a search or kind follows WHERE after one blank, the other conditions after two.
    struct Row {
        const char *name;
        QString kl;
        int selop;
        bool ksbLocked;
        int soort;
        QString expected;
    } rows[] = {
        {"both kinds", "KL", -1, true, -1, " WHERE DOSADR.kl IN ('K','L')"},
        {"all kinds, nothing else", "X", -1, true, -1, ""},
        {"empty kinds", "", -1, true, -1, ""},
        {"bookkeeping block alone", "X", -1, false, -1, " WHERE  DOSADR.ksblocked<>'J'"},
        {"persons only", "X", 99, true, 1, " WHERE  DOSADR.Soort=1"},
        {"all names", "X", 1, true, -1,
         " WHERE (upper(DOSADR.naam1) LIKE upper(:sel) OR upper(DOSADR.naam2) LIKE upper(:sel) OR "
         "upper(DOSADR.naam3) LIKE upper(:sel) OR upper(DOSADR.voornaam) LIKE upper(:sel))"},
        {"number, not upper-cased", "X", 2, true, -1, " WHERE DOSADR.klnr LIKE upper(:sel)"},
        {"quote in a kind", "K'", -1, true, -1, " WHERE DOSADR.kl IN ('K','''')"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new selection for each row, so that settings of an earlier row cannot leak into the
        // next.
        auto sel = makeRecord<TADRSel>();
        sel->Kl = row.kl;
        sel->Selop = row.selop;
        sel->KSBLocked = row.ksbLocked;
        sel->Soort = row.soort;
        EXPECT_EQ(sel->GetSelectie(), row.expected);
    }
}

TEST(TADRSelTest, ExtendedSelectionTagsAndPaging)
{
    auto sel = makeRecord<TADRSel>();
    sel->Kl = "X";
    sel->Selop = -1;
    sel->UitgSelectie = 4;
    // The selection knows only the number of the extended condition; the handler supplies the SQL
    // for it. An empty answer means that there is no condition for that number.
    sel->OnZoekUitgSel = [](int nr, QString &cond) { cond = nr == 4 ? "DOSADR.groep='A'" : ""; };
    EXPECT_EQ(sel->GetSelectie(), " WHERE  DOSADR.groep='A'");

    // Cp takes away the limit to contact 0, so the contact join now ends after KLNR and each
    // contact of a relation takes part.
    sel->Cp = true;
    // Every tag becomes an inner join under its own alias, tag1 and tag2, so a contact must carry
    // both tags to be found. Tags are literals in the SQL, which is why the quote in o'brien has
    // to be doubled.
    sel->AddTag("vip");
    sel->AddTag("o'brien");
    const QStringList lines = sel->GetTabellen().split("\r\n");
    EXPECT_EQ(lines[2], " ON DOSADR.KL=DOSCONTACTS.KL AND DOSADR.KLNR=DOSCONTACTS.KLNR");
    EXPECT_EQ(lines[3], "INNER JOIN DOSADRTAG tag1 ON DOSADR.KL=tag1.KL AND DOSADR.KLNR=tag1.KLNR AND "
                        "tag1.CONTACTID=DOSCONTACTS.CONTACTID and tag1.tag ='vip'");
    EXPECT_TRUE(lines[4].endsWith("tag2.tag ='o''brien'"));

    // With EnkelSaldo the balance subquery is an inner join, so relations without a row in it drop
    // out of the result.
    sel->Saldo = true;
    sel->EnkelSaldo = true;
    EXPECT_TRUE(sel->GetTabellen().contains("\r\nINNER JOIN ( \r\n SELECT KL,DOSADR.KLNR,"));

    // Records are counted from 1 and both ends are included: 51 to 100 skips 51 - 1 = 50 rows and
    // fetches 100 - 51 + 1 = 50.
    sel->Sorted = 5;
    sel->FromRecord = 51;
    sel->ToRecord = 100;
    EXPECT_EQ(sel->GetSortAndOffset(),
              "ORDER By Saldo Desc,Naam1\r\n OFFSET 50 ROWS FETCH NEXT 50 ROWS ONLY");
    sel->Sorted = 9;
    sel->FromRecord = 1;
    sel->ToRecord = 50;
    EXPECT_EQ(sel->GetSortAndOffset(), " OFFSET 0 ROWS FETCH NEXT 50 ROWS ONLY");

    // Assign takes over the condition number and the tags but not the handler, so whoever uses a
    // copy must attach a handler before extended condition 4 works again.
    TADRSel copy;
    copy.Assign(*sel);
    EXPECT_FALSE(copy.OnZoekUitgSel);
    EXPECT_EQ(copy.Tag, sel->Tag);
    EXPECT_EQ(copy.UitgSelectie, 4);
    EXPECT_EQ(copy.GetSelectie(), ""); // without the event no extended condition
}

TEST(TADRSelTest, SearchValueIsCutForNumberAndCountry)
{
    auto sel = makeRecord<TADRSel>();
    // Twelve digits and a wildcard, longer than the number and country searches allow. The cut
    // keeps the first 10 characters for a number and the first 2 for a country, so the closing "%"
    // is lost and the search becomes an exact one. A name search keeps the whole text.
    sel->Sel = "123456789012%";
    QVariantHash params;
    sel->Selop = 2;
    sel->AddToParams(params);
    EXPECT_EQ(params.value("sel").toString(), "1234567890");
    sel->Selop = 7;
    EXPECT_EQ(sel->SelParameter(), "12");
    sel->Selop = 0;
    EXPECT_EQ(sel->SelParameter(), "123456789012%");
    EXPECT_EQ(TADRSel::SearchCaptions().value(23), "BTWNR");
    EXPECT_EQ(TADRSel::SortCaptions().value(5), "SALDO AFLOPEND");
}

// ---- user parameters and user list ----------------------------------------------------

TEST(TUserParTest, KeysAndHash)
{
    // The expected values are the published ones of the lookup3 hash function. For no bytes and
    // seed 0 it returns its starting constant, and the last pair shows that the seed changes the
    // result.
    EXPECT_EQ(HashLittle("", 0, 0), 0xdeadbeefu);
    EXPECT_EQ(HashLittle("Four score and seven years ago", 30, 0), 0x17770551u);
    EXPECT_EQ(HashLittle("Four score and seven years ago", 30, 1), 0xcd628161u);

    TTUserParKeyEqualityComparer cmp;
    // Keys are case-sensitive, so "KSB" and "ksb" are different settings. Equal keys must hash
    // alike or lookups would miss them; that these two unequal keys also hash differently holds
    // for this pair and is not a general promise.
    const TUserParKey a("KSB", 1, 7);
    const TUserParKey b("ksb", 1, 7);
    EXPECT_FALSE(cmp.Equals(a, b));
    EXPECT_TRUE(cmp.Equals(a, TUserParKey("KSB", 1, 7)));
    EXPECT_FALSE(cmp.Equals(a, TUserParKey("KSB", 2, 7)));
    EXPECT_EQ(cmp.GetHashCode(a), cmp.GetHashCode(TUserParKey("KSB", 1, 7)));
    EXPECT_NE(cmp.GetHashCode(a), cmp.GetHashCode(b));

    // QHash does not use the comparer class but the equality and hash function of the key type, so
    // this checks separately that those keep the two spellings apart as well.
    QHash<TUserParKey, int> byKey;
    byKey.insert(a, 1);
    byKey.insert(b, 2);
    EXPECT_EQ(byKey.size(), 2);
    EXPECT_EQ(byKey.value(TUserParKey("KSB", 1, 7)), 1);

    TUserPar p(a);
    EXPECT_EQ(p.Key.App, "KSB");
    EXPECT_EQ(p.Key.Nr, 7);
}

TEST(TUserlistTest, EntriesNamesAndTheEverybodyEntry)
{
    // Logins are matched without regard to case, though the list keeps the spelling given first. A
    // lookup gives the name, the login itself when the name is empty, and the text asked for when
    // the login is unknown.
    TUserlist list;
    list.Add("jan", "Jan Peeters");
    list.Add("els", "");
    EXPECT_THROW(
        {
            try {
                list.Add("JAN", "ander");
            } catch (const ksb::rtl::Exception &e) {
                EXPECT_EQ(e.message(), "JAN bestaat al in de lijst.");
                // The inner catch is there to check the message; the exception has to go on, or
                // EXPECT_THROW would report that nothing was thrown.
                throw;
            }
        },
        ksb::rtl::Exception);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetName("els"), "els");
    EXPECT_EQ(list.GetName("onbekend"), "onbekend");
    EXPECT_EQ(list.GetName("JAN"), "Jan Peeters");
    // A position outside the list gives an empty name here, while GetLogin and Delete throw for a
    // wrong position.
    EXPECT_EQ(list.GetName(5), "");
    QString name;
    EXPECT_FALSE(list.TryGetValue("piet", name));
    EXPECT_TRUE(name.isEmpty());

    // The everybody entry takes position 0 and moves the real users up by one, so "jan" goes from
    // 0 to 1. Its login is empty. Positions obtained before the switch are no longer valid after
    // it.
    list.SetAllemaal(true);
    EXPECT_EQ(list.GetName(0), "(Allemaal)");
    EXPECT_EQ(list.GetLogin(0), "");
    EXPECT_EQ(list.GetLogin(1), "jan");
    // Two users and the everybody entry fill positions 0 to 2, so 3 is the first one outside.
    EXPECT_THROW(list.GetLogin(3), std::out_of_range);
    EXPECT_THROW(list.Insert(4, "x", "X"), std::out_of_range);
    EXPECT_THROW(list.Delete(-1), std::out_of_range);
    // GetNames returns the stored names as they are: "els" shows as an empty string here, although
    // GetName would fall back to her login.
    EXPECT_EQ(list.GetNames(), QStringList({"(Allemaal)", "Jan Peeters", ""}));
    list.SetAllemaal(false);
    EXPECT_EQ(list.GetLogin(0), "jan");

    // The everybody entry counts as an item, so an otherwise empty list has Count 1. Code that
    // tests for users has to allow for that.
    list.Clear();
    list.SetAllemaal(true);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetName(0), "(Allemaal)");
}

// ---- dossier variables ----------------------------------------------------------------

TEST(TDOSVarTest, DossierParameterRows)
{
    TDOSVar var;
    // Reading through the pointer also shows that the constructor creates the PEPPOL settings; -1
    // means that no access point has been chosen.
    EXPECT_EQ(var.DossierPEPPOLPars->peppol_ap_id, -1);
    // Row 8 is the VAT number. Blanks and dots are removed and the two country letters are split
    // off, so the text becomes "BE" and "0123456749".
    var.SetDossierParameter(8, " BE0123.456.749 ");
    EXPECT_EQ(var.DossierBTWnrZonder, "0123456749");
    EXPECT_EQ(var.DossierCountryCode, "BE");
    EXPECT_EQ(var.S_DossierInfo().BTWnr, "0123456749");

    var.MakeFormats();
    EXPECT_EQ(var.FormatB, "#,##0"); // no row 19: 0 decimals
    EXPECT_EQ(var.FormatA, "#,##0.##");
    var.SetDossierParameter(19, "3");
    var.MakeFormats();
    EXPECT_EQ(var.DefaultDec, 3);
    EXPECT_EQ(var.FormatB, "#,##0.000");
    // Text that is not a number falls back to 2 decimals, which differs from an absent row: that
    // gives 0. The formats follow when MakeFormats runs again after the change.
    var.SetDossierParameter(19, "x");
    var.MakeFormats();
    EXPECT_EQ(var.DefaultDec, 2);
    EXPECT_EQ(var.FormatB, "#,##0.00");

    var.SetDossierParameter(18, "EUR");
    // A symbol of blanks counts as none, and the currency code of row 18 takes its place. With the
    // first argument false the result is the euro sign, whatever the row holds.
    var.SetMuntSymbool(true, "  ");
    EXPECT_EQ(var.DefaultMuntSymbool, "EUR");
    var.SetMuntSymbool(false, "");
    EXPECT_EQ(var.DefaultMuntSymbool, QStringLiteral("€"));

    // Only the country letters in front are dropped for the dossier info; letters further on, such
    // as the B01 of a Dutch number, belong to the number and stay.
    var.DossierBTWnrZonder = "NL123456789B01";
    EXPECT_EQ(var.S_DossierInfo().BTWnr, "123456789B01");

    var.SetDossierParameter(13, "BE68539007547034");
    var.Initialiseren();
    EXPECT_TRUE(var.DossierNaam.isEmpty());
    EXPECT_EQ(var.DefaultKoersDec, 8);
    EXPECT_EQ(var.DossierIBAN, "BE68539007547034"); // kept by Initialiseren
}

// ---- CRM ------------------------------------------------------------------------------

TEST(TCRMActiviteitTest, MailOfABareActivity)
{
    // Customer and contact are passed as null, which is allowed: their rows are simply left out of
    // the mail.
    TCRMActiviteit act;
    act.Initialiseren();
    act.Oms = "Bellen";
    act.Aangemaakt = "jan";
    act.Opvolging = "jan";
    // The whole part counts days from 30 December 1899 and the fraction is the time of day, so .5
    // is noon. An unset date of 0 therefore prints as 30/12/1899.
    act.StartDatum = 45292.5; // 2024-01-01 12:00
    const QStringList lines = act.GenerateEmail(nullptr, nullptr, "https://example.be").split("\r\n");
    EXPECT_EQ(lines.first(), "<style type=\"text/css\">");
    EXPECT_TRUE(lines.contains("<th class=\"tg-13pz\" colspan=\"2\">Bellen</th>"));
    EXPECT_TRUE(lines.contains("<td class=\"tg-yw4l\">01/01/2024 12:00:00</td>"));
    EXPECT_TRUE(lines.contains("<td class=\"tg-yw4l\">30/12/1899</td>")); // end date 0 still shown
    // The maker is mentioned only when someone else does the follow-up. Here both are "jan", so
    // the row is missing; it appears once the follow-up goes to "els".
    EXPECT_FALSE(lines.contains("<td class=\"tg-yw4l\">Opgemaakt door</td>"));
    EXPECT_FALSE(lines.contains("<td class=\"tg-9hbo\">Klant</td>"));
    EXPECT_EQ(lines.last(), "Gegenereerd door https://example.be<br><br>");
    EXPECT_EQ(lines.filter("<tr><td colspan=\"2\"><br></td></tr>").size(), 2);

    act.Opvolging = "els";
    EXPECT_TRUE(act.GenerateEmail(nullptr, nullptr).contains("<td class=\"tg-yw4l\">Opgemaakt door</td>"));
}

// Texts typed by users go into HTML, so markup in them must arrive as visible characters and not
// as tags.
TEST(TCRMActiviteitTest, MailEscapesInsertedTexts)
{
    TCRMActiviteit act;
    act.Oms = "<script>x</script>";
    act.Commentaar = "regel 1\r\n<b>vet</b> & co";
    TADR klant;
    klant.Naam1 = "A & B <bv>";
    klant.GEM = "Gent";
    const QString mail = act.GenerateEmail(&klant, nullptr);
    EXPECT_FALSE(mail.contains("<script>"));
    EXPECT_TRUE(mail.contains("&lt;script&gt;x&lt;/script&gt;"));
    EXPECT_TRUE(mail.contains("<td class=\"tg-9hbo\">A &amp; B &lt;bv&gt;<br>Gent</td>"));
    // Each line of the comment ends in a real <br>, the last one included, while the typed <b> is
    // escaped. The escaping has to come before the breaks are added, or they would turn into text
    // too.
    EXPECT_TRUE(mail.contains("regel 1<br>\r\n&lt;b&gt;vet&lt;/b&gt; &amp; co<br>\r\n</td>"));
}

// Assign of an activity is a partial copy: EinddatumSoort and Contact keep the values of the
// target, so 2 and "Els" must not come across.
TEST(TCRMTest, AssignAndDefaults)
{
    TCRMActiviteit src;
    src.Oms = "Afspraak";
    src.EinddatumSoort = 2;
    src.Contact = "Els";
    src.Locatie = "Gent";
    src.Factureerbaar = true;
    TCRMActiviteit dst;
    dst.Assign(src);
    EXPECT_EQ(dst.Oms, "Afspraak");
    EXPECT_EQ(dst.Locatie, "Gent");
    EXPECT_TRUE(dst.Factureerbaar);
    EXPECT_EQ(dst.EinddatumSoort, 0); // not copied
    EXPECT_TRUE(dst.Contact.isEmpty());

    const double before = ksb::rtl::toDateTime(QDateTime::currentDateTime());
    auto ticket = makeRecord<TCRMTicket>();
    EXPECT_EQ(ticket->TicketID, -1);
    EXPECT_EQ(ticket->GroepId, -1);
    EXPECT_EQ(ticket->PriorityId, -1);
    EXPECT_GE(ticket->CreateTs, before);
    // Exact equality requires one clock reading for both fields; two readings could differ by a
    // millisecond and make a new ticket look as if it had been handled already.
    EXPECT_EQ(ticket->LastActionTS, ticket->CreateTs);
    auto att = makeRecord<TCRMTicketAtt>();
    EXPECT_EQ(att->AttId, -1);
    EXPECT_EQ(makeRecord<TCRMTicketDoc>()->TicketID, -1);
}

// ---- PEPPOL ---------------------------------------------------------------------------

TEST(TDOSpeppolParsTest, SetDataStopsAtTheFirstMissingMember)
{
    // The members are read in a fixed order and reading ends at the first one that is absent.
    // PROCESS_VER_EMAIL_Send and AXWAY_Token are present in this text, but an earlier member is
    // not, so they keep their defaults.
    TDOSpeppolPars p;
    p.SetData(0, "0208:0123456749",
              R"({"PROCESS_AAN_Id":2,"PROCESS_AAN_EMAIL_Send":true,"PROCESS_AAN_EMAIL_TO":"a@x.be",
                  "PROCESS_AAN_EMAIL_CC":"c@x.be","PROCESS_AAN_EMAIL_BCC":"b@x.be",
                  "PROCESS_VER_EMAIL_Send":true,"AXWAY_Token":"t"})");
    EXPECT_EQ(p.peppol_ap_id, 0);
    EXPECT_EQ(p.peppol_id, "0208:0123456749");
    EXPECT_EQ(p.process_aan_id, 2);
    EXPECT_TRUE(p.process_aan_email_send);
    EXPECT_EQ(p.process_aan_email_bcc, "b@x.be");
    EXPECT_FALSE(p.process_ver_email_send);
    EXPECT_TRUE(p.axway_token.isEmpty());

    // Settings from the previous call must not linger: with an empty text process_aan_id goes from
    // 2 back to 0, while the two identifiers are still taken from the arguments.
    p.SetData(1, "id", "");
    EXPECT_EQ(p.peppol_ap_id, 1);
    EXPECT_EQ(p.peppol_id, "id");
    EXPECT_EQ(p.process_aan_id, 0);
    // A value of the wrong JSON type is not converted, so the text "2" leaves the number at 0; a
    // document that is an array instead of an object sets nothing. Neither raises an exception.
    p.SetData(1, "id", R"({"PROCESS_AAN_Id":"2"})"); // of another type
    EXPECT_EQ(p.process_aan_id, 0);
    p.SetData(1, "id", "[1,2]");
    EXPECT_TRUE(p.process_aan_email_to.isEmpty());
}

TEST(TDOSpeppolTest, NewRecordsAndUploadParameters)
{
    // This class has its own defaults but leaves the report fields it inherits empty, whereas a
    // plain TRPars starts with the module "KSB".
    auto mail = makeRecord<TDOSpeppolmailPars>();
    EXPECT_TRUE(mail->OnlyNotMailed);
    EXPECT_EQ(mail->AantalPerBericht, 10);
    EXPECT_EQ(mail->RNr, 0);
    EXPECT_TRUE(mail->RModule.isEmpty()); // the report defaults are not applied

    auto doc = makeRecord<TDOSpeppol>();
    EXPECT_EQ(doc->ap_id, -1);
    EXPECT_EQ(doc->Period, -1);
    EXPECT_EQ(doc->ksb_volgnr, -1);
    auto sel = makeRecord<TDOSpeppolsel>();
    EXPECT_EQ(sel->ToRecord, -1);

    // The result is compared as text, so the blanks around the colons and the CR LF line ends
    // count. The quote in the daybook code must be escaped, or the JSON would end its string too
    // early.
    EXPECT_EQ(TDOSpeppol::MakeUploadParams(3, "A", "AK\"1"),
              "{\r\n\"bjnr\" : 3,\r\n\"soortdoc\" : \"A\",\r\n\"dagb\" : \"AK\\\"1\"\r\n}");
}

// ---- images and print-list parameters -------------------------------------------------

TEST(TDOSBMPListTest, LookupsByNameAndNumber)
{
    // Two images share one name and differ in number, because a name need not be unique in this
    // list; the lookups below show which of them is meant.
    TDOSBMPList list;
    for (int nr : {1, 2}) {
        auto bmp = std::make_unique<TDOSBMP>();
        bmp->Naam = "Logo";
        bmp->Volgnr = nr;
        list.Items.push_back(std::move(bmp));
    }
    TDOSBMP *found = nullptr;
    // Names are compared with case, so "logo" finds nothing. When several match, the first in the
    // list is returned.
    EXPECT_FALSE(list.TryGetValue(QString("logo"), found));
    EXPECT_TRUE(list.TryGetValue(QString("Logo"), found));
    EXPECT_EQ(found->Volgnr, 1);
    // Setting a file by name goes to the first image of that name that has no file yet. The calls
    // fill number 1, then number 2, and the third finds none left and returns false.
    EXPECT_TRUE(list.TrySetFName(QString("Logo"), "/tmp/a.png"));
    EXPECT_TRUE(list.TrySetFName(QString("Logo"), "/tmp/b.png"));
    EXPECT_FALSE(list.TrySetFName(QString("Logo"), "/tmp/c.png"));
    EXPECT_EQ(list[1]->LocalFName, "/tmp/b.png");
    // The argument is the image number, the answer a position from 0: number 2 stands at position
    // 1, and an unknown number gives -1.
    EXPECT_EQ(list.IndexOf(2), 1);
    EXPECT_EQ(list.IndexOf(9), -1);
    // By number there is no such condition: the file already set for image 2 is replaced.
    EXPECT_TRUE(list.TrySetFName(2, "/tmp/d.png"));
    EXPECT_EQ(list[1]->LocalFName, "/tmp/d.png");

    QStringList files;
    // A range loop visits the images in list order, which is also the order in which they were
    // added.
    for (const auto &bmp : list)
        files << bmp->LocalFName;
    EXPECT_EQ(files, QStringList({"/tmp/a.png", "/tmp/d.png"}));
}

TEST(TAfdrukDOSlijstParsTest, OwnsASelectionWithDefaults)
{
    // The selection is created with the record, with its own defaults, so callers can set fields
    // on it at once. Unlike the PEPPOL mail parameters, this class does apply the inherited report
    // defaults.
    auto p = makeRecord<TAfdrukDOSlijstPars>();
    ASSERT_TRUE(p->Selectie);
    EXPECT_EQ(p->Selectie->Kl, "K");
    EXPECT_EQ(p->RModule, "KSB");
    EXPECT_EQ(makeRecord<TDocTeksten>()->Soort, 0);
}

} // namespace
