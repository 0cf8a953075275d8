// The VAT-code list and the rate table against the stand-in: searching, adding, changing
// and deleting codes through their dialog, setting a rate, refusals shown with the
// server's texts, and the data module's caches read again at closing.
#include "SettingsFixture.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "KSB9110.h"
#include "KSB9110b.h"
#include "KSB9120.h"
#include "Presenter.h"
#include "QV5Controls.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

class VatCodes : public SettingsFixture {
protected:
    // Takes the codes from the grid's model, in the order the user sees them, so it checks sorting
    // as well as filtering.
    QStringList listed(TKSB9110Form &w)
    {
        QStringList codes;
        auto *model = w.GRIDh->model();
        for (int r = 0; r < model->rowCount(); ++r)
            codes << model->index(r, 0).data().toString();
        return codes;
    }
    QString stored(const QString &code)
    {
        QSqlQuery q = sql(QStringLiteral("SELECT soortdoc, oms, r1db, r2db, r1cr, brs FROM bjbtwc WHERE dossierid = 1 AND "
                                         "bjnr = 1 AND btwc = '%1'")
                              .arg(code));
        if (!q.next())
            return QStringLiteral("<none>");
        QStringList values;
        for (int i = 0; i < 6; ++i)
            values << q.value(i).toString();
        return values.join(u'|');
    }
    // Fills the dialog without closing it, so each test picks its own way to confirm. The account
    // is typed key by key, which lets the field refuse characters: "45x10007" loses the x, and of
    // the digits 4510007 the first six remain, 451000.
    static void fill(QDialog &d, const char *code, const char *oms)
    {
        Presenter::setText(d, "EDbtwc", QLatin1String(code));
        Presenter::setText(d, "EDoms", QLatin1String(oms));
        Presenter::setText(d, "EDr1db", QStringLiteral("81"));
        Presenter::setText(d, "EDr2db", QStringLiteral("59"));
        Presenter::setText(d, "EDr1cr", QStringLiteral("85"));
        QTest::keyClicks(d.findChild<QLineEdit *>(QStringLiteral("EDbrs")), QStringLiteral("45x10007"));
    }
};

TEST_F(VatCodes, TheListSearchesWithAPatternInTheChosenOrder)
{
    TKSB9110Form w(dm.get(), nullptr);
    // A new window searches with "%", which matches every code.
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("%"));
    EXPECT_EQ(listed(w).size(), 13);
    // A21 first, its debit box 82.
    EXPECT_EQ(w.GRIDh->model()->index(0, 2).data().toString(), QStringLiteral("82  "));
    EXPECT_TRUE(w.BTNwijzigen->isEnabled());

    // The search adds the "%" itself and ignores case: "a8" becomes "a8%" and finds the codes that
    // start with A8. The second sort order is visibly not by code, as A83 comes before A81.
    w.EDsel->setText(QStringLiteral("a8"));
    w.CBsort->setCurrentIndex(1);
    w.BTNzoeken->click();
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("a8%"));
    EXPECT_EQ(listed(w), QStringList({QStringLiteral("A83"), QStringLiteral("A82"), QStringLiteral("A87"),
                                      QStringLiteral("A81"), QStringLiteral("A86")}));
    w.EDsel->setText(QStringLiteral("niets"));
    w.BTNzoeken->click();
    EXPECT_TRUE(listed(w).isEmpty());
    // With an empty list there is no current record to change, so the button must be off.
    EXPECT_FALSE(w.BTNwijzigen->isEnabled());
    w.EDsel->clear();
    w.BTNzoeken->click();
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("%"));
}

TEST_F(VatCodes, CodesAreAddedChangedAndDeletedThroughTheDialog)
{
    TKSB9110Form w(dm.get(), nullptr);
    w.show();
    bool emptyRefused = false;
    // The dialog runs within the click below, so the script can write to the local flag. The state
    // of OK is read before fill() puts anything in the fields.
    Presenter::instance().answer(QStringLiteral("KSB9110bForm"), [&](QDialog &d) {
        emptyRefused = !d.findChild<QPushButton *>(QStringLiteral("BTNok"))->isEnabled();
        fill(d, "T1", "Test");
        // setChecked() is used instead of a click because the result must be off whatever the
        // boxes start as. With all four off the document kinds are stored as an empty string, the
        // nothing before the first bar below.
        for (const char *box : {"CHBaan", "CHBver", "CHBfin", "CHBdiv"})
            d.findChild<QCheckBox *>(QLatin1String(box))->setChecked(false);
        Presenter::key(d, Qt::Key_F12);
    });
    w.BTNtoevoegen->click();
    EXPECT_TRUE(emptyRefused);
    // The account takes digits only.
    EXPECT_EQ(stored(QStringLiteral("T1")), QStringLiteral("|Test|81|59|85|451000"));
    // After adding, the list stands on its first record, so the steps below locate the code they
    // need.
    EXPECT_EQ(w.CDSh.RecNo(), 1);

    // A stored "VA" comes back as "AV".
    sql(QStringLiteral("UPDATE bjbtwc SET soortdoc = 'VA' WHERE dossierid = 1 AND btwc = 'A82'"));
    // The row was changed behind the window's back, so the list is read again before the dialog
    // takes its values from it.
    w.Zoeken(-1);
    ASSERT_TRUE(w.CDSh.Locate(QStringLiteral("btwc"), QStringLiteral("A82")));
    w.ZetKnoppen();
    // Kept to check that the change leaves the cursor on the same record.
    const int position = w.CDSh.RecNo();
    Presenter::instance().answer(QStringLiteral("KSB9110bForm"), [&](QDialog &d) {
        auto &dialog = static_cast<TKSB9110bForm &>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wijzigen BTW-Code"));
        EXPECT_FALSE(dialog.PANELtop->isEnabled());
        // Each letter ticks its own box whatever its place: A and V tick two boxes, and the other
        // two stay off. Saving writes the letters in the dialog's order, which turns "VA" into
        // "AV".
        EXPECT_TRUE(dialog.CHBaan->isChecked() && dialog.CHBver->isChecked());
        EXPECT_FALSE(dialog.CHBfin->isChecked() || dialog.CHBdiv->isChecked());
        Presenter::setText(d, "EDr2cr", QStringLiteral("63"));
        Presenter::click(d, "BTNok");
    });
    w.BTNwijzigen->click();
    EXPECT_EQ(stored(QStringLiteral("A82")).section(u'|', 0, 0), QStringLiteral("AV"));
    EXPECT_EQ(w.CDSh.RecNo(), position);
    // RecNo counts from 1 and the model from 0, hence the minus one. The credit boxes read 85, the
    // new 63 and an empty third one that leaves its space.
    EXPECT_EQ(w.GRIDh->model()->index(position - 1, 3).data().toString(), QStringLiteral("85 63 "));

    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(6); });
    ASSERT_TRUE(w.CDSh.Locate(QStringLiteral("btwc"), QStringLiteral("T1")));
    w.BTNverwijderen->click();
    EXPECT_EQ(stored(QStringLiteral("T1")), QStringLiteral("<none>"));

    // Closing reads the data module's codes again.
    w.close();
    EXPECT_TRUE(dm->CDSbtwc.Locate(QStringLiteral("btwc"), QStringLiteral("A82")));
    // The 63 was saved through the dialog, so finding it here shows that the data module holds the
    // new state and not the one from when the dossier was opened.
    EXPECT_EQ(dm->CDSbtwc.FieldByName(QStringLiteral("r2cr")).AsString(), QStringLiteral("63"));
}

TEST_F(VatCodes, RefusedWritesAreShownWithTheServersTexts)
{
    TKSB9110Form w(dm.get(), nullptr);
    Presenter::instance().answer(QStringLiteral("KSB9110bForm"), [](QDialog &d) {
        // A81 is already in the list, so the insert has to be refused as a duplicate.
        fill(d, "A81", "Dubbel");
        Presenter::click(d, "BTNok");
    });
    // Emptied just before the click, so the single message counted below belongs to this insert.
    takeMessages();
    w.BTNtoevoegen->click();
    QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Kon de btw-code niet toevoegen")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("bestaat reeds")));

    // The level drops while the window is open; the dialog can still be confirmed, and the change
    // is refused afterwards.
    setLevel(1);
    Presenter::instance().answer(QStringLiteral("KSB9110bForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    w.BTNwijzigen->click();
    shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Kon de btw-code niet wijzigen")));
}

TEST_F(VatCodes, ARateIsSet)
{
    TKSB9120Form w(dm.get(), nullptr);
    w.show();
    auto *model = w.GRIDh->model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->index(2, 0).data().toString(), QStringLiteral("BTW-Tarief 3"));
    // Rates are shown with two decimals and a percent sign; row 3 is the fourth rate.
    EXPECT_EQ(model->index(3, 1).data().toString(), QStringLiteral("21.00 %"));

    // Record 3 is the row at model index 2, "BTW-Tarief 3", and is stored under nr 3.
    w.CDSh.SetRecNo(3);
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, "NUMtarief", QStringLiteral("13.5"));
        Presenter::click(d, "BTNOk");
    });
    w.BTNwijzigen->click();
    EXPECT_EQ(column(QStringLiteral("SELECT tarief FROM bjbtwt WHERE dossierid = 1 AND bjnr = 1 AND nr = 3")),
              QStringList({QStringLiteral("13.5")}));
    EXPECT_EQ(w.CDSh.RecNo(), 3);
    w.close();
    // The table in the globals is indexed by the rate's number, so nr 3 is element 3. It is
    // checked after close(), since closing is what reads the rates again.
    EXPECT_DOUBLE_EQ(ClientVar::BtwTarieven[3], 13.5);

    setLevel(1);
    takeMessages();
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), Presenter::pressButton(QStringLiteral("BTNOk")));
    // The window is closed but still exists as a local object, so its button can be clicked again,
    // now with the lower level.
    w.BTNwijzigen->click();
    const QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Kon het btw-tarief niet wijzigen")));
}

} // namespace
