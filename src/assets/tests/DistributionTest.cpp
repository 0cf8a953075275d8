// The analytic distribution of an investment on the demo stand-in: its kinds as the grid
// shows them, a line added and changed through its dialog, deleting, and a remote step
// that fails once and is tried again.
#include "AFS1030.h"
#include "AFSMain.h"
#include "AssetsFixture.h"

#include "Answers.h"
#include "BASE500Objects.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "StandinServer.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

using ksb::ui::Presenter;

namespace {

class Distribution : public AssetsFixture {
protected:
    // One text per line, as plan/account/kind/amount, for investment 3 only. The order is that of
    // plan and account, not of entry, so the first text stays the same line while its amount
    // changes.
    QStringList lines()
    {
        return column(QStringLiteral("SELECT plankode || '/' || arek || '/' || soortbedrag || '/' || bedrag FROM afs_anl WHERE "
                                     "dossierid = 1 AND bjnr = 1 AND volgnr = 3 ORDER BY plankode, arek"));
    }
    // Walks the window's own table and so moves its cursor. It ends on the first record again,
    // because the changes and deletions that follow act on the current line.
    QStringList kinds(TAFS1030Form &w)
    {
        QStringList out;
        for (w.CDSh.First(); !w.CDSh.Eof(); w.CDSh.Next())
            out << w.CDSh.FieldByName(QStringLiteral("CFsoort")).AsString();
        w.CDSh.First();
        return out;
    }
};

TEST_F(Distribution, LinesAreAddedChangedAndDeletedWithTheirKinds)
{
    auto reg = std::make_unique<TAFSMainForm>(dm.get());
    ASSERT_TRUE(reg->Opstarten());
    ASSERT_TRUE(reg->CDSh.Locate(QStringLiteral("volgnr"), 3));
    // RecNo counts from 1 and the model's rows from 0, hence the subtraction.
    reg->GRIDh->setCurrentIndex(reg->GRIDh->model()->index(reg->CDSh.RecNo() - 1, 0));
    ASSERT_TRUE(reg->BTNanl->isEnabled());
    Presenter::instance().answer(QStringLiteral("AFS1030Form"), [this](QDialog &d) {
        auto &w = static_cast<TAFS1030Form &>(d);
        EXPECT_EQ(w.LBLinvoms->text(), QStringLiteral("Server en netwerk"));
        // An empty list offers only adding.
        EXPECT_TRUE(w.BTNtoevoegen->isEnabled());
        EXPECT_FALSE(w.BTNwijzigen->isEnabled());
        // The arguments are positions in the dialog's combo boxes. For the kind, 0 is stored as P
        // (percentage), 1 as B (fixed amount) and 2 as S (remaining balance).
        const auto add = [&w](int plan, int account, int kind, const QString &amount) {
            Presenter::instance().answer(QStringLiteral("AFS1031Form"), [=](QDialog &l) {
                auto &f = static_cast<TAFS1031Form &>(l);
                f.CBh->setCurrentIndex(plan);
                f.CBd->setCurrentIndex(account);
                f.CBsoortbedrag->setCurrentIndex(kind);
                f.EDbedrag->setText(amount);
                Presenter::click(l, QStringLiteral("BTNok"));
            });
            w.BTNtoevoegen->click();
        };
        add(0, 0, 0, QStringLiteral("25"));
        add(0, 1, 1, QStringLiteral("12.5"));
        // The 99 is typed after the kind is chosen, yet a remaining balance has no amount of its
        // own: the line is stored with 0.0.
        add(1, 0, 2, QStringLiteral("99"));
        EXPECT_EQ(kinds(w), (QStringList{QStringLiteral("25.00%"), QStringLiteral("Vast Bedrag : 12.50"),
                                         QStringLiteral("Resterend Saldo")}));
        EXPECT_EQ(lines(), (QStringList{QStringLiteral("KOST/100100/P/25.0"), QStringLiteral("KOST/100200/B/12.5"),
                                        QStringLiteral("PROJ/200001/S/0.0")}));

        // Editing locks plan and account: only kind and amount change.
        ASSERT_EQ(w.CDSh.RecNo(), 1);
        Presenter::instance().answer(QStringLiteral("AFS1031Form"), [](QDialog &l) {
            auto &f = static_cast<TAFS1031Form &>(l);
            EXPECT_FALSE(f.PANELh->isEnabled());
            EXPECT_EQ(f.SelARek, QStringLiteral("100100"));
            EXPECT_DOUBLE_EQ(f.EDbedrag->FloatValue(), 25);
            // Choosing the remaining balance wipes the 25 and locks the field. Going back to a
            // percentage unlocks it but the amount has to be typed again, here as 40.
            f.CBsoortbedrag->setCurrentIndex(2);
            EXPECT_FALSE(f.EDbedrag->isEnabled());
            EXPECT_DOUBLE_EQ(f.EDbedrag->FloatValue(), 0);
            f.CBsoortbedrag->setCurrentIndex(0);
            EXPECT_TRUE(f.EDbedrag->isEnabled());
            f.EDbedrag->setText(QStringLiteral("40"));
            Presenter::click(l, QStringLiteral("BTNok"));
        });
        w.BTNwijzigen->click();
        EXPECT_EQ(lines().value(0), QStringLiteral("KOST/100100/P/40.0"));

        // Deleting asks; "Nee" keeps the line.
        answerMessage("BTNnee");
        w.BTNverwijderen->click();
        EXPECT_EQ(lines().size(), 3);
        // One queued answer serves one question, so the second click needs its own.
        answerMessage("BTNja");
        w.BTNverwijderen->click();
        EXPECT_EQ(lines().size(), 2);
        d.reject();
    });
    reg->BTNanl->click();
    EXPECT_EQ(messages().size(), 2); // the two delete questions, no failure
}

TEST_F(Distribution, APlanWithoutAccountsLeavesOkOff)
{
    // The plan is inserted before the dialog is built, since the dialog's list of plans is already
    // filled when the constructor returns.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("INSERT INTO anlplanh (dossierid, plankode, oms) VALUES (1, 'LEEG', 'Leeg')")));
    TAFS1031Form f(dm.get());
    EXPECT_TRUE(f.BTNok->isEnabled());
    // SLh holds the plan codes in the order of the combo box, so a position in one is valid in the
    // other.
    f.CBh->setCurrentIndex(f.SLh.indexOf(QStringLiteral("LEEG")));
    EXPECT_EQ(f.CBd->count(), 0);
    EXPECT_TRUE(f.SelARek.isEmpty());
    EXPECT_FALSE(f.BTNok->isEnabled());
}

// The stand-in refuses each first call of a kind and answers the second.
class DistributionRetry : public Distribution {
protected:
    // The base prepares the server first. Of the two handlers, the one for changes refuses call 1
    // and accepts from call 2 on, while the one that reads the list fails on every call.
    void prepareServer() override
    {
        Distribution::prepareServer();
        server->addHandler(QStringLiteral("A_AFSanl_IUD"), [this](ksb::standin::Call &c) {
            ++calls;
            ksb::standin::answerResult(c, ksb::standin::resultOf(calls > 1, QStringLiteral("bezet")));
        });
        server->addHandler(QStringLiteral("A_AFSanl_Get"), [](ksb::standin::Call &c) {
            c.setRecord(c.ordinalOf("pResult"), *ksb::standin::failure(QStringLiteral("niet beschikbaar")));
        });
    }
    // Counts the calls that change a line, not the reads. Each test gets a new fixture and so
    // starts at 0.
    int calls = 0;
};

TEST_F(DistributionRetry, AFailedStepIsTriedOnceMoreAndOnlyTheSecondFailureIsShown)
{
    TAFS1030Form w(dm.get());
    answerMessage("BTNok");
    // Open still returns true when the list cannot be read. Its one message, after two failed
    // reads, is the reason for queueing a single answer.
    ASSERT_TRUE(w.Open(1, 1, QStringLiteral("Bestelwagen")));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("FOUT : ophalen Analytische verdeling niet mogelijk !")));

    Presenter::instance().answer(QStringLiteral("AFS1031Form"), Presenter::pressButton(QStringLiteral("BTNok")));
    answerMessage("BTNok"); // the list read after it fails twice again
    w.BTNtoevoegenClick();
    // Call 1 was refused and call 2 accepted, so the change itself shows nothing; the one message
    // below belongs to the reading of the list.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(messages().size(), 1);
}

} // namespace
