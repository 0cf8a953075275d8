// Statement files through the proxies: an upload kept byte for byte, its check into the
// file list and lines, the statement made from it, proposals, acceptance and booking, the
// refusals, and the payroll files.
#include "CodaFiles.h"
#include "CodaRules.h"
#include "CodaParser.h"
#include "DocumentServer.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "Record.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QBuffer>

using ksb::standin::codaRecord;

namespace {

// Tests act through proxy() as the demo user and then read the tables through value(), so a
// refusal is checked both by its answer and by what the store holds afterwards. The numbers used
// below: a statement file is 0 when received, 1 when its check found a fault and 2 when a
// statement can be made from it; a line is 0 without a proposal, 1 proposed, 2 accepted and 3
// booked.
class CodaStore : public DocumentServer {
protected:
    // The base SetUp has to run first, because both install calls dereference the server it
    // prepares. Without them the server would lack the statement and payroll behaviour these tests
    // call.
    void SetUp() override
    {
        DocumentServer::SetUp();
        ksb::standin::installCodaRules(*server);
        ksb::standin::installCodaFiles(*server);
    }

    // Statement `seq` of `account` with one credit of 100.00 from a counterparty with a
    // structured communication.
    static QByteArray statement(const QString &account, const QString &gm = QStringLiteral("000000000101"),
                                const QDate &newDate = QDate(), int seq = 1)
    {
        // Padding the account to 34 characters keeps the currency in a fixed column. The zone is
        // 37 characters long, so it fills positions 6 to 42 of the "12" record, right before the
        // balance at 43, and positions 5 to 41 of the "8" record, right before the balance at 42.
        const QString zone = account.leftJustified(34) + QStringLiteral("EUR");
        // Each pair is a start position, counted from 1, and the text placed there. An amount is a
        // sign digit and 15 digits in thousandths: 0000000000500000 opens at 500.00, the movement
        // adds 100.00 and 0000000000600000 closes at 600.00. The last record repeats the credit
        // total and counts the 4 records between the first and itself, so a changed amount or an
        // added record must be carried through to the closing balance, the totals and the count.
        const QStringList recs = {
            codaRecord({{1, QStringLiteral("00000")}, {6, QStringLiteral("020326")}, {128, QStringLiteral("2")}}),
            codaRecord({{1, QStringLiteral("12")}, {3, QStringLiteral("%1").arg(seq, 3, 10, QLatin1Char('0'))}, {6, zone},
                        {43, QStringLiteral("0000000000500000")}}),
            codaRecord({{1, QStringLiteral("2100010000")}, {32, QStringLiteral("0000000000100000")},
                        {54, QStringLiteral("00150000")}, {62, QStringLiteral("1101") + gm}}),
            codaRecord({{1, QStringLiteral("2300010000")}, {11, QStringLiteral("BE43068999999501")},
                        {48, QStringLiteral("Huurder NV")}}),
            codaRecord({{1, QStringLiteral("8001")}, {5, zone}, {42, QStringLiteral("0000000000600000")},
                        {58, newDate.isValid() ? newDate.toString(QStringLiteral("ddMMyy")) : QString()}}),
            codaRecord({{1, QStringLiteral("9")}, {17, QStringLiteral("000004")}, {23, QStringLiteral("000000000000000")},
                        {38, QStringLiteral("000000000100000")}}),
        };
        // The join puts a line end between records and the literal adds the one after the last.
        // Latin-1 gives one byte per character, so a position in the text is also a position in
        // the uploaded bytes.
        return recs.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    }

    // Returns the number of the new file, or -1 when the upload is refused, so a caller can
    // compare without a result object. By default the announced size is the real one; a test
    // passes another size to imitate a transfer that lost bytes.
    int upload(const QByteArray &bytes, qint64 announced = -1)
    {
        QBuffer buf;
        // The data goes in before the buffer is opened, since QBuffer ignores setData while it is
        // open.
        buf.setData(bytes);
        buf.open(QIODevice::ReadOnly);
        auto r = proxy().B_CODA22_UploadFile(announced < 0 ? bytes.size() : announced, &buf, QStringLiteral(".cod"),
                                             QStringLiteral("x.cod"));
        return r->IsSuccess ? r->xGood : -1;
    }

    // Lists the files with the given status, or all of them for -1. A failed call is reported with
    // EXPECT, so the test goes on and the caller still gets whatever sets came back.
    std::unique_ptr<ksb::datasnap::TFDJSONDataSets> files(int status)
    {
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_CODA22_GetH(-1, status, 0, QString(), -1, -1, r);
        EXPECT_TRUE(r->IsSuccess);
        return sets;
    }

    // Reads the first column of the first row straight from the database, past the proxies. A
    // statement that does not run fails the test, but one that finds no row gives an invalid
    // QVariant, which turns into 0 or an empty string; a test that needs the row to exist
    // therefore has to assert on the value.
    QVariant value(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
};

// Follows two uploads through the import job: one for an account that has a financial journal and
// one for an account that has none. The first must end in the list of ready files with its line
// read out, the second in the list of faulty files with the reason.
TEST_F(CodaStore, KeepsAnUploadAndChecksItIntoListAndLines)
{
    const QByteArray bytes = statement(QStringLiteral("BE68539007547034"));
    // One byte more is announced than is sent, so the sizes differ and nothing may be kept.
    EXPECT_EQ(upload(bytes, bytes.size() + 1), -1); // cut off on the way
    const int nr = upload(bytes);
    ASSERT_GT(nr, 0);
    // The comparison is on raw bytes, so a change of line ends or character set while storing
    // would show here.
    EXPECT_EQ(value(QStringLiteral("SELECT codadata FROM coda_files WHERE codanr = %1").arg(nr)).toByteArray(), bytes);
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM coda_files WHERE codanr = %1").arg(nr)).toInt(), 0);
    const int foreign = upload(statement(QStringLiteral("NL91ABNA0417164300")));

    // The import job checks every received file.
    auto job = ksb::datasnap::makeRecord<TCodaImportPars>();
    // MSoort 1 asks for the work itself rather than a report, and RNr 1300 selects the import of
    // statements. The job carries no file number, so it has to find both uploads by itself.
    job->MSoort = 1;
    job->RNr = 1300;
    job->BJNR = 1;
    ASSERT_TRUE(proxy().S_BS_Add(job.get())->IsSuccess);
    // Queueing alone changes nothing; the pending jobs are run here by hand, and the return value
    // is the number of jobs, not of files: one job checks both uploads.
    EXPECT_EQ(ksb::standin::runPendingJobs(server->storage().db()), 1);
    auto ready = files(2);
    auto *h = ready->GetDataSet(QStringLiteral("CODA2H"));
    ASSERT_TRUE(h->Locate(QStringLiteral("CodaNr"), nr));
    EXPECT_EQ(h->FieldByName(QStringLiteral("dagb")).AsString(), QStringLiteral("BANK"));
    EXPECT_EQ(h->FieldByName(QStringLiteral("xErr")).AsInteger(), 0);
    // A file that fails its check is not dropped: it moves to status 1 and keeps the messages that
    // tell the user why.
    auto bad = files(1);
    h = bad->GetDataSet(QStringLiteral("CODA2H"));
    ASSERT_TRUE(h->Locate(QStringLiteral("CodaNr"), foreign));
    EXPECT_EQ(h->FieldByName(QStringLiteral("xErr")).AsInteger(), 1);
    EXPECT_TRUE(h->FieldByName(QStringLiteral("CheckMessages")).AsString().contains(QLatin1String("geen financieel dagboek")));

    std::unique_ptr<TResult> r;
    auto lines = proxy().B_CODA22_GetD2(nr, -1, -1, 0, r);
    ASSERT_TRUE(r->IsSuccess);
    auto *d = lines->GetDataSet(QStringLiteral("CODAD2"));
    ASSERT_EQ(d->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(d->FieldByName(QStringLiteral("bedrag")).AsCurrency(), 100);
    EXPECT_EQ(d->FieldByName(QStringLiteral("typemed")).AsString(), QStringLiteral("101"));
    // The stored communication joins the type and the digits. The record holds 1101000000000101
    // from position 62: a 1 for structured, then type 101, then the 12 digits 000000000101, which
    // gives S_101MED:000000000101.
    EXPECT_EQ(d->FieldByName(QStringLiteral("meddata")).AsString(), QStringLiteral("S_101MED:000000000101"));
    EXPECT_EQ(d->FieldByName(QStringLiteral("naamtegenpartij")).AsString(), QStringLiteral("Huurder NV"));
}

// Walks one file through the whole order of calls: check, make the statement, analyse, accept,
// book. Between the steps it tries calls that come too early or a second time, and each of these
// must be refused without spoiling the steps that follow.
TEST_F(CodaStore, MakesTheStatementProposesAcceptsAndBooks)
{
    // An open sales document carries the structured communication the bank reports.
    sql(QStringLiteral("UPDATE doc_headers SET gm = '+++000/0000/00101+++' WHERE soortdoc = 'V' AND dagb = 'VERK' AND volgnr = 2"));
    const int nr = upload(statement(QStringLiteral("BE68539007547034")));
    ASSERT_TRUE(proxy().B_CODA22_Check(nr)->IsSuccess);
    EXPECT_FALSE(proxy().B_CODA22_Analyse(nr)->IsSuccess); // no statement yet
    ASSERT_TRUE(proxy().B_CODA22_CreateUittreksel(nr)->IsSuccess);
    EXPECT_FALSE(proxy().B_CODA22_CreateUittreksel(nr)->IsSuccess); // made once
    // The statement is found by the file number kept in its header; GetCodaNr below must lead back
    // from the statement to the same file. Zero would mean that no header was made, hence the
    // assert.
    const int volgnr = value(QStringLiteral("SELECT volgnr FROM doc_headers WHERE dagb = 'BANK' AND codanr = %1").arg(nr)).toInt();
    ASSERT_GT(volgnr, 0);
    EXPECT_EQ(proxy().B_CODA22_GetCodaNr(1, QStringLiteral("BANK"), volgnr), nr);
    // The closing balance comes from the "8" record: 500.00 opening plus the 100.00 received.
    EXPECT_EQ(value(QStringLiteral("SELECT es FROM doc_headers WHERE dagb = 'BANK' AND volgnr = %1").arg(volgnr)).toDouble(), 600);

    // Before the analysis the line is still at status 0, so there is no proposal that the value 2,
    // accepted, could confirm.
    EXPECT_FALSE(proxy().B_CODA22_AcceptDeny(nr, 1, 0, 2)->IsSuccess); // nothing to accept yet
    ASSERT_TRUE(proxy().B_CODA22_Analyse(nr)->IsSuccess);
    std::unique_ptr<TResult> r;
    auto lines = proxy().B_CODA22_GetD2(nr, -1, -1, 0, r);
    auto *d = lines->GetDataSet(QStringLiteral("CODAD2"));
    // The line's digits 000000000101 match the invoice's +++000/0000/00101+++ once the signs are
    // left out. That yields both the sales document and its customer, yet only as a proposal:
    // status 1 still waits for the user.
    EXPECT_EQ(d->FieldByName(QStringLiteral("status")).AsInteger(), 1);
    EXPECT_EQ(d->FieldByName(QStringLiteral("lnk_dagb")).AsString(), QStringLiteral("VERK"));
    EXPECT_EQ(d->FieldByName(QStringLiteral("lnk_kl")).AsString(), QStringLiteral("K"));
    EXPECT_FALSE(d->FieldByName(QStringLiteral("lnk_klnaam")).AsString().isEmpty());

    ASSERT_TRUE(proxy().B_CODA22_AcceptDeny(nr, 1, 0, 2)->IsSuccess);
    auto booked = proxy().B_CODA22_Boeken(1, QStringLiteral("F"), QStringLiteral("BANK"), volgnr, nr);
    ASSERT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    // xGood counts the lines that were booked, here the only one.
    EXPECT_EQ(booked->xGood, 1);
    // Money received from a customer lowers what he owes, so the 100.00 stands on the credit side
    // of the customer's line.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(cr) FROM doc_lines WHERE dagb = 'BANK' AND volgnr = %1 AND kl = 'K'").arg(volgnr))
                  .toDouble(),
              100);
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM coda_lines WHERE codanr = %1").arg(nr)).toInt(), 3);
    // A booked line stays as it is; its file cannot be deleted.
    EXPECT_FALSE(proxy().B_CODA22_AcceptDeny(nr, 1, 0, 0)->IsSuccess);
    EXPECT_FALSE(proxy().B_CODA22_Reset(nr, 1, 0)->IsSuccess);
    EXPECT_FALSE(proxy().B_CODA22_Delete(nr));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM coda_files WHERE codanr = %1").arg(nr)).toInt(), 1);
}

// Booking a payment has to use the open item of the invoice, not start one of its own. A payment
// of 100.00 is set against an invoice of 100.00, which closes the item, and against one of 150.00,
// which stays open for 150 - 100 = 50.
TEST_F(CodaStore, ABookedPaymentSettlesTheInvoiceTheAnalysisProposed)
{
    const QString klnr = value(QStringLiteral("SELECT klnr FROM dosadr WHERE dossierid = 1 AND kl = 'K' ORDER BY klnr LIMIT 1"))
                             .toString();
    ASSERT_FALSE(klnr.isEmpty());
    const struct {
        const char *name;
        QString gm;
        double invoice;
        bool settled;
        double open;
    } cases[] = {
        {"paid in full", QStringLiteral("000000009797"), 100, true, 0},
        {"paid in part", QStringLiteral("000000009898"), 150, false, 50},
    };
    // Numbers from 901 on serve as invoice numbers, and less 900 as the statement's sequence
    // number. The second round thus sends statement 2, which is not taken for a repeat of
    // statement 1 on the same account.
    int volgnr = 900;
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        ++volgnr;
        // An item's code is made of journal, fiscal year and document number, as in VERK/1/901.
        // The invoice line below and the payment booked later must carry the same text to count as
        // one item.
        const QString code = QStringLiteral("VERK/1/%1").arg(volgnr);
        // The header holds the communication in its printed form, cut in groups of 3, 4 and 5
        // digits: 000000009797 becomes +++000/0000/09797+++. The bank file carries the bare 12
        // digits, so the analysis has to match across the two forms.
        sql(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, fdatum, "
                           "klnr, gm) VALUES (1, 1, 'V', 'VERK', %1, 2, '%1', 46000, 46000, '%2', '+++%3/%4/%5+++')")
                .arg(volgnr)
                .arg(klnr, row.gm.left(3), row.gm.mid(3, 4), row.gm.mid(7)));
        // The customer's debit line is what makes the invoice open for an amount; the header has
        // none. Marker %3 is used twice, so db and dbbasis get the same figure.
        sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, kl, klnr, db, "
                           "cr, dbbasis, crbasis, afpcode) VALUES (1, 1, 'V', 'VERK', %1, 1, 0, '400000', 'K', '%2', %3, 0, "
                           "%3, 0, '%4')")
                .arg(volgnr)
                .arg(klnr)
                .arg(row.invoice)
                .arg(code));
        const int nr = upload(statement(QStringLiteral("BE68539007547034"), row.gm, QDate(), volgnr - 900));
        ASSERT_TRUE(proxy().B_CODA22_Check(nr)->IsSuccess);
        ASSERT_TRUE(proxy().B_CODA22_CreateUittreksel(nr)->IsSuccess);
        // From here to the end of the loop body this number hides the fixture's statement()
        // function, so a further file has to be built before this line, as the upload above does.
        const int statement =
            value(QStringLiteral("SELECT volgnr FROM doc_headers WHERE dagb = 'BANK' AND codanr = %1").arg(nr)).toInt();
        ASSERT_TRUE(proxy().B_CODA22_Analyse(nr)->IsSuccess);
        ASSERT_EQ(value(QStringLiteral("SELECT lnk_volgnr FROM coda_lines WHERE codanr = %1").arg(nr)).toInt(), volgnr);
        ASSERT_TRUE(proxy().B_CODA22_AcceptDeny(nr, 1, 0, 2)->IsSuccess);
        auto booked = proxy().B_CODA22_Boeken(1, QStringLiteral("F"), QStringLiteral("BANK"), statement, nr);
        ASSERT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();

        EXPECT_EQ(value(QStringLiteral("SELECT afpcode FROM doc_lines WHERE dagb = 'BANK' AND volgnr = %1 AND kl = 'K'")
                            .arg(statement))
                      .toString(),
                  code)
            << "the payment joins the invoice's item";
        // A row in afp_closed marks an item as settled. A part payment must leave none, or the
        // remaining 50 would no longer count as open.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM afp_closed WHERE afpcode = '%1'").arg(code)).toInt(),
                  row.settled ? 1 : 0);
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(dbbasis - crbasis) FROM doc_lines WHERE afpcode = '%1'").arg(code))
                             .toDouble(),
                         row.open);
        // After booking, the bank line points at the document line made for it, which keeps the
        // way from the file to the books traceable.
        EXPECT_EQ(value(QStringLiteral("SELECT lnk_lynnr FROM coda_lines WHERE codanr = %1").arg(nr)).toInt(),
                  value(QStringLiteral("SELECT lynnr FROM doc_lines WHERE dagb = 'BANK' AND volgnr = %1 AND kl = 'K'")
                            .arg(statement))
                      .toInt());
        // The 100 credited to the customer needs an equal debit on the bank's own line, so debit
        // less credit over the whole document is 0.
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(db - cr) FROM doc_lines WHERE dagb = 'BANK' AND volgnr = %1")
                                   .arg(statement))
                             .toDouble(),
                         0)
            << "the statement balances on its bank line";
    }
}

// One movement of a statement: an amount in cents (paid below 0), a structured
// communication of 12 digits or a free one, and the counterparty.
struct Movement {
    // Amounts are whole cents, so no rounding can creep in: 24200 is 242.00 and -36300 is 363.00
    // paid out.
    qint64 cents;
    QString gm, text, account, name;
};

// Statement `seq` of the demo's bank account with these movements, in the record layout.
QByteArray statementWith(const std::vector<Movement> &moves, int seq)
{
    // The closing balance, the two totals and the record count are worked out from the movements,
    // so the file agrees with itself for any list. Opening at 5000.00 with 413.00 received and
    // 513.00 paid, as in the test below, it closes at 4900.00.
    const QString zone = QStringLiteral("BE68539007547034").leftJustified(34) + QStringLiteral("EUR");
    // Pads with zeros on the left to the fixed width, so digits(7, 3) gives 007. A minus sign
    // would take up a place among the digits, which is why amounts go in as absolute values and
    // the sign has its own position.
    const auto digits = [](qint64 v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); };
    const auto sign = [](qint64 v) { return v < 0 ? QStringLiteral("1") : QStringLiteral("0"); };
    QStringList recs{codaRecord({{1, QStringLiteral("00000")}, {6, QStringLiteral("020326")}, {128, QStringLiteral("2")}}),
                     codaRecord({{1, QStringLiteral("12")}, {3, digits(seq, 3)}, {6, zone}, {43, QStringLiteral("0")},
                                 {44, digits(5000000, 15)}})};
    qint64 debit = 0, credit = 0, balance = 5000000;
    int n = 0;
    for (const Movement &m : moves) {
        // Both records of a movement carry the same key, 00010000 for the first and 00020000 for
        // the second, so the counterparty can be tied to its amount.
        const QString key = digits(++n, 4) + QStringLiteral("0000");
        // The file counts in thousandths, so cents are multiplied by 10: 24200 cents become
        // 242000. The absolute value then goes to the debit or the credit total, while the balance
        // takes the signed one.
        const qint64 milli = m.cents * 10;
        (milli < 0 ? debit : credit) += std::abs(milli);
        balance += milli;
        // An empty gm means a free communication. The first character tells the two apart: 1
        // followed by type 101 and the digits, or 0 followed by the text.
        const bool structured = !m.gm.isEmpty();
        recs << codaRecord({{1, QStringLiteral("21") + key}, {32, sign(milli)}, {33, digits(std::abs(milli), 15)},
                            {54, QStringLiteral("00150000")}, {62, structured ? QStringLiteral("1101") + m.gm : QStringLiteral("0") + m.text}});
        recs << codaRecord({{1, QStringLiteral("23") + key}, {11, m.account}, {48, m.name}});
    }
    recs << codaRecord({{1, QStringLiteral("8") + digits(seq, 3)}, {5, zone}, {42, sign(balance)},
                        {43, digits(std::abs(balance), 15)}});
    // The size is taken before this record is added, and one is subtracted for the opening record.
    // Six movements give 1 + 1 + 12 + 1 = 15 records so far, so 14 is written.
    recs << codaRecord({{1, QStringLiteral("9")}, {17, digits(recs.size() - 1, 6)}, {23, digits(debit, 15)},
                        {38, digits(credit, 15)}});
    return recs.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// A customer pays by the structured communication of the invoice; a supplier is paid on
// the account of his card with the invoice's reference in the communication; a customer
// names the invoice's number from an account nobody knows yet, until the user assigns it;
// an unknown counterparty stays for the user. Booking settles the items the lines pay.
TEST_F(CodaStore, TheAnalysisLinksALineToTheRelationOfItsAccountAndTheInvoiceItPays)
{
    // Picks the nth relation of a kind, counted from 0, in order of its number, so that two calls
    // with different nth give different relations. With too few relations the result is empty,
    // which the assert below catches before any invoice is made.
    const auto relation = [this](const char *kl, int nth) {
        return value(QStringLiteral("SELECT klnr FROM dosadr WHERE dossierid = 1 AND kl = '%1' ORDER BY klnr LIMIT 1 OFFSET %2")
                         .arg(QLatin1String(kl))
                         .arg(nth))
            .toString();
    };
    const QString customer = relation("K", 0), other = relation("K", 1), supplier = relation("L", 0);
    ASSERT_FALSE(customer.isEmpty() || other.isEmpty() || supplier.isEmpty());
    // The cards hold the account in groups of four with spaces while the bank file has it without,
    // so the links expected below also show that spacing does not matter.
    sql(QStringLiteral("UPDATE dosadrksb SET iban = 'BE91 7350 1234 5676' WHERE dossierid = 1 AND kl = 'L' AND klnr = '%1'")
            .arg(supplier));
    sql(QStringLiteral("UPDATE dosadrksb SET iban = 'BE20 3333 4444 5555' WHERE dossierid = 1 AND kl = 'K' AND klnr = '%1'")
            .arg(customer));
    // A booked invoice with its item on the relation (customer debit, supplier credit).
    const auto invoice = [this](const char *soortdoc, const char *dagb, int volgnr, const QString &klnr, const char *ref,
                                const char *gm, double amount) {
        const bool sale = *soortdoc == 'V';
        sql(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, fdatum, "
                           "klnr, ref, gm) VALUES (1, 1, '%1', '%2', %3, 2, '%4', 46000, 46000, '%5', '%6', '%7')")
                .arg(QLatin1String(soortdoc), QLatin1String(dagb))
                .arg(volgnr)
                .arg(QStringLiteral("%1").arg(volgnr, 8, 10, QLatin1Char('0')), klnr, QLatin1String(ref), QLatin1String(gm)));
        sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, kl, klnr, db, "
                           "cr, dbbasis, crbasis, afpcode) VALUES (1, 1, '%1', '%2', %3, 1, 0, '%4', '%5', '%6', %7, %8, %7, "
                           "%8, '%2/1/%3')")
                .arg(QLatin1String(soortdoc), QLatin1String(dagb))
                .arg(volgnr)
                .arg(sale ? QStringLiteral("400000") : QStringLiteral("440000"), sale ? QStringLiteral("K") : QStringLiteral("L"),
                     klnr)
                .arg(sale ? amount : 0)
                .arg(sale ? 0 : amount));
    };
    // The invoices differ in what a payment can be recognised by: 951 and 954 have a
    // communication, 952 has a reference of its own, and 953 has only its number. The reference
    // Factuur stands on every sale and so singles out none.
    invoice("V", "VERK", 951, customer, "Factuur", "+++000/0000/09595+++", 242);
    invoice("A", "AANK", 952, supplier, "KP-2026-118", "", 363);
    invoice("V", "VERK", 953, other, "Factuur", "", 121);
    invoice("V", "VERK", 954, customer, "Factuur", "+++000/0000/09696+++", 50);
    const QString later = QStringLiteral("BE05 0000 1111 2222");
    const int nr = upload(statementWith({{24200, QStringLiteral("000000009595"), {}, QStringLiteral("BE71096123450001"), QStringLiteral("Klant")},
                                         {-36300, {}, QStringLiteral("Betaling KP-2026-118"), QStringLiteral("BE91735012345676"), QStringLiteral("Leverancier")},
                                         {-5000, {}, QStringLiteral("Huur garage"), QStringLiteral("BE55001122334455"), QStringLiteral("Onbekend")},
                                         {12100, {}, QStringLiteral("Factuur 953"), later.simplified().remove(QLatin1Char(' ')), QStringLiteral("Nieuw")},
                                         {-10000, {}, QStringLiteral("KP-2026-118 voorschot"), QStringLiteral("BE91735012345676"), QStringLiteral("Leverancier")},
                                         {5000, {}, QStringLiteral("+++000/0000/09696+++"), QStringLiteral("BE20333344445555"), QStringLiteral("Klant")}},
                                        7));
    ASSERT_TRUE(proxy().B_CODA22_Check(nr)->IsSuccess);
    // The message after the assert prints the check's own reasons, since every later step depends
    // on a file that passed.
    ASSERT_EQ(value(QStringLiteral("SELECT status FROM coda_files WHERE codanr = %1").arg(nr)).toInt(), 2)
        << value(QStringLiteral("SELECT checkmessages FROM coda_files WHERE codanr = %1").arg(nr)).toString().toStdString();
    ASSERT_TRUE(proxy().B_CODA22_CreateUittreksel(nr)->IsSuccess);
    ASSERT_TRUE(proxy().B_CODA22_Analyse(nr)->IsSuccess);

    // Puts a line's state and link into one text so that a row can state it at a glance. Empty
    // link fields leave only their separators: "0    0" is status 0, three empty fields and
    // document number 0, and the spaces have to match exactly.
    const auto proposal = [&](int volgnr) {
        return value(QStringLiteral("SELECT status || ' ' || lnk_kl || ' ' || lnk_klnr || ' ' || lnk_dagb || ' ' || lnk_volgnr "
                                    "FROM coda_lines WHERE codanr = %1 AND volgnr = %2")
                         .arg(nr)
                         .arg(volgnr))
            .toString();
    };
    const struct {
        const char *name;
        int volgnr;
        QString expected;
    } analysed[] = {
        {"structured communication", 1, QStringLiteral("1 K %1 VERK 951").arg(customer)},
        {"card's account and reference", 2, QStringLiteral("1 L %1 AANK 952").arg(supplier)},
        {"unknown counterparty", 3, QStringLiteral("0    0")},
        {"account not yet assigned", 4, QStringLiteral("0    0")},
        {"reference, yet not the open amount", 5, QStringLiteral("1 L %1  0").arg(supplier)},
        {"structured communication typed as a free one", 6, QStringLiteral("1 K %1 VERK 954").arg(customer)},
    };
    for (const auto &row : analysed) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(proposal(row.volgnr), row.expected);
    }

    // Assigned by hand, the account's line gets the customer and the invoice it names.
    ASSERT_TRUE(proxy().B_CODA22_ReknrToKL(QStringLiteral("K"), other, later, QString(), false)->IsSuccess);
    EXPECT_EQ(proposal(4), QStringLiteral("1 K %1 VERK 953").arg(other));
    EXPECT_EQ(proposal(3), QStringLiteral("0    0"));

    for (int volgnr : {1, 2, 4, 6})
        ASSERT_TRUE(proxy().B_CODA22_AcceptDeny(nr, volgnr, 0, 2)->IsSuccess);
    const int statement = value(QStringLiteral("SELECT volgnr FROM doc_headers WHERE dagb = 'BANK' AND codanr = %1").arg(nr)).toInt();
    auto booked = proxy().B_CODA22_Boeken(1, QStringLiteral("F"), QStringLiteral("BANK"), statement, nr);
    ASSERT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    EXPECT_EQ(booked->xGood, 4);
    for (const char *code : {"VERK/1/951", "AANK/1/952", "VERK/1/953", "VERK/1/954"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM afp_closed WHERE afpcode = '%1'").arg(QLatin1String(code))).toInt(), 1)
            << "the invoice is paid";
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE dagb = 'BANK' AND volgnr = %1 AND afpcode = '%2'")
                            .arg(statement)
                            .arg(QLatin1String(code)))
                      .toInt(),
                  1)
            << "the payment joins the invoice's item, no new item";
    }
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(status, '') FROM (SELECT status FROM coda_lines WHERE codanr = %1 "
                                   "ORDER BY volgnr)")
                        .arg(nr))
                  .toString(),
              QStringLiteral("330313"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(db - cr) FROM doc_lines WHERE dagb = 'BANK' AND volgnr = %1").arg(statement))
                         .toDouble(),
                     0);
}

// A repeat can be noticed at two moments: by the check, when a statement already exists, or on
// making the statement, when two copies both passed the check earlier. Both are tried here,
// followed by the journal setting that lets a copy through.
TEST_F(CodaStore, AStatementReceivedTwiceIsRefusedUnlessTheJournalAllowsIt)
{
    const QByteArray bytes = statement(QStringLiteral("BE68539007547034"));
    const auto status = [this](int nr) {
        return value(QStringLiteral("SELECT status FROM coda_files WHERE codanr = %1").arg(nr)).toInt();
    };
    const auto messages = [this](int nr) {
        return value(QStringLiteral("SELECT checkmessages FROM coda_files WHERE codanr = %1").arg(nr)).toString();
    };
    // The demo data may already hold statements made from files, so the counts below are taken
    // relative to this start.
    const int before = value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dagb = 'BANK' AND codanr > 0")).toInt();
    const auto statements = [this, before] {
        return value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dagb = 'BANK' AND codanr > 0")).toInt() - before;
    };
    // Two copies checked one by one before either was made: the copy made second is refused
    // when it is made, and goes back to the faulty files with the reason.
    const int first = upload(bytes), second = upload(bytes);
    // Checked in reverse order and before any statement exists, so neither copy has something to
    // clash with. What decides is which one is made first, not which was received or checked
    // first.
    ASSERT_TRUE(proxy().B_CODA22_Check(second)->IsSuccess);
    ASSERT_TRUE(proxy().B_CODA22_Check(first)->IsSuccess);
    ASSERT_EQ(status(first), 2);
    ASSERT_TRUE(proxy().B_CODA22_CreateUittreksel(first)->IsSuccess);
    auto refused = proxy().B_CODA22_CreateUittreksel(second);
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_TRUE(refused->ExtMss.contains(QStringLiteral("werd al ontvangen in CODA-bestand %1").arg(first)))
        << refused->ExtMss.toStdString();
    EXPECT_EQ(status(second), 1);
    EXPECT_TRUE(messages(second).contains(QLatin1String("Uittreksel 1 van rekening BE68539007547034")));
    EXPECT_EQ(statements(), 1);

    // A copy received after the statement was made is caught by its check; the next
    // statement of the account is not a copy.
    const int third = upload(bytes), next = upload(statement(QStringLiteral("BE68539007547034"), {}, {}, 2));
    // With -1 the check is not tied to one file, so the third copy and the next statement are both
    // handled by this call.
    ASSERT_TRUE(proxy().B_CODA22_Check(-1)->IsSuccess);
    EXPECT_EQ(status(third), 1);
    EXPECT_TRUE(messages(third).contains(QLatin1String("al ontvangen")));
    EXPECT_FALSE(proxy().B_CODA22_CreateUittreksel(third)->IsSuccess);
    EXPECT_EQ(status(next), 2);
    EXPECT_EQ(statements(), 1);

    // A journal that allows duplicates takes the copy.
    sql(QStringLiteral("UPDATE dagboeken SET params = 'CODA_UseElectronicID' || char(13) || char(10) || "
                       "'CODA_Allowduplicates' WHERE dagb = 'BANK'"));
    // A refused file is not lost: checked again under the new setting it goes from 1 to 2, and a
    // second statement can be made from the same bytes.
    ASSERT_TRUE(proxy().B_CODA22_Check(third)->IsSuccess);
    EXPECT_EQ(status(third), 2) << messages(third).toStdString();
    EXPECT_TRUE(proxy().B_CODA22_CreateUittreksel(third)->IsSuccess);
    EXPECT_EQ(statements(), 2);
}

// The date of the new balance decides the fiscal year. Two dates near the start of year 1 are
// used, ten days into it when the first day is counted, and the day before it, so the outcome
// rests on the year's limit alone.
TEST_F(CodaStore, AStatementIsMadeOnlyInTheOpenFiscalYearOfItsDate)
{
    const QDate start = ksb::rtl::toQDate(value(QStringLiteral("SELECT van FROM boekjaren WHERE dossierid = 1 AND nr = 1")).toDouble());
    const int inYear = upload(statement(QStringLiteral("BE68539007547034"), QStringLiteral("000000000101"), start.addDays(9)));
    const int before = upload(statement(QStringLiteral("BE68539007547034"), QStringLiteral("000000000101"), start.addDays(-1)));
    ASSERT_TRUE(proxy().B_CODA22_Check(inYear)->IsSuccess);
    ASSERT_TRUE(proxy().B_CODA22_Check(before)->IsSuccess);
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM coda_files WHERE codanr = %1").arg(inYear)).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM coda_files WHERE codanr = %1").arg(before)).toInt(), 1);
    EXPECT_TRUE(value(QStringLiteral("SELECT checkmessages FROM coda_files WHERE codanr = %1").arg(before))
                    .toString()
                    .contains(QLatin1String("open boekjaar")));

    ASSERT_TRUE(proxy().B_CODA22_CreateUittreksel(inYear)->IsSuccess);
    // The document takes the date from the file, not the day on which the statement is made.
    EXPECT_EQ(value(QStringLiteral("SELECT bdatum FROM doc_headers WHERE codanr = %1").arg(inYear)).toDouble(),
              ksb::rtl::dateToDateTime(start.addDays(9)));
    EXPECT_FALSE(proxy().B_CODA22_CreateUittreksel(before)->IsSuccess);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE codanr = %1").arg(before)).toInt(), 0)
        << "no statement dated outside its fiscal year";
}

// Applies the rule of the open fiscal year to payroll files. Both files hold the same balanced
// entry, 100.00 debit on 620200 and 100.00 credit on 455000, so the date is the only thing that
// can make one of them fail.
TEST_F(CodaStore, APayrollFileIsBookedInTheFiscalYearOfItsDate)
{
    const QDate start = ksb::rtl::toQDate(value(QStringLiteral("SELECT van FROM boekjaren WHERE dossierid = 1 AND nr = 1")).toDouble());
    const QString file = QStringLiteral("<SocialDocument><Journal Date=\"%1\">"
                                        "<Entry Account=\"620200\" Amount=\"100.00\" DebitCredit=\"D\" Description=\"Lonen\"/>"
                                        "<Entry Account=\"455000\" Amount=\"100.00\" DebitCredit=\"C\" Description=\"Netto\"/>"
                                        "</Journal></SocialDocument>");
    // The rows go straight into the table as received, with status 0, so booking is the first step
    // that looks at their content.
    sql(QStringLiteral("INSERT INTO soda_files (dossierid, sodanr, sodadata, status) VALUES (1, 11, '%1', 0), (1, 12, '%2', 0)")
            .arg(file.arg(start.addDays(9).toString(Qt::ISODate)), file.arg(start.addDays(-1).toString(Qt::ISODate))));

    auto booked = proxy().B_SODA2_Boeken(11);
    ASSERT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    // The join over dossier, year, journal and number succeeds only if the file was given the full
    // key of the document made from it. Without such a link no row is found, and the value would
    // be 0 instead of 1.
    EXPECT_EQ(value(QStringLiteral("SELECT h.bjnr FROM doc_headers h JOIN soda_files s ON s.dossierid = h.dossierid AND "
                                   "s.bjnr = h.bjnr AND s.dagb = h.dagb AND s.volgnr = h.volgnr WHERE s.sodanr = 11"))
                  .toInt(),
              1);

    // The day before the only open year: no entry dated outside its year.
    EXPECT_FALSE(proxy().B_SODA2_Boeken(12)->IsSuccess);
    // A refused booking leaves the file at status 1 with its reason, so that the user can find it
    // among the faulty ones.
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM soda_files WHERE sodanr = 12")).toInt(), 1);
    EXPECT_TRUE(value(QStringLiteral("SELECT checkmessages FROM soda_files WHERE sodanr = 12"))
                    .toString()
                    .contains(QLatin1String("open boekjaar")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE comm = 'Lonen (SODA 12)'")).toInt(), 0);
}

// Once the statement is definitive or its year is closed, none of the calls that change a line may
// work, whatever the line's own status is.
TEST_F(CodaStore, TheLinesOfADefinitiveStatementOrAClosedYearStayAsTheyAre)
{
    const int nr = upload(statement(QStringLiteral("BE68539007547034")));
    ASSERT_TRUE(proxy().B_CODA22_Check(nr)->IsSuccess);
    ASSERT_TRUE(proxy().B_CODA22_CreateUittreksel(nr)->IsSuccess);
    // A proposal is written by hand, so that the line could be accepted if nothing held it back.
    // The refusals in the loop can then come only from the lock under test.
    sql(QStringLiteral("UPDATE coda_lines SET status = 1, lnk_kl = 'K', lnk_brs = '400000' WHERE codanr = %1").arg(nr));
    const struct {
        const char *name;
        QString change;
    } locked[] = {
        {"definitively booked", QStringLiteral("UPDATE doc_headers SET status = 2 WHERE codanr = %1").arg(nr)},
        {"closed year", QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1 AND nr = 1")},
    };
    for (const auto &row : locked) {
        SCOPED_TRACE(row.name);
        sql(row.change);
        EXPECT_FALSE(proxy().B_CODA22_AcceptDeny(nr, 1, 0, 2)->IsSuccess);
        EXPECT_FALSE(proxy().B_CODA22_ManueelBoeken(nr, 1, 0, QString())->IsSuccess);
        EXPECT_FALSE(proxy().B_CODA22_Reset(nr, 1, 0)->IsSuccess);
        EXPECT_FALSE(proxy().B_CODA22_Reset(nr, -1, -1)->IsSuccess);
        // The answer is left unchecked because only the effect counts: the line must still be a
        // proposal for a customer, which the query reads as 1K.
        proxy().B_CODA22_Analyse(nr); // analysing again passes these lines by
        EXPECT_EQ(value(QStringLiteral("SELECT status || lnk_kl FROM coda_lines WHERE codanr = %1").arg(nr)).toString(),
                  QStringLiteral("1K"));
        // Both locks are lifted after each row, whichever was set. Otherwise the second row would
        // still be refused for the first row's reason and would prove nothing about the closed
        // year.
        sql(QStringLiteral("UPDATE doc_headers SET status = 1 WHERE codanr = %1").arg(nr));
        sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'N' WHERE dossierid = 1 AND nr = 1"));
    }
    // Open again, the line is accepted.
    EXPECT_TRUE(proxy().B_CODA22_AcceptDeny(nr, 1, 0, 2)->IsSuccess);
}

// Checks rights at two levels: converting everything is refused even at the demo user's normal
// level, and after lowering him to level 1 so are checking and deleting a single file and booking
// a payroll file. The upload comes first, so there is a file whose survival can be counted.
TEST_F(CodaStore, RefusesWhatTheUserMayNotDo)
{
    const int nr = upload(statement(QStringLiteral("BE68539007547034")));
    // Converting every file again is for system administrators; the demo user is level 3.
    auto all = proxy().B_CODA22_Convert(-1, 1);
    EXPECT_FALSE(all->IsSuccess);
    EXPECT_TRUE(all->ExtMss.contains(QLatin1String("onvoldoende rechten")));
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    EXPECT_FALSE(proxy().B_CODA22_Check(nr)->IsSuccess);
    EXPECT_FALSE(proxy().B_CODA22_Delete(nr));
    EXPECT_FALSE(proxy().B_SODA2_Boeken(1)->IsSuccess);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM coda_files WHERE codanr = %1").arg(nr)).toInt(), 1);
}

// The import and analysis jobs act for the user who queued them, with the rights that
// user has when the job runs; a report stays open to a viewer.
TEST_F(CodaStore, StatementJobsRunOnlyWithTheRightsOfWhoQueuedThem)
{
    // Gives the waiting line an invoice to match, so that an analysis which does run is bound to
    // change it. Without a possible match, unchanged lines would say nothing about rights.
    sql(QStringLiteral("UPDATE doc_headers SET gm = '+++000/0000/00101+++' WHERE soortdoc = 'V' AND dagb = 'VERK' AND volgnr = 2"));
    const int ready = upload(statement(QStringLiteral("BE68539007547034")));
    ASSERT_TRUE(proxy().B_CODA22_Check(ready)->IsSuccess);
    ASSERT_TRUE(proxy().B_CODA22_CreateUittreksel(ready)->IsSuccess);
    // This file stays unchecked at status 0, which is how an import job that ran can be told from
    // one that did not.
    const int received = upload(statement(QStringLiteral("BE68539007547034"), QStringLiteral("000000000202")));
    const auto lineStatuses = [&] {
        return value(QStringLiteral("SELECT GROUP_CONCAT(status, '') FROM coda_lines WHERE codanr = %1").arg(ready)).toString();
    };
    const auto fileStatus = [&] {
        return value(QStringLiteral("SELECT status FROM coda_files WHERE codanr = %1").arg(received)).toInt();
    };
    const QString linesBefore = lineStatuses();
    ASSERT_EQ(fileStatus(), 0);
    // The argument separates the two uses of a job: 1 does the work and changes data, 0 only makes
    // a report. RNr 1300 stands for the import here and 1301 for the analysis below.
    const auto importJob = [](int soort = 1) {
        auto job = ksb::datasnap::makeRecord<TCodaImportPars>();
        job->RModule = QStringLiteral("KSB");
        job->MSoort = soort;
        job->RNr = 1300;
        return job;
    };
    const auto analyseJob = [](int soort = 1) {
        auto job = ksb::datasnap::makeRecord<TCodaAnalysePars>();
        job->RModule = QStringLiteral("KSB");
        job->MSoort = soort;
        job->RNr = 1301;
        return job;
    };
    // Gives a job's status followed by its error text. A job that went well starts with 3, a
    // failed one with 99 and the reason.
    const auto jobState = [&](int agsmid) {
        return value(QStringLiteral("SELECT status || ' ' || errorlog FROM agsm WHERE agsmid = %1").arg(agsmid)).toString();
    };

    // The viewer's jobs are refused when queued; a report passes, and runs as a report.
    ksb::datasnap::TDSConnection viewer;
    viewer.setHostName(QStringLiteral("127.0.0.1"));
    viewer.setPort(server->appPort());
    viewer.setUserName(QStringLiteral("KSB"));
    TKSBServerMethodsClient asViewer(&viewer, false);
    // The date is read once, so year, month and day belong to the same day. Their sum goes into
    // the outer hash, for instance 2026 + 3 + 2 = 2031 on 2 March 2026, and the inner hash is made
    // from the number also given to QV_Login and the password; the result therefore changes from
    // day to day.
    const QDate d = QDate::currentDate();
    ASSERT_TRUE(asViewer.QV_Login(1000, QStringLiteral("kijker"),
                                  MD5Hex(QString::number(d.year() + d.month() + d.day()),
                                         MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234"))))
                    ->IsSuccess);
    ASSERT_TRUE(asViewer.B_OpenSession(1, QString())->IsSuccess);
    for (const auto &job : {std::unique_ptr<TRPars>(importJob()), std::unique_ptr<TRPars>(analyseJob())}) {
        const auto refused = asViewer.S_BS_Add(job.get());
        EXPECT_FALSE(refused->IsSuccess);
        EXPECT_TRUE(refused->ExtMss.contains(QLatin1String("onvoldoende rechten"))) << refused->ExtMss.toStdString();
    }
    // The job record is a temporary that is gone after this statement, so its pointer is good only
    // during the call.
    const auto report = asViewer.S_BS_Add(analyseJob(0).get());
    ASSERT_TRUE(report->IsSuccess) << report->ExtMss.toStdString();
    ksb::standin::runPendingJobs(server->storage().db());
    EXPECT_TRUE(jobState(report->xGood).startsWith(QLatin1String("3"))) << jobState(report->xGood).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM rapporten WHERE gebruiker = 'kijker'")).toInt(), 1);
    EXPECT_EQ(lineStatuses(), linesBefore) << "a report changes no line";

    // Jobs queued before the user's level was lowered fail when they run, changing nothing.
    const auto lateImport = proxy().S_BS_Add(importJob().get());
    const auto lateAnalysis = proxy().S_BS_Add(analyseJob().get());
    ASSERT_TRUE(lateImport->IsSuccess && lateAnalysis->IsSuccess);
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    // Failed jobs count as handled. The later run again returns 2 and not 4, so a job that ended
    // with 99 is not tried a second time.
    EXPECT_EQ(ksb::standin::runPendingJobs(server->storage().db()), 2);
    for (int job : {lateImport->xGood, lateAnalysis->xGood})
        EXPECT_EQ(jobState(job), QStringLiteral("99 U heeft onvoldoende rechten voor deze actie."));
    EXPECT_EQ(fileStatus(), 0);
    EXPECT_EQ(lineStatuses(), linesBefore);

    // With the rights back, the same jobs convert and analyse.
    sql(QStringLiteral("UPDATE users SET level = 3 WHERE loginname = 'demo'"));
    const auto import = proxy().S_BS_Add(importJob().get());
    const auto analysis = proxy().S_BS_Add(analyseJob().get());
    ASSERT_TRUE(import->IsSuccess && analysis->IsSuccess);
    EXPECT_EQ(ksb::standin::runPendingJobs(server->storage().db()), 2);
    EXPECT_TRUE(jobState(import->xGood).startsWith(QLatin1String("3")));
    // Only leaving status 0 is required, because either outcome of the check proves that the
    // import ran.
    EXPECT_NE(fileStatus(), 0);
    EXPECT_NE(lineStatuses(), linesBefore);

    // A kind without a rule is refused.
    auto unknown = ksb::datasnap::makeRecord<TRPars>();
    unknown->MSoort = 1;
    unknown->RNr = 4242;
    const auto refused = proxy().S_BS_Add(unknown.get());
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_TRUE(refused->ExtMss.contains(QLatin1String("Onbekende achtergrondopdracht"))) << refused->ExtMss.toStdString();
}

// Pins down the demo data other work relies on: three statement files in different states, the
// lines of file 3, and two payroll files of which one can be booked. A change to that data has to
// be carried through to the figures here.
TEST_F(CodaStore, DemoFilesAndPayrollFiles)
{
    auto all = files(-1);
    auto *h = all->GetDataSet(QStringLiteral("CODA2H"));
    QList<int> statuses;
    for (h->First(); !h->Eof(); h->Next())
        statuses << h->FieldByName(QStringLiteral("Status")).AsInteger();
    // The list is compared in the order in which the files are returned, so a change in sorting
    // fails here as well.
    EXPECT_EQ(statuses, (QList<int>{2, 1, 4}));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(status, '') FROM (SELECT status FROM coda_lines WHERE codanr = 3 "
                                   "ORDER BY volgnr)"))
                  .toString(),
              QStringLiteral("31204"));

    std::unique_ptr<TResult> r;
    auto soda = proxy().B_SODA2_GetH(-1, -1, 0, QString(), -1, -1, r);
    auto *s = soda->GetDataSet(QStringLiteral("SODA2H"));
    ASSERT_EQ(s->RecordCount(), 2);
    ASSERT_TRUE(s->Locate(QStringLiteral("SodaNr"), 2));
    EXPECT_EQ(s->FieldByName(QStringLiteral("Status")).AsInteger(), 1);
    EXPECT_TRUE(s->FieldByName(QStringLiteral("CheckMessages")).AsString().contains(QLatin1String("niet gelijk")))
        << s->FieldByName(QStringLiteral("CheckMessages")).AsString().toStdString();
    // Debit and credit of payroll file 2 differ, so booking is refused and the file keeps status
    // 1.
    EXPECT_FALSE(proxy().B_SODA2_Boeken(2)->IsSuccess);
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM soda_files WHERE sodanr = 2")).toInt(), 1);

    auto bookedSoda = proxy().B_SODA2_Boeken(1);
    ASSERT_TRUE(bookedSoda->IsSuccess) << bookedSoda->ExtMss.toStdString() << bookedSoda->IntMss.toStdString();
    // For payroll files status 2 means booked, unlike statement files, where 2 is ready for a
    // statement. The new answer replaces the old sets, so s is fetched again before it is used.
    soda = proxy().B_SODA2_GetH(-1, 2, 0, QString(), -1, -1, r);
    s = soda->GetDataSet(QStringLiteral("SODA2H"));
    ASSERT_EQ(s->RecordCount(), 1);
    EXPECT_EQ(s->FieldByName(QStringLiteral("Dagb")).AsString(), QStringLiteral("DIV"));
    EXPECT_FALSE(s->FieldByName(QStringLiteral("doc")).AsString().isEmpty());
    // A booked file is never booked, reset or deleted again.
    EXPECT_FALSE(proxy().B_SODA2_Boeken(1)->IsSuccess);
    EXPECT_FALSE(proxy().B_SODA2_Reset(1)->IsSuccess);
    EXPECT_FALSE(proxy().B_SODA2_Delete(1, -1)->IsSuccess);
}

} // namespace
