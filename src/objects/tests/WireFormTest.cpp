// The wire form of the records of these units: exact JSON for a few classes, and a round
// trip of every registered class with every field filled.

#include "AFS500Objects.h"
#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "IBANapi.h"
#include "MISC500Objects.h"
#include "RegisterRecordClasses.h"

#include "Marshal.h"

#include <gtest/gtest.h>

using ksb::datasnap::ArraySlot;
using ksb::datasnap::FieldVisitor;
using ksb::datasnap::makeRecord;
using ksb::datasnap::ObjectSlot;
using ksb::datasnap::PlainRecord;
using ksb::datasnap::Record;

namespace {

QByteArray json(Record &r)
{
    return ksb::datasnap::toJson(r);
}

// The comparison is on the exact text, so the order of the fields counts as much as their values.
// Fields not set here show their starting values, and a whole double such as DPar2 is written as
// 0, without decimals.
TEST(WireFormTest, ResultAsTheServerWritesIt)
{
    auto r = makeRecord<TResult>();
    r->xGood = 12;
    r->ExtMss = "Klaar";
    r->DPar1 = 1.25;
    EXPECT_EQ(json(*r),
              R"({"type":"BASE500Objects.TResult","id":1,"fields":{"IsSuccess":true,"xCrErr":0,)"
              R"("xErr":0,"xWarn":0,"xGood":12,"xRowsAffected":0,"IntMss":"","ExtMss":"Klaar",)"
              R"("Par1":"","Par2":"","Par3":"","Par4":"","DPar1":1.25,"DPar2":0,)"
              R"("MethodsFinnished":false}})");
}

// Versie is written without type, id or field names, so its values are known by position alone:
// QVVersie 5 comes first and IsBeta is the sixth. The final 1 is not set by the test but comes
// from the record itself.
TEST(WireFormTest, PlainRecordsTravelAsArrays)
{
    TClientInfo info;
    info.Login = "demo";
    info.KlantID = 1000;
    info.Versie.Initialiseren();
    info.Versie.QVVersie = 5;
    info.Versie.IsBeta = true;
    EXPECT_EQ(json(info), R"({"type":"BASE500Objects.TClientInfo","id":1,"fields":{"Login":"demo",)"
                          R"("KlantID":1000,"Versie":[5,0,0,0,0,true,1]}})");
}

// The ids follow the order in which the objects are written, going down into each one first: the
// result is 1, the list 2, its element 3, Data 4 and the Bank inside it 5. The list is an object
// of its own, with its elements in FItems and their number in FCount.
TEST(WireFormTest, NestedRecordsAndOwnedLists)
{
    TIBANapiValidateResult r;
    r.Clear();
    auto check = std::make_unique<TIBANapiValidation>();
    check->resultcode = 200;
    check->resultmessage = "ok";
    // The list takes over the element here, so its fields are filled in before this line; check is
    // empty afterwards.
    r.Validations->Add(std::move(check));
    r.Data->country_code = "BE";
    EXPECT_EQ(json(r),
              R"({"type":"QV5.IBANapi.TIBANapiValidateResult","id":1,"fields":{"ResultCode":-1,)"
              R"("ResultMessage":"","Validations":{"type":"System.Generics.Collections.TObjectList<)"
              R"(QV5.IBANapi.TIBANapiValidation>","id":2,"fields":{"FItems":[{"type":)"
              R"("QV5.IBANapi.TIBANapiValidation","id":3,"fields":{"resultcode":200,)"
              R"("resultmessage":"ok"}}],"FCount":1}},"Expremental":0,"Data":{"type":)"
              R"("QV5.IBANapi.TIBANapiData","id":4,"fields":{"country_code":"BE","iso_alpha3":"",)"
              R"("country_name":"","currency_code":"","bban":"","bank_account":"","sepa_member":"",)"
              R"("Bank":{"type":"QV5.IBANapi.TIBANapiBank","id":5,"fields":{"bank_name":"",)"
              R"("phone":"","address":"","bic":"","city":"","state":"","zip":""}}}}}})");
}

TEST(WireFormTest, SelectionWithTagsAndNoEvent)
{
    auto sel = makeRecord<TADRSel>();
    sel->AddTag("vip");
    // The handler is set on purpose: the expected text has no OnZoekUitgSel, which shows that an
    // event stays off the wire even when it is assigned.
    sel->OnZoekUitgSel = [](int, QString &) {};
    EXPECT_EQ(json(*sel),
              R"({"type":"DOS500Objects.TADRSel","id":1,"fields":{"Selop":0,"Soort":-1,"Sorted":0,)"
              R"("Sel":"%","Kl":"K","KLNR":"","Cp":false,"DOSLocked":true,"KSBLocked":true,)"
              R"("COMLocked":true,"FromRecord":-1,"ToRecord":-1,"Saldo":false,"EnkelSaldo":false,)"
              R"("Tag":["vip"],"UitgSelectie":-1}})");
}

TEST(WireFormTest, SmallRecordsOfTheOtherUnits)
{
    auto groep = makeRecord<TAFSgroepen>();
    groep->Niv1 = "2200";
    groep->Niv2 = "xxxxxx";
    groep->IsActief = "J";
    EXPECT_EQ(json(*groep), R"({"type":"AFS500Objects.TAFSgroepen","id":1,"fields":{"Niv1":"2200",)"
                            R"("Niv2":"xxxxxx","IsActief":"J","Oms":"","Brs_Inv":"","Brs_Afs":"",)"
                            R"("Brs_Kos":"","Brs_Meer":"","Brs_Min":"","Methode":0,"DuurTijd":0,)"
                            R"("BMTjaren":0}})");
    TEmail mail("boekhouding@example.be", "Rapport");
    mail.Emails << "klant@example.be";
    EXPECT_EQ(json(mail), R"({"type":"MISC500Objects.TEmail","id":1,"fields":{"Onderwerp":"Rapport",)"
                          R"("Van":"boekhouding@example.be","Emails":["klant@example.be"],"CC":[],)"
                          R"("BCC":[],"Body":[]}})");
    // The key is written as an array by position, ["KSB",1,12], inside a record whose other fields
    // keep their names.
    TUserPar par(TUserParKey("KSB", 1, 12));
    par.getal1 = 3;
    EXPECT_EQ(json(par), R"({"type":"DOS500Objects.TUserPar","id":1,"fields":{"Key":["KSB",1,12],)"
                         R"("Oms":"","par1":"","par2":"","getal1":3,"getal2":0,"datum1":0,)"
                         R"("datum2":0}})");
}

TEST(WireFormTest, ResultFromTextAcceptsDescendantsAndRefusesOthers)
{
    auto login = makeRecord<TLoginResult>();
    login->SessionID = 77;
    login->ExtMss = "Welkom";
    auto back = JSONToResult(login->ToJSON());
    // The cast shows that the text gave back the descendant and not just a TResult. The pointer
    // only borrows from back, which stays the owner. The ASSERT below ends the test before a null
    // pointer could be used.
    auto *asLogin = dynamic_cast<TLoginResult *>(back.get());
    ASSERT_NE(asLogin, nullptr);
    EXPECT_EQ(asLogin->SessionID, 77);
    EXPECT_EQ(asLogin->ExtMss, "Welkom");

    TADR adr;
    // Four different refusals: a valid record of a class that is not a result, text that is not
    // JSON, valid JSON that holds no record, and a well-formed record with an unknown class name.
    EXPECT_THROW(JSONToResult(QString::fromUtf8(json(adr))), ksb::datasnap::MarshalError);
    EXPECT_THROW(JSONToResult("geen json"), ksb::datasnap::MarshalError);
    EXPECT_THROW(JSONToResult("null"), ksb::datasnap::MarshalError);
    EXPECT_THROW(JSONToResult(R"({"type":"BASE500Objects.TOnbekend","id":1,"fields":{}})"),
                 ksb::datasnap::MarshalError);
}

// ---- round trip of every class ------------------------------------------------------------

// Puts a distinct value in every field, nested records and list elements included.
class Filler final : public FieldVisitor {
public:
    bool beginField(const char *) override { return true; }
    void endField() override {}
    // All kinds of value share one counter, so a field that ends up in the place of another shows
    // in the text.
    void value(int &v) override { v = ++m_n; }
    // The LL factor makes the product 64 bits wide. From a count of 3 on, 3000000021, the value no
    // longer fits a 32-bit int, so a narrowing on the way would show.
    void value(qint64 &v) override { v = ++m_n * 1000000007LL; }
    // A quarter is exact in binary, so the text form brings back the same number.
    void value(double &v) override { v = ++m_n + 0.25; }
    void value(bool &v) override { v = (++m_n % 2) == 0; }
    // The accented letter and the quote make each string pass through UTF-8 and JSON escaping.
    void value(QString &v) override { v = QStringLiteral("t%1 é\"").arg(++m_n); }
    // Gives the letters A to Z in turn: count 1 gives B, count 26 gives A again.
    void value(QChar &v) override { v = QChar(u'A' + (++m_n % 26)); }
    void value(ObjectSlot &slot) override
    {
        // Objects are filled at depths 0 to 3 below the starting record and left as they are
        // beyond that. Without this limit a class that can hold its own kind would be filled
        // without end.
        if (m_depth > 3)
            return;
        // An object the record already made is kept and filled; only an empty slot gets a new one
        // of its declared class.
        if (!slot.get())
            slot.set(slot.makeDeclared());
        ++m_depth;
        slot.get()->visitFields(*this);
        --m_depth;
    }
    void value(ArraySlot &slot) override
    {
        // Asks for two elements. Where that is refused, or the depth limit is passed, the slot is
        // given its present size instead, and the loop visits whatever elements it has.
        if (m_depth > 3 || !slot.resize(2))
            slot.resize(slot.size());
        for (int i = 0; i < slot.size(); ++i)
            slot.visitElement(i, *this);
    }
    // A plain record is part of its owner, so it does not count towards the depth.
    void value(PlainRecord &rec) override { rec.visitFields(*this); }

private:
    int m_n = 0;
    int m_depth = 0;
};

// A slot for a record known only by its registered name.
class NamedSlot final : public ObjectSlot {
public:
    explicit NamedSlot(QString name) : m_name(std::move(name)) {}
    Record *get() const override { return m_rec.get(); }
    QString declaredClassName() const override { return m_name; }
    std::unique_ptr<Record> makeDeclared() const override { return ksb::objects::createRecord(m_name); }
    bool set(std::unique_ptr<Record> r) override
    {
        // The name must match exactly, so a descendant is refused as well as null. A refused
        // record is destroyed with r, and the slot keeps what it held.
        if (!r || r->wireClassName() != m_name)
            return false;
        m_rec = std::move(r);
        return true;
    }
    void clear() override { m_rec.reset(); }

private:
    QString m_name;
    std::unique_ptr<Record> m_rec;
};

// Each class is created by name, filled, written, read into an empty slot and written again.
// Comparing the two texts covers the nested records too, without a comparison for each class.
TEST(WireFormTest, EveryClassSurvivesARoundTrip)
{
    // This list is kept by hand: a newly registered class is tested only once its name is added
    // here.
    const char *names[] = {
        "BASE500Objects.TResult", "BASE500Objects.TLoginResult", "BASE500Objects.TAuthResult",
        "BASE500Objects.TClientInfo", "BASE500Objects.TQVVar", "BASE500Objects.TRPars",
        "BASE500Objects.TAchtergrondItem", "BASE500Objects.TAGSMSel", "BASE500Objects.TTableDef",
        "System.Generics.Collections.TObjectList<BASE500Objects.TTableDef>",
        "AFS500Objects.TAFSgroepen", "AFS500Objects.TAFSpar", "AFS500Objects.TAFSh",
        "AFS500Objects.TBMTh", "AFS500Objects.TBMTverkoop",
        "QV5.IBANapi.TIBANapiValidateResult", "QV5.IBANapi.TIBANapiValidation",
        "QV5.IBANapi.TIBANapiData", "QV5.IBANapi.TIBANapiBank",
        "MISC500Objects.TEmail", "MISC500Objects.TExportParamDef", "MISC500Objects.TSelectedPeriode",
        "System.Generics.Collections.TObjectList<MISC500Objects.TExportParamDef>",
        "DOS500Objects.TADR", "DOS500Objects.TADRContact", "DOS500Objects.TLA", "DOS500Objects.TSA",
        "DOS500Objects.TBV", "DOS500Objects.TADRIS", "DOS500Objects.TADRCOM",
        "DOS500Objects.TADRCOMKL", "DOS500Objects.TADRKSB", "DOS500Objects.TADRKsbK",
        "DOS500Objects.TADRKsbL", "DOS500Objects.TADRFull", "DOS500Objects.TControleVatResult",
        "DOS500Objects.TADRSel", "DOS500Objects.TUserPar", "DOS500Objects.TDOSVar",
        "DOS500Objects.TCRM", "DOS500Objects.TCRMProj", "DOS500Objects.TCRMActiviteit",
        "DOS500Objects.TCRMComLink", "DOS500Objects.TCRMType", "DOS500Objects.TCRMOpvGroep",
        "DOS500Objects.TCRMVARS", "DOS500Objects.TCRMTicket", "DOS500Objects.TCRMTicketDetail",
        "DOS500Objects.TCRMTicketAtt", "DOS500Objects.TCRMTicketDoc", "DOS500Objects.TAfdrukCRMPars",
        "DOS500Objects.TDOSpeppol", "DOS500Objects.TDOSpeppolsel", "DOS500Objects.TDOSpeppolPars",
        "DOS500Objects.TDOSpeppolmailPars", "DOS500Objects.TDocTeksten", "DOS500Objects.TDOSBMP",
        "DOS500Objects.TDOSBMPList", "DOS500Objects.TDOSFCat", "DOS500Objects.TDOSImportPars",
        "DOS500Objects.TAfdrukDOSlijstPars",
        "System.Generics.Collections.TObjectList<DOS500Objects.TADR>",
        "System.Generics.Collections.TObjectList<DOS500Objects.TADRContact>",
    };
    for (const char *name : names) {
        // Adds the class name to each failure message of this round.
        SCOPED_TRACE(name);
        auto rec = ksb::objects::createRecord(QString::fromLatin1(name));
        // An ASSERT ends the whole test, so the names after a failing one are not tried; an EXPECT
        // lets the loop go on.
        ASSERT_NE(rec, nullptr) << "not registered";
        EXPECT_EQ(rec->wireClassName(), QString::fromLatin1(name));
        // A new Filler starts counting at 0, so the values of a class do not depend on its place
        // in the list.
        Filler filler;
        rec->visitFields(filler);
        const QByteArray first = json(*rec);
        NamedSlot slot{QString::fromLatin1(name)};
        ASSERT_NO_THROW(ksb::datasnap::readJsonInto(first, slot));
        ASSERT_NE(slot.get(), nullptr);
        EXPECT_EQ(json(*slot.get()), first);
    }
}

} // namespace
