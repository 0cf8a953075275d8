// The work date and active period: the error lines and their inclusive bounds, the
// period chooser's work date, storing the fixed period (asked for only when the kind
// changes) that the next opening makes the active period, and applying the dates, which a
// refusal of the server puts back.
#include "DOS9034.h"
#include "DossierSettingsFixture.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "QVCalendar.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QTest>

using ksb::rtl::dateToDateTime;
using ksb::ui::Presenter;

namespace {

// Fixes the client's dates in March of the current year, so the results don't hang on the day the
// tests run. The period chooser is replaced by a function that the tests set themselves.
class WorkDate : public DossierSettingsFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the dates set here replace any values it may have left.
        DossierSettingsFixture::SetUp();
        using namespace ClientVar;
        WerkDatum = day(3, 15);
        StartWerkDatum = WerkDatum;
        AktPerVanDatum = day(3, 1);
        AktPerTotDatum = day(3, 31);
        SoortAktPer = 0;
    }
    void TearDown() override
    {
        // The chooser hook is held outside the fixture and outlives it. Left in place, it would
        // answer in the next test too.
        TDMForm::DocumentWindows().KiesPeriode = nullptr;
        DossierSettingsFixture::TearDown();
    }
    // Dates are day numbers in a double: adding or subtracting 1 moves one day, which the tests
    // use to step just over a bound.
    static double day(int month, int d) { return dateToDateTime(QDate(QDate::currentDate().year(), month, d)); }
    static QStringList errors(const TDOS9034Form &w)
    {
        // Empty parts are dropped, so an empty memo gives an empty list and not a list with one
        // empty text.
        return w.MEMOerr->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    static QString yearText()
    {
        // Built from the client's own year bounds. For a year running from 1 January to 31
        // December 2024 it gives "(01/01/2024 - 31/12/2024) !".
        return QStringLiteral("(%1 - %2) !")
            .arg(ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), ClientVar::BJVanDatum),
                 ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), ClientVar::BJTotDatum));
    }
    // The period chooser answers this period (none: cancelled).
    static void choose(double van, double tot)
    {
        // The window calls this later, so both dates are captured by value. Each call makes a new
        // record and hands it over to the caller.
        TDMForm::DocumentWindows().KiesPeriode = [van, tot](QWidget *) {
            auto p = ksb::datasnap::makeRecord<TPeriode>();
            p->BeginDat = van;
            p->EindDat = tot;
            return p;
        };
    }
};

TEST_F(WorkDate, ErrorsAreListedWithInclusiveBounds)
{
    const double first = ClientVar::BJVanDatum, last = ClientVar::BJTotDatum;
    const QString outsideYear = QStringLiteral("FOUT : Werkdatum valt buiten het boekjaar ") + yearText();
    const QString outsidePeriod = QStringLiteral("FOUT : Werkdatum valt buiten de Actieve Periode !");
    // In "before the year" the period begins on the same early day, so the work date is inside the
    // period and just the two year lines appear. In "start after end" the 10th is before the 20th
    // and also after the 5th, yet the period line comes once, and there is no separate line for
    // the reversed dates.
    const struct {
        const char *name;
        double werk, van, tot;
        QStringList errors;
    } cases[] = {
        {"the year's first and last day", first, first, last, {}},
        {"the period's first day", day(3, 1), day(3, 1), day(3, 31), {}},
        {"the period's last day", day(3, 31), day(3, 1), day(3, 31), {}},
        {"a day after the period", day(4, 1), day(3, 1), day(3, 31), {outsidePeriod}},
        {"before the year", first - 1, first - 1, last, {outsideYear,
             QStringLiteral("FOUT : Begindatum actieve periode valt buiten het boekjaar ") + yearText()}},
        {"period ending after the year", last, first, last + 1,
         {QStringLiteral("FOUT : Einddatum actieve periode valt buiten het boekjaar !")}},
        {"start after end", day(3, 10), day(3, 20), day(3, 5), {outsidePeriod}},
    };
    TDOS9034Form w(dm.get(), nullptr);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Instellen Werkdatum / Actieve Periode (Huidige maand)"));
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        w.EDaktpervan->SetDate(k.van);
        w.EDaktpertot->SetDate(k.tot);
        w.EDwerkdatum->SetDate(k.werk);
        // Called once all three dates are in place, so the result belongs to the full combination
        // and not to a mix with the previous case.
        w.Controle();
        EXPECT_EQ(errors(w), k.errors);
        EXPECT_EQ(w.BTNok->isEnabled(), k.errors.isEmpty());
    }
}

TEST_F(WorkDate, AStoredDateOutsideTheYearShowsAtOnceAndF12DoesNothing)
{
    // Set before the window is built, as the test is about the check made on opening, without an
    // edit by the user.
    ClientVar::WerkDatum = ClientVar::BJTotDatum + 3;
    TDOS9034Form w(dm.get(), nullptr);
    ASSERT_FALSE(errors(w).isEmpty());
    EXPECT_EQ(errors(w).first(), QStringLiteral("FOUT : Werkdatum valt buiten het boekjaar ") + yearText());
    EXPECT_FALSE(w.BTNok->isEnabled());
    press(w.EDwerkdatum->DayEdit(), Qt::Key_F12);
    // 0 is also a dialog's result before it is closed, so this says that F12 did not accept it;
    // the next line says that the stored date was left alone.
    EXPECT_EQ(w.result(), 0);
    EXPECT_EQ(ClientVar::WerkDatum, ClientVar::BJTotDatum + 3);
}

TEST_F(WorkDate, AChosenPeriodSetsTheWorkDate)
{
    const double today = std::floor(ksb::rtl::dateToDateTime(QDate::currentDate()));
    TDOS9034Form w(dm.get(), nullptr);
    // The period ends yesterday and so doesn't contain today. The work date then becomes the last
    // day of the period.
    choose(ClientVar::BJVanDatum, today - 1);
    QTest::mouseClick(w.BTNselect, Qt::LeftButton);
    EXPECT_EQ(w.EDwerkdatum->Date(), today - 1) << "a period ending before today: its end";
    EXPECT_EQ(w.EDaktpervan->Date(), ClientVar::BJVanDatum);
    choose(today - 2, today + 2);
    QTest::mouseClick(w.BTNselect, Qt::LeftButton);
    // The whole day is compared, so a time of day in the field makes no difference.
    EXPECT_EQ(std::floor(w.EDwerkdatum->Date()), today) << "a period holding today: today";
    // An empty pointer is how the chooser reports a cancel. The dates of the previous choice must
    // survive it.
    TDMForm::DocumentWindows().KiesPeriode = [](QWidget *) { return std::unique_ptr<TPeriode>(); };
    QTest::mouseClick(w.BTNselect, Qt::LeftButton);
    EXPECT_EQ(std::floor(w.EDwerkdatum->Date()), today) << "cancelled: unchanged";
}

TEST_F(WorkDate, AFixedPeriodIsAskedForOnceAndIsTheActiveOneAfterReopening)
{
    TDOS9034Form w(dm.get(), nullptr);
    w.EDaktpervan->SetDate(day(2, 1));
    w.EDaktpertot->SetDate(day(2, 28));
    w.EDwerkdatum->SetDate(day(2, 10));
    // One No is queued. The next press finds no queued answer and is confirmed by default, which
    // is how the same question gets both replies.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    QTest::mouseClick(w.BTNsave, Qt::LeftButton);
    EXPECT_EQ(ClientVar::SoortAktPer, 0) << "No: nothing stored";
    QTest::mouseClick(w.BTNsave, Qt::LeftButton); // asked again, Yes
    EXPECT_EQ(ClientVar::SoortAktPer, 2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Instellen Werkdatum / Actieve Periode (Vaste begin- en einddatum)"));
    EXPECT_EQ(Presenter::instance().takeHistory().size(), 2);
    // The kind is already 2 by now, so this third press saves without a question.
    QTest::mouseClick(w.BTNsave, Qt::LeftButton);
    EXPECT_TRUE(Presenter::instance().takeHistory().isEmpty()) << "kind 2 asks nothing";
    EXPECT_EQ(ClientVar::AktPerVanDatum, day(3, 1)) << "saving does not apply";

    // The next opening reads row 27: the fixed period is the active one.
    ClientVar::AktPerVanDatum = ClientVar::AktPerTotDatum = 0;
    // The dates and the kind are cleared first. The values found below must therefore have been
    // read back from storage and can't be leftovers.
    ClientVar::SoortAktPer = 0;
    ASSERT_TRUE(dm->LeesKSBPar(false, false, true, false, false));
    EXPECT_EQ(ClientVar::SoortAktPer, 2);
    EXPECT_EQ(ClientVar::AktPerVanDatum, day(2, 1));
    EXPECT_EQ(ClientVar::AktPerTotDatum, day(2, 28));
}

TEST_F(WorkDate, OkAppliesTheDatesAndARefusalPutsThemBack)
{
    {
        // The inner block closes the first window before the second is built. The second then
        // opens with 20 March as its work date.
        TDOS9034Form w(dm.get(), nullptr);
        w.EDwerkdatum->SetDate(day(3, 20));
        press(w.EDwerkdatum->DayEdit(), Qt::Key_F12);
        EXPECT_EQ(w.result(), 1);
        EXPECT_EQ(ClientVar::WerkDatum, day(3, 20));
        EXPECT_EQ(ClientVar::StartWerkDatum, day(3, 20));
    }
    // The server's fiscal year ends in March: it refuses a work date in April.
    sql(QStringLiteral("UPDATE boekjaren SET tot = %1 WHERE dossierid = 1 AND nr = 1").arg(day(3, 31)));
    TDOS9034Form w(dm.get(), nullptr);
    // Only the server's year was shortened; the client still has the old end in BJTotDatum. With
    // the period stretched to 30 April the window finds 2 April in order, so Ok is enabled and the
    // refusal has to come from the server.
    w.EDaktpertot->SetDate(day(4, 30));
    w.EDwerkdatum->SetDate(day(4, 2));
    QTest::mouseClick(w.BTNok, Qt::LeftButton);
    // The window closes with Ok in spite of the refusal; the message and the restored dates are
    // what tell the user.
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("FOUT : De Werkdatum werd NIET aangepast")});
    // Back to 20 March, the date applied by the first window, and not to the 15th from the set-up.
    // The period end goes back with it, from 30 April to 31 March.
    EXPECT_EQ(ClientVar::WerkDatum, day(3, 20));
    EXPECT_EQ(ClientVar::AktPerTotDatum, day(3, 31));
}

} // namespace
