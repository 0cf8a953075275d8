// What the journals browser does to documents beside entering them, against the demo
// dossier: copy and reverse, moves, numbering and marking documents without number, lock
// and acceptance with their history, basic data of booked documents and the rights and
// dossier rules of every write.
#include "DocumentActions.h"
#include "VatDocuments.h"
#include "DocumentServer.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QSqlQuery>

using namespace ksb::datasnap;

namespace {

// Fixture that lets a test write through proxy() and then look at the outcome with SQL directly on
// the server's storage, so the check doesn't lean on the method being tested. one() and journal()
// build the two kinds of selection and copyPar() a copy request, while lines() and history()
// flatten rows into texts that can be compared whole.
class DocumentActions : public DocumentServer {
protected:
    void installMore(ksb::standin::StandinServer &s) override
    {
        ksb::standin::installDocumentActions(s);
        // The VAT listings' headers, which lock a relation on its documents.
        ksb::standin::installVatDocuments(s);
    }

    QVariant value(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    // The condition is pasted behind an AND without brackets, so one with an OR in it has to bring
    // its own to stay within dossier 1.
    int count(const QString &table, const QString &where)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE dossierid = 1 AND %2").arg(table, where)).toInt();
    }
    // QRYnr 3 selects a single document by its full key: year, kind, journal and sequence number.
    static std::unique_ptr<TDOCSel> one(const char *soortdoc, const char *dagb, int volgnr)
    {
        auto s = makeRecord<TDOCSel>();
        s->QRYnr = 3;
        s->Bjnr = 1;
        s->SoortDoc = QLatin1String(soortdoc);
        s->Dagb = QLatin1String(dagb);
        s->Volgnr = volgnr;
        return s;
    }
    // QRYnr 2 selects the documents of a journal, so no sequence number is set.
    static std::unique_ptr<TDOCSel> journal(const char *soortdoc, const char *dagb)
    {
        auto s = makeRecord<TDOCSel>();
        s->QRYnr = 2;
        s->Bjnr = 1;
        s->SoortDoc = QLatin1String(soortdoc);
        s->Dagb = QLatin1String(dagb);
        s->RecordsFrom = 1;
        s->RecordsTo = 1; // a page of the list: the whole selection is meant
        return s;
    }
    // Action "T" reverses and "C" copies. The kind follows from the journal's first letter, V for
    // sales and otherwise A, so a caller with a journal of another kind must set FromSoortDoc
    // itself. The target defaults to the same journal in year 1 with today as booking date; a test
    // of a refusal changes just the field it is about.
    std::unique_ptr<TCopyDocPar> copyPar(const char *action, const char *dagb, int volgnr, const char *toDoc,
                                         const char *toRev = "")
    {
        auto p = makeRecord<TCopyDocPar>();
        p->CopyOrTegenBoeken = QLatin1String(action);
        p->FromBjnr = 1;
        p->FromSoortDoc = QLatin1String(dagb[0] == 'V' ? "V" : "A");
        p->FromDagb = QLatin1String(dagb);
        p->FromVolgnr = volgnr;
        p->ToBjnr = 1;
        p->ToDagb = QLatin1String(dagb);
        p->ToDoc = QLatin1String(toDoc);
        p->ToRevisie = QLatin1String(toRev);
        p->BDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
        p->Comm = QStringLiteral("Kopie");
        return p;
    }
    // The journal lines of a document as "brs db/cr" texts.
    QString lines(const char *dagb, int volgnr)
    {
        // The lines come in the order of their numbers, so two documents can be compared as texts.
        // Amounts print without trailing zeros: 387.2, not 387.20.
        QSqlQuery q(server->storage().db());
        q.exec(QStringLiteral("SELECT brs, db, cr FROM doc_lines WHERE dossierid = 1 AND dagb = '%1' AND volgnr = %2 "
                              "ORDER BY lynnr, lynnr2")
                   .arg(QLatin1String(dagb))
                   .arg(volgnr));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2/%3").arg(q.value(0).toString()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble());
        return out.join(QStringLiteral(" | "));
    }
    // The history of a document as the history window reads it, newest first.
    QStringList history(const QString &dagb, int volgnr, std::unique_ptr<TFDJSONDataSets> *keep = nullptr)
    {
        // The read goes through the table call with a filter text, so a quote in the journal code
        // has to be doubled: O'K is sent as 'O''K'.
        std::unique_ptr<TResult> r;
        auto sets = proxy().D_Open_aTBL(QStringLiteral("KSBDOCA"), QStringLiteral("*"),
                                        QStringLiteral("bjnr = 1 AND soortdoc = 'A' AND dagb = '%1' AND volgnr = %2")
                                            .arg(QString(dagb).replace(u'\'', QStringLiteral("''")))
                                            .arg(volgnr),
                                        QStringLiteral("ACCTS DESC"), -1, -1, r);
        EXPECT_TRUE(r && r->IsSuccess) << (r ? r->IntMss.toStdString() : std::string());
        QStringList rows;
        // When no sets come back the pointer stays null, the loop ends at once and the list is
        // empty; the expectation above has then already failed.
        auto *t = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
        for (t->First(); t && !t->Eof(); t->Next())
            rows << t->FieldByName(QStringLiteral("ACCSTATUS")).AsString() + u' '
                        + t->FieldByName(QStringLiteral("ACCUSER")).AsString() + u' '
                        + t->FieldByName(QStringLiteral("ACCCOMM")).AsString();
        // The sets are handed over after the loop because the move empties the local pointer. The
        // caller then owns them and finds the cursor at the end, so it must call First() before
        // reading.
        if (keep)
            *keep = std::move(sets);
        return rows;
    }
};

TEST_F(DocumentActions, ReverseSwapsTheSidesAndCopyKeepsThemWithTheFilesWhenAsked)
{
    const QString source = lines("VERK", 2);
    auto reversed = proxy().B_DOC_CopyOfTegenBoeken(copyPar("T", "VERK", 2, "00000002", "a").get());
    ASSERT_TRUE(reversed->IsSuccess) << reversed->ExtMss.toStdString();
    // DPar1 carries the sequence number given to the new document, which the later queries need to
    // find it.
    const int rv = int(reversed->DPar1);
    EXPECT_EQ(value(QStringLiteral("SELECT doc || revisie || fc || status || comm FROM doc_headers WHERE dossierid = 1 "
                                   "AND dagb = 'VERK' AND volgnr = %1")
                        .arg(rv))
                  .toString(),
              QStringLiteral("00000002aC1Kopie"));
    // The reversal is a credit note booked as one: its VAT on the account of VAT to recover.
    EXPECT_EQ(lines("VERK", rv), QStringLiteral("400000 0/387.2 | 700000 320/0 | 411000 67.2/0"));
    // 320 plus 21% VAT of 67.2 makes 387.2. In the reversal each amount changes sides, and the VAT
    // also changes account, from 451000 to 411000.
    EXPECT_EQ(source, QStringLiteral("400000 387.2/0 | 700000 0/320 | 451000 0/67.2"));
    // Joins the item codes of the lines that carry a relation kind. A second such line would show
    // up as an extra code behind " | ", so the comparison also proves there is one.
    const auto itemCodes = [this](const char *dagb, int volgnr) {
        return value(QStringLiteral("SELECT group_concat(afpcode, ' | ') FROM doc_lines WHERE dossierid = 1 AND dagb = "
                                    "'%1' AND volgnr = %2 AND kl <> ''")
                         .arg(QLatin1String(dagb))
                         .arg(volgnr))
            .toString();
    };
    EXPECT_EQ(itemCodes("VERK", rv), QStringLiteral("VERK/00000002a")) << "an item of its own";

    // A copy of the purchase with four files, as "00000042", takes the files along.
    auto copied = proxy().B_DOC_CopyOfTegenBoeken([&] {
                             auto p = copyPar("C", "AANK", 3, "42");
                             p->DF = true;
                             return p;
                         }()
                                                      .get());
    ASSERT_TRUE(copied->IsSuccess) << copied->ExtMss.toStdString();
    // The number was asked for as "42" and is filled up with zeros to eight digits.
    EXPECT_EQ(copied->Par1, QStringLiteral("00000042"));
    const int cv = int(copied->DPar1);
    EXPECT_EQ(lines("AANK", cv), lines("AANK", 3));
    EXPECT_EQ(itemCodes("AANK", cv), QStringLiteral("AANK/00000042"));
    EXPECT_EQ(count(QStringLiteral("docfiles"), QStringLiteral("dagb = 'AANK' AND volgnr = %1").arg(cv)), 4);
    EXPECT_EQ(count(QStringLiteral("ksbdoca"), QStringLiteral("dagb = 'AANK' AND volgnr = %1").arg(cv)), 0)
        << "the history stays with the source";

    // Refused: a number in use, a closed year, a date outside the year, a viewer's journal
    // of another kind.
    EXPECT_FALSE(proxy().B_DOC_CopyOfTegenBoeken(copyPar("C", "AANK", 3, "00000042").get())->IsSuccess);
    // Each refused request below has a document number of its own, so a number in use can't be the
    // reason and the one changed field is what gets it refused.
    auto closed = copyPar("C", "AANK", 3, "00000050");
    closed->ToBjnr = 2;
    EXPECT_FALSE(proxy().B_DOC_CopyOfTegenBoeken(closed.get())->IsSuccess);
    auto outside = copyPar("C", "AANK", 3, "00000051");
    outside->BDatum = ksb::rtl::dateToDateTime(QDate::currentDate().addYears(3));
    EXPECT_FALSE(proxy().B_DOC_CopyOfTegenBoeken(outside.get())->IsSuccess);
    auto otherKind = copyPar("C", "AANK", 3, "00000052");
    otherKind->ToDagb = QStringLiteral("VERK");
    EXPECT_FALSE(proxy().B_DOC_CopyOfTegenBoeken(otherKind.get())->IsSuccess);
}

TEST_F(DocumentActions, ReversingAStatementOpensTheItemsItSettled)
{
    // The booked receipt of the first sale settled its invoice in full, as the demo booked it.
    ASSERT_EQ(count(QStringLiteral("afp_closed"), QStringLiteral("klnr = '000004/000' AND afpcode = 'VERK/00000001'")), 1);
    auto p = copyPar("T", "BANK", 1, "00000009");
    // copyPar() would give "A" for a journal that doesn't start with V; a bank statement is of
    // kind "F".
    p->FromSoortDoc = QStringLiteral("F");
    auto reversed = proxy().B_DOC_CopyOfTegenBoeken(p.get());
    ASSERT_TRUE(reversed->IsSuccess) << reversed->ExtMss.toStdString();
    EXPECT_EQ(count(QStringLiteral("afp_closed"), QStringLiteral("klnr = '000004/000' AND afpcode = 'VERK/00000001'")), 0)
        << "the receipt is undone: the invoice waits again";
}

TEST_F(DocumentActions, MovesTakeTheCurrentDocumentTheSelectionOrOnlyItsScans)
{
    // Scope 0: the current document with its files and history.
    auto moved = proxy().B_DOC_H_Verplaats(1, QStringLiteral("A"), QStringLiteral("AANKCN"), 0, 0, false,
                                           one("A", "AANK", 3).get());
    ASSERT_TRUE(moved->IsSuccess) << moved->ExtMss.toStdString();
    EXPECT_EQ(moved->xGood, 1);
    // The move changes the document's key: number 3 in AANK becomes number 1 in AANKCN. The four
    // files and three history rows are looked for under the new key, as they would be lost to the
    // document if they kept the old one.
    EXPECT_EQ(count(QStringLiteral("doc_headers"), QStringLiteral("dagb = 'AANK' AND volgnr = 3")), 0);
    EXPECT_EQ(count(QStringLiteral("docfiles"), QStringLiteral("dagb = 'AANKCN' AND volgnr = 1")), 4);
    EXPECT_EQ(count(QStringLiteral("ksbdoca"), QStringLiteral("dagb = 'AANKCN' AND volgnr = 1")), 3);

    // Only the documents without number of the whole selection, to the first day of the year.
    const double van = value(QStringLiteral("SELECT van FROM boekjaren WHERE dossierid = 1 AND nr = 1")).toDouble();
    // The 1 after the target journal asks for the first day of the year as booking date, and true
    // limits the move to documents without number. The selection is the whole journal, yet one
    // document moves.
    moved = proxy().B_DOC_H_Verplaats(1, QStringLiteral("A"), QStringLiteral("AANKCN"), 1, 0, true,
                                      journal("A", "AANK").get());
    ASSERT_TRUE(moved->IsSuccess) << moved->ExtMss.toStdString();
    EXPECT_EQ(moved->xGood, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT bdatum FROM doc_headers WHERE dossierid = 1 AND dagb = 'AANKCN' AND doc = "
                                   "'*SCAN*'"))
                  .toDouble(),
              van);

    // Scope 1: the rest of the selection; the booked ones stay and are counted as refused.
    moved = proxy().B_DOC_H_Verplaats(1, QStringLiteral("A"), QStringLiteral("AANKCN"), 0, 0, false,
                                      journal("A", "AANK").get());
    // A move that succeeds in part reports failure, so the counts tell what happened: three
    // documents moved and two stayed. The three are not put back.
    EXPECT_FALSE(moved->IsSuccess);
    EXPECT_EQ(moved->xGood, 3);
    EXPECT_EQ(moved->xErr, 2);
    EXPECT_EQ(count(QStringLiteral("doc_headers"), QStringLiteral("bjnr = 1 AND dagb = 'AANK'")), 2);

    // A closed target year and a journal of another kind move nothing.
    EXPECT_FALSE(proxy().B_DOC_H_Verplaats(2, QStringLiteral("A"), QStringLiteral("AANK"), 0, 0, false,
                                           one("A", "AANKCN", 1).get())
                     ->IsSuccess);
    EXPECT_FALSE(proxy().B_DOC_H_Verplaats(1, QStringLiteral("A"), QStringLiteral("VERK"), 0, 0, false,
                                           one("A", "AANKCN", 1).get())
                     ->IsSuccess);
    // One document came with the first move, one scan with the second and three with the last,
    // which makes five; the two refused moves added and removed nothing.
    EXPECT_EQ(count(QStringLiteral("doc_headers"), QStringLiteral("dagb = 'AANKCN'")), 5);
}

TEST_F(DocumentActions, ScanDocumentsAreNumberedFromTheStartUnlessANumberIsInUse)
{
    // The second scan has the higher sequence number but a booking date one day earlier, so the
    // numbering below shows which of the two orders counts.
    sql(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, doc, bdatum) SELECT 1, 1, "
                       "'A', 'AANK', 8, '*SCAN*', bdatum - 1 FROM doc_headers WHERE dossierid = 1 AND dagb = 'AANK' AND "
                       "volgnr = 7"));
    // Two scans from 5 on would need 5 and 6. The message has to name the number that is taken,
    // and the refusal must come before the first scan is changed.
    auto refused = proxy().B_DOC_H_SCAN_GiveDocNr(5, journal("A", "AANK").get());
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_NE(refused->ExtMss.indexOf(QStringLiteral("00000005")), -1) << refused->ExtMss.toStdString();
    EXPECT_EQ(count(QStringLiteral("doc_headers"), QStringLiteral("doc = '*SCAN*'")), 2) << "nothing was numbered";

    auto given = proxy().B_DOC_H_SCAN_GiveDocNr(20, journal("A", "AANK").get());
    ASSERT_TRUE(given->IsSuccess) << given->ExtMss.toStdString();
    EXPECT_EQ(given->xGood, 2);
    // In booking order: the earlier scan gets the start number.
    EXPECT_EQ(value(QStringLiteral("SELECT doc FROM doc_headers WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 8")),
              QStringLiteral("00000020"));
    EXPECT_EQ(value(QStringLiteral("SELECT doc FROM doc_headers WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 7")),
              QStringLiteral("00000021"));
}

TEST_F(DocumentActions, TheMarkerGoesOnTheLinkedPdfsAndLeavesTheFilesAsTheyWere)
{
    const QByteArray before =
        value(QStringLiteral("SELECT content FROM docfiles WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 3 AND "
                             "filenr = 1"))
            .toByteArray();
    auto marked = proxy().B_DOC_H_SCAN_SetMarkerOnPDF(journal("A", "AANK").get());
    ASSERT_TRUE(marked->IsSuccess);
    // The result counts documents, not files: one document is marked although two of its files get
    // a marker.
    EXPECT_EQ(marked->xGood, 1);
    EXPECT_EQ(count(QStringLiteral("docfile_markers"), QStringLiteral("dagb = 'AANK' AND volgnr = 3")), 2)
        << "the two PDFs, not the XML or the image";
    // The marker's text is the journal and the document number. It is kept in a table of its own,
    // which is why the stored content can stay the same byte for byte.
    EXPECT_EQ(value(QStringLiteral("SELECT marker FROM docfile_markers WHERE dossierid = 1 AND filenr = 1")),
              QStringLiteral("AANK 00000003"));
    EXPECT_EQ(value(QStringLiteral("SELECT content FROM docfiles WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 3 "
                                   "AND filenr = 1"))
                  .toByteArray(),
              before);
}

TEST_F(DocumentActions, LockAcceptAndRejectKeepTheOtherStatusAndWriteTheHistory)
{
    // A quote in the journal code would end an SQL text too early if it were pasted in as it is,
    // so this journal goes through locking, acceptance and the history read.
    sql(QStringLiteral("INSERT INTO dagboeken (dossierid, bjnr, dagb, soortdoc, oms) VALUES (1, 1, 'O''K', 'A', 'Quote')"));
    sql(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, doc) VALUES (1, 1, 'A', "
                       "'O''K', 1, '00000001')"));
    const QString quoted = QStringLiteral("O'K");
    auto p = proxy();
    // -999 leaves a status as it is: this call sets only the lock and the next two only the
    // acceptance. That gives 1/-1 at the end, with the lock still on after the rejection.
    ASSERT_TRUE(p.B_DOCA_LockAndAcceptStatus(1, QStringLiteral("A"), quoted, 1, 1, -999, QString())->IsSuccess);
    ASSERT_TRUE(p.B_DOCA_LockAndAcceptStatus(1, QStringLiteral("A"), quoted, 1, -999, 1, QString())->IsSuccess);
    ASSERT_TRUE(p.B_DOCA_LockAndAcceptStatus(1, QStringLiteral("A"), quoted, 1, -999, -1, QStringLiteral("Geen bon"))
                    ->IsSuccess);
    EXPECT_EQ(value(QStringLiteral("SELECT lockstatus || '/' || accstatus FROM doc_headers WHERE dagb = 'O''K'")),
              QStringLiteral("1/-1"));
    // Three calls leave two rows, since the lock writes no history. The rejection is the later one
    // and comes first.
    EXPECT_EQ(history(quoted, 1), (QStringList{QStringLiteral("-1 demo Geen bon"), QStringLiteral("1 demo ")}));
    // The demo document's history is not mixed in, and keeps its newest-first order.
    EXPECT_EQ(history(QStringLiteral("AANK"), 3),
              (QStringList{QStringLiteral("-1 demo Levering onvolledig"), QStringLiteral("1 kijker Bedrag nagekeken"),
                           QStringLiteral("1 demo ")}));

    // Deleting one row by its moment as the table read gave it, then all.
    std::unique_ptr<TFDJSONDataSets> sets;
    history(QStringLiteral("AANK"), 3, &sets);
    auto *t = sets->GetDataSet(QStringLiteral("TBL"));
    // Moves from the end, where history() left the cursor, to the second row, the acceptance by
    // the other user. A row in the middle shows that the moment picks the row and not its place.
    t->First();
    t->Next();
    const double moment = t->FieldByName(QStringLiteral("ACCTS")).AsFloat();
    auto gone = p.B_DOCA_Delete(1, QStringLiteral("A"), QStringLiteral("AANK"), 3, moment);
    ASSERT_TRUE(gone->IsSuccess) << gone->ExtMss.toStdString();
    EXPECT_EQ(history(QStringLiteral("AANK"), 3).size(), 2);
    EXPECT_FALSE(p.B_DOCA_Delete(1, QStringLiteral("A"), QStringLiteral("AANK"), 3, moment)->IsSuccess)
        << "a row already gone is refused";
    // A moment of -1 clears the whole history of the document. The other journal's two rows must
    // survive it.
    EXPECT_TRUE(p.B_DOCA_Delete(1, QStringLiteral("A"), QStringLiteral("AANK"), 3, -1)->IsSuccess);
    EXPECT_TRUE(history(QStringLiteral("AANK"), 3).isEmpty());
    EXPECT_EQ(history(quoted, 1).size(), 2);

    // A document of no dossier's journal is refused.
    EXPECT_FALSE(p.B_DOCA_LockAndAcceptStatus(1, QStringLiteral("A"), QStringLiteral("AANK"), 99, 1, -999, QString())
                     ->IsSuccess);
}

TEST_F(DocumentActions, BookedDocumentsChangeOnlyTheirBasicDataAndTheListingLocksTheRelation)
{
    // Reads a document back through the proxy, with H asking for the header and DF for the files.
    // The sets are returned beside the header because the datasets belong to them; a dataset
    // pointer taken from them, as for the files below, is good only as long as they live.
    auto read = [&](int volgnr) {
        auto info = makeRecord<TDOCInfo>();
        info->StelDocIn(1, QStringLiteral("A"), QStringLiteral("AANK"), volgnr);
        info->H = true;
        info->DF = true;
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_DOC_GetD(info.get(), r);
        auto h = makeRecord<TDOCh>();
        EXPECT_TRUE(h->ReadFromDS(*sets->GetDataSet(QStringLiteral("KSBDOCH"))));
        return std::make_pair(std::move(h), std::move(sets));
    };
    auto [h, sets] = read(1);
    // Status 2 is a booked document; on one that isn't booked yet the total below would not be
    // held back.
    ASSERT_EQ(h->Status, 2);
    const double totaal = h->Totaal;
    h->Doc = QStringLiteral("77");
    h->Ref = QStringLiteral("Nieuwe referentie");
    h->Klnr = QStringLiteral("000003/000");
    h->Totaal = 1; // not basic data: stays
    auto saved = proxy().B_DOC_H_Update(h.get(), false);
    ASSERT_TRUE(saved->IsSuccess) << saved->ExtMss.toStdString();
    auto [after, s2] = read(1);
    EXPECT_EQ(after->Doc, QStringLiteral("00000077"));
    EXPECT_EQ(after->Ref, QStringLiteral("Nieuwe referentie"));
    EXPECT_EQ(after->Klnr, QStringLiteral("000003/000"));
    EXPECT_DOUBLE_EQ(after->Totaal, totaal);
    EXPECT_EQ(after->Status, 2);
    // The relation is stored on the journal lines too, so the line of kind L must follow the
    // header or the two would name different suppliers.
    EXPECT_EQ(value(QStringLiteral("SELECT klnr FROM doc_lines WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 1 AND "
                                   "kl = 'L'")),
              QStringLiteral("000003/000"));

    // Once the supplier listing of the year is made the relation stays; the rest changes.
    const int year = ksb::rtl::toQDate(after->BDatum).year();
    sql(QStringLiteral("INSERT INTO btwlh (dossierid, kl, jaar) VALUES (1, 'L', %1)").arg(year));
    after->Klnr = QStringLiteral("000001/000");
    EXPECT_FALSE(proxy().B_DOC_H_Update(after.get(), false)->IsSuccess);
    // Puts back the relation that is stored, so the save differs from it in the comment alone. The
    // listing refuses a change of relation, not a save that repeats it.
    after->Klnr = QStringLiteral("000003/000");
    after->Comm = QStringLiteral("Nagekeken");
    EXPECT_TRUE(proxy().B_DOC_H_Update(after.get(), false)->IsSuccess);
    // The listing is what the dialog reads to lock the field.
    std::unique_ptr<TResult> r;
    auto listing = proxy().D_Open_aTBL(QStringLiteral("KSBBTWLH"), QStringLiteral("*"),
                                       QStringLiteral("KL = 'L' AND jaar = %1").arg(year), QString(), -1, -1, r);
    ASSERT_TRUE(r->IsSuccess);
    EXPECT_EQ(listing->GetDataSet(QStringLiteral("TBL"))->RecordCount(), 1);

    // The document's files come with it.
    auto [withFiles, s3] = read(3);
    auto *files = s3->GetDataSet(QStringLiteral("KSBDOCF"));
    ASSERT_TRUE(files);
    EXPECT_EQ(files->RecordCount(), 4);
}

TEST_F(DocumentActions, FinancialBasicDataTakeOneDateAndTheCommentOnTheLinesWhenAsked)
{
    auto h = makeRecord<TDOCh>();
    h->Bjnr = 1;
    h->SoortDoc = QStringLiteral("D");
    h->Dagb = QStringLiteral("DIV");
    h->Volgnr = 3;
    h->Doc = QStringLiteral("12");
    h->BDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
    h->Comm = QStringLiteral("Huur");
    // False has to come first: it must leave the lines without the comment, which could no longer
    // be seen once the pass with true has written it to both lines.
    for (bool lines : {false, true}) {
        ASSERT_TRUE(proxy().B_DOC_FD_EditH(h.get(), lines)->IsSuccess);
        EXPECT_EQ(count(QStringLiteral("doc_lines"), QStringLiteral("dagb = 'DIV' AND volgnr = 3 AND comm = 'Huur'")),
                  lines ? 2 : 0);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT doc FROM doc_headers WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr = 3")),
              QStringLiteral("00000012"));
    // The header gives a booking date only; the document, due and VAT date columns must all end up
    // equal to it.
    EXPECT_EQ(count(QStringLiteral("doc_headers"),
                    QStringLiteral("dagb = 'DIV' AND volgnr = 3 AND fdatum = bdatum AND vdatum = bdatum AND ldatum = "
                                   "bdatum AND bdatum = %1")
                        .arg(h->BDatum)),
              1);
    // The number is written in full here, so it matches the stored form of the other entry and the
    // save is refused as a duplicate.
    h->Doc = QStringLiteral("00000001"); // the number of another entry
    EXPECT_FALSE(proxy().B_DOC_FD_EditH(h.get(), false)->IsSuccess);
}

TEST_F(DocumentActions, FilesAreWrittenOnlyForADocumentOfTheDossier)
{
    QByteArray pdf("%PDF-1.4\n");
    // The buffer reads from the byte array without a copy, so the array must stay alive until the
    // upload has returned, and it has to be open before the call can read from it.
    QBuffer file(&pdf);
    file.open(QIODevice::ReadOnly);
    // Number 99 doesn't exist in the journal. The upload and the separate insert of a file row
    // each have to refuse it, and the count at the end shows that neither left a row behind.
    auto refused = proxy().B_UploadFile(1, QStringLiteral("A"), QStringLiteral("AANK"), 99, pdf.size(), &file,
                                        QStringLiteral("pdf"), QStringLiteral("x.pdf"));
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_FALSE(proxy().B_DOCF_Insert(1, QStringLiteral("A"), QStringLiteral("AANK"), 99, 0, QStringLiteral("x.pdf"),
                                       QStringLiteral("pdf"), QStringLiteral("x"))
                     ->IsSuccess);
    EXPECT_EQ(count(QStringLiteral("docfiles"), QStringLiteral("volgnr = 99")), 0);
}

} // namespace
