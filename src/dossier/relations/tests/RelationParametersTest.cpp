// A supplier's and a customer's bookkeeping parameters and a relation's Intrastat codes as
// a user edits them against the stand-in, in the demo dossier with its fiscal year open.
#include "DOS1050.h"
#include "DOS1052.h"
#include "DemoDossierFixture.h"

#include "ClientVar.h"
#include "Pickers.h"
#include "Presenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>

namespace {

// Each test fills in a dialog, saves it and then reads the row with stored(), so the values are
// checked in the form the database keeps and not as the controls show them.
class RelationParameterDialogs : public DemoDossierFixture {
protected:
    void SetUp() override
    {
        DemoDossierFixture::SetUp();
        // The ledger window is another module's; the lookup finds the purchases account.
        ksb::session::accountLookup().ZoekRekening = [this](QWidget *, const QString &text, int mode) {
            // Text and mode are recorded together, so a test can check both what was asked and how
            // often; "604" in mode 0 is noted as "604/0".
            lookedUp << QStringLiteral("%1/%2").arg(text).arg(mode);
            ksb::session::PickedAccount picked;
            picked.brs = QStringLiteral("604000");
            // The spaces at the end belong to the test: the label is later expected without them.
            picked.oms = QStringLiteral("Aankopen handelsgoederen  ");
            return std::optional<ksb::session::PickedAccount>(picked);
        };
    }
    void TearDown() override
    {
        // The lookup is shared by the whole program and its function holds a pointer to this
        // fixture, so it must be cleared before the fixture is destroyed.
        ksb::session::accountLookup().ZoekRekening = nullptr;
        // The Intrastat test switches the language; putting it back keeps later tests on the
        // language they expect.
        ClientVar::UserTaal = 0;
        DemoDossierFixture::TearDown();
    }
    void sql(const QString &statement)
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }
    QString stored(const QString &kl, const QString &klnr, const QString &columns)
    {
        // The column list is split at its commas and glued with bars: "cent,bwf" becomes cent ||
        // '|' || bwf. An expression that contains a comma itself would be cut in two. One NULL
        // column makes the whole result NULL, while an empty text only leaves its place empty.
        return column(QStringLiteral("SELECT %1 FROM dosadrksb WHERE dossierid = 1 AND kl = ? AND klnr = ?")
                          .arg(columns.split(u',').join(QStringLiteral(" || '|' || "))),
                      {kl, klnr})
            .value(0);
    }
    static void choose(QComboBox *box, const QString &text)
    {
        // The text must match exactly, capitals included. If it is missing, ASSERT leaves this
        // helper only and the test goes on with the old choice. setCurrentIndex emits
        // currentIndexChanged but not activated, so only the former can make a dialog react.
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
    }
    QStringList lookedUp;
};

TEST_F(RelationParameterDialogs, SupplierSavedAndReadBack)
{
    // A payment method beyond the fifth row is offered and kept; the year has a second
    // supplier centralisation row.
    sql(QStringLiteral("INSERT INTO ksbbw (dossierid, nr, oms, isvoldaan) VALUES (1, 7, 'Wissel', 0)"));
    // Account centralisation 22 joins the existing 21, so the box has two entries and a choice can
    // be told from the default.
    sql(QStringLiteral("INSERT INTO bjpm1 (dossierid, bjnr, nr, oms, par1) VALUES (1, 1, 22, 'Leveranciers buitenland', "
                       "'440100')"));
    {
        // The inner block destroys this dialog before the values are checked, so the second dialog
        // below can get them only from the server.
        TDOS1050Form d(dm.get());
        d.OpenLev(QStringLiteral("000002/000"), QStringLiteral("Drukkerij Van Damme Antwerpen"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wijzigen Parameters Leverancier Drukkerij Van Damme Antwerpen"));
        EXPECT_EQ(d.CBcent->count(), 2) << "the supplier rows 21 and 22 the year has";
        EXPECT_EQ(d.CBcent->currentIndex(), 0) << "row 21";
        EXPECT_EQ(d.CBbvrstF->currentText(), QStringLiteral("Normale BTW"));
        EXPECT_EQ(d.CBbtwt->currentText(), QStringLiteral("BTW-tarief 04 : 21.00%"));
        // The added method is last in the list but has number 7. The stored value further on is
        // that 7, not its position.
        EXPECT_EQ(d.CBbwf->itemText(d.CBbwf->count() - 1), QStringLiteral("Wissel"));
        EXPECT_TRUE(d.BTNok->isEnabled());
        EXPECT_FALSE(d.BTNcheckiban->isEnabled()) << "no IBAN check dialog yet";

        d.show();
        d.CBcent->setCurrentIndex(1);
        choose(d.CBbvrstF, QStringLiteral("Huur kantoor"));
        choose(d.CBbwf, QStringLiteral("Wissel"));
        d.EDbrs1->setText(QStringLiteral("604"));
        // Return is sent to the dialog and not to the field, so the focus set here decides which
        // account is looked up.
        d.EDbrs1->setFocus();
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_EQ(lookedUp, QStringList{"604/0"});
        EXPECT_EQ(d.EDbrs1->text(), QStringLiteral("604000"));
        EXPECT_EQ(d.LBLbrsoms1->text(), QStringLiteral("Aankopen handelsgoederen"));
        // Typed in small letters, stored in capitals with the spaces kept.
        d.EDiban->setText(QStringLiteral("be71 0961 2345 6769"));
        // More decimals than are kept: 1234.5678 ends up as 1234.57.
        d.EDlimiet->setValue(1234.5678);
        d.CHBbeto->setChecked(true);
        d.EDbetkt->setValue(2);
        d.EDbetdagen->setValue(8);
        // F12 does the work of the OK button: it saves and closes the dialog with Accepted.
        QTest::keyClick(&d, Qt::Key_F12);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // The choices come back as codes: position 1 as row 22, "Huur kantoor" as HUUR, the ticked box
    // as J.
    EXPECT_EQ(stored("L", "000002/000", "cent,bvrstf,bwf,brs1,iban,limiet,beto,betkt,betdagen"),
              QStringLiteral("22|HUUR|7|604000|BE71 0961 2345 6769|1234.57|J|2.0|8"));

    TDOS1050Form again(dm.get());
    again.OpenLev(QStringLiteral("000002/000"), QString());
    EXPECT_EQ(again.CBcent->currentIndex(), 1);
    EXPECT_EQ(again.CBbwf->currentText(), QStringLiteral("Wissel"));
    EXPECT_EQ(again.CBbvrstF->currentText(), QStringLiteral("Huur kantoor"));
    EXPECT_TRUE(again.LBLbrsoms1->text().isEmpty()) << "the stored account is not looked up";

    // A save the server refuses keeps the dialog open with what was typed.
    again.show();
    // The code is switched off after the dialog has filled its list. The dialog still holds it as
    // a valid choice, so only the server can refuse the save.
    sql(QStringLiteral("UPDATE bjbvrst SET isactief = 'N' WHERE bvrst = 'HUUR'"));
    again.EDreff->setText(QStringLiteral("Bestelbon"));
    QTest::mouseClick(again.BTNok, Qt::LeftButton);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.EDreff->text(), QStringLiteral("Bestelbon"));
    // The server's own text follows on later lines, so only the first line is compared.
    EXPECT_EQ(messages().value(0).section(u'\n', 0, 0), QStringLiteral("Parameters konden niet worden opgeslagen !"));
}

TEST_F(RelationParameterDialogs, CustomerRemindersAndCreditInsurance)
{
    {
        TDOS1051Form d(dm.get());
        d.OpenKlant(QStringLiteral("000001/000"), QStringLiteral("Bakkerij Vermeulen Eindhoven"));
        EXPECT_EQ(d.CBcent->count(), 1) << "the customer row 1 the year has";
        EXPECT_EQ(d.CBcent->currentIndex(), 0);
        EXPECT_TRUE(d.CHrapmethod1->isChecked());
        EXPECT_FALSE(d.CHrapmethod2->isChecked());
        // An ASSERT, because the contact chosen further on has to be in this list.
        ASSERT_EQ(d.CBrapcontactid->count(), 2);
        EXPECT_EQ(d.CBkverz->currentText(), QStringLiteral("Geen")) << "an unknown kind shows Geen";

        // The rating belongs to credit insurance alone: another kind disables its field, and
        // choosing "Kredietverzekering" enables it again. The rating is therefore entered only
        // after that choice.
        choose(d.CBkverz, QStringLiteral("Domiciliëring"));
        EXPECT_FALSE(d.SBkrating->isEnabled());
        choose(d.CBkverz, QStringLiteral("Kredietverzekering"));
        EXPECT_TRUE(d.SBkrating->isEnabled());
        d.SBkrating->setValue(5);
        // The first method was already ticked, so both are on now. Together they are stored as 3,
        // and with neither ticked the value is 0.
        d.CHrapmethod2->setChecked(true);
        choose(d.CBrapcontactid, QStringLiteral("Jan Vermeulen"));
        d.EDiban->setText(QStringLiteral("be68 5390 0754 7034"));
        d.show();
        QTest::keyClick(&d, Qt::Key_F12);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // The contact is stored by its number 1 and the insurance kind by its letter V; the IBAN stays
    // as it was typed.
    EXPECT_EQ(stored("K", "000001/000", "cent,rapmethod,rapcontactid,kverz,krating,iban"),
              QStringLiteral("1|3|1|V|5|be68 5390 0754 7034"));

    // Neither reminder method sends 0; a relation without a row reports it and stays unsaved.
    TDOS1051Form d(dm.get());
    d.OpenKlant(QStringLiteral("000001/000"), QString());
    d.CHrapmethod1->setChecked(false);
    d.CHrapmethod2->setChecked(false);
    // SaveKlant is called directly on a dialog that was never shown, so its return value is the
    // only sign of success here.
    EXPECT_TRUE(d.SaveKlant());
    EXPECT_EQ(stored("K", "000001/000", "rapmethod"), QStringLiteral("0"));
    // Only the parameter row goes; the relation itself is not touched. Opening must then report
    // the gap and keep OK disabled, so there is no save without a row behind it.
    sql(QStringLiteral("DELETE FROM dosadrksb WHERE kl = 'K' AND klnr = '000002/000'"));
    TDOS1051Form missing(dm.get());
    missing.OpenKlant(QStringLiteral("000002/000"), QString());
    EXPECT_EQ(messages(), QStringList{" Klantgegevens bestaan niet !"});
    EXPECT_FALSE(missing.BTNok->isEnabled());
}

TEST_F(RelationParameterDialogs, IntrastatInTheUsersLanguage)
{
    // Set before the dialog is built, so its lists are filled in this language.
    ClientVar::UserTaal = 1;
    {
        TDOS1052Form d(dm.get());
        d.OpenKL(QStringLiteral("L"), QStringLiteral("000010/000"), QStringLiteral("Transport Janssens Paris"));
        // The country stays Dutch while transport, delivery term and region are French, so not
        // every list follows the user's language. The goods code chosen below is also found by a
        // Dutch text.
        EXPECT_EQ(d.CBbh->currentText(), QStringLiteral("Frankrijk")) << "countries in their table's language";
        EXPECT_EQ(d.CBvervoer->currentText(), QStringLiteral("Transport par route"));
        EXPECT_EQ(d.CBinco->currentText(), QStringLiteral("Rendu au lieu de destination"));
        EXPECT_EQ(d.CBregio->currentText(), QStringLiteral("Région flamande"));
        choose(d.CBgc, QStringLiteral("Draagbare computers"));
        // The first entry of the list means no region and is a valid choice, unlike a box without
        // any selection.
        choose(d.CBregio, QStringLiteral("(Geen Regio Geselecteerd)"));
        d.show();
        QTest::keyClick(&d, Qt::Key_F12);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // The bar at the end is followed by an empty region. It was stored as an empty text: a NULL
    // would have made the whole joined result empty.
    EXPECT_EQ(stored("L", "000010/000", "isbh,isgc,isvervoer,isinco,isregio"), QStringLiteral("FR|84713000|3|DAP|"));

    // A country no longer in the list shows no choice until the user makes one.
    sql(QStringLiteral("UPDATE dosadrksb SET isbh = 'JP' WHERE kl = 'L' AND klnr = '000010/000'"));
    TDOS1052Form d(dm.get());
    d.OpenKL(QStringLiteral("L"), QStringLiteral("000010/000"), QString());
    // JP matches no entry, so the box is left without a selection instead of falling back to the
    // first entry, which could replace the stored country unnoticed on the next save.
    EXPECT_EQ(d.CBbh->currentIndex(), -1);
    EXPECT_FALSE(d.BTNok->isEnabled());
    // Choosing "no country" is enough to enable OK: what counts is that the user decided, not that
    // a country is filled in.
    choose(d.CBbh, QStringLiteral("(Geen Land Geselecteerd)"));
    EXPECT_TRUE(d.BTNok->isEnabled());

    // A row that could not be read (the server refuses the read) is never saved over.
    messages();
    TDOS1052Form refused(dm.get());
    // A number of 1,048,576 nines makes the server refuse the read itself, which differs from a
    // relation that is simply not found.
    refused.OpenKL(QStringLiteral("L"), QString(1 << 20, QLatin1Char('9')), QString());
    EXPECT_TRUE(messages().contains(QStringLiteral("Intrastatgegevens kunnen niet worden ingelezen !!!")));
    EXPECT_FALSE(refused.BTNok->isEnabled());
    // The key is tried as well as the button, because a disabled button alone would not prove that
    // the shortcut is blocked too.
    QTest::keyClick(&refused, Qt::Key_F12);
    EXPECT_NE(refused.result(), QDialog::Accepted);
}

} // namespace
