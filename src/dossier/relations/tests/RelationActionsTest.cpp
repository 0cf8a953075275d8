// Adding, editing, deleting and converting relations, the alert note and the extra fields,
// driven from the relations window against the stand-in's demo dossier.
#include "DOS1000.h"
#include "DOS1001.h"
#include "DOS1010.h"
#include "EditMemo.h"
#include "EditParams.h"
#include "MailingFixture.h"

#include "DOS500Objects.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

using ksb::ui::Presenter;

namespace {

// The tests press keys and buttons in the window, let scripted dialogs answer, and then read the
// server's database through value(). MailingFixture leaves a single prospect, Nieuwbouw Desmet,
// which can be converted.
class RelationActions : public MailingFixture {
protected:
    QString value(const QString &statement)
    {
        // Reads the database of the server directly, so a check sees what was stored and not what
        // the window displays.
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    // The window on a group and search, its current relation read.
    void search(TDOS1000Form &w, const QString &group, const QString &sel, int selop)
    {
        ASSERT_GE(w.ZoekAdres(group, sel, selop, 0), 1);
        // Loads the relation at once, so the test does not have to wait for the pane to follow the
        // list. The buttons are set after it, from the relation then loaded.
        w.LoadCurrentRelation();
        w.SetButtonStates();
    }
    static QString current(TDOS1000Form &w) { return w.CDSadr.FieldByName(QStringLiteral("KLNR")).AsString().trimmed(); }
    // All customers listed, the third one current and read; the numbers of the third and fourth.
    void onThirdCustomer(TDOS1000Form &w, QString &third, QString &fourth)
    {
        search(w, QStringLiteral("K"), QStringLiteral("%"), 0);
        // More than four rows are needed, so that after the third is deleted the former fourth
        // still has one behind it.
        ASSERT_GT(w.CDSadr.RecordCount(), 4);
        // The list visits row 4 only to note its number. It ends on row 3 with that relation
        // loaded, which is the state the tests start from. The numbers go out through references
        // because ASSERT macros need a function that returns void.
        w.CDSadr.SetRecNo(4);
        fourth = current(w);
        w.CDSadr.SetRecNo(3);
        w.LoadCurrentRelation();
        third = current(w);
    }
    static int count(const QString &text)
    {
        // Counts the dialogs whose text contains the given text, over the whole history since the
        // last reset.
        return int(shownTexts().filter(text).size());
    }
};

TEST_F(RelationActions, AddedDuringANameSearchTheListShowsItAndTheSearchComesBack)
{
    TDOS1000Form w(dm.get());
    search(w, QStringLiteral("K"), QStringLiteral("Bakkerij"), 0);
    // The text is taken from the field after the search, so the later comparison holds even if
    // searching rewrote it.
    const QString text = w.EDsel->text();
    ASSERT_EQ(w.CBsel->currentIndex(), 0);
    Presenter::instance().answer(QStringLiteral("DOS1001Form"), [](QDialog &dlg) {
        auto &d = static_cast<TDOS1001Form &>(dlg);
        d.EDnaam1->setText(QStringLiteral("Bakkerij Nieuwland"));
        // setText does not emit editingFinished, so it is emitted by hand, as if the user had left
        // the field.
        emit d.EDnaam1->editingFinished();
        d.BTNOk->click();
    });
    QTest::keyClick(&w, Qt::Key_Insert);
    // The test typed no number, so it finds the one that was assigned by the name.
    const QString klnr = value(QStringLiteral("SELECT klnr FROM dosadr WHERE naam1 = 'Bakkerij Nieuwland'"));
    ASSERT_NE(klnr, QStringLiteral("<none>")) << shownTexts().join(u'\n').toStdString();
    // The list holds only the new relation at this point, although the controls already show the
    // name search again.
    EXPECT_EQ(w.CDSadr.RecordCount(), 1);
    EXPECT_EQ(current(w), klnr);
    EXPECT_EQ(w.EDsel->text(), text) << "the name search is back in the controls";
    EXPECT_EQ(w.CBsel->currentIndex(), 0);
}

// A new relation the server refuses (its number is taken) comes back in the dialog as it
// was typed; with a free number it is saved.
TEST_F(RelationActions, ARefusedNewRelationReturnsToTheDialogAsTyped)
{
    TDOS1000Form w(dm.get());
    search(w, QStringLiteral("K"), QStringLiteral("%"), 0);
    auto &p = Presenter::instance();
    // Two scripts for the same form are used in order: this one for the first dialog, the next for
    // the one that comes back after the refusal.
    p.answer(QStringLiteral("DOS1001Form"), [](QDialog &dlg) {
        auto &d = static_cast<TDOS1001Form &>(dlg);
        // This number belongs to Bakkerij Vermeulen, so the server refuses it.
        d.EDKLNR->setText(QStringLiteral("000001"));
        d.EDnaam1->setText(QStringLiteral("Schrijnwerkerij Peeters"));
        d.EDadres->setText(QStringLiteral("Veldstraat 3"));
        d.BTNOk->click();
    });
    p.answer(QStringLiteral("DOS1001Form"), [](QDialog &dlg) {
        auto &d = static_cast<TDOS1001Form &>(dlg);
        EXPECT_EQ(d.EDnaam1->text(), QStringLiteral("Schrijnwerkerij Peeters"));
        EXPECT_EQ(d.EDadres->text(), QStringLiteral("Veldstraat 3"));
        // An emptied number leaves the choice of a free one to the program.
        d.EDKLNR->clear();
        d.BTNOk->click();
    });
    QTest::keyClick(&w, Qt::Key_Insert);
    // One message and no script left over show that the first attempt failed and the second went
    // through.
    EXPECT_EQ(count(QStringLiteral("FOUT : Tijdens het toevoegen van nieuw Adres!")), 1);
    EXPECT_EQ(p.pendingScripts(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT adres FROM dosadr WHERE kl = 'K' AND naam1 = 'Schrijnwerkerij Peeters'")),
              QStringLiteral("Veldstraat 3"));
    // The relation that already had the number must not have been overwritten by the refused one.
    EXPECT_EQ(value(QStringLiteral("SELECT naam1 FROM dosadr WHERE kl = 'K' AND klnr = '000001/000'")),
              QStringLiteral("Bakkerij Vermeulen"));
}

TEST_F(RelationActions, EditingASecondContactRowEditsTheRelationWithItsFirstContact)
{
    // A second contact gives this relation two rows once the list shows contacts.
    sql(QStringLiteral("INSERT INTO doscontacts (dossierid, kl, klnr, contactid, naam) VALUES "
                       "(1, 'K', '000004/000', 1, 'Lies Baert')"));
    TDOS1000Form w(dm.get());
    // This is checked before the search, because the search is what fills the list with a row for
    // each contact.
    w.Chcontactp->setChecked(true);
    search(w, QStringLiteral("K"), QStringLiteral("000004/000"), 2);
    // Moves to the row of the second contact; the checks below depend on the edit starting from
    // there and not from contact 0.
    ASSERT_TRUE(w.CDSadr.Locate(QStringLiteral("CONTACTID"), 1));
    w.LoadCurrentRelation();
    ASSERT_EQ(w.CurrContactID, 1);
    const int recNo = w.CDSadr.RecNo();
    Presenter::instance().answer(QStringLiteral("DOS1001Form"), [](QDialog &dlg) {
        auto &d = static_cast<TDOS1001Form &>(dlg);
        // The list stands on contact 1, yet the dialog has to get contact 0. Otherwise saving the
        // relation could write its first contact's data over the second.
        EXPECT_EQ(d.CONTACT->ContactId, 0);
        d.EDadres->setFocus();
        d.EDadres->selectAll();
        QTest::keyClicks(d.EDadres, QStringLiteral("Marktplein 3"));
        // F12 is pressed while the address field still has the focus, so the typed text has to be
        // saved without the field being left first.
        QTest::keyClick(d.EDadres, Qt::Key_F12);
    });
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0) << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT adres FROM dosadr WHERE kl = 'K' AND klnr = '000004/000'")),
              QStringLiteral("Marktplein 3"));
    EXPECT_EQ(value(QStringLiteral("SELECT naam FROM doscontacts WHERE kl = 'K' AND klnr = '000004/000' AND contactid = 1")),
              QStringLiteral("Lies Baert"))
        << "the second contact is untouched";
    // The list has to stand on the second contact's row again after the save, not on the
    // relation's first row.
    EXPECT_EQ(w.CDSadr.RecNo(), recNo);
}

TEST_F(RelationActions, DeletingKeepsThePositionAndARelationWithBookingsIsRefused)
{
    TDOS1000Form w(dm.get());
    QString third, fourth;
    onThirdCustomer(w, third, fourth);
    auto &p = Presenter::instance();

    // "Nee" keeps it.
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    // The same relation is deleted for real further on, so this refusal also has to leave it
    // current.
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE kl = 'K' AND klnr = '%1'").arg(third)),
              QStringLiteral("1"));

    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE kl = 'K' AND klnr = '%1'").arg(third)),
              QStringLiteral("0"));
    // The record number stays 3 while the rows behind it move up, so the former fourth relation is
    // now current.
    EXPECT_EQ(w.CDSadr.RecNo(), 3);
    EXPECT_EQ(current(w), fourth);

    // The relation now at that place has a booking: refused, the list as it was.
    sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, kl, klnr) VALUES "
                       "(1, 1, 'V', 'VER', 9999, 1, 'K', '%1')")
            .arg(fourth));
    // The booking was added past the window, so the relation is loaded again before the deletion
    // is tried.
    w.LoadCurrentRelation();
    const int rows = w.CDSadr.RecordCount();
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    // Ctrl+Backspace is the keyboard way to the same deletion as the button. The answer is Ja, so
    // only the booking can stop it.
    QTest::keyClick(&w, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(count(QStringLiteral("FOUT : Kon het adres niet verwijderen.")), 1);
    EXPECT_EQ(w.CDSadr.RecordCount(), rows);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE kl = 'K' AND klnr = '%1'").arg(fourth)),
              QStringLiteral("1"));
}

// A removed customer takes its booking proposals along: a relation that gets its number
// later does not find them.
TEST_F(RelationActions, DeletingARelationRemovesItsBookingProposals)
{
    // The relation is made for this test and has no bookings, so nothing stands in the way of
    // deleting it.
    sql(QStringLiteral("INSERT INTO dosadr (dossierid, kl, klnr, naam1) VALUES (1, 'K', '000090/000', 'Foutief Ingevoerd')"));
    // The two headers differ in bjnr and fc, so a removal limited to one value of either would
    // leave a row behind.
    sql(QStringLiteral("INSERT INTO bjbvrstklh (dossierid, bjnr, kl, klnr, fc, volgnr, oms) VALUES "
                       "(1, 1, 'K', '000090/000', 'F', 1, 'Huur'), (1, 2, 'K', '000090/000', 'C', 1, 'Huur')"));
    // A line below the first header checks that the second table is cleared as well.
    sql(QStringLiteral("INSERT INTO bjbvrstkld (dossierid, bjnr, kl, klnr, fc, volgnr, lynnr, brs) VALUES "
                       "(1, 1, 'K', '000090/000', 'F', 1, 10, '700000')"));
    TDOS1000Form w(dm.get());
    search(w, QStringLiteral("K"), QStringLiteral("000090/000"), 2);
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::keyClick(&w, Qt::Key_Backspace, Qt::ControlModifier);
    // Asserted first, because proposals that are still there mean little if the relation itself
    // was not deleted.
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE kl = 'K' AND klnr = '000090/000'")),
              QStringLiteral("0"));
    // The sum over both tables is 0 only if neither has a row left for this number.
    EXPECT_EQ(value(QStringLiteral("SELECT (SELECT COUNT(*) FROM bjbvrstklh WHERE kl = 'K' AND klnr = '000090/000') + "
                                   "(SELECT COUNT(*) FROM bjbvrstkld WHERE kl = 'K' AND klnr = '000090/000')")),
              QStringLiteral("0"));
}

// A key pressed right after moving through the list, before the pane caught up, acts on
// the row the list stands on.
TEST_F(RelationActions, KeysRightAfterMovingActOnTheNewRow)
{
    TDOS1000Form w(dm.get());
    QString third, fourth;
    onThirdCustomer(w, third, fourth);
    auto &p = Presenter::instance();

    // Only the list moves. Without LoadCurrentRelation the pane still holds the third relation,
    // which is the moment between a move and the pane catching up.
    w.CDSadr.SetRecNo(4);
    const QString name = value(QStringLiteral("SELECT naam1 FROM dosadr WHERE kl = 'K' AND klnr = '%1'").arg(fourth));
    QString shown;
    // The script may write to a local variable by reference because the dialog runs inside the
    // keyClick below.
    p.answer(QStringLiteral("DOS1001Form"), [&shown](QDialog &dlg) {
        shown = static_cast<TDOS1001Form &>(dlg).EDnaam1->text();
        dlg.reject();
    });
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(shown, name);

    w.CDSadr.SetRecNo(3);
    // The third relation is loaded into the pane again before the list moves on, so the deletion
    // starts from the same mismatch as the edit did.
    w.LoadCurrentRelation();
    w.CDSadr.SetRecNo(4);
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::keyClick(&w, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE kl = 'K' AND klnr = '%1'").arg(fourth)),
              QStringLiteral("0"));
    // A deletion that went by the pane instead of the list would have removed this one.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE kl = 'K' AND klnr = '%1'").arg(third)),
              QStringLiteral("1"));
    EXPECT_EQ(p.pendingScripts(), 0);
}

TEST_F(RelationActions, ConvertingAsksOnceForADuplicateVatNumberAndNotWithoutOne)
{
    // The number of an existing customer, given to the prospect below, makes the duplicate.
    const QString vat = value(QStringLiteral("SELECT btwnr FROM dosadr WHERE kl = 'K' AND klnr = '000002/000'"));
    auto &p = Presenter::instance();
    // "VAT" is only a marker that the loop replaces with the number read above. The empty case
    // must convert without a question, and the other two differ only in the answer to the warning.
    const struct {
        const char *btwnr; // of the prospect
        const char *answer; // to the warning; null: no warning expected
        bool converted;
    } cases[] = {
        {"", nullptr, true},
        {"VAT", "BTNcancel", false},
        {"VAT", "BTNok", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.btwnr) + (c.answer ? c.answer : "-"));
        // Removes what an earlier round converted. Left in place, it would be found by name in the
        // check at the end of the round.
        sql(QStringLiteral("DELETE FROM dosadr WHERE dossierid = 1 AND kl <> 'P' AND naam1 = 'Nieuwbouw Desmet'"));
        // OR REPLACE serves both outcomes of the round before: the prospect may still be there
        // after a cancel or be gone after a conversion.
        sql(QStringLiteral("INSERT OR REPLACE INTO dosadr (dossierid, kl, klnr, naam1, btwnr) VALUES "
                           "(1, 'P', '000001/000', 'Nieuwbouw Desmet', '%1')")
                .arg(QLatin1String(c.btwnr) == QLatin1String("VAT") ? vat : QString()));
        // count() searches the whole history, so a warning from an earlier round would be counted
        // again without this reset. Scripted mode is switched on again after it.
        p.reset();
        p.setScripted(true);
        TDOS1000Form w(dm.get());
        search(w, QStringLiteral("P"), QStringLiteral("%"), 0);
        p.answer(QStringLiteral("DOS1010Form"), Presenter::pressButton(QStringLiteral("BTNOk")));
        // The message gets an answer only in the rounds that expect one.
        if (c.answer)
            p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QLatin1String(c.answer)));
        QTest::mouseClick(w.BTNConverteerNaarKlant, Qt::LeftButton);
        EXPECT_EQ(count(QStringLiteral("Toch converteren?")), c.answer ? 1 : 0);
        // The one other address is customer 000002/000, whose number was borrowed.
        EXPECT_EQ(count(QStringLiteral("Er is 1 ander adres met dit Ondernemingsnummer : ")), c.answer ? 1 : 0);
        // The name occurs once in the table at this point, so its kl tells whether the conversion
        // took place.
        EXPECT_EQ(value(QStringLiteral("SELECT kl FROM dosadr WHERE naam1 = 'Nieuwbouw Desmet'")),
                  c.converted ? QStringLiteral("K") : QStringLiteral("P"));
        EXPECT_EQ(p.pendingScripts(), 0);
    }
}

TEST_F(RelationActions, AnEmptyAlertNoteRemovesItsBlockAndKeepsTheOtherRemarks)
{
    // The block stands between two ordinary lines, so the test can see that the text on both sides
    // is kept.
    sql(QStringLiteral("UPDATE dosadr SET opm = 'eerste lijn\r\n***BELL BEGIN***\r\nenkel cash\r\n***BELL END***\r\n"
                       "laatste lijn' WHERE kl = 'K' AND klnr = '000002/000'"));
    TDOS1000Form w(dm.get());
    search(w, QStringLiteral("K"), QStringLiteral("000002/000"), 2);
    auto &p = Presenter::instance();
    const QString remarks = QStringLiteral("SELECT opm FROM dosadr WHERE kl = 'K' AND klnr = '000002/000'");

    // The memo shows the alert lines only; a changed note goes in front of the others.
    p.answer(QStringLiteral("EditMemoForm"), [](QDialog &d) {
        auto &memo = static_cast<TEditMemoForm &>(d);
        // The marker lines are left out of what the user edits.
        EXPECT_EQ(memo.Lines(), QStringList{QStringLiteral("enkel cash")});
        memo.MEMO->setPlainText(QStringLiteral("enkel cash\nbellen voor levering"));
        memo.BTNOk->click();
    });
    QTest::mouseClick(w.BTNopmerkingen, Qt::LeftButton);
    // The line break typed as "\n" is stored as "\r\n" like the others, and the block has moved
    // from the middle to the front.
    EXPECT_EQ(value(remarks), QStringLiteral("***BELL BEGIN***\r\nenkel cash\r\nbellen voor levering\r\n***BELL END***\r\n"
                                             "eerste lijn\r\nlaatste lijn"));

    // Blanks only: the block and its markers go.
    p.answer(QStringLiteral("EditMemoForm"), [](QDialog &d) {
        auto &memo = static_cast<TEditMemoForm &>(d);
        // Blanks and an empty line count as no note at all, so the user need not clear the memo
        // completely.
        memo.MEMO->setPlainText(QStringLiteral("  \n "));
        memo.BTNOk->click();
    });
    // The menu item is used here where the button was used above, so both ways to the memo are
    // covered.
    w.pm_Opmerkingen->trigger();
    // The two remaining lines join with a single line break; no empty line marks where the block
    // stood.
    EXPECT_EQ(value(remarks), QStringLiteral("eerste lijn\r\nlaatste lijn"));
    EXPECT_EQ(w.MEMOopmerkingen->toPlainText().contains(QStringLiteral("BELL")), false);
}

TEST_F(RelationActions, ExtraFieldsAreAllSentOnOkAndNothingOnCancel)
{
    TDOS1000Form w(dm.get());
    search(w, QStringLiteral("K"), QStringLiteral("000001/000"), 2);
    auto &p = Presenter::instance();
    // Joins the stored fields in order of number into one text, such as "1=Voeding;2=Jan", so a
    // single comparison covers the values and also shows any extra row.
    const QString stored = QStringLiteral("SELECT group_concat(nr || '=' || waarde, ';') FROM (SELECT nr, waarde FROM "
                                          "dosadrextra WHERE kl = 'K' AND klnr = '000001/000' ORDER BY nr)");
    ASSERT_EQ(value(stored), QStringLiteral("1=Voeding"));

    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Extra Velden: Bakkerij Vermeulen"));
        // The edit of a field is named "ED" followed by the number of the field.
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("ED1"))->text(), QStringLiteral("Voeding"));
        // A value is changed before the cancel, so a dialog that saved anyway would be noticed in
        // the database.
        Presenter::setText(d, QStringLiteral("ED2"), QStringLiteral("Jan"));
        static_cast<TEditParamsForm &>(d).BTNCancel->click();
    });
    w.pm_ExtraVelden->trigger();
    EXPECT_EQ(value(stored), QStringLiteral("1=Voeding"));

    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("ED2"), QStringLiteral("Jan"));
        static_cast<TEditParamsForm &>(d).BTNOk->click();
    });
    w.pm_ExtraVelden->trigger();
    EXPECT_EQ(value(stored), QStringLiteral("1=Voeding;2=Jan")) << "the unchanged field is sent too";
}

TEST_F(RelationActions, AViewerHasNoWriteButtonsAndTheServerRefusesItsWrites)
{
    ClientVar::KSBLevel = ulViewer;
    // The level is set on both sides: the one in ClientVar governs the window's buttons, the one
    // in the users table is what the server checks.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    TDOS1000Form w(dm.get());
    search(w, QStringLiteral("K"), QStringLiteral("%"), 0);
    for (QPushButton *b : {w.BTNtoevoegen, w.BTNwijzigen, w.BTNverwijderen, w.BTNopmerkingen, w.BTNfile_toevoegen})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(w.pm_Opmerkingen->isEnabled());

    // These calls go to the server directly, past the disabled buttons, so the refusal has to come
    // from the server itself.
    TKSBServerMethodsClient proxy(dm->DSConnection(), false);
    const auto k = QStringLiteral("K"), nr = QStringLiteral("000002/000");
    // The four calls all run while the list is built, before the first result is checked. The
    // results are unique pointers, which cannot be copied out of the list, so the loop takes them
    // by reference.
    for (const auto &r : {proxy.D_ADR_Delete(k, nr, QStringLiteral("x")), proxy.D_ADR_EditOpmerkingen(k, nr, QString()),
                          proxy.D_ADR_UpdateExtraField(k, k, nr, QStringLiteral("x"), 1, 0),
                          proxy.D_ADRF_Update(k, nr, 1, QStringLiteral("x"))}) {
        // A missing result would crash the checks below, so it ends the test here.
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_EQ(r->ExtMss, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    }
}

TEST_F(RelationActions, TheServerRefusesUnknownKeysAndValuesOutsideTheDefinitions)
{
    TKSBServerMethodsClient proxy(dm->DSConnection(), false);
    const auto k = QStringLiteral("K"), nr = QStringLiteral("000002/000"), none = QStringLiteral("999999/000");
    const struct {
        const char *what;
        // The call is stored and not made yet, so each one runs in its own turn of the loop and a
        // failure is reported under its own description.
        std::function<std::unique_ptr<TResult>()> call;
        const char *refusal;
    } cases[] = {
        {"delete unknown", [&] { return proxy.D_ADR_Delete(k, none, QString()); }, "niet gevonden"},
        {"remarks unknown", [&] { return proxy.D_ADR_EditOpmerkingen(k, none, QString()); }, "niet gevonden"},
        {"field not defined", [&] { return proxy.D_ADR_UpdateExtraField(k, k, nr, QStringLiteral("x"), 9, 0); },
         "Extra veld 9 bestaat niet."},
        {"field too long", [&] { return proxy.D_ADR_UpdateExtraField(k, k, nr, QString(21, u'x'), 2, 0); },
         "langer dan 20 tekens"},
        {"field of an unknown relation",
         [&] { return proxy.D_ADR_UpdateExtraField(k, k, none, QStringLiteral("x"), 1, 0); }, "niet gevonden"},
        {"file unknown", [&] { return proxy.D_ADRF_Update(k, nr, 77, QStringLiteral("x")); }, "Bestand niet gevonden."},
        {"file without name", [&] { return proxy.D_ADRF_Update(k, QStringLiteral("000001/000"), 1, QStringLiteral(" ")); },
         "Geef een bestandsnaam op."},
        {"unknown admin action", [&] { return proxy.B_DOS_Admin2(1, ksb::datasnap::makeRecord<TADRSel>().get()); },
         "Onbekende actie 1."},
    };
    // The long value has 21 characters against a limit of 20, so it is the shortest one that must
    // be refused. Each refusal is compared by a part of its text.
    for (const auto &c : cases) {
        const auto r = c.call();
        ASSERT_TRUE(r) << c.what;
        EXPECT_FALSE(r->IsSuccess) << c.what;
        EXPECT_TRUE(r->ExtMss.contains(QLatin1String(c.refusal))) << c.what << ": " << r->ExtMss.toStdString();
    }
    // Reading: the extra fields of an unknown relation, the files of one.
    std::unique_ptr<TResult> r;
    // These calls return their result through r, which may stay null. Both a null and an
    // unsuccessful result count as a refusal.
    proxy.D_ADR_GetExtraFields(k, k, none, 0, r);
    EXPECT_FALSE(r && r->IsSuccess);
    proxy.D_ADRF_Get(k, none, r);
    EXPECT_FALSE(r && r->IsSuccess);
    // Converting and removing reminders are for administrators only.
    sql(QStringLiteral("UPDATE users SET level = 2 WHERE loginname = 'demo'"));
    EXPECT_FALSE(proxy.D_ADR_Converteer(QStringLiteral("P"), QStringLiteral("000001/000"), k, QString())->IsSuccess);
    // Action 0 is used because 1 is already refused above as unknown; here it has to be the user's
    // level that stops the call.
    EXPECT_FALSE(proxy.B_DOS_Admin2(0, ksb::datasnap::makeRecord<TADRSel>().get())->IsSuccess);
    // The prospect is still a prospect, so the refused conversion changed nothing before it was
    // stopped.
    EXPECT_EQ(value(QStringLiteral("SELECT kl FROM dosadr WHERE naam1 = 'Nieuwbouw Desmet'")), QStringLiteral("P"));
}

} // namespace
