// The parameters window driven as a user would against the stand-in's demo dossier: what
// it loads, what the save stores slot by slot, a load that stops early, refusals by
// rights, and the values each row write sends.
#include "SettingsFixture.h"

#include "ClientVar.h"
#include "KSB9000.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

using namespace ClientVar;

namespace {

// The tests type or click as a user does and then look at what is stored: row() for a parameter
// row, scanFile() for the scan settings, and SQL for the other tables.
class ParametersWindow : public SettingsFixture {
protected:
    // Nothing is checked here. A load that fails leaves its messages waiting, and the test itself
    // takes them; the caller owns the window and may drop it halfway through the test.
    std::unique_ptr<TKSB9000Form> open()
    {
        auto w = std::make_unique<TKSB9000Form>(dm.get(), nullptr);
        w->show();
        return w;
    }
    // Looks a control up by its object name. A wrong name is reported with that name before the
    // caller receives the null pointer.
    template <typename T>
    static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // Selects the old content first, so the keys replace it instead of adding to it. Typing also
    // passes through the field's own input limits, which text set from code can bypass.
    static void type(QWidget *w, const char *name, const QString &text)
    {
        auto *e = child<QLineEdit>(w, name);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    QString scanFile()
    {
        QFile f(ParFolder + QStringLiteral("demo_SFT.par"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<none>");
    }
};

TEST_F(ParametersWindow, LoadsTheDemoRowsAndSavesChangesOnSeveralPages)
{
    auto w = open();
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(w->RowsRead().size(), 58) << "every row the window edits";
    EXPECT_EQ(w->EDaantaloptehalenrecordsKSB->text(), QStringLiteral("50"));
    EXPECT_EQ(w->EDmandataris->text(), QStringLiteral("Demo Boekhouder"));
    EXPECT_EQ(w->EDvvd3->text(), QStringLiteral("90"));
    EXPECT_EQ(w->lblNiv[3]->text(), QStringLiteral("Meer dan 90 dagen :"));
    EXPECT_EQ(w->CBrapBody->currentText(), QStringLiteral("Betaling"));
    EXPECT_EQ(w->MEMOrapbody->toPlainText(), QStringLiteral("Gelieve te betalen binnen 30 dagen."));
    // Both indexes count from zero: the first is the reminder level less one, the second the
    // column. [2][3], read at the end of this test, is therefore the field of level 3 that is
    // typed into as EDNiv3AkLim.
    EXPECT_EQ(w->EDniv[1][2]->text(), QStringLiteral("10.00")) << "administration costs of level 2";
    EXPECT_EQ(w->CBintrType->currentIndex(), 1);
    EXPECT_EQ(w->CBsilverfinqv4->currentIndex(), 0);

    // The list on the left chooses the page.
    w->LBsoorten->setCurrentRow(8);
    EXPECT_EQ(w->TBC->currentWidget()->objectName(), QStringLiteral("TIdashboard"));

    type(w.get(), "EDvvd1", QStringLiteral("45"));
    type(w.get(), "EDvvd2", QStringLiteral("75"));
    type(w.get(), "EDvvd3", QStringLiteral("120"));
    // The label follows while typing and is built from two neighbouring limits: 45 and 75 give "45
    // tot 75 dagen :".
    EXPECT_EQ(w->lblNiv[1]->text(), QStringLiteral("45 tot 75 dagen :"));
    w->CBdbper1->setCurrentIndex(5);
    EXPECT_EQ(w->CBdbper2->currentIndex(), 5) << "\"Geen\" first forces \"Geen\" second";
    EXPECT_FALSE(w->GBdbper2->isEnabled());
    QTest::mouseClick(w->RBcoda_codabox, Qt::LeftButton);
    type(w.get(), "EDcodaboxfolder", QStringLiteral("/data/codabox"));
    w->CBscanframetypeAV->setCurrentIndex(2);
    w->CHBadmeloV->setChecked(true);
    type(w.get(), "EDmandataris", QStringLiteral("Nieuwe Mandataris"));
    type(w.get(), "EDrapOnderwerp", QStringLiteral("Tweede herinnering"));
    type(w.get(), "EDNiv3AkLim", QStringLiteral("33.5"));
    type(w.get(), "ED135", QStringLiteral("700100"));
    // The blanks around the name are typed on purpose; the stored value checked below is "demo-bv"
    // without them.
    type(w.get(), "EDsilverfinname", QStringLiteral("  demo-bv "));

    QTest::mouseClick(w->btnOk, Qt::LeftButton);
    // The notice that the save starts is the only message expected. A refused row would add its
    // own, so a count of one also shows that each write was accepted.
    const QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Parameters worden opgeslagen, dit kan enkele seconden duren..."));
    EXPECT_FALSE(w->isVisible()) << "saved and closed";

    // Each limit is padded to four digits and the three share one text slot: 45, 75 and 120 become
    // "0045,0075,0120".
    EXPECT_EQ(row(27).section(u'|', 0, 0), QStringLiteral("0045,0075,0120"));
    // Section 3 of the row is getal1, after oms, par1 and par2. It holds the index of the combo
    // box itself, here 5 for "Geen", and row 52 got the same index because the first choice forced
    // the second.
    EXPECT_EQ(row(51).section(u'|', 3, 3), QStringLiteral("5"));
    EXPECT_EQ(row(52).section(u'|', 3, 3), QStringLiteral("5"));
    EXPECT_EQ(row(6), QStringLiteral("CODA||C|0|0|0|0"));
    // The check boxes share one text with a letter per position. CHBadmeloV is the second, so
    // ticking it alone gives "NJNN".
    EXPECT_EQ(row(4), QStringLiteral("|NJNN||0|1|0|0")) << "the scan year of getal2 stays";
    EXPECT_EQ(row(22), QStringLiteral("Nieuwe Mandataris|||0|0|0|0"));
    EXPECT_EQ(row(24), QStringLiteral("Tweede herinnering|||15|0|0|0")) << "the days of the reminder run are kept";
    EXPECT_EQ(row(54), QStringLiteral("|N||10001|-1|0|0")) << "the demo's Billit company is kept";
    EXPECT_EQ(row(135).section(u'|', 1, 1), QStringLiteral("700100"));
    EXPECT_EQ(row(2), QStringLiteral("|||0|0|0|0")) << "a disabled slot never loaded is kept";
    // The first line of the file is the index chosen in CBscanframetypeAV. It is kept in a file
    // and not in a parameter row, hence the separate check.
    EXPECT_EQ(scanFile(), QStringLiteral("2\n0\n0\n"));
    // The folder and the Silverfin name are columns of ksbsettings, so the same save has to reach
    // this table besides the numbered rows.
    QSqlQuery settings = sql(QStringLiteral("SELECT codaboxfolder, silverfinname FROM ksbsettings WHERE dossierid = 1"));
    ASSERT_TRUE(settings.next());
    EXPECT_EQ(settings.value(0).toString(), QStringLiteral("/data/codabox"));
    EXPECT_EQ(settings.value(1).toString(), QStringLiteral("demo-bv"));
    // Each reminder level has its own row in ksbrappm. Level 3 must hold its typed limit of 33.5
    // as well as interest type 1, the index the window showed after loading.
    QSqlQuery level3 = sql(QStringLiteral("SELECT akmin, intrtype FROM ksbrappm WHERE dossierid = 1 AND niv = 3"));
    ASSERT_TRUE(level3.next());
    EXPECT_DOUBLE_EQ(level3.value(0).toDouble(), 33.5);
    EXPECT_EQ(level3.value(1).toInt(), 1);
    EXPECT_EQ(MandatarisNaam, QStringLiteral("Nieuwe Mandataris"));
    EXPECT_EQ(Vvd3, 120) << "the cache and its globals are refreshed";

    // A new window reads back what was stored.
    auto again = open();
    EXPECT_EQ(again->EDvvd1->text(), QStringLiteral("45"));
    EXPECT_EQ(again->CBdbper1->currentIndex(), 5);
    EXPECT_TRUE(again->RBcoda_codabox->isChecked());
    // With CodaBox chosen as the source, the watch folder has no use and opens disabled.
    EXPECT_FALSE(again->EDwatchfolder->isEnabled());
    EXPECT_EQ(again->CBscanframetypeAV->currentIndex(), 2);
    EXPECT_TRUE(again->CHBadmeloV->isChecked());
    EXPECT_FALSE(again->CHBadmeloA->isChecked());
    EXPECT_EQ(again->EDcodaboxfolder->text(), QStringLiteral("/data/codabox"));
    EXPECT_EQ(again->EDniv[2][3]->text(), QStringLiteral("33.50"));
}

// The load stops at the first row it cannot find, and the save may write just the rows that were
// read. Otherwise the design values still in the other controls would overwrite good data.
TEST_F(ParametersWindow, ALoadThatStopsAtAMissingRowSavesOnlyTheRowsItRead)
{
    sql(QStringLiteral("DELETE FROM ksbpm1 WHERE dossierid = 1 AND nr = 27"));
    // Rows 28, 130 and 51 get values unlike those the untouched controls would send. Were one of
    // them written by mistake, the comparison with the copies taken below would show it.
    sql(QStringLiteral("UPDATE ksbpm1 SET getal1 = 3, getal2 = 1 WHERE dossierid = 1 AND nr = 28"));
    sql(QStringLiteral("UPDATE ksbpm1 SET par1 = '999999' WHERE dossierid = 1 AND nr = 130"));
    sql(QStringLiteral("UPDATE ksbpm1 SET getal1 = 1 WHERE dossierid = 1 AND nr = 51"));
    const QString before28 = row(28), before130 = row(130), before51 = row(51);

    auto w = open();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("FOUT : Kan de Algemene Parameters niet inlezen.")});
    EXPECT_TRUE(w->isVisible()) << "the window stays open with what it read";
    EXPECT_EQ(w->EDmandataris->text(), QStringLiteral("Demo Boekhouder")) << "read before the missing row";
    EXPECT_EQ(w->CBsortfin->currentIndex(), 0) << "after the missing row: as designed";
    EXPECT_FALSE(w->RowsRead().contains(28));

    type(w.get(), "EDmandataris", QStringLiteral("Ander"));
    // This control was not filled by the load, so changing it must have no effect on what is
    // stored.
    w->CBsortfin->setCurrentIndex(2);
    // F12 saves just as the OK button does.
    QTest::keyClick(w.get(), Qt::Key_F12);
    EXPECT_EQ(takeMessages().size(), 1) << "only the notice that the save starts";
    EXPECT_EQ(row(22).section(u'|', 0, 0), QStringLiteral("Ander"));
    // The save does not create the missing row either.
    EXPECT_EQ(row(27), QStringLiteral("<none>"));
    EXPECT_EQ(row(28), before28);
    EXPECT_EQ(row(130), before130);
    EXPECT_EQ(row(51), before51);
}

// The level is set before each window opens, as the checks look at the controls as they open.
// Refusals do not stop the save: it goes on to the next row, so one run can give several messages
// and still store what is allowed.
TEST_F(ParametersWindow, RefusalsByRightsAreShownAndTheRestIsSaved)
{
    // A viewer may change nothing: every row is refused and named.
    setLevel(1);
    auto viewer = open();
    type(viewer.get(), "EDmandataris", QStringLiteral("Kijker"));
    viewer->SaveParameters();
    QStringList shown = takeMessages();
    // The message names the row and, after the colon, the text that was sent: row 22 with
    // "Kijker". For row 55 the text is left out.
    EXPECT_TRUE(shown.contains(QStringLiteral("FOUT : tijdens het opslaan van de parameter!22: Kijker")))
        << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("FOUT : tijdens het opslaan van de parameter!55")))
        << "the row of a token is named by its number only";
    EXPECT_TRUE(shown.contains(QStringLiteral("FOUT : tijdens het opslaan van de Rappel parameters")));
    EXPECT_EQ(row(22).section(u'|', 0, 0), QStringLiteral("Demo Boekhouder"));
    // Drops the first window with its refused name still in the field, so the next one starts from
    // the stored rows.
    viewer.reset();

    // A user sees the CODA and SODA settings and the scanning switch disabled; written
    // back unchanged they pass, a changed CODA setting is refused.
    setLevel(2);
    auto user = open();
    EXPECT_FALSE(user->GBcodasoort->isEnabled());
    EXPECT_FALSE(user->GBsoda->isEnabled());
    EXPECT_FALSE(user->CBscanning->isEnabled());
    type(user.get(), "EDmandataris", QStringLiteral("Gebruiker"));
    user->SaveParameters();
    shown = takeMessages();
    // One message means that nothing was refused, although the rows behind the disabled controls
    // were sent as well. A disabled control must therefore send back exactly what was loaded, or a
    // plain user could no longer save cleanly.
    EXPECT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_EQ(row(22).section(u'|', 0, 0), QStringLiteral("Gebruiker"));

    // Set from code because the group is disabled at this level and would ignore a click. This
    // brings a changed CODA value to the server, which has to refuse it on its own.
    user->RBcoda_lokaal->setChecked(true);
    user->EDcodaboxfolder->setText(QStringLiteral("/elders"));
    user->SaveParameters();
    shown = takeMessages();
    EXPECT_TRUE(shown.contains(QStringLiteral("FOUT : tijdens het opslaan van de parameter!6: CODA")))
        << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("FOUT : tijdens het opslaan van de Codabox map")));
    // Still the "N" from before; the change to another source was not stored.
    EXPECT_EQ(row(6).section(u'|', 2, 2), QStringLiteral("N"));
}

// The ids are checked before the first write, so a bad one leaves the dossier wholly unchanged and
// not half saved. The changed name in row 22 is the proof: it is valid, yet it is not stored.
TEST_F(ParametersWindow, APartyIdThatIsNoNumberStopsTheSaveBeforeTheFirstRow)
{
    auto w = open();
    type(w.get(), "EDmandataris", QStringLiteral("Niet bewaard"));
    type(w.get(), "EDbillit_partyid_dossier", QStringLiteral("12a"));
    EXPECT_FALSE(w->SaveParameters());
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("FOUT : PartyId Dossier moet een getal zijn.")});
    EXPECT_EQ(row(22).section(u'|', 0, 0), QStringLiteral("Demo Boekhouder"));

    // Unchecking "Inloggen als Accountant" empties and disables the accountant's id.
    w->CHBbillit_isaccountant->setChecked(true);
    type(w.get(), "EDbillit_partyid_accountant", QStringLiteral("77"));
    w->CHBbillit_isaccountant->setChecked(false);
    EXPECT_TRUE(w->EDbillit_partyid_accountant->text().isEmpty());
    EXPECT_FALSE(w->EDbillit_partyid_accountant->isEnabled());
}

TEST_F(ParametersWindow, FolderChoiceAndTheScanFileOfAnOddLoginName)
{
    auto w = open();
    auto *button = child<QPushButton>(w.get(), "BTNfolderfiches");
    ksb::ui::Presenter::instance().answer(QStringLiteral("OpenDialog"), ksb::ui::Presenter::cancel());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(w->EDfichesFolder->text(), QString()) << "a cancelled choice leaves the folder";
    // The user picks a file, but only its folder is kept, with a closing slash: "/fiches/a.xml"
    // gives "/fiches/". The file is made here so that there is something real to pick.
    QDir().mkpath(tmp.path() + QStringLiteral("/fiches"));
    QFile chosen(tmp.path() + QStringLiteral("/fiches/a.xml"));
    ASSERT_TRUE(chosen.open(QIODevice::WriteOnly));
    chosen.close();
    ksb::ui::Presenter::instance().answer(QStringLiteral("OpenDialog"), ksb::ui::Presenter::chooseFile(chosen.fileName()));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(w->EDfichesFolder->text(), tmp.path() + QStringLiteral("/fiches/"));

    // The login name is one file name inside the Par folder, whatever it holds.
    UserLoginName = QStringLiteral("../boos");
    w->CBscanframetypeAV->setCurrentIndex(1);
    ASSERT_TRUE(w->SaveParameters());
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/boos_SFT.par")));
    QFile inside(ParFolder + QStringLiteral(".._boos_SFT.par"));
    ASSERT_TRUE(inside.open(QIODevice::ReadOnly));
    EXPECT_EQ(inside.readAll(), QByteArray("1\n0\n0\n"));
    EXPECT_EQ(row(43).section(u'|', 0, 0), tmp.path() + QStringLiteral("/fiches/"));
    // The save has to refresh the global too, so that the running program uses the new folder
    // without a restart.
    EXPECT_EQ(MapFiches, tmp.path() + QStringLiteral("/fiches/"));
}

// Compares the list of row writes itself and not the table after a save, because a slot that is
// left alone and a slot rewritten with its old value look the same once stored.
TEST_F(ParametersWindow, EachRowWriteSendsItsValuesAndMarkers)
{
    sql(QStringLiteral("UPDATE ksbpm1 SET getal2 = 0 WHERE dossierid = 1 AND nr = 1"));
    // Row 27 without limits must come back as "0030,0060,0090", and the two letters of row 4 must
    // be filled up with N to four: "JN" is sent as "JNNN".
    sql(QStringLiteral("UPDATE ksbpm1 SET oms = '', par1 = 'JN' WHERE dossierid = 1 AND nr IN (27, 4)"));
    auto w = open();
    EXPECT_EQ(w->EDaantaloptehalenrecordsKSB->text(), QStringLiteral("25")) << "0 records per fetch shows 25";
    EXPECT_TRUE(w->CHBadmeloA->isChecked());
    EXPECT_FALSE(w->CHBadmeloV->isChecked());
    w->CHAfrekening->setChecked(true);
    w->RBSaldoBj->setChecked(true);
    w->CBdbper1->setCurrentIndex(4);
    // The dates are given as day numbers and must arrive unchanged in datum1 and datum2 of row 51.
    w->EDdbvandatum1->SetDate(46023);
    w->EDdbtotdatum1->SetDate(46112);
    w->CHBbillit_isaccountant->setChecked(true);
    w->EDbillit_partyid_dossier->setText(QStringLiteral("123456"));
    w->EDbillit_partyid_accountant->setText(QStringLiteral("987"));
    w->CBbillit_docnrverkoop->setCurrentIndex(1);
    w->EDsodaplankode->setText(QStringLiteral("PLAN01"));
    w->CBsilverfinqv4->setCurrentIndex(1);

    using W = TKSB9000Form::ParamWrite;
    // X in a text slot and M in a number slot mean that the stored value stays. An empty string or
    // 0 is a real value and overwrites. Sending 0 where M belongs would wipe data the window does
    // not edit, such as getal2 of row 4.
    const QString X = QStringLiteral("*X*");
    const double M = -999;
    // The columns are nr, oms, par1, par2, getal1, getal2, datum1 and datum2. The table is a
    // selection of the writes; their full number is checked after the loop.
    const W expected[] = {
        {5, "", "657000", "PLAN01", M, M, 0, 0},
        {6, "CODA", "", "N", 0, 0, 0, 0},
        {8, "", "", "", 1, 0, 0, 0},
        {19, X, "J", X, M, M, M, M},
        {21, "", "", "", 0.05, 1, 0, 0},
        {22, "Demo Boekhouder", "", "", 0, 0, 0, 0},
        {27, "0030,0060,0090", X, X, 0, M, M, M},
        {1, X, "", X, M, 25, M, M},
        {2, X, X, X, M, M, M, M},
        {3, X, "411000", "451000", M, M, M, M},
        {4, X, "JNNN", X, 0, M, M, M},
        {7, X, "N", "J", M, M, M, M},
        {15, X, X, X, 1, M, M, M}, // the demo dossier is partly VAT-exempt
        {28, "", "", "", 0, 0, 0, 0},
        {50, X, X, X, 0, M, M, M},
        {51, X, X, X, 4, M, 46023, 46112},
        {52, X, X, X, 1, M, 0, 0},
        {54, X, "J", X, 123456, 987, M, M},
        {55, X, "B", X, 1, 0, M, M}, // the demo checks Billit customers on their name too
        {56, X, "S", X, 0, 0, M, M},
        {60, "", "", "", M, M, M, M},
        {122, "", "", "", 0, 0, 0, 0},
        {170, "ksb-demo-teamleader", "", "", 0, 0, 0, 0}, // the demo's Teamleader integration
        {141, "", "400000", "", 0, 0, 0, 0},
        {162, "", "", "", 0, 0, 0, 0},
        {40, "BTW", "", "", 0, 0, 0, 0},
        {44, "", "", "", 0, 0, 0, 0},
    };
    const QList<W> writes = w->ParameterWrites();
    // Each row is looked up by its number, so the order of the table does not matter. The trace
    // puts that number in a failure, which would otherwise point at the same line for every row.
    for (const W &e : expected) {
        SCOPED_TRACE(e.nr);
        const auto it = std::find_if(writes.begin(), writes.end(), [&e](const W &x) { return x.nr == e.nr; });
        ASSERT_NE(it, writes.end());
        EXPECT_EQ(it->oms, e.oms);
        EXPECT_EQ(it->par1, e.par1);
        EXPECT_EQ(it->par2, e.par2);
        EXPECT_DOUBLE_EQ(it->getal1, e.getal1);
        EXPECT_DOUBLE_EQ(it->getal2, e.getal2);
        EXPECT_DOUBLE_EQ(it->datum1, e.datum1);
        EXPECT_DOUBLE_EQ(it->datum2, e.datum2);
    }
    // A full load reads 58 rows. Less 24 and 25, and with row 2, which is written without being
    // read, that makes 57.
    EXPECT_EQ(writes.size(), 57) << "the rows read but 24 and 25, and row 2";
    // The first and last write pin down the order in which the rows are sent.
    EXPECT_EQ(writes.first().nr, 5);
    EXPECT_EQ(writes.last().nr, 44);
}

} // namespace
