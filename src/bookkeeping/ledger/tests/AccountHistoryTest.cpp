// The history of one ledger account driven as a user would against the stand-in: the list
// stays empty until a search, paging, the comment cell and its row height, the document
// number of a scan, manual matching with its balance check, removing a matching, matching
// all lines that share a reference, a comment change, a rejection with its reason and F7/F8
// following the ledger list.
#include "LedgerFixture.h"

#include "KSB2000.h"
#include "KSB2012.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "ServerMethods.h"
#include "DateTime.h"
#include "Presenter.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

// The lines of a case name only the fields that matter to it; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Cases fill this with designated initializers, which must follow the declaration order, so a
// field moved here breaks the cases that name it. An untouched Line is a zero amount on 580000,
// the account open() shows by default.
struct Line {
    QString brs = QStringLiteral("580000");
    double db = 0, cr = 0;
    // Status 2 counts as definitively booked. With status 1 the server refuses to match the line,
    // as TheServerRefusesWhatMayNotBeMatched shows.
    int status = 2;
    QString doc, comm, ref, gm, kl, klnr;
    int day = 1; // day of January of the fiscal year
};

// Each case books its documents with add(), then calls open(), which builds the ledger list and
// hangs the history window on it. From there the case acts on the widgets and checks both the
// window and the tables. The history reads its account from the ledger's dataset, so the ledger
// form has to live at least as long as the window.
class AccountHistoryTest : public LedgerFixture {
protected:
    void TearDown() override
    {
        // The history goes first because it was given a pointer to the ledger's CDSgrootboek in
        // open().
        window.reset();
        ledger.reset();
        // The Presenter is a single shared instance, so a standing answer such as the one from
        // confirmAll() would otherwise carry over into the next case.
        Presenter::instance().reset();
        LedgerFixture::TearDown();
    }

    // Books one document with the line and returns its number.
    int add(const Line &l)
    {
        // Each call takes the next number, so documents never share a key and a later add() always
        // has the higher number.
        ++volgnr;
        // Day 1 is the first day of the fiscal year itself and day 4 is three days later. The date
        // is stored as a number, not as text.
        const double day = ksb::rtl::dateToDateTime(ksb::rtl::toQDate(ClientVar::BJVanDatum).addDays(l.day - 1));
        // A null QString binds as SQL NULL, and NULL never equals NULL in a join. code() joins on
        // kl and klnr, so an unset field has to be stored as an empty string for a matched line to
        // be found.
        const auto nn = [](const QString &v) { return v.isNull() ? QStringLiteral("") : v; };
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, "
                                 "fdatum, ref, gm, munt, koers) VALUES (1, 1, 'D', 'DIV', ?, ?, ?, ?, ?, ?, ?, 'EUR', 1)"));
        // The values stand in the order of the question marks. Without a doc of its own a document
        // gets its number padded to eight digits, so number 7 becomes 00000007.
        for (const QVariant &v : QVariantList{volgnr, l.status, l.doc.isEmpty() ? QStringLiteral("%1").arg(volgnr, 8, 10, QLatin1Char('0')) : l.doc, day, day, nn(l.ref), nn(l.gm)})
            q.addBindValue(v);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this method
        // returns an int.
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // Every document has exactly one line, number 1. The rate in the header is 1, so the
        // amounts in the base currency repeat db and cr.
        q.prepare(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, kl, klnr, "
                                 "datum, db, cr, dbbasis, crbasis, comm, afpcode) VALUES (1, 1, 'D', 'DIV', ?, 1, ?, ?, ?, ?, "
                                 "?, ?, ?, ?, ?, ?)"));
        // The line starts with a code of its own, DIV/ and its number, so a filled afpcode does
        // not mean that it was matched. That is why code() also looks in afp_closed.
        for (const QVariant &v : QVariantList{volgnr, l.brs, nn(l.kl), nn(l.klnr), day, l.db, l.cr, l.db, l.cr, nn(l.comm),
                                              QStringLiteral("DIV/%1").arg(volgnr)})
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return volgnr;
    }

    // The ledger window's list on the given accounts, the history following it.
    void open(const QStringList &accounts = {QStringLiteral("580000")})
    {
        // The ledger form is never shown. It only supplies the list of accounts and its current
        // record.
        ledger = std::make_unique<TKSB2000Form>(dm.get());
        ledger->StelIn(QStringLiteral("MAIN"));
        // The search has to bring both 550000 and 580000 into the list, since cases locate either
        // of them.
        ledger->EDsel->setText(QStringLiteral("5"));
        ledger->Zoek();
        // Locate makes the account the current record, and that record decides which account the
        // history opens on.
        ASSERT_TRUE(ledger->CDSgrootboek.Locate(QStringLiteral("brs"), accounts.first()));
        window = std::make_unique<TKSB2012Form>(dm.get());
        // The history gets the dataset itself and not a copy of the account, so F7 and F8 can move
        // the ledger's own record and a move in the ledger shows after the next read.
        window->StelInAR(&ledger->CDSgrootboek, false, true);
        window->show();
    }
    // A closed dataset gives -1 and an open one without lines gives 0, so a case can tell "not
    // read yet" from "read and found nothing".
    int rows() { return window->CDSh.Active() ? window->CDSh.RecordCount() : -1; }
    void key(int k) { QTest::keyClick(window->GRIDh, Qt::Key(k)); }
    // Records count from 1, as in SelRecordList and RecNo, while model rows count from 0. Give at
    // least one record, as the first one is dereferenced to become the current row.
    void select(std::initializer_list<int> records)
    {
        auto *sm = window->GRIDh->selectionModel();
        sm->clearSelection();
        for (int r : records)
            sm->select(window->GRIDh->model()->index(r - 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The current row moves separately from the selection. NoUpdate keeps the rows selected
        // above, where a plain move could replace them with this single row.
        sm->setCurrentIndex(window->GRIDh->model()->index(*records.begin() - 1, 0), QItemSelectionModel::NoUpdate);
    }
    // Gives the matching code of a document, or an empty string while it is open. The line's code
    // only counts when afp_closed holds a row with the same dossier, account, relation and code,
    // so the DIV/ code that add() writes gives nothing by itself.
    QString code(int doc)
    {
        return column(QStringLiteral("SELECT l.afpcode FROM doc_lines l JOIN afp_closed x ON x.dossierid = l.dossierid AND "
                                     "x.brs = l.brs AND x.kl = l.kl AND x.klnr = l.klnr AND x.afpcode = l.afpcode WHERE "
                                     "l.dagb = 'DIV' AND l.volgnr = ?"),
                      {doc})
            .value(0);
    }
    // The answer stands for every message box until the Presenter is reset, unlike answer(), which
    // cases queue for one dialog at a time.
    void confirmAll() { Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja"))); }

    // Members are destroyed in reverse order, so keeping ledger above window gives the same order
    // as TearDown: the history first, then the list it points to.
    std::unique_ptr<TKSB2000Form> ledger;
    std::unique_ptr<TKSB2012Form> window;
};

} // namespace

// Three debit lines of 10, 11 and 12 on consecutive days make each page recognisable by its total
// alone.
TEST_F(AccountHistoryTest, StaysEmptyUntilASearchAndPagesByThePageSize)
{
    for (int i = 0; i < 3; ++i)
        add({.db = 10.0 + i, .day = 1 + i});
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Historiek Grootboekrekening : 580000 - ") +
                                         ledger->CDSgrootboek.FieldByName(QStringLiteral("oms")).AsString().trimmed());
    EXPECT_EQ(rows(), -1) << "opened from the ledger window, nothing is read yet";
    key(Qt::Key_F5);
    EXPECT_EQ(rows(), 3) << "before a search F5 reads every line";

    // With two lines a page the first page holds 10 and 11, total 21.00, and the second only the
    // 12.
    window->EDaantal->setText(QStringLiteral("2"));
    window->BTNzoek->click();
    ASSERT_EQ(rows(), 2);
    EXPECT_FALSE(window->BTNprior->isEnabled());
    EXPECT_TRUE(window->BTNnext->isEnabled()) << "a full page may have more";
    // There is no credit on the page, so the balance equals the debit total and the credit side
    // shows 0.00.
    EXPECT_EQ(window->EDtotdb->text(), QStringLiteral("21.00"));
    EXPECT_EQ(window->EDsaldb->text(), QStringLiteral("21.00"));
    EXPECT_EQ(window->EDsalcr->text(), QStringLiteral("0.00"));
    window->BTNnext->click();
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(window->BTNnext->isEnabled()) << "a short page is the last";
    EXPECT_TRUE(window->BTNprior->isEnabled());
    EXPECT_EQ(window->EDtotdb->text(), QStringLiteral("12.00")) << "the totals cover the page read";

    window->CHBgetall->setChecked(true);
    EXPECT_TRUE(window->EDaantal->isHidden());
    window->BTNzoek->click();
    EXPECT_EQ(rows(), 3);
    // CurrFrom at -1 stands for a list read without pages, so there is no earlier page to go back
    // to.
    EXPECT_EQ(window->CurrFrom, -1);
    EXPECT_FALSE(window->BTNprior->isEnabled());
}

// The first line fills every part of the comment cell and the second none of them, which gives the
// tallest and the lowest row side by side.
TEST_F(AccountHistoryTest, ShowsCommentsReferenceAndScansAsTheyAreListed)
{
    // The doubled carriage return is an empty line inside the comment and the reference ends in a
    // space. Neither may reach the cell.
    add({.db = 5, .doc = QStringLiteral("*SCAN*"), .comm = QStringLiteral("Eerste lijn\r\rTweede lijn"),
         .ref = QStringLiteral("REF-7 "), .gm = QStringLiteral("+++090/9337/55493+++"), .day = 1});
    add({.cr = 5, .doc = QStringLiteral("00000042"), .day = 2});
    open();
    key(Qt::Key_F5);
    ASSERT_EQ(rows(), 2);
    // Column 7 is the document number and column 10 the comment cell. A change in the column order
    // breaks these checks.
    const auto text = [&](int row, int col) { return window->GRIDh->model()->index(row, col).data().toString(); };
    EXPECT_EQ(text(0, 7), QStringLiteral("(geen)"));
    // Two comment lines, the reference and the Gm line make four lines of text. The empty line is
    // dropped, otherwise the row would count five.
    EXPECT_EQ(text(0, 10), QStringLiteral("Eerste lijn\nTweede lijn\nRef : REF-7\nGm : +++090/9337/55493+++"));
    // The list holds the number of text lines per row, and the row height is that number times
    // GridRowHeight. A row without text still counts as 1, or it would have no height.
    EXPECT_EQ(window->ILHeights, (QList<int>{4, 1}));
    EXPECT_EQ(window->GRIDh->rowHeight(0), 4 * ClientVar::GridRowHeight);
    EXPECT_EQ(window->GRIDh->rowHeight(1), ClientVar::GridRowHeight);
    EXPECT_EQ(text(1, 7), QStringLiteral("00000042"));
    EXPECT_TRUE(text(1, 10).isEmpty());
    EXPECT_FALSE(window->GRIDh->model()->index(0, 0).data(Qt::DecorationRole).isNull()) << "status icon";
    EXPECT_TRUE(text(0, 0).isEmpty()) << "icon cells carry no text";
}

// The relation and document columns as composed for the lines a server sends: the name
// with its town and number (cut at the column's 75 characters), nothing without a name,
// and the document number trimmed with its revision.
TEST(AccountHistoryColumns, NameAndDocumentNumberOfEachLine)
{
    using ksb::memtable::FieldType;
    // The lines are built by hand with only the fields the two columns need, so odd values can be
    // tried without booking them.
    ksb::memtable::TFDMemTable lines;
    for (const char *f : {"doc", "revisie", "comm", "ref", "gm", "naam1", "gem", "kl"})
        lines.AddField(QLatin1String(f), FieldType::String, 0);
    lines.Open();
    // Name, town and number together come to 91 characters: 70 for the name, 8 for ", Brugge" and
    // 13 for the number with its space and brackets. Cut at 75, the cell ends in ", Bru".
    const QString longName(70, u'N');
    // The inputs come first and the two expected cells last. A nullptr for naam1 stands for
    // longName, while an empty or blank name expects an empty cell even when town and number are
    // filled. The *SCAN* case also shows that its revision is left off.
    const struct {
        const char *doc, *revisie, *naam1, *gem, *kl;
        QString name, number;
    } cases[] = {
        {" 00000042 ", "B", " Handelszaak bv ", " Gent ", "000123/000", QStringLiteral("Handelszaak bv, Gent (000123/000)"),
         QStringLiteral("00000042B")},
        {"7", "", "Handelszaak bv", " ", " 000124/000 ", QStringLiteral("Handelszaak bv (000124/000)"), QStringLiteral("7")},
        {"*SCAN*", "A", " ", "Gent", "000125/000", QString(), QStringLiteral("(geen)")},
        {"8", "", "", "", "", QString(), QStringLiteral("8")},
        {"9", "", nullptr, "Brugge", "000126/000", (longName + QStringLiteral(", Brugge (000126/000)")).left(75),
         QStringLiteral("9")},
    };
    for (const auto &c : cases) {
        lines.Append();
        const auto set = [&lines](const char *f, const QString &v) { lines.FieldByName(QLatin1String(f)).SetAsString(v); };
        set("doc", QString::fromLatin1(c.doc));
        set("revisie", QString::fromLatin1(c.revisie));
        set("naam1", c.naam1 ? QString::fromLatin1(c.naam1) : longName);
        set("gem", QString::fromLatin1(c.gem));
        set("kl", QString::fromLatin1(c.kl));
        lines.Post();
    }
    // No data module is needed, because the lines are handed over directly and nothing is asked
    // from the server.
    TKSB2012Form window(nullptr);
    // Both bounds at -1 mean that the list is not one page of a longer one, the same state as
    // after a search for everything.
    window.CurrFrom = window.CurrTo = -1;
    window.ToonHistoriek(lines, -1);
    // The cases are compared by position, so the rows must arrive complete before the loop may
    // index them.
    ASSERT_EQ(window.CDSh.RecordCount(), int(std::size(cases)));
    for (int row = 0; row < window.CDSh.RecordCount(); ++row) {
        SCOPED_TRACE(row);
        // The CF fields are read for the current record, so the dataset has to move to each row
        // first. RecNo counts from 1.
        window.CDSh.SetRecNo(row + 1);
        EXPECT_EQ(window.CDSh.FieldByName(QStringLiteral("CFnaamgem")).AsString(), cases[row].name);
        EXPECT_EQ(window.CDSh.FieldByName(QStringLiteral("CFdoc")).AsString(), cases[row].number);
    }
}

// The difference is checked along two paths: when lines are marked, where the button is switched
// off, and when they are only selected, where the button itself refuses.
TEST_F(AccountHistoryTest, LinesThatDoNotBalanceAreRefusedWithTheirDifference)
{
    // 100.00 against 99.99 leaves one cent, the smallest difference that must still be refused.
    const int a = add({.db = 100, .day = 1});
    add({.cr = 99.99, .day = 2});
    open();
    key(Qt::Key_F5);
    ASSERT_EQ(rows(), 2);

    // Marked: the label shows the difference and matching is off.
    select({1, 2});
    window->BTNaanduiden->click();
    // Marked lines are kept by record number, counted from 1, and carry a T in brsafp.
    EXPECT_EQ(window->SelRecordList, (QList<int>{1, 2}));
    EXPECT_EQ(window->LBLafptotaal->text(), QStringLiteral("Afpunttotaal (0.01) : "));
    EXPECT_FALSE(window->BTNafpunten->isEnabled());
    EXPECT_EQ(window->CDSh.FieldByName(QStringLiteral("brsafp")).AsString(), QStringLiteral("T"));
    // The same two rows are still selected. Adding them again would bring the debit to 200.00.
    window->BTNaanduiden->click();
    EXPECT_EQ(window->EDAfpuntDebet->text(), QStringLiteral("100.00")) << "a marked line counts once";

    // Selected but not marked: the match button checks the selection first.
    key(Qt::Key_F5);
    // Reading the list again has dropped the marks, so the button is enabled and no difference has
    // been worked out yet.
    select({1, 2});
    ASSERT_TRUE(window->BTNafpunten->isEnabled());
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    window->BTNafpunten->click();
    const auto shown = Presenter::instance().history();
    // Exactly one box shows that the refusal comes instead of the question whether to match, not
    // after it.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("FOUT : Manueel afpunten niet mogelijk, DEBET<>CREDIT")));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Verschil : 0.01"))) << shown[0].text.toStdString();
    EXPECT_TRUE(code(a).isEmpty()) << "nothing was sent";
    // The button takes over the selection for its check and has to give it up again after the
    // refusal.
    EXPECT_TRUE(window->SelRecordList.isEmpty());
}

// Answering no has to restore the state from before the click: marked lines stay marked with their
// totals, and lines that were only selected go back to unmarked.
TEST_F(AccountHistoryTest, AnsweringNoToTheMatchingKeepsTheMarkedLines)
{
    const int a = add({.db = 70, .day = 1});
    const int b = add({.cr = 70, .day = 2});
    open();
    key(Qt::Key_F5);
    ASSERT_EQ(rows(), 2);
    select({1, 2});
    window->BTNaanduiden->click();
    // 70 debit against 70 credit balances, so marking leaves the button enabled.
    ASSERT_TRUE(window->BTNafpunten->isEnabled());

    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    window->BTNafpunten->click();
    EXPECT_TRUE(code(a).isEmpty()) << "nothing was sent";
    EXPECT_EQ(window->SelRecordList, (QList<int>{1, 2}));
    EXPECT_EQ(window->EDAfpuntDebet->text(), QStringLiteral("70.00"));
    EXPECT_EQ(window->EDAfpuntCredit->text(), QStringLiteral("70.00"));
    EXPECT_FALSE(window->EDAfpuntDebet->isHidden());
    // Both records are visited, because brsafp is a field of each line and the list of records
    // alone would not show a mark that was lost.
    for (int rec : {1, 2}) {
        window->CDSh.SetRecNo(rec);
        EXPECT_EQ(window->CDSh.FieldByName(QStringLiteral("brsafp")).AsString(), QStringLiteral("T")) << rec;
    }

    // Lines only selected, not marked, are not left behind as marked either.
    key(Qt::Key_F5);
    select({1, 2});
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    window->BTNafpunten->click();
    // The click had no marks to start from, so none may remain. A leftover would be counted in the
    // next matching.
    EXPECT_TRUE(window->SelRecordList.isEmpty());
    EXPECT_TRUE(window->BTNaanduiden->isEnabled());

    // Asked again, the same lines are matched.
    select({1, 2});
    window->BTNaanduiden->click();
    // Set only now, because a standing yes would have answered the two questions above.
    confirmAll();
    window->BTNafpunten->click();
    EXPECT_FALSE(code(a).isEmpty());
    EXPECT_EQ(code(a), code(b));
}

TEST_F(AccountHistoryTest, MatchesOnlyInMatchingModeAndRemovesTheMatchingAgain)
{
    const int a = add({.db = 250, .day = 1});
    const int b = add({.cr = 250, .day = 2});
    open();
    // Index 0 lists every line and index 1 only the open ones. Matching is only offered on the
    // open lines.
    window->CBafp->setCurrentIndex(0);
    key(Qt::Key_F5);
    ASSERT_EQ(rows(), 2);
    EXPECT_FALSE(window->LTAfpunten->isEnabled()) << "all lines listed: no matching";
    EXPECT_FALSE(window->BTNallesafpunten->isEnabled());
    // The case searches again after the change, and the buttons are checked on the list that this
    // search reads.
    window->CBafp->setCurrentIndex(1);
    window->BTNzoek->click();
    EXPECT_TRUE(window->LTAfpunten->isEnabled());

    confirmAll();
    // The lines are selected without marking them, so the match button has to take the selection
    // itself.
    select({1, 2});
    window->BTNafpunten->click();
    ASSERT_FALSE(code(a).isEmpty());
    EXPECT_EQ(code(a), code(b));
    // 0 and not -1: the list was read again and is empty.
    EXPECT_EQ(rows(), 0) << "matched lines leave the list of open lines";

    window->CBafp->setCurrentIndex(0);
    window->BTNzoek->click();
    ASSERT_EQ(rows(), 2);
    // The matched lines are only visible with all lines listed, and the code shown belongs to the
    // current line.
    EXPECT_EQ(window->EDafpcode->text(), code(a));
    EXPECT_TRUE(window->BTNdeleteAfpunting2->isEnabled());
    EXPECT_FALSE(window->GRIDh->model()->index(0, 13).data(Qt::DecorationRole).isNull()) << "the match stamp";
    // Only one line is current, yet the matching is removed as a whole, so both lines are open
    // afterwards. The yes from confirmAll() still applies here.
    window->BTNdeleteafpunting->click();
    EXPECT_TRUE(code(a).isEmpty());
    EXPECT_TRUE(code(b).isEmpty());
}

// Every combination balances at 40 against 40, so a refusal can only come from the status, the
// relation or the account and not from a difference.
TEST_F(AccountHistoryTest, TheServerRefusesWhatMayNotBeMatched)
{
    const int debit = add({.db = 40, .day = 1});
    const int bank = add({.brs = QStringLiteral("550000"), .cr = 40, .day = 2});
    add({.cr = 40, .status = 1, .day = 3});
    add({.cr = 40, .kl = QStringLiteral("K"), .klnr = QStringLiteral("000001/000"), .day = 4});
    struct Case {
        const char *name;
        QList<int> records;
        const char *reason;
    };
    // Records as the window lists them on "Alle Documenten": 1 the debit, 2 provisional,
    // 3 a customer's line (the bank line is on another account and not listed).
    open();
    // The provisional document is only listed when the status filter is at index 0, and record 2
    // of the cases depends on that.
    window->CBstatus->setCurrentIndex(0);
    window->CBafp->setCurrentIndex(1);
    key(Qt::Key_F5);
    ASSERT_EQ(rows(), 3);
    const Case cases[] = {{"not definitively booked", {1, 2}, "niet definitief geboekt"},
                          {"a customer's line", {1, 3}, "klant of leverancier"}};
    // The window offers matching only for definitive documents; the server refuses such a
    // selection on its own all the same.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The record list is filled directly and Afpunten() called without the button, which skips
        // the window's own marking and lets the server decide.
        window->SelRecordList = c.records;
        window->AfpuntDebet = window->AfpuntCredit = 0;
        // The reset comes before confirmAll() so that each case starts fresh and the yes is set
        // after it. The last message then belongs to this case.
        Presenter::instance().reset();
        confirmAll();
        window->Afpunten();
        const auto shown = Presenter::instance().history();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.last().text.contains(QStringLiteral("FOUT : Manueel Afpunten niet mogelijk")));
        EXPECT_TRUE(shown.last().text.contains(QLatin1String(c.reason))) << shown.last().text.toStdString();
    }
    // Lines of two accounts, sent as the window sends its selection.
    ksb::memtable::TFDMemTable lines;
    // The fields are the key of a document line with its account. The amounts are not sent.
    lines.AddField(QStringLiteral("brs"), ksb::memtable::FieldType::String, 6);
    lines.AddField(QStringLiteral("bjnr"), ksb::memtable::FieldType::Integer);
    lines.AddField(QStringLiteral("soortdoc"), ksb::memtable::FieldType::String, 1);
    lines.AddField(QStringLiteral("dagb"), ksb::memtable::FieldType::String, 6);
    for (const char *n : {"volgnr", "lynnr", "lynnr2"})
        lines.AddField(QLatin1String(n), ksb::memtable::FieldType::Integer);
    lines.Open();
    // Both documents exist with the account given here, so the request is sound except that the
    // accounts differ.
    for (const auto &[brs, doc] : {std::pair{"580000", debit}, std::pair{"550000", bank}}) {
        lines.Append();
        lines.FieldByName(QStringLiteral("brs")).SetAsString(QLatin1String(brs));
        lines.FieldByName(QStringLiteral("bjnr")).SetAsInteger(1);
        lines.FieldByName(QStringLiteral("soortdoc")).SetAsString(QStringLiteral("D"));
        lines.FieldByName(QStringLiteral("dagb")).SetAsString(QStringLiteral("DIV"));
        lines.FieldByName(QStringLiteral("volgnr")).SetAsInteger(doc);
        lines.FieldByName(QStringLiteral("lynnr")).SetAsInteger(1);
        lines.FieldByName(QStringLiteral("lynnr2")).SetAsInteger(0);
        lines.Post();
    }
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    lines.SaveToStream(stream, ksb::memtable::TFDStorageFormat::sfXML);
    // Saving leaves the position at the end of the buffer. Without going back to the start nothing
    // would be left to read.
    stream.seek(0);
    const auto result = dm->GetKSBServerMethodsClient(false)->B_ManueelAfpuntenBrs(true, &stream);
    ASSERT_TRUE(result);
    // A refusal still arrives as a result object, with IsSuccess false and the reason in ExtMss,
    // so the pointer is checked apart from the outcome.
    EXPECT_FALSE(result->IsSuccess);
    EXPECT_TRUE(result->ExtMss.contains(QStringLiteral("niet bij dezelfde rekening"))) << result->ExtMss.toStdString();
    for (int doc : {1, 2, 3, 4})
        EXPECT_TRUE(code(doc).isEmpty()) << doc;
}

// OVB1 balances at 75 on each side and OVB2 is 1 short, which shows that every reference is judged
// separately and one failure does not stop the others.
TEST_F(AccountHistoryTest, MatchesAllOpenLinesThatShareAReference)
{
    const int a = add({.db = 75, .ref = QStringLiteral("OVB1"), .day = 1});
    // The lower case and the trailing space are deliberate: references are compared without regard
    // to either.
    const int b = add({.cr = 75, .ref = QStringLiteral("ovb1 "), .day = 2});
    const int c = add({.db = 10, .ref = QStringLiteral("OVB2"), .day = 3});
    const int d = add({.cr = 9, .ref = QStringLiteral("OVB2"), .day = 4});
    open();
    key(Qt::Key_F5);
    confirmAll();
    window->BTNallesafpunten->click();
    EXPECT_FALSE(code(a).isEmpty());
    EXPECT_EQ(code(a), code(b));
    EXPECT_TRUE(code(c).isEmpty()) << "a reference that does not balance stays open";
    EXPECT_TRUE(code(d).isEmpty());
    // Four lines were listed and the two matched ones are gone, because without a change to CBafp
    // the list holds open lines only.
    EXPECT_EQ(rows(), 2);
}

TEST_F(AccountHistoryTest, ChangesACommentAndRejectsADocumentWithItsReason)
{
    const int a = add({.db = 12, .day = 1});
    open();
    key(Qt::Key_F5);
    ASSERT_EQ(rows(), 1);
    // The answer is queued before the click, because the dialog opens and closes inside it.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        d.findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("Nagekeken\nmet bank"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    window->BTNwijzigcomm->click();
    // The editor breaks lines with a line feed, while the table stores a carriage return. The cell
    // turns it back into a line feed.
    EXPECT_EQ(column(QStringLiteral("SELECT comm FROM doc_lines WHERE dagb = 'DIV' AND volgnr = ?"), {a}).value(0),
              QStringLiteral("Nagekeken\rmet bank"));
    EXPECT_EQ(window->GRIDh->model()->index(0, 10).data().toString(), QStringLiteral("Nagekeken\nmet bank"));

    // Gives one text of status and reason for each stored acceptance of the document, and an empty
    // list as long as there is none.
    const auto acceptance = [&] {
        return column(QStringLiteral("SELECT accstatus || '|' || acccomm FROM ksbdoca WHERE dagb = 'DIV' AND volgnr = ?"),
                      {a});
    };
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) { d.reject(); });
    window->BTNreject->click();
    EXPECT_TRUE(acceptance().isEmpty()) << "a cancelled rejection sends nothing";
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        d.findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("Bedrag klopt niet"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    window->BTNreject->click();
    // A rejection is stored as status -1 with its reason. Comparing the whole list also proves
    // that there is a single row.
    EXPECT_EQ(acceptance(), QStringList{QStringLiteral("-1|Bedrag klopt niet")});
    EXPECT_EQ(window->CDSh.FieldByName(QStringLiteral("accstatus")).AsInteger(), -1) << "the list was read again";
}

// The two windows share one current record, so the test moves it from both sides: by hand in the
// ledger and with the keys in the history.
TEST_F(AccountHistoryTest, F7AndF8FollowTheLedgerList)
{
    add({.brs = QStringLiteral("550000"), .db = 1, .day = 1});
    add({.db = 2, .day = 1});
    open();
    // On the first record F7 has nowhere to go, so the account in the title must stay the same.
    ledger->CDSgrootboek.First();
    const QString first = ledger->CDSgrootboek.FieldByName(QStringLiteral("brs")).AsString().trimmed();
    key(Qt::Key_F7);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral(": ") + first + QStringLiteral(" - ")))
        << window->windowTitle().toStdString();
    // The first account may have no lines at all, so only a list that was read can be asked for,
    // not a number of lines.
    EXPECT_GE(rows(), 0) << "F7 on the first account reads that account again";
    ASSERT_TRUE(ledger->CDSgrootboek.Locate(QStringLiteral("brs"), QStringLiteral("550000")));
    // Moving the ledger's record does not refresh the history by itself in this test. F5 reads the
    // account that is now current.
    key(Qt::Key_F5);
    ASSERT_EQ(rows(), 1);
    key(Qt::Key_F8);
    const QString next = ledger->CDSgrootboek.FieldByName(QStringLiteral("brs")).AsString().trimmed();
    EXPECT_NE(next, QStringLiteral("550000"));
    EXPECT_TRUE(window->windowTitle().contains(next));
}

TEST_F(AccountHistoryTest, TheLedgerWindowOpensTheHistoryOfItsCurrentAccount)
{
    open();
    QString title;
    // The title is copied inside the answer because the dialog belongs to the ledger's own button
    // and is closed before the click returns. The window made by open() plays no part here.
    Presenter::instance().answer(QStringLiteral("KSB2012Form"), [&title](QDialog &d) {
        title = d.windowTitle();
        d.close();
    });
    ASSERT_TRUE(ledger->BTNraadHistoriek->isEnabled());
    ledger->BTNraadHistoriek->click();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Historiek Grootboekrekening : 580000 - "))) << title.toStdString();
}
