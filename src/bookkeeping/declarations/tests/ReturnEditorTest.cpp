#include "ReturnFixture.h"
#include "WriterFixture.h"

#include "BTWGenerator.h"
#include "KSB3020.h"
#include "KSB3020b.h"

#include "ClientVar.h"
#include "KSB500Objects.h"
#include "Presenter.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Fills the grid dialog and confirms it; `okAllowed` tells what the OK button showed.
Presenter::Script fillGrid(const QString &code, const QString &amount, bool *okAllowed = nullptr)
{
    return [=](QDialog &d) {
        if (!code.isNull())
            Presenter::setText(d, QStringLiteral("EDrooster"), code);
        Presenter::setText(d, QStringLiteral("NUMbbasis"), amount);
        auto *ok = d.findChild<QPushButton *>(QStringLiteral("BTNOk"));
        if (okAllowed)
            *okAllowed = ok->isEnabled();
        if (ok->isEnabled())
            Presenter::click(d, QStringLiteral("BTNOk"));
        else
            d.reject();
    };
}

} // namespace

// Add grid 47, change 54, remove it: each stored, marked as a manual change, logged, and
// the return goes back to "made".
TEST_F(ReturnFixture, GridsAreAddedChangedAndRemoved)
{
    exec(QStringLiteral("UPDATE btwah SET status = 1 WHERE volgnr = 1"));
    auto form = openReturn(1);
    EXPECT_EQ(form->Edits.value("54")->text(), QStringLiteral("2 520.00"));
    EXPECT_EQ(form->Edits.value("XX")->text(), QStringLiteral("2 520.00")) << "totals derived";

    auto &p = Presenter::instance();
    p.answer(QStringLiteral("EditParamsForm"), fillGrid(QStringLiteral("47"), QStringLiteral("100")));
    QTest::mouseClick(form->BTNAddRooster2, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT printf('%.2f', bbasis) || manmod FROM btwad WHERE volgnr = 1 "
                                    "AND rooster = '47'")),
              QStringList{QStringLiteral("100.00J")});
    EXPECT_EQ(form->Edits.value("47")->text(), QStringLiteral("100.00"));
    EXPECT_EQ(column(QStringLiteral("SELECT status FROM btwah WHERE volgnr = 1")), QStringList{"0"});
    EXPECT_EQ(form->Status, 0);

    p.answer(QStringLiteral("EditParamsForm"), fillGrid(QString(), QStringLiteral("2600")));
    QTest::keyClick(form->Edits.value("54"), Qt::Key_F2);
    EXPECT_EQ(column(QStringLiteral("SELECT printf('%.2f', bbasis) FROM btwad WHERE volgnr = 1 AND rooster = '54'")),
              QStringList{QStringLiteral("2600.00")});
    EXPECT_EQ(form->Edits.value("54")->text(), QStringLiteral("2 600.00"));

    QTest::keyClick(form->Edits.value("54"), Qt::Key_Delete);
    EXPECT_TRUE(column(QStringLiteral("SELECT 1 FROM btwad WHERE volgnr = 1 AND rooster = '54'")).isEmpty());
    EXPECT_EQ(form->Edits.value("54")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM doslog WHERE volgnr = 1 ORDER BY rowid")),
              (QStringList{"Rooster 47 toegevoegd", "Rooster 54 gewijzigd", "Rooster 54 verwijderd"}));
    EXPECT_EQ(form->CDSlog.RecordCount(), 3) << "the log tab shows the manual changes";
    EXPECT_TRUE(form->MEMOcontrole->toPlainText().contains(QStringLiteral("Controle A :")))
        << "sales without VAT are flagged: " << form->MEMOcontrole->toPlainText().toStdString();

    // F2 on a grid without amount opens the add dialog with that grid filled in.
    QString prefilled;
    p.answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
        prefilled = d.findChild<QLineEdit *>(QStringLiteral("EDrooster"))->text();
        d.reject();
    });
    QTest::keyClick(form->Edits.value("45"), Qt::Key_F2);
    EXPECT_EQ(prefilled, QStringLiteral("45"));
    EXPECT_EQ(p.history().last().title, QStringLiteral("Rooster Toevoegen"));
}

// Grid 91 only in December or the fourth quarter; an amount of 0 is no grid to add.
TEST_F(ReturnFixture, AdvanceGridFollowsThePeriod)
{
    auto june = openReturn(1);
    EXPECT_FALSE(june->BTN91->isVisibleTo(june.get()));
    EXPECT_FALSE(june->Edits.value("91")->isEnabled());
    auto &p = Presenter::instance();
    bool ok91 = true, okZero = true;
    p.answer(QStringLiteral("EditParamsForm"), fillGrid(QStringLiteral("91"), QStringLiteral("500"), &ok91));
    june->VoegRoosterToe(QString());
    p.answer(QStringLiteral("EditParamsForm"), fillGrid(QStringLiteral("47"), QStringLiteral("0"), &okZero));
    june->VoegRoosterToe(QString());
    EXPECT_FALSE(ok91);
    EXPECT_FALSE(okZero);
    EXPECT_TRUE(column(QStringLiteral("SELECT 1 FROM btwad WHERE volgnr = 1 AND rooster IN ('91', '47')")).isEmpty());

    auto q4 = openReturn(2);
    EXPECT_TRUE(q4->BTN91->isVisibleTo(q4.get()));
    EXPECT_EQ(q4->LBL91message->text(), QStringLiteral("Rooster 91 wordt niet opgenomen op BTW aangifte"));
    p.answer(QStringLiteral("KSB3020bForm"), [](QDialog &d) {
        auto *amount = d.findChild<QLineEdit *>(QStringLiteral("ED91"));
        d.findChild<QRadioButton *>(QStringLiteral("RB0opnemen"))->setChecked(true);
        EXPECT_FALSE(amount->isEnabled()) << "the amount is not used with 0.00";
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(q4->BTN91, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT printf('%.2f', bbasis) FROM btwad WHERE volgnr = 2 AND rooster = '91'")),
              QStringList{QStringLiteral("0.00")});
    EXPECT_EQ(q4->LBL91message->text(), QStringLiteral("Rooster 91 wordt opgenomen met 0.00"));

    // The server keeps the rule too, whatever a client sends.
    auto proxy = dm->GetKSBServerMethodsClient(false);
    auto refused = proxy->B_BTWAD_Update(QStringLiteral("I"), 1, QStringLiteral("91"), 10);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->IsSuccess);
}

// A viewer sees the return and its check; every change does nothing and the server refuses
// one sent anyway.
TEST_F(ReturnFixture, ViewerCannotChange)
{
    loginAs(QStringLiteral("kijker"));
    auto form = openReturn(1);
    EXPECT_FALSE(form->CDSh.IsEmpty());
    EXPECT_FALSE(form->MEMOcontrole->toPlainText().isEmpty());
    for (QAction *a : {form->MIToevoegen, form->MIWijzigen, form->MIVerwijderen})
        EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(form->BTNAddRooster2->isEnabled());
    EXPECT_FALSE(form->PC->isTabVisible(form->PC->indexOf(form->TIAanpassingen)));
    QTest::keyClick(form->Edits.value("54"), Qt::Key_Delete);
    QTest::keyClick(form->Edits.value("47"), Qt::Key_Insert);
    EXPECT_TRUE(Presenter::instance().history().isEmpty()) << "no dialog for a viewer";
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM btwad WHERE volgnr = 1 AND rooster = '54'")),
              QStringList{"1"});

    auto proxy = dm->GetKSBServerMethodsClient(false);
    auto result = proxy->B_BTWAD_Update(QStringLiteral("D"), 1, QStringLiteral("54"), 0);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->IsSuccess);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM btwad WHERE volgnr = 1 AND rooster = '54'")),
              QStringList{"1"});
}

// An exported return keeps its grids and flags; only the internal remark can still change.
TEST_F(ReturnFixture, ExportedReturnKeepsAllButTheRemark)
{
    exec(QStringLiteral("UPDATE btwah SET status = 2 WHERE volgnr = 2"));
    auto form = openReturn(2);
    EXPECT_FALSE(form->CHrestit->isEnabled());
    EXPECT_FALSE(form->MemoComm->isEnabled());
    EXPECT_FALSE(form->BTNAddRooster2->isEnabled());
    EXPECT_FALSE(form->BTN91->isVisibleTo(form.get()));
    auto proxy = dm->GetKSBServerMethodsClient(false);
    EXPECT_FALSE(proxy->B_BTWAD_Update(QStringLiteral("U"), 2, QStringLiteral("54"), 1)->IsSuccess);
    form->MemoOpm->setPlainText(QStringLiteral("nagekeken"));
    form->MemoComm->setPlainText(QStringLiteral("te laat"));
    QTest::mouseClick(form->BTNOpslaan, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT opm || '|' || comment FROM btwah WHERE volgnr = 2")),
              QStringList{QStringLiteral("nagekeken|")});
}

// "Opslaan" of the deduction ratio needs a year and A1 + A2 + A3 = 100.
TEST_F(ReturnFixture, DeductionRatioSaveRule)
{
    ASSERT_EQ(ClientVar::BTWDossierSoort, 1);
    auto form = openReturn(2);
    ASSERT_FALSE(form->GRBwv_main->isHidden());
    EXPECT_TRUE(form->BTNwv_add->isHidden());
    EXPECT_EQ(form->EDwv_a1->text(), QStringLiteral("60"));
    struct Case {
        const char *year, *a1, *a2, *a3;
        bool enabled;
    };
    const Case cases[] = {{"2025", "60", "30", "10", true}, {"2025", "60", "30", "5", false},
                          {"0", "60", "30", "10", false}};
    for (const Case &c : cases) {
        form->EDwv_Period->setText(QLatin1String(c.year));
        form->EDwv_a1->setText(QLatin1String(c.a1));
        form->EDwv_a2->setText(QLatin1String(c.a2));
        form->EDwv_a3->setText(QLatin1String(c.a3));
        EXPECT_EQ(form->BTNwv_save->isEnabled(), c.enabled) << c.year << " " << c.a3;
    }
    form->EDwv_Period->setText(QStringLiteral("2025"));
    form->EDwv_a1->setText(QStringLiteral("70"));
    form->EDwv_a3->setText(QStringLiteral("0"));
    QTest::mouseClick(form->BTNwv_save, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT useprorataa1 || '/' || useprorataa2 || '/' || useprorataa3 FROM btwawv "
                                    "WHERE volgnr = 2")),
              QStringList{QStringLiteral("70/30/0")});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Gegevens succesvol opgeslagen!")});
}

// The Intervat file of a return: written where the user chose, valid for the schema, with
// 71 at 0.00 when neither balance has an amount.
TEST_F(ReturnFixture, CreateXmlWritesAValidReturn)
{
    exec(QStringLiteral("DELETE FROM btwad WHERE volgnr = 2 AND rooster IN ('72', '54', '59', '03', '81')"));
    exec(QStringLiteral("INSERT INTO btwad (dossierid, volgnr, rooster, bbasis) VALUES (1, 2, '91', 0), "
                        "(1, 2, '00', 1000)"));
    // The title and the dossier's name make one file name, never a path.
    exec(QStringLiteral("UPDATE btwah SET oms = 'Q4/../2026' WHERE volgnr = 2"));
    ClientVar::MapBTWAangifte = dir.filePath(QStringLiteral("Aangiften"));
    auto form = openReturn(2);
    form->MemoComm->setPlainText(QStringLiteral("A & B"));
    const QString path = dir.filePath(QStringLiteral("uit/aangifte"));
    QString proposed;
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
        proposed = d.findChild<QLineEdit *>(QStringLiteral("EDfname"))->text();
        Presenter::setText(d, QStringLiteral("EDfname"), path);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    const QString written = form->CreateXML();
    EXPECT_EQ(written, path + QStringLiteral(".xml"));
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Q4_.._2026 - Demo BV.xml"));
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), ClientVar::MapBTWAangifte) << "the folder of the setting";
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // the grids in ascending order, then 71 at 0.00 for a return without a balance
    EXPECT_TRUE(bytes.contains("<ns2:Data>\r\n<ns2:Amount GridNumber=\"00\">1000.00</ns2:Amount>\r\n"
                               "<ns2:Amount GridNumber=\"91\">0.00</ns2:Amount>\r\n"
                               "<ns2:Amount GridNumber=\"71\">0.00</ns2:Amount>\r\n</ns2:Data>"))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains("<ns1:VATNumber>0123456749</ns1:VATNumber>"));
    EXPECT_TRUE(bytes.contains("<ns1:Phone>091234567</ns1:Phone>"));
    EXPECT_TRUE(bytes.contains("<ns2:Deduction>")) << "the ratio of a mixed taxable person";
    using namespace ksb::declarations::test;
    if (haveSchemas()) {
        EXPECT_EQ(verdict(withoutBlock(bytes, "<ns2:Deduction>", "</ns2:Deduction>"),
                          QStringLiteral("intervat/NewTVA-in_v0_9.xsd")),
                  QString());
    }
}

TEST_F(ReturnFixture, CreateXmlFailuresWriteNothing)
{
    // Without a telephone the declarant check refuses, before any file exists.
    ClientVar::DossierTel.clear();
    auto form = openReturn(1);
    const QString path = dir.filePath(QStringLiteral("geen-telefoon.xml"));
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDfname"), path);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    EXPECT_EQ(form->CreateXML(), QString());
    EXPECT_FALSE(QFile::exists(path));
    const auto shown = Presenter::instance().takeHistory();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().text.contains(QStringLiteral("Kon XML niet aanmaken."))) << shown.last().text.toStdString();

    // A return whose grids the server refuses to read is no return to declare.
    loginAs(QStringLiteral("demo"));
    server->stop();
    auto unread = std::make_unique<TKSB3020Form>(dm.get());
    EXPECT_FALSE(unread->OpenAangifte(1, 2026, 6, 0, QStringLiteral("juni"), false, false, false, {}, {}));
    EXPECT_EQ(unread->CreateXML(), QString());
    for (const auto &s : Presenter::instance().history())
        EXPECT_NE(s.name, QStringLiteral("EditParamsForm")) << "no file is asked for";
}

// The server's check of a return finds what the editor's check finds on the same grids:
// the totals XX and YY and the balance are derived from the grids first, so a return
// whose totals agree is no error.
TEST_F(ReturnFixture, ServersCheckFindsWhatTheEditorFinds)
{
    const struct {
        int volgnr;
        const char *change;
    } cases[] = {
        {1, ""},                                                          // June: sales, purchases, to pay
        {2, ""},                                                          // Q4: a credit balance
        {2, "UPDATE btwad SET bbasis = 5000 WHERE volgnr = 2 AND rooster = '54'"}, // VAT beyond the sales
        {1, "DELETE FROM btwad WHERE volgnr = 1 AND rooster = '03'"},     // VAT without sales
    };
    for (const auto &t : cases) {
        if (*t.change)
            exec(QLatin1String(t.change));
        auto form = openReturn(t.volgnr);
        auto r = dm->GetKSBServerMethodsClient(false)->B_BTWA_Controle(t.volgnr);
        ASSERT_TRUE(r && r->IsSuccess);
        const QString seen = t.change + QStringLiteral(" on ") + QString::number(t.volgnr);
        EXPECT_EQ(r->Par1, form->BTWA->CrErrors.join(QLatin1Char('\n'))) << seen.toStdString();
        EXPECT_EQ(r->Par2, form->BTWA->Errors.join(QLatin1Char('\n'))) << seen.toStdString();
        EXPECT_EQ(r->Par3, form->BTWA->Warnings.join(QLatin1Char('\n'))) << seen.toStdString();
        EXPECT_EQ(r->xErr, int(form->BTWA->Errors.size())) << seen.toStdString();
    }
}

// The allowed difference between grid 54 and the VAT of the sales is the dossier's own
// (bookkeeping parameter row 21) on the server as in the editor.
TEST_F(ReturnFixture, ServersCheckAllowsTheDossiersDifference)
{
    // June: 12000 at 21% is 2520; grid 54 three euro more.
    exec(QStringLiteral("UPDATE btwad SET bbasis = 2523 WHERE volgnr = 1 AND rooster = '54'"));
    exec(QStringLiteral("UPDATE btwad SET bbasis = 1578 WHERE volgnr = 1 AND rooster = '71'"));
    for (const double verschil : {1.0, 5.0}) {
        exec(QStringLiteral("UPDATE ksbpm1 SET getal2 = ? WHERE dossierid = 1 AND nr = 21"), {verschil});
        ClientVar::MaxBTWVerschilAangifte = verschil;
        auto form = openReturn(1);
        auto r = dm->GetKSBServerMethodsClient(false)->B_BTWA_Controle(1);
        ASSERT_TRUE(r && r->IsSuccess);
        EXPECT_EQ(r->Par2, form->BTWA->Errors.join(QLatin1Char('\n'))) << verschil;
        EXPECT_EQ(r->Par2.contains(QLatin1Char('O')), verschil < 3) << verschil;
    }
}

// With a grid selected, the overview's headings read in bold and each still fits its
// column ("Maneel gewijzigd" was cut on both sides).
TEST_F(ReturnFixture, TheGridOverviewsHeadingsFitWithARowSelected)
{
    auto form = openReturn(2);
    form->PC->setCurrentWidget(form->TIoverzicht);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTableView *grid = form->GRIDrooster;
    ASSERT_GT(grid->model()->rowCount(), 0);
    grid->selectRow(0);
    QHeaderView *header = grid->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    for (int c = 0; c < header->count(); ++c) {
        const QString heading = grid->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(grid->columnWidth(c), QFontMetrics(bold).horizontalAdvance(heading) + 8) << heading.toStdString();
    }
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << "the three columns fit the grid";
}
