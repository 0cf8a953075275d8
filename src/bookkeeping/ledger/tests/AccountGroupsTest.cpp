// The groups of the ledger accounts against the stand-in: the next number proposed, a
// group added and changed (the cursor then on the last row), removed at once by the
// button and after a question by the menu, a refusal shown, the commands of an empty
// list, and the list report queued.
#include "LedgerFixture.h"

#include "DMForm.h"
#include "KSB2050.h"
#include "KSB9230.h"
#include "Presenter.h"
#include "QV5Controls.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

using ksb::ui::Presenter;

namespace {

QString S(const char *t)
{
    return QString::fromUtf8(t);
}

class AccountGroups : public LedgerFixture {
protected:
    QStringList groups()
    {
        return column(S("SELECT groepid || ' ' || oms FROM ksbargroepen WHERE dossierid = 1 ORDER BY groepid"));
    }
    // Answers the next group dialog: the proposed number must be `proposed` (0: no number
    // field), and the description becomes `oms`.
    void answerGroup(int proposed, const QString &oms)
    {
        Presenter::instance().answer(S("EditParamsForm"), [proposed, oms](QDialog &d) {
            if (proposed > 0) {
                auto *nr = d.findChild<QLineEdit *>(S("NUMnr"));
                ASSERT_NE(nr, nullptr);
                EXPECT_EQ(nr->text().toDouble(), proposed);
            }
            Presenter::setText(d, S("EDoms"), oms);
            Presenter::click(d, S("BTNOk"));
        });
    }
};

TEST_F(AccountGroups, AddChangeAndRemove)
{
    TKSB9230Form w(dm.get(), nullptr);
    ASSERT_EQ(w.GRIDh->model()->rowCount(), 2); // the demo's two groups
    answerGroup(3, S("Vaste activa"));
    w.BTNinsert->click();
    EXPECT_EQ(groups(), QStringList({S("1 Kosten"), S("2 Opbrengsten"), S("3 Vaste activa")}));
    EXPECT_EQ(w.CDSh.RecNo(), 3);

    // Change the first: the cursor goes to the last row afterwards.
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(0, 0));
    answerGroup(0, S("Kosten en lasten"));
    w.BTNedit->click();
    EXPECT_EQ(groups().first(), S("1 Kosten en lasten"));
    EXPECT_EQ(w.CDSh.RecNo(), 3);

    // A number taken twice is refused and shown.
    w.EDtot->setText(S("2"));
    w.BTNzoek->click();
    ASSERT_EQ(w.GRIDh->model()->rowCount(), 2);
    answerGroup(3, S("Dubbel"));
    messages();
    w.BTNinsert->click();
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(S("Groep kon niet worden toegevoegd"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(S("bestaat reeds")));

    // The button removes at once; the menu asks first.
    w.BTNdelete->click(); // the current row: group 2
    EXPECT_EQ(groups(), QStringList({S("1 Kosten en lasten"), S("3 Vaste activa")}));
    Presenter::instance().answer(S("MessageBoxForm"), Presenter::pressButton(S("BTNnee")));
    w.pm_Verwijderen->trigger();
    EXPECT_EQ(groups().size(), 2);
    Presenter::instance().answer(S("MessageBoxForm"), Presenter::pressButton(S("BTNja")));
    w.pm_Verwijderen->trigger();
    EXPECT_EQ(groups(), QStringList({S("3 Vaste activa")}));

    // An empty range: only adding, with number 1 proposed.
    w.EDvan->setText(S("5"));
    w.EDtot->setText(S("4"));
    w.BTNzoek->click();
    EXPECT_EQ(w.GRIDh->model()->rowCount(), 0);
    EXPECT_TRUE(w.BTNinsert->isEnabled());
    EXPECT_FALSE(w.BTNedit->isEnabled() || w.BTNdelete->isEnabled() || w.BTNlijst->isEnabled());
    answerGroup(1, S("Eerste"));
    w.BTNinsert->click();
    EXPECT_EQ(groups().first(), S("1 Eerste"));
}

TEST_F(AccountGroups, TheListReportIsQueuedForTheRange)
{
    TKSB9230Form w(dm.get(), nullptr);
    w.EDtot->setText(S("50"));
    Presenter::instance().answer(S("KSB2051Form"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB2051Form &>(d);
        dialog.CBlayout->setCurrentIndex(1);
        dialog.BTNrapport->click();
    });
    w.BTNlijst->click();
    const QStringList params = column(S("SELECT params FROM agsm ORDER BY agsmid DESC LIMIT 1"));
    ASSERT_EQ(params.size(), 1);
    const QJsonObject job =
        QJsonDocument::fromJson(params[0].toUtf8()).object().value(S("fields")).toObject();
    EXPECT_EQ(job.value(S("RNr")).toInt(), 1200);
    EXPECT_EQ(job.value(S("RNaam")).toString(), S("LIJST GROOTBOEKREKENINGEN (per groep)"));
    EXPECT_EQ(job.value(S("Layout")).toInt(), 1);
    EXPECT_EQ(job.value(S("Par2D")).toDouble(), 50);
}

TEST_F(AccountGroups, AViewerChangesNothing)
{
    QSqlQuery(db()).exec(S("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    auto proxy = dm->GetKSBServerMethodsClient(false);
    EXPECT_FALSE(proxy->B_ARGROEPEN_InsertUpdate(S("I"), 7, S("X"))->IsSuccess);
    EXPECT_FALSE(proxy->B_ARGROEPEN_Delete(1)->IsSuccess);
    EXPECT_EQ(groups().size(), 2);
}

} // namespace
