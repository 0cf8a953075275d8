// The groups of periodic bookings against the stand-in: each kind listed by code, a
// recurring group added without counter account, an accrual group with "*1*", a
// refusal shown at once and sent once, a change (cancelled and confirmed), a group whose
// journal is no longer an ordinary one, and a removal after the question.
#include "SettingsFixture.h"

#include "DMForm.h"
#include "KSB9260.h"
#include "Presenter.h"
#include "QV5Controls.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {


class PeriodicGroups : public SettingsFixture {
protected:
    QStringList stored(int soort)
    {
        return column(S("SELECT groep || '|' || oms || '|' || dagb || '|' || brs FROM ksbjpgroepen WHERE dossierid = 1 "
                        "AND soort = %1 ORDER BY groep")
                          .arg(soort));
    }
    static QStringList listed(TKSB9260Form &w)
    {
        QStringList codes;
        for (int r = 0; r < w.GRIDh->model()->rowCount(); ++r)
            codes << w.GRIDh->model()->index(r, 0).data().toString();
        return codes;
    }
    void fill(const QString &groep, const QString &oms, const QString &brs)
    {
        Presenter::instance().answer(S("KSB9260bForm"), [=](QDialog &d) {
            auto &g = static_cast<TKSB9260bForm &>(d);
            Presenter::setText(d, S("EDgroep"), groep);
            Presenter::setText(d, S("EDoms"), oms);
            if (!brs.isNull()) {
                Presenter::setText(d, S("EDbrs"), brs);
                g.ZoekBrs();
            }
            ASSERT_TRUE(g.BTNok->isEnabled());
            g.BTNok->click();
        });
    }
};

TEST_F(PeriodicGroups, EachKindIsListedAddedAndRefusedOnce)
{
    TKSB9260Form w(dm.get(), nullptr);
    EXPECT_EQ(listed(w), QStringList({S("HUUR"), S("OVERL"), S("TOEREK"), S("VERZ")}));
    w.RBgewone->setChecked(true);
    EXPECT_EQ(listed(w), QStringList({S("HUURK"), S("LOON")}));

    // A recurring group: the code in capitals, no counter account.
    Presenter::instance().answer(S("KSB9260bForm"), [](QDialog &d) {
        auto &g = static_cast<TKSB9260bForm &>(d);
        EXPECT_FALSE(g.EDbrs->isVisibleTo(&g));
        EXPECT_EQ(g.SelDagb, S("DIV"));
        g.EDgroep->setText(S(""));
        QTest::keyClicks(g.EDgroep, S("abo"));
        EXPECT_EQ(g.EDgroep->text(), S("ABO"));
        EXPECT_FALSE(g.BTNok->isEnabled());
        QTest::keyClicks(g.EDoms, S("Abonnementen"));
        ASSERT_TRUE(g.BTNok->isEnabled());
        g.BTNok->click();
    });
    takeMessages();
    w.BTNinsert->click();
    EXPECT_EQ(takeMessages(), QStringList());
    EXPECT_EQ(stored(1), QStringList({S("ABO|Abonnementen|DIV|"), S("HUURK|Huur kantoor|DIV|"),
                                      S("LOON|Maandelijkse lonen|DIV|")}));
    EXPECT_EQ(listed(w), QStringList({S("ABO"), S("HUURK"), S("LOON")}));

    // An accrual group with the relation's own account.
    w.RBafboekingen->setChecked(true);
    fill(S("INT"), S("Interesten"), S("*1*"));
    w.BTNinsert->click();
    EXPECT_TRUE(stored(0).contains(S("INT|Interesten|DIV|*1*")));

    // A code taken twice: refused, shown at once, sent once.
    takeMessages();
    fill(S("HUUR"), S("Nog eens"), S("*1*"));
    w.BTNinsert->click();
    const QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 1) << shown.join(S(" / ")).toStdString();
    EXPECT_TRUE(shown[0].contains(S("Kon de Groep niet toevoegen")));
    EXPECT_TRUE(shown[0].contains(S("bestaat reeds")));
}

TEST_F(PeriodicGroups, ChangeCancelledAndConfirmedAndRemoval)
{
    sql(S("DELETE FROM ksbjpgroepen WHERE groep IN ('OVERL', 'TOEREK')"));
    sql(S("UPDATE ksbjpgroepen SET dagb = 'AFSCHR' WHERE groep = 'VERZ'"));
    TKSB9260Form w(dm.get(), nullptr);
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(1, 0));
    ASSERT_EQ(w.CDSh.RecNo(), 2);
    // The journal is no longer an ordinary one: none chosen, no OK until one is.
    Presenter::instance().answer(S("KSB9260bForm"), [](QDialog &d) {
        auto &g = static_cast<TKSB9260bForm &>(d);
        EXPECT_EQ(d.windowTitle(), S("Wijzigen Groep"));
        EXPECT_FALSE(g.PANELheader->isEnabled());
        EXPECT_EQ(g.CBdagb->currentIndex(), -1);
        EXPECT_FALSE(g.BTNok->isEnabled());
        g.BTNcancel->click();
    });
    w.BTNedit->click();
    EXPECT_EQ(w.CDSh.RecNo(), 2);
    Presenter::instance().answer(S("KSB9260bForm"), [](QDialog &d) {
        auto &g = static_cast<TKSB9260bForm &>(d);
        g.CBdagb->setCurrentIndex(0);
        Presenter::setText(d, S("EDoms"), S("Verzekeringen vooruitbetaald"));
        ASSERT_TRUE(g.BTNok->isEnabled());
        g.BTNok->click();
    });
    w.BTNedit->click();
    EXPECT_EQ(stored(0), QStringList({S("HUUR|Huur vooruitbetaald|DIV|*1*"),
                                      S("VERZ|Verzekeringen vooruitbetaald|DIV|*1*")}));
    EXPECT_EQ(w.CDSh.RecNo(), 2);

    Presenter::instance().answer(S("MessageBoxForm"), Presenter::pressButton(S("BTNja")));
    w.BTNdelete->click();
    EXPECT_EQ(stored(0), QStringList({S("HUUR|Huur vooruitbetaald|DIV|*1*")}));
    EXPECT_EQ(listed(w), QStringList({S("HUUR")}));
}

} // namespace
