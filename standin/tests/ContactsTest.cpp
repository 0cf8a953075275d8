// A relation's contact persons through the proxy: numbered after the highest, with their
// tags once each; changed only when they exist; the primary contact never removed; a
// viewer writes nothing.
#include "Contacts.h"
#include "DocumentServer.h"

#include "DOS500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>

namespace {

// Runs the contact calls through the client proxy against an in-process server and reads the
// stored list back after the writes. contact() builds the record to send, and contacts() turns the
// relation's list into short strings, so a test checks what is stored and not just the answer. The
// tests count on relation "one" starting with exactly the contacts 0 and 1.
class Contacts : public DocumentServer {
protected:
    void SetUp() override
    {
        DocumentServer::SetUp();
        // The handlers go onto the server held by the base fixture, so the base SetUp comes first.
        ksb::standin::installContacts(*server);
    }
    static std::unique_ptr<TADRContact> contact(const QString &klnr, int id, const QString &naam)
    {
        auto c = ksb::datasnap::makeRecord<TADRContact>();
        c->KL = QStringLiteral("K");
        c->KLnr = klnr;
        c->ContactId = id;
        c->Naam = naam;
        c->EmailAdres = QStringLiteral("piet@voorbeeld.be");
        // The line break is there on purpose: the add test reads this field back and expects it
        // unchanged.
        c->Commentaar = QStringLiteral("Boekhouding\r\nmaandag");
        return c;
    }
    // "id:naam" of the relation's contacts in order.
    QStringList contacts(const QString &klnr)
    {
        std::unique_ptr<TResult> r;
        auto sets = proxy().D_CONTACT_SELECT(QStringLiteral("K"), klnr, QStringLiteral("%"), QString(), r);
        QStringList out;
        auto *t = sets ? sets->GetDataSet(QStringLiteral("CONTACT")) : nullptr;
        for (t->First(); t && !t->Eof(); t->Next())
            out << QStringLiteral("%1:%2").arg(t->FieldByName(QStringLiteral("contactid")).AsInteger())
                       .arg(t->FieldByName(QStringLiteral("naam")).AsString());
        return out;
    }
    const QString one = QStringLiteral("000001/000");
};

TEST_F(Contacts, AddChangeAndRemoveWithTags)
{
    // Customer 1 has contacts 0 and 1: the new one is 2, its tags once each.
    auto c = contact(one, 0, QStringLiteral("Piet Boekhouder"));
    // The second tag differs from the first only in case and the third has spaces around it.
    // Reading back gives "boekhouding" and "vip": the first spelling stays and the spaces are
    // gone.
    c->Tags = {QStringLiteral("boekhouding"), QStringLiteral("Boekhouding"), QStringLiteral(" vip ")};
    auto r = proxy().D_CONTACT_Insert(c.get());
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_EQ(contacts(one), (QStringList{"0:Bakkerij Vermeulen", "1:Jan Vermeulen", "2:Piet Boekhouder"}));
    auto read = proxy().D_CONTACT_Read(QStringLiteral("K"), one, 2);
    EXPECT_EQ(read->Tags, (TStringArray{QStringLiteral("boekhouding"), QStringLiteral("vip")}));
    EXPECT_EQ(read->Commentaar, QStringLiteral("Boekhouding\r\nmaandag"));

    // The record just read is sent back with one field changed, so its key and the other fields
    // are those the server gave.
    read->GsmNr = QStringLiteral("0475 11 22 33");
    EXPECT_TRUE(proxy().D_CONTACT_Edit(read.get())->IsSuccess);
    EXPECT_EQ(proxy().D_CONTACT_Read(QStringLiteral("K"), one, 2)->GsmNr, QStringLiteral("0475 11 22 33"));

    // The name passed is "Piet" while "Piet Boekhouder" is stored, so the delete does not depend
    // on the full name.
    EXPECT_TRUE(proxy().D_CONTACT_Delete(QStringLiteral("K"), one, QStringLiteral("Piet"), 2)->IsSuccess);
    EXPECT_EQ(contacts(one), (QStringList{"0:Bakkerij Vermeulen", "1:Jan Vermeulen"}));
    // Its tags went with it: a new contact 2 starts without them.
    ASSERT_TRUE(proxy().D_CONTACT_Insert(contact(one, 0, QStringLiteral("Nieuw")).get())->IsSuccess);
    // With contact 2 gone the highest is 1, so the new contact gets number 2 again. Only this
    // reuse could bring leftover tags to light.
    EXPECT_TRUE(proxy().D_CONTACT_Read(QStringLiteral("K"), one, 2)->Tags.isEmpty());
}

TEST_F(Contacts, RefusedWrites)
{
    // The reason is compared as a whole, including the contact number and the relation filled into
    // it.
    const struct {
        const char *name;
        std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> call;
        const char *reason;
    } cases[] = {
        {"the primary contact", [&](auto &p) { return p.D_CONTACT_Delete("K", one, "x", 0); },
         "Kan de primaire Contactpersoon niet verwijderen!"},
        {"a missing contact", [&](auto &p) { return p.D_CONTACT_Delete("K", one, "x", 9); },
         "Contactpersoon 9 van K 000001/000 niet gevonden."},
        {"a change of a missing contact", [&](auto &p) { return p.D_CONTACT_Edit(contact(one, 9, "x").get()); },
         "Contactpersoon 9 van K 000001/000 niet gevonden."},
        {"a contact without a name", [&](auto &p) { return p.D_CONTACT_Insert(contact(one, 0, " ").get()); }, "Geen naam ingevuld."},
        {"a missing relation", [&](auto &p) { return p.D_CONTACT_Insert(contact("999999/000", 0, "x").get()); },
         "Relatie K 999999/000 niet gevonden."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The proxy needs a name here because the call takes it by non-const reference, which a
        // temporary cannot bind to.
        auto p = proxy();
        const auto r = c.call(p);
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_EQ(r->ExtMss.toStdString(), std::string(c.reason));
    }

    // The writes below would pass the checks of the table above: the name is filled in, the
    // relation exists, and contact 1 exists and is not the primary one. That leaves the level as
    // the reason for the refusal.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    auto p = proxy();
    EXPECT_FALSE(p.D_CONTACT_Insert(contact(one, 0, "Kijker").get())->IsSuccess);
    EXPECT_FALSE(p.D_CONTACT_Edit(contact(one, 1, "Kijker").get())->IsSuccess);
    EXPECT_FALSE(p.D_CONTACT_Delete("K", one, "x", 1)->IsSuccess);
    // This also covers the table above: a refused insert that still left a row would show up here.
    EXPECT_EQ(contacts(one), (QStringList{"0:Bakkerij Vermeulen", "1:Jan Vermeulen"}));
}

} // namespace
