// The relations window driven as a user and as a picking window would drive it, against
// the stand-in with the demo relations of "Demo BV".
#include "DOS1000.h"
#include "RelationsFixture.h"
#include "RelationsWindows.h"

#include "DMForm.h"
#include "DOS2601.h"
#include "WindowRegistry.h"
#include "Pickers.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "Presenter.h"
#include "QuarnelMethods.h"
#include "ServerMethods.h"
#include "SessionSettings.h"


#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

class MailLinks : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class RelationsWindow : public RelationsFixture {
protected:
    // Without the prospects: the window's groups are the customers and suppliers alone.
    void prepareServer() override
    {
        sql(QStringLiteral("DELETE FROM doscontacts WHERE dossierid = 1 AND kl = 'P'"));
        sql(QStringLiteral("DELETE FROM dosadrksb WHERE dossierid = 1 AND kl = 'P'"));
        sql(QStringLiteral("DELETE FROM dosadr WHERE dossierid = 1 AND kl = 'P'"));
        sql(QStringLiteral("DELETE FROM dossa WHERE dossierid = 1 AND afk = 'P'"));
    }
    void setClientState() override
    {
        RelationsFixture::setClientState();
        ParFolder = tmp.path() + QStringLiteral("/Par/");
        QDir().mkpath(ParFolder);
    }
    void openDossier() override
    {
        RelationsFixture::openDossier();
        if (HasFatalFailure())
            return;
        RegisterRelationsWindows(dm.get());
    }
    void TearDown() override
    {
        ksb::session::relationPickers() = {};
        DemoDossierFixture::TearDown();
    }

    static QStringList shownNames()
    {
        QStringList names;
        for (const auto &s : Presenter::instance().history())
            names << s.name;
        return names;
    }
    static QString rowValue(TDOS1000Form &w, const char *field)
    {
        return w.CDSadr.FieldByName(QLatin1String(field)).AsString();
    }
    template <class T>
    static T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
};

TEST_F(RelationsWindow, PickerOfTheCallerTakesASingleMatchWithoutShowingTheWindow)
{
    ASSERT_TRUE(ksb::session::relationPickers().installed());
    auto picker = ksb::session::relationPickers().Create(nullptr);
    // The typed number 1 of a supplier, as the purchase entry window asks for it.
    EXPECT_EQ(picker->ZoekAdres2(QStringLiteral("L"), QStringLiteral("1"), 2, 0), 1);
    EXPECT_FALSE(shownNames().contains(QStringLiteral("DOS1000Form"))) << "no window for one match";
    const TADR *adr = picker->GetCurrAdr();
    EXPECT_EQ(adr->KL, QStringLiteral("L"));
    EXPECT_EQ(adr->KLNR, QStringLiteral("000001/000"));
    EXPECT_EQ(adr->Naam1, QStringLiteral("Kantoorpunt"));
    EXPECT_EQ(adr->Munt, QStringLiteral("EUR"));
    const auto *params = dynamic_cast<const TADRKsbL *>(picker->GetCurrKSB());
    ASSERT_TRUE(params);
    EXPECT_EQ(params->BvrstF, QStringLiteral("HUUR"));
    EXPECT_EQ(params->Brs1, QStringLiteral("604000"));
    EXPECT_EQ(picker->CurrentRowValue(QStringLiteral("klnr")), QStringLiteral("000001/000"));
}

TEST_F(RelationsWindow, SeveralMatchesShowTheWindowForTheUserToPick)
{
    auto picker = ksb::session::relationPickers().Create(nullptr);
    auto &p = Presenter::instance();
    // Enter on the grid picks the row the user moved to.
    p.answer(QStringLiteral("DOS1000Form"), [](QDialog &d) {
        auto *ed = d.findChild<QLineEdit *>(QStringLiteral("EDsel"));
        EXPECT_EQ(ed->text(), QStringLiteral("bakkerij")) << "the typed text back in the search field";
        auto *grid = d.findChild<QTableView *>(QStringLiteral("GRIDadr"));
        EXPECT_EQ(grid->model()->rowCount(), 3);
        Presenter::key(d, Qt::Key_Down, QString(), QStringLiteral("GRIDadr"));
        Presenter::key(d, Qt::Key_Return, QString(), QStringLiteral("GRIDadr"));
    });
    EXPECT_EQ(picker->ZoekAdres2(QStringLiteral("K"), QStringLiteral("bakkerij"), 0, 0), 1);
    EXPECT_EQ(picker->GetCurrAdr()->Naam1, QStringLiteral("Bakkerij Dumont")) << "the second row, read at once";

    // F12 picks too; Escape cancels.
    p.answer(QStringLiteral("DOS1000Form"), Presenter::pressKey(Qt::Key_F12));
    EXPECT_EQ(picker->ZoekAdres2(QStringLiteral("K"), QStringLiteral("bakkerij"), 0, 0), 1);
    p.answer(QStringLiteral("DOS1000Form"), Presenter::pressKey(Qt::Key_Escape));
    EXPECT_EQ(picker->ZoekAdres2(QStringLiteral("K"), QStringLiteral("bakkerij"), 0, 0), 0);

    // On an empty list neither Enter nor F12 closes the window.
    p.answer(QStringLiteral("DOS1000Form"), [](QDialog &d) {
        Presenter::key(d, Qt::Key_Return, QString(), QStringLiteral("GRIDadr"));
        Presenter::key(d, Qt::Key_F12, QString(), QStringLiteral("GRIDadr"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.result(), 0);
        Presenter::key(d, Qt::Key_Escape);
    });
    EXPECT_EQ(picker->ZoekAdres2(QStringLiteral("K"), QStringLiteral("geen zulke naam"), 0, 0), 0);
    const TADR *empty = picker->GetCurrAdr();
    EXPECT_TRUE(empty->KL.isEmpty() && empty->KLNR.isEmpty()) << "an empty list gives an empty relation";
    EXPECT_EQ(p.pendingScripts(), 0);
}

TEST_F(RelationsWindow, ReportMailPicksFromAllGroupsOnTheSharedWindow)
{
    EXPECT_FALSE(ksb::session::relationPickers().Shared()) << "no relations window of the main menu yet";
    const auto *opener = ksb::session::findOpener(QStringLiteral("TDOS1000Form"));
    ASSERT_TRUE(opener);
    QWidget owner;
    QWidget *shared = opener->create(&owner);
    ASSERT_TRUE(opener->entry(shared, QStringLiteral("OpstartParams"), {QStringLiteral("KL")}));
    ASSERT_TRUE(ksb::session::relationPickers().Shared());
    Presenter::instance().answer(QStringLiteral("DOS1000Form"), [](QDialog &d) {
        auto *grid = d.findChild<QTableView *>(QStringLiteral("GRIDadr"));
        EXPECT_EQ(grid->model()->rowCount(), 50) << "one page of all groups";
        Presenter::key(d, Qt::Key_F12, QString(), QStringLiteral("GRIDadr"));
    });
    QString kind, number;
    ASSERT_TRUE(TDOS2601Form::ZoekAdres(kind, number));
    EXPECT_EQ(kind, QStringLiteral("L")) << "the first by name: Advocaten Leclercq";
    EXPECT_EQ(number, QStringLiteral("000023/000"));
}

TEST_F(RelationsWindow, CurrentRelationFollowsTheListAtOnceWhenAsked)
{
    TDOS1000Form w(dm.get());
    ASSERT_EQ(w.ZoekAdres(QStringLiteral("K"), QStringLiteral("%"), 0, 0), 35) << "the locked one left out";
    ASSERT_EQ(w.FormModus(), QStringLiteral("S"));
    w.CDSadr.SetRecNo(5);
    const QString klnr = rowValue(w, "KLNR");
    // Within the 400 ms of the delayed read, the relation of the new row.
    EXPECT_EQ(w.GetCurrAdr()->KLNR, klnr);
    EXPECT_EQ(w.GetCurrContact()->KLnr, klnr);

    EXPECT_FALSE(w.TVgroepen->isVisibleTo(&w)) << "one kind: no tree";
    // All groups: the root, customers and suppliers together, then one node per group.
    w.ZoekAdres(QStringLiteral("X"), QStringLiteral("%"), 0, 0);
    EXPECT_TRUE(w.TVgroepen->isVisibleTo(&w));
    ASSERT_EQ(w.TVgroepen->topLevelItemCount(), 1);
    EXPECT_EQ(w.TVgroepen->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(w.TVgroepen->topLevelItem(0)->child(0)->text(0), QStringLiteral("Klanten en Leveranciers"));

    // A number with "/" in the number field is brought into the number form.
    EXPECT_EQ(w.ZoekAdres(QStringLiteral("KL"), QStringLiteral("3/0"), 2, 0), 2);
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("000003/000"));

    // "Selecteer alleen dit adres": the number field with the number form, the row's kind.
    w.SelectOnlyRelation(QStringLiteral("L"), QStringLiteral("7"));
    EXPECT_EQ(w.CBsel->currentIndex(), 2);
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("000007/000"));
    ASSERT_EQ(w.CDSadr.RecordCount(), 1);
    EXPECT_EQ(rowValue(w, "KL"), QStringLiteral("L"));
}

TEST_F(RelationsWindow, SearchPagesAndAllRelations)
{
    // 51 relations shown: 36 customers but the locked one, 16 suppliers.
    sql(QStringLiteral("DELETE FROM dosadr WHERE kl = 'L' AND klnr > '000016/000'"));
    TDOS1000Form w(dm.get());
    w.OpstartParams(QStringLiteral("KL"));
    w.EDnumberstoshow->setValue(50);
    w.EDsel->setText(QString());
    QTest::mouseClick(w.BTNsel, Qt::LeftButton);
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("%")) << "an empty search searches everything";
    EXPECT_EQ(w.CDSadr.RecordCount(), 50);
    EXPECT_EQ(w.LBLAantal->text(), QStringLiteral("(50)"));
    EXPECT_TRUE(w.BTNnext->isEnabled());
    EXPECT_FALSE(w.BTNprev->isEnabled());
    QTest::mouseClick(w.BTNnext, Qt::LeftButton);
    EXPECT_EQ(w.CDSadr.RecordCount(), 1);
    EXPECT_FALSE(w.BTNnext->isEnabled());
    EXPECT_TRUE(w.BTNprev->isEnabled());
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(w.CDSadr.RecordCount(), 50);
    EXPECT_EQ(w.CurrFrom, 1);

    // All relations with "%": the dossier asks first; No leaves the list empty.
    AdrBevestigAlles = true;
    w.CHallrecords->setChecked(true);
    auto &p = Presenter::instance();
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    QTest::mouseClick(w.BTNsel, Qt::LeftButton);
    EXPECT_FALSE(w.CDSadr.Active() && w.CDSadr.RecordCount() > 0);
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNsel, Qt::LeftButton);
    EXPECT_EQ(w.CDSadr.RecordCount(), 51);
    EXPECT_EQ(p.pendingScripts(), 0);
    // Another text loads without a question.
    const int asked = int(p.history().size());
    w.EDsel->setText(QStringLiteral("b"));
    QTest::mouseClick(w.BTNsel, Qt::LeftButton);
    EXPECT_EQ(int(p.history().size()), asked);
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("b%"));
    EXPECT_EQ(w.CDSadr.RecordCount(), 9);
}

TEST_F(RelationsWindow, FiltersSortTagsAndTheNameWithAQuote)
{
    TDOS1000Form w(dm.get());
    w.OpstartParams(QStringLiteral("KL"));
    const auto search = [&w](const QString &text) {
        w.EDsel->setText(text);
        QTest::keyClick(&w, Qt::Key_F5);
        QStringList names;
        for (w.CDSadr.First(); w.CDSadr.Active() && !w.CDSadr.Eof(); w.CDSadr.Next())
            names << rowValue(w, "CFnaam");
        return names;
    };
    EXPECT_EQ(search(QStringLiteral("Bakkerij 't")), QStringList{QStringLiteral("Bakkerij 't Hoekske")});

    // Enter in the search field searches.
    w.show();
    w.EDsel->setFocus();
    w.EDsel->setText(QStringLiteral("Kantoor"));
    QTest::keyClick(w.EDsel, Qt::Key_Return);
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("Kantoor%"));
    EXPECT_EQ(w.CDSadr.RecordCount(), 1);

    // A tag badge narrows the next search; the reset removes it.
    w.CBtag->setCurrentText(QStringLiteral(" VIP "));
    QTest::mouseClick(w.BTNaddtag, Qt::LeftButton);
    w.AddTagToSelection(QStringLiteral("vip"));
    EXPECT_EQ(w.SLTagSel, QStringList{QStringLiteral("vip")}) << "stored lower-cased, once";
    EXPECT_EQ(search(QStringLiteral("%")).size(), 2);
    EXPECT_EQ(w.CBtag->currentText(), QStringLiteral(" VIP ")) << "the button leaves the text";
    w.CBtag->setCurrentText(QString());
    w.CBtag->lineEdit()->setFocus();
    QTest::keyClicks(w.CBtag->lineEdit(), QStringLiteral(" Bouw "));
    QTest::keyClick(w.CBtag->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w.SLTagSel, (QStringList{QStringLiteral("vip"), QStringLiteral("bouw")})) << "Enter adds the tag";
    EXPECT_TRUE(w.CBtag->currentText().isEmpty());
    EXPECT_EQ(search(QStringLiteral("%")), QStringList{QStringLiteral("Bakkerij Vermeulen")}) << "every tag required";
    QTest::mouseClick(w.BTNReset2, Qt::LeftButton);
    EXPECT_TRUE(w.SLTagSel.isEmpty());
    EXPECT_TRUE(w.GLTagSel->findChildren<QLabel *>(QStringLiteral("tag_vip")).isEmpty());

    // Natural persons only, locked ones left out, sorted by number.
    w.RBNatuurlijkPersoon->setChecked(true);
    EXPECT_EQ(search(QStringLiteral("%")), QStringList{QStringLiteral("An Peeters")});
    w.RBbeide->setChecked(true);
    w.ChKSBlocked->setChecked(false);
    w.CBSORT->setCurrentIndex(1);
    w.CurrGroep = QStringLiteral("K");
    search(QStringLiteral("%"));
    EXPECT_EQ(w.CDSadr.RecordCount(), 35);
    w.CDSadr.First();
    EXPECT_EQ(rowValue(w, "KLNR"), QStringLiteral("000001/000"));

    // The dossier's extended selections are offered and narrow the list.
    ASSERT_EQ(w.CBuitgselecties->count(), 2);
    EXPECT_EQ(w.CBuitgselecties->itemText(1), QStringLiteral("Klanten in Gent"));
    w.CBuitgselecties->setCurrentIndex(1);
    EXPECT_EQ(w.UitgSelectie, 1);
    const QStringList inGent = search(QStringLiteral("%"));
    EXPECT_FALSE(inGent.isEmpty());
    EXPECT_LT(inGent.size(), 35);
    for (w.CDSadr.First(); !w.CDSadr.Eof(); w.CDSadr.Next())
        EXPECT_EQ(rowValue(w, "gem"), QStringLiteral("Gent"));
    w.CBuitgselecties->setCurrentIndex(0);

    // The lookup by kind, name and VAT number binds the name with its quote.
    const QString vat = [this] {
        QSqlQuery q(server->storage().db());
        q.exec(QStringLiteral("SELECT btwnr FROM dosadr WHERE klnr = '000006/000' AND kl = 'K'"));
        return q.next() ? q.value(0).toString() : QString();
    }();
    auto found = w.D_ADR_ZoekKl(QStringLiteral("K"), QString(), QStringLiteral("Bakkerij 't Hoekske"), vat);
    EXPECT_EQ(found->KLNR, QStringLiteral("000006/000"));
    EXPECT_TRUE(w.D_ADR_ZoekKl(QStringLiteral("K"), QString(), QStringLiteral("x' OR '1'='1"), vat)->KLNR.isEmpty());
    EXPECT_EQ(w.D_ADR_ZoekKl(QStringLiteral("L"), QStringLiteral("000002/000"), QString(), QString())->Naam1,
              QStringLiteral("Drukkerij Van Damme"));
}

TEST_F(RelationsWindow, SavedSelectionReturnsAfterARestart)
{
    {
        TDOS1000Form w(dm.get());
        w.EDsel->setText(QStringLiteral("bak"));
        w.CBsel->setCurrentIndex(5);
        w.CBSORT->setCurrentIndex(4);
        w.EDnumberstoshow->setValue(20);
        w.RBrechtspersoon->setChecked(true);
        w.CHsaldo->setChecked(true);
        w.Chcontactp->setChecked(true);
        w.Chcomlocked->setChecked(false);
        w.SaveSelection();
    }
    // A new start of the dossier reads the user parameters from the server again.
    dm.reset();
    startClient();
    TDOS1000Form w(dm.get());
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("bak"));
    EXPECT_EQ(w.CBsel->currentIndex(), 5);
    EXPECT_EQ(w.CBSORT->currentIndex(), 4);
    EXPECT_EQ(w.EDnumberstoshow->value(), 20);
    EXPECT_TRUE(w.RBrechtspersoon->isChecked());
    EXPECT_TRUE(w.CHsaldo->isChecked());
    EXPECT_TRUE(w.Chcontactp->isChecked());
    EXPECT_FALSE(w.Chcomlocked->isChecked());
    EXPECT_EQ(w.CurrGroep, QStringLiteral("KL")) << "the root of the tree";
}

TEST_F(RelationsWindow, GeometryIsKeptOnlyInNormalUse)
{
    const QString forms = ParFolder + UserProfileKey + QStringLiteral("_Forms.ini");
    {
        TDOS1000Form picker(dm.get());
        picker.ZoekAdres(QStringLiteral("K"), QStringLiteral("%"), 0, 0);
        picker.show();
        QTest::keyClick(&picker, Qt::Key_Escape);
        EXPECT_FALSE(picker.isVisible());
        EXPECT_FALSE(QFile::exists(forms)) << "not stored in selection mode";
    }
    TDOS1000Form w(dm.get());
    w.OpstartParams(QStringLiteral("KL"));
    w.show();
    w.resize(1100, 700);
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_TRUE(QFile::exists(forms));
    QSettings ini(forms, QSettings::IniFormat);
    EXPECT_TRUE(ini.childGroups().contains(QStringLiteral("DOS1000"), Qt::CaseInsensitive));
    EXPECT_TRUE(ini.childGroups().contains(QStringLiteral("DOS1000SPLIT"), Qt::CaseInsensitive));
}

TEST_F(RelationsWindow, AGroupTreeThatCannotBeBuiltIsAnError)
{
    TDOS1000Form w(dm.get());
    // An address-group cache without colours.
    dm->CDSsa.Close();
    dm->CDSsa.ClearFields();
    dm->CDSsa.AddField(QStringLiteral("afk"), ksb::memtable::FieldType::String, 1);
    dm->CDSsa.AddField(QStringLiteral("oms"), ksb::memtable::FieldType::String, 30);
    dm->CDSsa.Open();
    dm->CDSsa.Append();
    dm->CDSsa.FieldByName(QStringLiteral("afk")).SetAsString(QStringLiteral("K"));
    dm->CDSsa.Post();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    w.ZoekAdres(QStringLiteral("X"), QStringLiteral("%"), 0, 0);
    ASSERT_FALSE(Presenter::instance().history().isEmpty());
    EXPECT_TRUE(Presenter::instance().history().first().text.contains(
        QStringLiteral("Tijdens het aannmaken van de Adresgroepen")));
    ASSERT_EQ(w.TVgroepen->topLevelItemCount(), 1) << "the part that was built stays";
    EXPECT_EQ(w.CDSadr.RecordCount(), 50) << "the window stays usable";
}

TEST_F(RelationsWindow, ViewerSeesTheListWithoutEditing)
{
    KSBLevel = ulViewer;
    TDOS1000Form w(dm.get());
    w.OpstartParams(QStringLiteral("KL"));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_GT(w.CDSadr.RecordCount(), 0);
    w.SetButtonStates();
    EXPECT_FALSE(w.TCbot->isTabEnabled(w.TCbot->indexOf(w.TBParrameters)));
    EXPECT_FALSE(w.TCbot->isTabEnabled(w.TCbot->indexOf(w.TBAdminKSB)));
    for (QPushButton *b : {w.BTNaddAdres, w.BTNwijzigadres, w.BTNtoevoegen, w.BTNwijzigen, w.BTNverwijderen})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    KSBLevel = ulAdmin;
    w.SetButtonStates();
    EXPECT_TRUE(w.TCbot->isTabEnabled(w.TCbot->indexOf(w.TBAdminKSB)));
}

TEST_F(RelationsWindow, DetailPaneShowsTheRelation)
{
    TDOS1000Form w(dm.get());
    w.resize(1280, 760);
    ASSERT_EQ(w.ZoekAdres(QStringLiteral("K"), QStringLiteral("000001/000"), 2, 0), 1);
    w.LoadCurrentRelation();
    EXPECT_EQ(w.LBLTitel->text(), QStringLiteral("Bakkerij Vermeulen"));
    EXPECT_TRUE(w.LBLTitel->styleSheet().contains(QStringLiteral("#ffffff"))) << "white on the dark green";
    EXPECT_TRUE(w.MEMOopmerkingen->isVisibleTo(&w));
    EXPECT_EQ(w.MEMOopmerkingen->toPlainText(),
              QStringLiteral("Enkel levering na betaling.\nContact via de zaakvoerder."));
    EXPECT_TRUE(w.GRBbijk->isVisibleTo(&w));
    EXPECT_EQ(w.LBLBijk[0]->text(), QStringLiteral("Sector"));
    EXPECT_EQ(w.LBLBijkVeld[0]->text(), QStringLiteral("Horeca"));
    EXPECT_TRUE(w.LTSelectContact->isVisibleTo(&w)) << "two contacts";
    EXPECT_EQ(w.cbContacts->count(), 2);
    EXPECT_EQ(w.GLtags->findChildren<QLabel *>().size(), 2);
    EXPECT_EQ(w.LBLbetvw->text(), QStringLiteral("Contant"));
    EXPECT_EQ(w.LBLtaal->text(), QStringLiteral("Nederlands"));
    EXPECT_EQ(w.MEMOAdres->toPlainText(),
              QStringLiteral("Bakkerij Vermeulen\nKerkstraat 31\n5611 Eindhoven\nNederland"));

    // The other contact of the combo.
    w.cbContacts->setCurrentIndex(1);
    EXPECT_EQ(w.LBLnaamCp->text(), QStringLiteral("Jan Vermeulen"));
    EXPECT_TRUE(w.MEMOcommentaar->toPlainText().contains(QStringLiteral("Zaakvoerder")));

    // A French-speaking relation shows its country in French; a name with "&" shows it.
    ASSERT_EQ(w.ZoekAdres(QStringLiteral("L"), QStringLiteral("10"), 2, 0), 1);
    w.LoadCurrentRelation();
    EXPECT_TRUE(w.MEMOAdres->toPlainText().endsWith(QStringLiteral("France"))) << w.MEMOAdres->toPlainText().toStdString();
    ASSERT_EQ(w.ZoekAdres(QStringLiteral("L"), QStringLiteral("11"), 2, 0), 1);
    w.LoadCurrentRelation();
    EXPECT_EQ(w.LBLTitel->text(), QStringLiteral("Papier && Co"));
    EXPECT_TRUE(w.LBLBijk[0]->text().isEmpty()) << "suppliers name no extra zones";
    EXPECT_FALSE(w.GRBbijk->isVisibleTo(&w)) << "no extra zones";
    EXPECT_FALSE(w.MEMOopmerkingen->isVisibleTo(&w)) << "no alert note";

    // The mail link carries only the address.
    MailLinks links;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &links, "open");
    w.LBLemail->setText(QStringLiteral("info@papierco.be?bcc=x@y.be"));
    QTest::mouseClick(w.LBLemail, Qt::LeftButton);
    EXPECT_TRUE(links.opened.isEmpty()) << "an invalid address opens nothing";
    QTest::mouseClick(w.BTNemail, Qt::LeftButton);
    w.LBLemail->setText(QStringLiteral("info@papierco.be"));
    QTest::mouseClick(w.LBLemail, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    for (const QUrl &u : links.opened)
        EXPECT_FALSE(u.hasQuery()) << u.toString().toStdString();
    ASSERT_FALSE(links.opened.isEmpty());
    EXPECT_EQ(links.opened.last().toString(), QStringLiteral("mailto:info@papierco.be"));
}

} // namespace

#include "RelationsWindowTest.moc"
