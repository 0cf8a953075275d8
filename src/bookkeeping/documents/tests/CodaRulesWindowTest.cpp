// The statement rules window against the stand-in, as an administrator: the pages and
// their lists, the add dialogs from the menu and from a statement line, what is stored,
// the re-reads after refusals, the enable rule, F5, the department plan, the details of
// a globalised transaction, the stand-in's refusals, and a rule that the next analysis
// applies.
#include "CodaRulesFixture.h"
#include "DemoDossierFixture.h"
#include "DocumentWindows.h"
#include "KSB0210.h"
#include "KSB9180.h"
#include "KSB9180b.h"
#include "KSB9180c.h"
#include "KSB9180d.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "KSB500Objects.h"
#include "Pickers.h"
#include "Presenter.h"
#include "Record.h"
#include "WindowRegistry.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Runs the window on the demo dossier with the plan AFD. The client settings for amounts follow
// those of the base, so that the base cannot overwrite them. The look-up hooks are global and one
// test replaces a hook, so they are emptied before the base ends the session.
class CodaRulesWindow : public DemoDossierFixture {
protected:
    void prepareServer() override { giveDepartmentPlan(db()); }
    void setClientState() override
    {
        DemoDossierFixture::setClientState();
        ClientVar::DefaultDec = 2;
        ClientVar::DefaultMunt = QStringLiteral("EUR");
    }
    void TearDown() override
    {
        ksb::session::accountLookup() = {};
        DemoDossierFixture::TearDown();
    }
    // Changes the server's data behind an open window, which keeps showing its own copy until it
    // reads again. A failing ASSERT leaves this helper, not the test that called it.
    void sql(const QString &statement)
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }
    // The current cell of a grid decides the current record of its dataset, so this picks the row
    // that the change, delete and details buttons work on.
    static void select(QTableView *grid, int row) { grid->setCurrentIndex(grid->model()->index(row, 0)); }
    static QString cell(QTableView *grid, int row, int column)
    {
        return grid->model()->index(row, column).data().toString();
    }
    // Answers the next parameter dialog: records its fields, fills `values` and confirms.
    void answerParams(QMap<QString, QString> &seen, const QMap<QString, QString> &values, bool confirm = true)
    {
        // The handler runs later, when a click opens the dialog, and holds `seen` by reference, so
        // the map must still exist then; `values` and `confirm` are copied. The fields are read
        // before they are filled, so `seen` tells what the window proposed. Nothing is removed
        // from the map: used for a second dialog, it keeps the entries of fields which that dialog
        // does not have.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&seen, values, confirm](QDialog &d) {
            seen[QStringLiteral("caption")] = d.windowTitle();
            for (auto *e : d.findChildren<QLineEdit *>())
                seen[e->objectName()] = e->text();
            seen[QStringLiteral("bedrag")] =
                QString::number(static_cast<TEditParamsForm &>(d).GetValue({}, QStringLiteral("bedrag")).AsExtended());
            for (auto it = values.begin(); it != values.end(); ++it)
                Presenter::setText(d, it.key(), it.value());
            Presenter::click(d, confirm ? QStringLiteral("BTNOk") : QStringLiteral("BTNCancel"));
        });
    }
    // Answers are queued in the order in which the boxes come: a delete that the server refuses
    // needs answerYes() for the question and then answerOk() for the message.
    void answerYes() { Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja"))); }
    void answerOk() { Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok"))); }
};

TEST_F(CodaRulesWindow, OpensOnTheStandingOrdersWithThePlanOfTheDepartments)
{
    RegisterDocumentWindows(dm.get());
    EXPECT_TRUE(ksb::session::hasOpener(QStringLiteral("TKSB9180Form")));
    TKSB9180Form w(dm.get());
    EXPECT_EQ(w.PAGES->currentWidget(), w.TABdop);
    ASSERT_EQ(w.CDSdop.RecordCount(), 2);
    EXPECT_EQ(cell(w.GRIDdop, 0, 2), QStringLiteral("Immo Centrum")); // by name
    // -999999 marks a variable amount. The grid shows it as an ordinary amount, with the two
    // decimals of DefaultDec and a space between the thousands.
    EXPECT_EQ(cell(w.GRIDdop, 1, 4), QStringLiteral("-999 999.00"));
    EXPECT_FALSE(w.BTNdetails->isVisible() && !w.BTNdetails->isHidden());
    EXPECT_TRUE(w.BTNtoevoegen->isEnabled() && w.BTNwijzigen->isEnabled() && w.BTNverwijderen->isEnabled());
    // The code comes from par2 of parameter row 5, which the fixture set to AFD. Having one is
    // what opens the departments page, and it is repeated in the title of that page.
    EXPECT_EQ(w.SodaPlanKode, QStringLiteral("AFD"));
    EXPECT_TRUE(w.BTNsodaAnl->isEnabled());
    EXPECT_EQ(w.LBLsodaAnl->text(), QStringLiteral("SODA Analytische Conversietabel (AFD)"));

    QTest::mouseClick(w.BTNsodaAnl, Qt::LeftButton);
    EXPECT_EQ(w.PAGES->currentWidget(), w.TABsodaAnl);
    ASSERT_EQ(w.CDSsodaAnl.RecordCount(), 1);
    EXPECT_EQ(cell(w.GRIDsodaAnl, 0, 2), QStringLiteral("Administratie"));
    QTest::mouseClick(w.BTNsoda, Qt::LeftButton);
    ASSERT_EQ(w.CDSsoda.RecordCount(), 2);
    EXPECT_EQ(cell(w.GRIDsoda, 1, 2), QStringLiteral("Bezoldigingen"));
    QTest::mouseClick(w.BTNglob, Qt::LeftButton);
    // The window is not shown in this test, so isVisible() would be false for the button in any
    // case; isHidden() tells whether the button itself was hidden.
    EXPECT_FALSE(w.BTNdetails->isHidden());
    EXPECT_TRUE(w.BTNdetails->isEnabled());

    // An automatic rule whose kind is not "0" (also empty) is structured.
    sql(QStringLiteral("UPDATE coda2auto SET soortmed = '' WHERE dossierid = 1 AND autonr = 2"));
    // The list is read on this click, so it holds the change just made: the first rule has kind
    // "0" and shows as "Gewoon", the second has the emptied kind.
    QTest::mouseClick(w.BTNauto, Qt::LeftButton);
    ASSERT_EQ(w.CDSauto.RecordCount(), 2);
    EXPECT_EQ(cell(w.GRIDauto, 0, 3), QStringLiteral("Gewoon"));
    EXPECT_EQ(cell(w.GRIDauto, 1, 3), QStringLiteral("Gestructureerd"));
}

TEST_F(CodaRulesWindow, WithoutAPlanCodeTheDepartmentsStayClosed)
{
    // Two spaces count as no code, so blanks alone do not open the departments page. The update
    // has to precede the window, which reads the parameter when it is made.
    sql(QStringLiteral("UPDATE ksbpm1 SET par2 = '  ' WHERE dossierid = 1 AND nr = 5"));
    TKSB9180Form w(dm.get());
    EXPECT_TRUE(w.SodaPlanKode.isEmpty());
    EXPECT_FALSE(w.BTNsodaAnl->isEnabled());
}

TEST_F(CodaRulesWindow, NewStandingOrderFromTheMenuStartsEmptyAndStoresTheVariableAmount)
{
    TKSB9180Form w(dm.get());
    QMap<QString, QString> seen;
    // The answer is queued before the click, because the click opens a modal dialog and returns
    // only after that has closed. By then the rule is stored and the list read again, so the
    // checks can follow at once.
    answerParams(seen, {{QStringLiteral("EDvercode"), QStringLiteral("01500000")},
                        {QStringLiteral("EDnaam"), QStringLiteral("Garage Willems")},
                        {QStringLiteral("NUMbedrag"), QStringLiteral("-999999")},
                        {QStringLiteral("EDbrs"), QStringLiteral("613000")}});
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    EXPECT_EQ(seen.value(QStringLiteral("caption")), QStringLiteral("CODA : Toevoegen Doorlopende Opdracht"));
    for (const char *field : {"EDvercode", "EDnaam", "EDmed", "EDkl", "EDklnr", "EDbrs"})
        EXPECT_TRUE(seen.value(QLatin1String(field)).isEmpty()) << field;
    EXPECT_EQ(seen.value(QStringLiteral("bedrag")), QStringLiteral("0"));
    // The values are joined because column() gives back one column. The dossier had two standing
    // orders, so the new one gets number 3.
    EXPECT_EQ(column(QStringLiteral("SELECT bedrag || '/' || brs || '/' || dopnr FROM coda2dop WHERE naam = 'Garage Willems'")),
              QStringList{QStringLiteral("-999999.0/613000/3")});
    EXPECT_EQ(w.CDSdop.RecordCount(), 3);
    // RecNo counts from 1. In the order by name Garage Willems comes before Immo Centrum, so the
    // first record is also the new rule.
    EXPECT_EQ(w.CDSdop.RecNo(), 1);
    EXPECT_TRUE(messages().isEmpty());

    // A cancelled dialog sends nothing.
    answerParams(seen, {}, false);
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM coda2dop WHERE dossierid = 1")), QStringList{QStringLiteral("3")});
}

TEST_F(CodaRulesWindow, RuleFromAStatementLineIsAppliedByTheNextAnalysis)
{
    ClientVar::KSBLevel = ulAdmin;
    ClientVar::BJAfgesloten = false;
    ClientVar::BJKanErGeboektWorden = true;
    auto h = ksb::datasnap::makeRecord<TDOCh>();
    h->Bjnr = 1;
    h->SoortDoc = QStringLiteral("F");
    h->Dagb = QStringLiteral("BANK");
    h->Volgnr = column(QStringLiteral("SELECT volgnr FROM doc_headers WHERE codanr = 3")).value(0).toInt();
    h->Doc = column(QStringLiteral("SELECT doc FROM doc_headers WHERE codanr = 3")).value(0);
    h->Status = 1;
    TKSB0210Form statement(dm.get());
    statement.OpenCoda(*h, 2, 3);
    statement.CBweergave->setCurrentIndex(0);
    // The line with the bank's costs, for which nothing was found.
    int row = 0;
    // Selecting a grid row moves the dataset, so volgnr is that of the row just selected. On a
    // match the loop stops with the dataset still on that line and `row` as its position from 0.
    // Without a match `row` ends equal to the record count, and the ASSERT after the loop stops
    // the test.
    for (; row < statement.CDScoda.RecordCount(); ++row) {
        statement.GRIDcoda->setCurrentIndex(statement.GRIDcoda->model()->index(row, 1));
        if (statement.CDScoda.FieldByName(QStringLiteral("volgnr")).AsInteger() == 4)
            break;
    }
    ASSERT_LT(row, statement.CDScoda.RecordCount());
    QTest::mouseClick(statement.BTNparams, Qt::LeftButton);
    ASSERT_TRUE(statement.CurrKSB9180);
    TKSB9180Form &w = *statement.CurrKSB9180;
    EXPECT_TRUE(w.isVisible());
    // The rules window keeps a pointer to the statement's dataset and not a copy of the line, so
    // an add dialog takes its values from the record that is current at the click.
    EXPECT_EQ(w.CurrCDSCoda, &statement.CDScoda);

    // The standing order starts from the line: code, counterparty and amount.
    sql(QStringLiteral("UPDATE coda_lines SET naamtegenpartij = 'Bank', rektegenpartij = 'BE00 0000' WHERE codanr = 3 AND "
                       "volgnr = 4"));
    // The update reached the server only; the dataset has to be read again to hold it. The
    // argument counts records from 1, while `row` counts from 0.
    statement.LeesCodaLijnen(row + 1);
    QMap<QString, QString> seen;
    answerParams(seen, {{QStringLiteral("EDbrs"), QStringLiteral("657000")}});
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    EXPECT_EQ(seen.value(QStringLiteral("EDvercode")), QStringLiteral("04370000"));
    EXPECT_EQ(seen.value(QStringLiteral("EDnaam")), QStringLiteral("Bank"));
    EXPECT_EQ(seen.value(QStringLiteral("EDmed")), QStringLiteral("BE00 0000"));
    EXPECT_EQ(seen.value(QStringLiteral("bedrag")).toDouble(), statement.CDScoda.FieldByName(QStringLiteral("bedrag")).AsFloat());
    // Guards the comparison before it: an amount that was not taken over would also equal a line
    // whose amount is 0. The recorded text keeps six significant digits, the default of
    // QString::number, so a longer amount would not compare equal.
    EXPECT_NE(seen.value(QStringLiteral("bedrag")).toDouble(), 0.0);

    // A direct debit starts with code and name; a globalised transaction with code,
    // counterparty account and name.
    QTest::mouseClick(w.BTNdom, Qt::LeftButton);
    // Cancelled, as is the globalised transaction after it, so that the standing order stays the
    // one rule this test adds before the analysis.
    answerParams(seen, {}, false);
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    EXPECT_EQ(seen.value(QStringLiteral("caption")), QStringLiteral("CODA : Toevoegen Domiciliêring"));
    EXPECT_EQ(seen.value(QStringLiteral("EDnaam")), QStringLiteral("Bank"));
    EXPECT_TRUE(seen.value(QStringLiteral("EDsenr")).isEmpty());
    QTest::mouseClick(w.BTNglob, Qt::LeftButton);
    answerParams(seen, {}, false);
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    EXPECT_EQ(seen.value(QStringLiteral("EDvercode")), QStringLiteral("04370000"));
    EXPECT_EQ(seen.value(QStringLiteral("EDrektegenpartij")), QStringLiteral("BE00 0000"));
    EXPECT_EQ(seen.value(QStringLiteral("EDnaamtegenpartij")), QStringLiteral("Bank"));
    EXPECT_TRUE(seen.value(QStringLiteral("EDmed")).isEmpty());

    // The next analysis proposes the rule's booking.
    auto proxy = dm->GetKSBServerMethodsClient(false);
    auto r = proxy->B_CODA22_Analyse(3);
    ASSERT_TRUE(r && r->IsSuccess) << (r ? r->ExtMss.toStdString() : std::string());
    EXPECT_EQ(column(QStringLiteral("SELECT status || '/' || lnk_brs FROM coda_lines WHERE codanr = 3 AND volgnr = 4")),
              QStringList{QStringLiteral("1/657000")});

    // Closed, the window forgets the statement: from the menu it starts empty again.
    w.close();
    // close() does not destroy the window, so it can still be asked. A pointer kept here would
    // refer to a dataset that belongs to the statement window and goes with it.
    EXPECT_EQ(w.CurrCDSCoda, nullptr);
}

TEST_F(CodaRulesWindow, RefusedChangesAndDeletes)
{
    TKSB9180Form w(dm.get());
    // Rows added behind the window's back show whether a list was read again.
    sql(QStringLiteral("INSERT INTO coda2dop (dossierid, dopnr, vercode, naam) VALUES (1, 9, '01500000', 'Zeta')"));
    // Row 1 is order 2, with account 613000. The window had read two orders before Zeta was
    // inserted, so a count of 3 would give away a second read.
    select(w.GRIDdop, 1);
    QMap<QString, QString> seen;
    answerParams(seen, {{QStringLiteral("EDkl"), QStringLiteral("K")}, {QStringLiteral("EDklnr"), QStringLiteral("999999/999")}});
    answerOk();
    QTest::mouseClick(w.BTNwijzigen, Qt::LeftButton);
    EXPECT_EQ(seen.value(QStringLiteral("caption")), QStringLiteral("CODA : Wijzigen Doorlopende Opdracht"));
    EXPECT_EQ(seen.value(QStringLiteral("EDbrs")), QStringLiteral("613000"));
    // messages() hands over the texts shown since its last call and empties the history, so the
    // counts further on start from here.
    const QStringList told = messages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("FOUT : Doorlopende Opdracht kon niet worden gewijzigd"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("Klant 999999/999 bestaat niet."))) << told[0].toStdString();
    EXPECT_EQ(w.CDSdop.RecordCount(), 2) << "not read again";
    EXPECT_EQ(column(QStringLiteral("SELECT kl FROM coda2dop WHERE dossierid = 1 AND dopnr = 2")), QStringList{QString()});

    // A refused delete is told and the list stays.
    sql(QStringLiteral("DELETE FROM coda2dop WHERE dopnr = 2"));
    answerYes();
    answerOk();
    // The order is already gone from the server, which therefore refuses. Two texts are shown, the
    // question answered with Yes and then the refusal, hence the check on refused[1].
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    const QStringList refused = messages();
    ASSERT_EQ(refused.size(), 2);
    EXPECT_TRUE(refused[1].contains(QStringLiteral("FOUT : Doorlopende Opdracht kon niet worden verwijderd")));
    EXPECT_EQ(w.CDSdop.RecordCount(), 2);
    // A delete the server takes reads the list again.
    select(w.GRIDdop, 0);
    answerYes();
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    // Order 2 was removed by SQL and the first order has now been deleted through the window, so
    // the new read finds just the row inserted behind its back.
    EXPECT_EQ(w.CDSdop.RecordCount(), 1);
    EXPECT_EQ(w.CDSdop.FieldByName(QStringLiteral("naam")).AsString(), QStringLiteral("Zeta"));

    // A refused change of a conversion row reads the list again on the same row.
    ksb::session::accountLookup().ZoekRekening = [](QWidget *, const QString &, int) {
        // This look-up gives back account 999999 whatever was typed. The dialog takes it as found
        // and enables Ok, so the refusal has to come from the server, and that is the path to be
        // tested.
        ksb::session::PickedAccount a;
        a.brs = QStringLiteral("999999");
        a.oms = QStringLiteral("Weg");
        return std::optional<ksb::session::PickedAccount>(a);
    };
    QTest::mouseClick(w.BTNsoda, Qt::LeftButton);
    select(w.GRIDsoda, 1);
    // Inserted after the page was read, so a third record afterwards proves the new read. RecNo
    // counts from 1: the 2 expected at the end is the grid row 1 selected before.
    sql(QStringLiteral("INSERT INTO soda2conv (dossierid, soort, sodarek, qvbrs) VALUES (1, 0, '1000', '455000')"));
    Presenter::instance().answer(QStringLiteral("KSB9180dForm"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB9180dForm &>(d);
        // Without Return the account is not confirmed, Ok stays off and the click would send
        // nothing.
        QTest::keyClick(dialog.EDqvbrs, Qt::Key_Return);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    answerOk();
    QTest::mouseClick(w.BTNwijzigen, Qt::LeftButton);
    const QStringList soda = messages(); // the question of the delete before, then the refusal
    ASSERT_EQ(soda.size(), 2);
    EXPECT_TRUE(soda[1].contains(QStringLiteral("FOUT : bij wijzigen Rekening")));
    EXPECT_EQ(w.CDSsoda.RecordCount(), 3);
    EXPECT_EQ(w.CDSsoda.RecNo(), 2);
}

TEST_F(CodaRulesWindow, EnableRuleAndRefresh)
{
    // Emptied before the page is read. The dataset must still open and adding stay possible, while
    // change, delete and details need a current row. The three are joined with "or" under
    // EXPECT_FALSE, so one enabled button is enough to fail.
    sql(QStringLiteral("DELETE FROM coda2dom WHERE dossierid = 1"));
    TKSB9180Form w(dm.get());
    QTest::mouseClick(w.BTNdom, Qt::LeftButton);
    EXPECT_TRUE(w.CDSdom.Active());
    EXPECT_TRUE(w.BTNtoevoegen->isEnabled());
    EXPECT_FALSE(w.BTNwijzigen->isEnabled() || w.BTNverwijderen->isEnabled() || w.BTNdetails->isEnabled());
    sql(QStringLiteral("DELETE FROM coda2globh WHERE dossierid = 1"));
    QTest::mouseClick(w.BTNglob, Qt::LeftButton);
    EXPECT_TRUE(w.BTNtoevoegen->isEnabled());
    EXPECT_FALSE(w.BTNwijzigen->isEnabled() || w.BTNverwijderen->isEnabled() || w.BTNdetails->isEnabled());

    // F5 reads a list of the statement pages again, on the first row.
    QTest::mouseClick(w.BTNdop, Qt::LeftButton);
    // The second row is made current first, so that RecNo 1 after F5 shows a return to the top and
    // not a position that merely stayed.
    select(w.GRIDdop, 1);
    sql(QStringLiteral("INSERT INTO coda2dop (dossierid, dopnr, vercode, naam) VALUES (1, 9, '01500000', 'Aaa')"));
    QTest::keyClick(w.GRIDdop, Qt::Key_F5);
    EXPECT_EQ(w.CDSdop.RecordCount(), 3);
    EXPECT_EQ(w.CDSdop.RecNo(), 1);
    // ... and does nothing on the payroll pages.
    QTest::mouseClick(w.BTNsoda, Qt::LeftButton);
    sql(QStringLiteral("INSERT INTO soda2conv (dossierid, soort, sodarek, qvbrs) VALUES (1, 0, '1000', '455000')"));
    QTest::keyClick(w.GRIDsoda, Qt::Key_F5);
    // The server holds three rows by now; the count of 2 shows that the key read nothing.
    EXPECT_EQ(w.CDSsoda.RecordCount(), 2);
}

TEST_F(CodaRulesWindow, AutomaticRuleAndGlobalisedDetails)
{
    TKSB9180Form w(dm.get());
    QTest::mouseClick(w.BTNauto, Qt::LeftButton);
    Presenter::instance().answer(QStringLiteral("KSB9180bForm"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB9180bForm &>(d);
        dialog.EDoms->setText(QStringLiteral("Loon"));
        dialog.EDvercode->setText(QStringLiteral("00100000"));
        dialog.CBsoortmed->setCurrentIndex(1);
        dialog.EDtypemed->setText(QStringLiteral("101"));
        // Two criteria, one on each line: first position, last position and the text expected
        // there. They are stored as typed, with the line break between them.
        dialog.MEMOmeddata->setPlainText(QStringLiteral("1:3:000\n4:6:123"));
        dialog.EDkl->setText(QStringLiteral("L"));
        dialog.EDklnr->setText(QStringLiteral("000002/000"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT soortmed || '/' || typemed || '/' || meddata || '/' || kl || klnr FROM coda2auto "
                                    "WHERE oms = 'Loon'")),
              QStringList{QStringLiteral("1/101/1:3:000\n4:6:123/L000002/000")});
    EXPECT_EQ(w.CDSauto.RecordCount(), 3);

    // Two globalised transactions give two detail windows, each with its own lines.
    sql(QStringLiteral("INSERT INTO coda2globh (dossierid, volgnr, vercode) VALUES (1, 2, '00200000')"));
    QTest::mouseClick(w.BTNglob, Qt::LeftButton);
    QTest::mouseClick(w.BTNdetails, Qt::LeftButton);
    select(w.GRIDglob, 1);
    QTest::mouseClick(w.BTNdetails, Qt::LeftButton);
    // The detail windows are children of the rules window and stay open side by side. Their order
    // in this list is not relied on: CurrVolgnr tells which transaction each one shows.
    const auto windows = w.findChildren<TKSB9180cForm *>();
    ASSERT_EQ(windows.size(), 2);
    TKSB9180cForm *first = windows[0]->CurrVolgnr == 1 ? windows[0] : windows[1];
    TKSB9180cForm *second = first == windows[0] ? windows[1] : windows[0];
    EXPECT_EQ(first->LBLtitel->text(), QStringLiteral("Geglobaliseerde Verrichting 00100000"));
    EXPECT_EQ(second->LBLtitel->text(), QStringLiteral("Geglobaliseerde Verrichting 00200000"));
    EXPECT_EQ(first->CDSdetails.RecordCount(), 2);
    EXPECT_EQ(second->CDSdetails.RecordCount(), 0);
    EXPECT_TRUE(second->BTNtoevoegen->isEnabled());
    EXPECT_FALSE(second->BTNwijzigen->isEnabled() || second->BTNverwijderen->isEnabled());

    // A refused detail is told and the lines read again as the server holds them.
    QMap<QString, QString> seen;
    answerParams(seen, {{QStringLiteral("EDvercode"), QStringLiteral("00201000")}, {QStringLiteral("EDbrs"), QStringLiteral("99")}});
    answerOk();
    QTest::mouseClick(second->BTNtoevoegen, Qt::LeftButton);
    EXPECT_EQ(seen.value(QStringLiteral("caption")), QStringLiteral("CODA : Toevoegen Detail"));
    const QStringList told = messages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("FOUT : Detail kon niet worden toegevoegd")));
    answerParams(seen, {{QStringLiteral("EDvercode"), QStringLiteral("00201000")}, {QStringLiteral("EDbrs"), QStringLiteral("455000")}});
    QTest::mouseClick(second->BTNtoevoegen, Qt::LeftButton);
    ASSERT_EQ(second->CDSdetails.RecordCount(), 1);
    // The new detail gets number 1: the attempt refused for account 99 left no line behind.
    EXPECT_EQ(second->CDSdetails.FieldByName(QStringLiteral("lynnr")).AsInteger(), 1);

    // Deleting a globalised transaction takes its details along.
    answerYes();
    // The current row is still the second transaction, volgnr 2, selected above for its details.
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM coda2globd WHERE dossierid = 1 AND volgnr = 2")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(w.CDSglob.RecordCount(), 1);
}

TEST_F(CodaRulesWindow, TheStandinRefusesWhatARealServerWould)
{
    auto proxy = dm->GetKSBServerMethodsClient(false);
    // Fills in what the cases do not vary, such as the name X and the amount 1. An insert passes
    // -1 as number; a change passes the number of the row it means.
    const auto dop = [&](const QString &mode, int nr, const QString &vercode, const QString &kl, const QString &klnr,
                         const QString &brs) {
        return proxy->B_PAR_CODADOP_InsertUpdate(mode, nr, vercode, QStringLiteral("X"), QString(), kl, klnr, brs, 1);
    };
    const struct {
        const char *name;
        std::function<std::unique_ptr<TResult>()> call;
        const char *refusal; // empty: accepted
    } rows[] = {
        {"empty code", [&] { return dop("I", -1, " ", "", "", "610000"); }, "De code van de verrichting is verplicht."},
        {"customer that does not exist", [&] { return dop("I", -1, "1", "K", "999999/999", ""); }, "Klant 999999/999 bestaat niet."},
        {"K/L of another letter", [&] { return dop("I", -1, "1", "X", "000001/000", ""); }, "K/L moet K (klant) of L (leverancier) zijn."},
        {"account outside the year", [&] { return dop("I", -1, "1", "", "", "123456"); },
         "Rekening 123456 bestaat niet in het geopende boekjaar."},
        {"change of a missing row", [&] { return dop("U", 77, "1", "", "", "610000"); }, "Deze regel bestaat niet meer."},
        {"other mode", [&] { return dop("D", 1, "1", "", "", "610000"); }, "Ongeldige bewerking \"D\"."},
        {"detail of a missing transaction",
         [&] { return proxy->B_PAR_CODAglobd_InsertUpdate(QStringLiteral("I"), 42, -1, QStringLiteral("1"), {}, {}, QStringLiteral("610000")); },
         "Geglobaliseerde verrichting 42 bestaat niet."},
        {"existing payroll account added", [&] { return proxy->B_PAR_SODA2_BRS_IUD(QStringLiteral("I"), 0, QStringLiteral("620200"), QStringLiteral("620000")); },
         "SODA-rekening 620200 bestaat al."},
        {"department on an analytic account outside the plan",
         [&] { return proxy->B_PAR_SODA2_BRS_IUD(QStringLiteral("I"), 1, QStringLiteral("D05"), QStringLiteral("KOST")); },
         "Analytische rekening KOST bestaat niet in plan AFD."},
        {"department added", [&] { return proxy->B_PAR_SODA2_BRS_IUD(QStringLiteral("I"), 1, QStringLiteral("D05"), QStringLiteral("300200")); }, ""},
        {"supplier and account", [&] { return dop("I", -1, "1", "L", "000002/000", "610000"); }, ""},
    };
    // The cases share one database and run in order. The last two are accepted and leave
    // department D05 and a third standing order behind; the checks after the loop count on both.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto r = row.call();
        ASSERT_TRUE(r);
        // *row.refusal is the first character of the text and is zero when that is empty, so
        // success is expected exactly where no refusal is given. ExtMss then has to be empty too.
        EXPECT_EQ(r->IsSuccess, !*row.refusal);
        EXPECT_EQ(r->ExtMss, QString::fromUtf8(row.refusal));
    }
    // The call did not pass a plan code: the server stored the department under AFD, the plan set
    // for the dossier.
    EXPECT_EQ(column(QStringLiteral("SELECT qvbrs || plankode FROM soda2conv WHERE sodarek = 'D05'")), QStringList{QStringLiteral("300200AFD")});

    // Booking a payroll file converts its accounts and departments.
    auto booked = proxy->B_SODA2_Boeken(1);
    ASSERT_TRUE(booked && booked->IsSuccess) << (booked ? booked->ExtMss.toStdString() : std::string());
    // One join for two queries: %1 becomes doc_lines for the ledger lines and doc_anl for the
    // analytic ones, tied to the payroll file by the key of the document it was booked on.
    const QString doc = QStringLiteral("FROM soda_files s JOIN %1 l ON l.dossierid = s.dossierid AND l.bjnr = s.bjnr AND "
                                       "l.dagb = s.dagb AND l.volgnr = s.volgnr WHERE s.dossierid = 1 AND s.sodanr = 1");
    EXPECT_EQ(column(QStringLiteral("SELECT l.brs ") + doc.arg(QStringLiteral("doc_lines")) + QStringLiteral(" ORDER BY l.lynnr2")),
              (QStringList{QStringLiteral("620000"), QStringLiteral("455000"), QStringLiteral("453000")}));
    EXPECT_EQ(column(QStringLiteral("SELECT l.brs || '/' || l.plankode || '/' || l.arek || '/' || l.db ") +
                     doc.arg(QStringLiteral("doc_anl"))),
              QStringList{QStringLiteral("620000/AFD/300100/3200.0")});

    // A viewer may read the rules but not change them.
    loginAs(QStringLiteral("kijker"));
    // Made after the login, so that it works as the viewer. It reads three orders, the two of the
    // demo dossier and the one accepted above. The add button still opens its dialog; the refusal
    // comes from the server, and the count stays 3.
    TKSB9180Form w(dm.get());
    EXPECT_EQ(w.CDSdop.RecordCount(), 3);
    QMap<QString, QString> seen;
    answerParams(seen, {{QStringLiteral("EDvercode"), QStringLiteral("1")}, {QStringLiteral("EDbrs"), QStringLiteral("610000")}});
    answerOk();
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    const QStringList told = messages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("FOUT : Doorlopende Opdracht kon niet worden toegevoegd")));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM coda2dop WHERE dossierid = 1")), QStringList{QStringLiteral("3")});
}

} // namespace

namespace {

TEST_F(CodaRulesWindow, TheAnalysisMatchesEachKindOfRule)
{
    // A standing order of 120 fits a line of -120 but not one of -121, while one of -999999 also
    // takes -77.5. The code has to agree as well: 04371000 does not fit a line with 04370000.
    // Spaces in the line's counterparty account do not count.
    const struct {
        const char *name;
        // For a direct debit the creditor is found behind "SEN:" in meddata, here on its second
        // line. Upper and lower case are treated alike, both for that creditor and for the
        // counterparty name of a globalised transaction.
        const char *line; // the columns of the line set before the analysis
        // Criteria of an automatic rule count positions from 1, both ends included. In HUUR
        // KANTOOR MAART, 1 to 4 gives HUUR and 6 to 12 gives KANTOOR, so both hold; HUUR LOODS has
        // LOODS from position 6 and fails. A rule without criteria still has to agree in kind and
        // type: kind "0" does not fit a line of kind "1", but "1" with type 101 does.
        const char *rule; // the one rule of the dossier
        // Status and account of the line after the analysis: "1/" with an account when the rule
        // fits, "0/" when nothing does. The rule that names supplier 000002/000 and no account
        // gives 440000.
        const char *proposal;
    } rows[] = {
        {"standing order of the amount", "bedrag = -120, rektegenpartij = 'BE43 0689 9999 9501'",
         "INSERT INTO coda2dop VALUES (1, 1, '04370000', 'Huur', 'BE43068999999501', '', '', '610000', 120)", "1/610000"},
        {"standing order of another amount", "bedrag = -121, rektegenpartij = 'BE43068999999501'",
         "INSERT INTO coda2dop VALUES (1, 1, '04370000', 'Huur', 'BE43068999999501', '', '', '610000', 120)", "0/"},
        {"standing order of a variable amount", "bedrag = -77.5, rektegenpartij = 'BE43068999999501'",
         "INSERT INTO coda2dop VALUES (1, 1, '04370000', 'Huur', 'BE43068999999501', '', '', '610000', -999999)", "1/610000"},
        {"standing order of another code", "bedrag = -120, rektegenpartij = 'BE43068999999501'",
         "INSERT INTO coda2dop VALUES (1, 1, '04371000', 'Huur', 'BE43068999999501', '', '', '610000', 120)", "0/"},
        {"direct debit by creditor", "meddata = 'S_127DAT:01/01/2026' || char(10) || 'S_127SEN:be12zzz0001'",
         "INSERT INTO coda2dom VALUES (1, 1, '04370000', 'Energie', 'BE12ZZZ0001', 'L', '000002/000', '')", "1/440000"},
        {"automatic rule on the communication", "soortmed = '0', med = 'HUUR KANTOOR MAART'",
         "INSERT INTO coda2auto VALUES (1, 1, 'Huur', '04370000', '0', '0', '1:4:HUUR' || char(10) || '6:12:KANTOOR', '', '', "
         "'610000')",
         "1/610000"},
        {"automatic rule whose criterion fails", "soortmed = '0', med = 'HUUR LOODS'",
         "INSERT INTO coda2auto VALUES (1, 1, 'Huur', '04370000', '0', '0', '6:12:KANTOOR', '', '', '610000')", "0/"},
        {"automatic rule of another kind", "soortmed = '1', typemed = '101', med = '000000000202'",
         "INSERT INTO coda2auto VALUES (1, 1, 'Huur', '04370000', '0', '0', '', '', '', '610000')", "0/"},
        {"automatic rule of the structured type", "soortmed = '1', typemed = '101', med = '000000000202'",
         "INSERT INTO coda2auto VALUES (1, 1, 'Huur', '04370000', '1', '101', '', '', '', '610000')", "1/610000"},
        {"globalised transaction", "naamtegenpartij = 'Sociaal Secretariaat'",
         "INSERT INTO coda2globh VALUES (1, 1, '04370000', '', '', '', 'sociaal secretariaat')", "1/455000"},
    };
    auto proxy = dm->GetKSBServerMethodsClient(false);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the rules of the demo dossier or of the case before could fit the line, and
        // the result would say nothing about the rule under test.
        for (const char *table : {"coda2dop", "coda2dom", "coda2auto", "coda2globh", "coda2globd"})
            sql(QStringLiteral("DELETE FROM %1 WHERE dossierid = 1").arg(QLatin1String(table)));
        // A globalised transaction takes its account from its detail, since the header row has
        // none. The detail is there in every case; the cases that expect "0/" also show that it
        // proposes nothing without its header.
        sql(QStringLiteral("INSERT INTO coda2globd VALUES (1, 1, 1, '04370000', '', '', '455000')"));
        // Puts the line back to neutral values before the columns of the case are set, so that
        // texts of the case before cannot fit. Status and account are not reset: a "0/" right
        // after a "1/610000" shows that the analysis itself takes an old proposal away.
        sql(QStringLiteral("UPDATE coda_lines SET vercode = '04370000', soortmed = '0', typemed = '', med = '', meddata = '', "
                           "rektegenpartij = '', naamtegenpartij = '', bedrag = -1 WHERE codanr = 3 AND volgnr = 4"));
        sql(QStringLiteral("UPDATE coda_lines SET %1 WHERE codanr = 3 AND volgnr = 4").arg(QLatin1String(row.line)));
        sql(QLatin1String(row.rule));
        auto r = proxy->B_CODA22_Analyse(3);
        ASSERT_TRUE(r && r->IsSuccess);
        EXPECT_EQ(column(QStringLiteral("SELECT status || '/' || lnk_brs FROM coda_lines WHERE codanr = 3 AND volgnr = 4")),
                  QStringList{QLatin1String(row.proposal)});
    }
}

} // namespace

namespace {
// Run by hand (--gtest_also_run_disabled_tests) to look at the window with the demo rules.
TEST_F(CodaRulesWindow, DISABLED_Screenshot)
{
    using namespace ClientVar;
    GridFontColor = GridBandFontColor = GridFixedFontColor = 0xFF000000;
    GridFillColor = GridSelectedFontColor = 0xFFFFFFFF;
    GridBandFillColor = 0xFFF4F4F4;
    GridFixedFillColor = 0xFFDDDDDD;
    GridSelectedFillColor = 0xFF3399FF;
    TKSB9180Form w(dm.get());
    w.show();
    w.grab().save(QStringLiteral("/tmp/p26-dop.png"));
    QTest::mouseClick(w.BTNauto, Qt::LeftButton);
    w.grab().save(QStringLiteral("/tmp/p26-auto.png"));
    QTest::mouseClick(w.BTNsodaAnl, Qt::LeftButton);
    w.grab().save(QStringLiteral("/tmp/p26-soda.png"));
    QTest::mouseClick(w.BTNglob, Qt::LeftButton);
    QTest::mouseClick(w.BTNdetails, Qt::LeftButton);
    w.grab().save(QStringLiteral("/tmp/p26-glob.png"));
    // findChild gives null without a detail window, so the details button has to be clicked before
    // this.
    w.findChild<TKSB9180cForm *>()->grab().save(QStringLiteral("/tmp/p26-details.png"));
    QTest::mouseClick(w.BTNauto, Qt::LeftButton);
    // Shown and not executed, so the test goes on at once to take the picture and no rule is
    // stored. FillFields reads the current row of the list, which the automatic page has loaded.
    TKSB9180bForm b(&w);
    b.FillFields(w.CDSauto);
    b.show();
    b.grab().save(QStringLiteral("/tmp/p26-rule.png"));
}
} // namespace
