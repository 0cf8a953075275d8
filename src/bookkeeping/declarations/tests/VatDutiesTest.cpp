// The dossier's VAT duties per period: the list in words, a period added from the first of
// next month (January of next year in December) to 31-12-2099 with the earliest row's
// duties proposed, and deleted again.
#include "ReturnFixture.h"

#include "KSB3510.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "Presenter.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Works on the windows themselves: the list form is clicked, its dialog is answered through the
// Presenter, and the result is read back from the grid and the database.
class VatDuties : public ReturnFixture {
protected:
    // Each grid row becomes one text with its cells joined by " | ", in the order shown, so a
    // comparison covers contents and sorting alike.
    QStringList rows(TKSB3510Form &w)
    {
        QStringList out;
        const QAbstractItemModel *m = w.GRIDh->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join(QStringLiteral(" | "));
        }
        return out;
    }
};

TEST_F(VatDuties, APeriodIsAddedFromNextMonthAndDeleted)
{
    TKSB3510Form w(dm.get());
    // The demo's duties hold from the start of last year.
    const int year = QDate::currentDate().year() - 1;
    EXPECT_EQ(rows(w), QStringList{QStringLiteral("01/01/%1 | Kwartaal | Kwartaal | Jaarlijks | Wel opmaken").arg(year)});

    // addMonths keeps to the next month even from a longer one: 31 January gives the last day of
    // February. December moves on to January of the next year.
    const QDate next = QDate::currentDate().addMonths(1);
    QString proposed;
    // The handler runs during the click on BTNtoevoegen, so it is registered beforehand and may
    // capture `proposed` by reference. It notes the proposal before changing anything; otherwise
    // the check would see the test's own choice.
    Presenter::instance().answer(QStringLiteral("KSB3512Form"), [&](QDialog &d) {
        auto *kw = d.findChild<QComboBox *>(QStringLiteral("CBkw"));
        auto *jaar = d.findChild<QSpinBox *>(QStringLiteral("EDjaar"));
        proposed = QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(kw->currentText())
                       .arg(jaar->value())
                       .arg(d.findChild<QComboBox *>(QStringLiteral("CBintbtwa"))->currentText())
                       .arg(int(d.findChild<QCheckBox *>(QStringLiteral("CHbtwl"))->isChecked()))
                       .arg(int(d.findChild<QCheckBox *>(QStringLiteral("CHBfiches"))->isChecked()));
        // Index 1 is the monthly return, which the new row shows as "Maandelijks" where "Per
        // Kwartaal" was proposed.
        d.findChild<QComboBox *>(QStringLiteral("CBintbtwa"))->setCurrentIndex(1);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    // Indexed by month less one, so January is at 0.
    static const char *const months[] = {"Januari", "Februari", "Maart",     "April",   "Mei",      "Juni",
                                         "Juli",    "Augustus", "September", "Oktober", "November", "December"};
    EXPECT_EQ(proposed, QStringLiteral("%1 %2 Per Kwartaal 1 1").arg(QLatin1String(months[next.month() - 1])).arg(next.year()));
    const QString from = QDate(next.year(), next.month(), 1).toString(QStringLiteral("dd/MM/yyyy"));
    ASSERT_EQ(rows(w).size(), 2);
    EXPECT_EQ(rows(w).first(), from + QStringLiteral(" | Maandelijks | Kwartaal | Jaarlijks | Wel opmaken"));
    // The latest start date picks out the row just added; its end is stored as a number, hence the
    // conversion.
    EXPECT_EQ(column(QStringLiteral("SELECT tot FROM cl_dos_btw WHERE dossierid = 1 ORDER BY van DESC LIMIT 1")),
              QStringList{QString::number(ksb::rtl::dateToDateTime(QDate(2099, 12, 31)))});

    // The newest row is the first: deleted after the question.
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(0, 0));
    // The answer must be in place before the click that raises the question.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    EXPECT_EQ(rows(w).size(), 1);
    // The remaining row must be the demo's own, not the added one.
    EXPECT_TRUE(rows(w).first().startsWith(QStringLiteral("01/01/%1").arg(year)));
}

} // namespace
