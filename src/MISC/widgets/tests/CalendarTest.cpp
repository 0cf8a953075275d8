/*
 * Drives a three-part date control, and a date-time field that contains one, through simulated
 * keys and clicks, and compares the date read back with the one expected. Keys are sent to
 * whatever has the focus, so a window is shown and made active before typing starts, and the focus
 * is checked along the way. The calendar tests share one window whose calendar starts at 5 March
 * 2024, so a part that is not typed over shows up in the expected date as 5, 3 or 2024. The
 * table-driven tests build a new window for each case, so no case inherits focus, selection or
 * date from the one before.
 */
#include "QVCalendar.h"
#include "DateTimeField.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

using ksb::rtl::dateToDateTime;

// A window with a field before and after the calendar, as dialogs place it.
struct Window : QWidget {
    // Qt's tab order follows the order in which child widgets are created, here the declaration
    // order, so Tab out of the calendar reaches after and Backtab reaches before. The window is
    // their parent and deletes them.
    QLineEdit *before = new QLineEdit(this);
    TQVCalendar *cal = new TQVCalendar(this);
    QLineEdit *after = new QLineEdit(this);
    Window()
    {
        auto *l = new QVBoxLayout(this);
        l->addWidget(before);
        l->addWidget(cal);
        l->addWidget(after);
        // Qt reports a focus widget only for an active window. Without these two steps
        // focusWidget() could be null in type() and key().
        show();
        QApplication::setActiveWindow(this);
        cal->SetDate(dateToDateTime(QDate(2024, 3, 5)));
    }
    // Types into the part that has the focus.
    void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // The focus is looked up again at each call, so a key that moves it sends the next call to
    // another part. Within one type() call the whole text goes to the widget that had the focus at
    // the start, so the tests type part by part.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
};

TEST(CalendarTest, ShowsTheDateInItsPartsWithoutLeadingZeros)
{
    Window w;
    EXPECT_EQ(w.cal->DayEdit()->text(), "5");
    EXPECT_EQ(w.cal->MonthEdit()->text(), "3");
    EXPECT_EQ(w.cal->YearEdit()->text(), "2024");
    // Of 140 pixels the day and the month get 30 each and the year 60, which leaves 20 outside the
    // edits.
    w.cal->resize(140, 22);
    EXPECT_EQ(w.cal->DayEdit()->width(), 30);
    EXPECT_EQ(w.cal->MonthEdit()->width(), 30);
    EXPECT_EQ(w.cal->YearEdit()->width(), 60);
}

// Example: 31, 2 and 23. The two digits of 31 move on alone, the 2 needs Right, and 23 reads as
// 2023, which is no leap year, so the day becomes 28. With 24 as the year the same keys give 29.
TEST(CalendarTest, TypedDatesAreMadeValidWhenTheControlIsLeft)
{
    struct Row {
        const char *name;
        QString day, month, year;
        QDate expected;
    } rows[] = {
        { "day clamped to February", "31", "2", "23", QDate(2023, 2, 28) },
        { "leap year", "31", "2", "24", QDate(2024, 2, 29) },
        { "year 0", "1", "1", "0", QDate(2001, 1, 1) },
        { "empty year", "1", "1", "", QDate(2001, 1, 1) },
        { "49 is 2049", "1", "1", "49", QDate(2049, 1, 1) },
        { "50 is 1950", "1", "1", "50", QDate(1950, 1, 1) },
        { "99 is 1999", "1", "1", "99", QDate(1999, 1, 1) },
        { "100 stays", "1", "1", "100", QDate(100, 1, 1) },
        { "month 13 and day 0", "0", "13", "2024", QDate(2024, 12, 1) },
        { "letters are refused while typing", "x", "y", "2024", QDate(2024, 3, 5) },
        { "a fifth year digit is refused", "1", "1", "12345", QDate(1234, 1, 1) },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Window w;
        // Counts how often the control as a whole is left. Moving from part to part must not
        // count, so one is expected at the end.
        QSignalSpy exits(w.cal, &TQVCalendar::OnExit);
        w.cal->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), w.cal->DayEdit());
        // Each part is typed whole; two characters move on by themselves.
        w.type(row.day);
        // Sent only when the part did not move on by itself: after two characters a Right would go
        // one part too far.
        if (row.day.size() != 2)
            w.key(Qt::Key_Right);
        w.type(row.month);
        if (row.month.size() != 2)
            w.key(Qt::Key_Right);
        EXPECT_EQ(QApplication::focusWidget(), w.cal->YearEdit());
        // Selects the shown 2024 so that typing replaces it. An empty year types nothing, so that
        // row needs Delete to clear the part. For 12345 the fifth digit is refused and 1234
        // remains.
        QTest::keyClick(w.cal->YearEdit(), Qt::Key_A, Qt::ControlModifier);
        if (row.year.isEmpty())
            w.key(Qt::Key_Delete);
        w.type(row.year);
        w.key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w.after);
        EXPECT_EQ(ksb::rtl::toQDate(w.cal->Date()), row.expected);
        EXPECT_EQ(exits.count(), 1);
        EXPECT_EQ(w.cal->DayEdit()->text(), QString::number(row.expected.day()));
        EXPECT_EQ(w.cal->YearEdit()->text(), QString::number(row.expected.year()));
    }
}

TEST(CalendarTest, DayPartIsRewrittenOnlyWhenMonthOrYearIsLeft)
{
    Window w;
    w.cal->setFocus(Qt::TabFocusReason);
    // The 31 replaces the selected 5 and is still valid, because the month shown is March. It
    // becomes too high only once the 2 is typed.
    w.type("31");
    EXPECT_EQ(QApplication::focusWidget(), w.cal->MonthEdit());
    EXPECT_EQ(w.cal->MonthEdit()->selectedText(), "3");
    w.type("2");
    // 2024 is a leap year, so the 31 typed for the day comes back as 29.
    w.key(Qt::Key_Right); // leaving the month rewrites the parts
    EXPECT_EQ(w.cal->DayEdit()->text(), "29");
    EXPECT_EQ(ksb::rtl::toQDate(w.cal->Date()), QDate(2024, 2, 29));
}

TEST(CalendarTest, ArrowsMoveBetweenPartsAndOneDigitDoesNotAdvance)
{
    Window w;
    QSignalSpy exits(w.cal, &TQVCalendar::OnExit);
    QSignalSpy changes(w.cal, &TQVCalendar::OnChange);
    w.cal->setFocus(Qt::TabFocusReason);
    w.type("1");
    EXPECT_EQ(QApplication::focusWidget(), w.cal->DayEdit());
    // Left from the first part goes round to the last, and Right from the year goes round to the
    // day, without leaving the control.
    w.key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), w.cal->YearEdit());
    EXPECT_EQ(w.cal->YearEdit()->selectedText(), "2024");
    w.key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), w.cal->DayEdit());
    w.key(Qt::Key_Right);
    w.key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), w.cal->DayEdit());
    EXPECT_EQ(exits.count(), 0);
    // The typed 1 turns 5 March into 1 March. The moves after that change no value and so give no
    // further signal.
    EXPECT_EQ(changes.count(), 1); // the day typed, committed when first left
    EXPECT_EQ(ksb::rtl::toQDate(w.cal->Date()), QDate(2024, 3, 1));

    // From the day part Backtab leaves the control, where Left would go round to the year.
    w.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.before);
    EXPECT_EQ(exits.count(), 1);
}

// Each key pressed and released as a keyboard does: the release goes to whatever has the
// focus once the press is handled.
void typeKeys(const QString &text)
{
    // The focus is looked up for every press and again for every release, unlike in Window::type,
    // so one string such as 18122026 can run through all three parts. Characters go out as
    // Latin-1.
    for (const QChar c : text) {
        QTest::keyPress(QApplication::focusWidget(), c.toLatin1());
        QTest::keyRelease(QApplication::focusWidget(), c.toLatin1());
    }
}

// Runs all ten forms from each of the seven starting points, 70 cases. A failed ASSERT ends the
// whole test, not just its case, while an EXPECT lets the rest go on.
TEST(CalendarTest, EveryWayOfTypingADateGivesThatDate)
{
    // A date as typed: its three parts and what the user types between them.
    struct Form {
        // An empty separator works only where day and month have two digits, since those move on
        // by themselves. Where a separator follows two digits, the focus has already moved when it
        // arrives, and it must not skip the next part.
        const char *day, *month, *year, *separator;
        QDate expected;
    };
    const Form forms[] = {
        { "18", "12", "2026", "/", QDate(2026, 12, 18) },
        { "18", "12", "2026", "-", QDate(2026, 12, 18) },
        { "18", "12", "2026", ".", QDate(2026, 12, 18) },
        { "18", "12", "2026", " ", QDate(2026, 12, 18) },
        { "18", "12", "2026", "", QDate(2026, 12, 18) },
        { "18", "12", "26", "", QDate(2026, 12, 18) },
        { "1", "2", "26", "/", QDate(2026, 2, 1) },
        { "7", "12", "2026", "-", QDate(2026, 12, 7) },
        { "31", "02", "2026", "/", QDate(2026, 2, 28) }, // the clamp: February has 28 days
        { "31", "02", "2026", "", QDate(2026, 2, 28) },
    };
    // Where typing starts: an emptied field entered by Tab, the shown date 5/3/2024
    // entered by Tab (day selected), the same and then Home or End, or a click into the
    // day, month or year part.
    enum Start { Empty, OverSelected, HomeFirst, EndFirst, ClickDay, ClickMonth, ClickYear };
    // Indexed by Start, so the names must stay in the order of the enumerators.
    const char *const startNames[] = { "empty", "over a selected date", "Home first", "End first", "click in day",
        "click in month", "click in year" };
    for (const Form &f : forms) {
        for (Start start : { Empty, OverSelected, HomeFirst, EndFirst, ClickDay, ClickMonth, ClickYear }) {
            const QString sep = QLatin1String(f.separator);
            SCOPED_TRACE(std::string(f.day) + f.separator + f.month + f.separator + f.year + " " + startNames[start]);
            Window w;
            QLineEdit *clicked = nullptr;
            QString typed = QLatin1String(f.day) + sep + QLatin1String(f.month) + sep + QLatin1String(f.year);
            QDate expected = f.expected;
            switch (start) {
            case Empty:
                // Emptied before the focus comes in, then entered by Tab just like the filled
                // field.
                for (QLineEdit *part : { w.cal->DayEdit(), w.cal->MonthEdit(), w.cal->YearEdit() })
                    part->clear();
                [[fallthrough]];
            case OverSelected:
                w.cal->setFocus(Qt::TabFocusReason);
                break;
            case HomeFirst:
            case EndFirst:
                w.cal->setFocus(Qt::TabFocusReason);
                // Home and End normally drop a line edit's selection, so the digits typed next are
                // not simply written over the selected 5. The result must be the same all the
                // same.
                w.key(start == HomeFirst ? Qt::Key_Home : Qt::Key_End);
                ASSERT_EQ(QApplication::focusWidget(), w.cal->DayEdit()) << "the key stays in the part";
                break;
            case ClickDay:
                clicked = w.cal->DayEdit();
                break;
            case ClickMonth:
                clicked = w.cal->MonthEdit();
                // The day is skipped, so it stays 5: for 18/12/2026 only 12/2026 is typed, and 5
                // December 2026 is expected. A click in the year keeps the month 3 as well.
                typed = QLatin1String(f.month) + sep + QLatin1String(f.year);
                expected = QDate(f.expected.year(), f.expected.month(), 5);
                break;
            case ClickYear:
                clicked = w.cal->YearEdit();
                typed = QLatin1String(f.year);
                expected = QDate(f.expected.year(), 3, 5);
                break;
            }
            if (clicked) {
                QTest::mouseClick(clicked, Qt::LeftButton, Qt::NoModifier, QPoint(2, clicked->height() / 2));
                ASSERT_EQ(QApplication::focusWidget(), clicked);
            }
            typeKeys(typed);
            // The date must be right while the last part still has the focus. Leaving with Tab may
            // then not change it.
            EXPECT_EQ(ksb::rtl::toQDate(w.cal->Date()), expected) << "before leaving";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w.after);
            EXPECT_EQ(ksb::rtl::toQDate(w.cal->Date()), expected);
            // A day the month does not have is kept as typed for the window's check.
            const bool dayTyped = start != ClickMonth && start != ClickYear;
            // Compares numbers, so the 31 of 31/02 differs from the 28 expected. From a click in
            // the month or year no day is typed, the 5 stays, and nothing is clamped. The text
            // 31/02 below fits both clamping forms; a form with another such date needs its own
            // text.
            const bool clamped = dayTyped && QString::fromLatin1(f.day).toInt() != expected.day();
            EXPECT_EQ(w.cal->property("ksbClampedFrom").toString(), clamped ? QStringLiteral("31/02") : QString());
            // The field shows the date it took, the clamped day too.
            EXPECT_EQ(w.cal->DayEdit()->text(), QString::number(expected.day()));
            EXPECT_EQ(w.cal->MonthEdit()->text(), QString::number(expected.month()));
            EXPECT_EQ(w.cal->YearEdit()->text(), QString::number(expected.year()));
        }
    }
}

TEST(CalendarTest, TheDateTimeFieldTypesItsDateAsTheCalendarAndKeepsNoSeconds)
{
    // The field starts at 5 December 2026, 10:15. The row without a time must therefore keep
    // 10:15, and in 18122026 0815 the blank leads from the year to the hours.
    struct Row {
        const char *name;
        QString typed; // key by key, Home first
        QDateTime expected;
    } rows[] = {
        { "date, blank, time", "05/01/2027 11:00", QDateTime(QDate(2027, 1, 5), QTime(11, 0)) },
        { "short parts", "5/1/27 9:30", QDateTime(QDate(2027, 1, 5), QTime(9, 30)) },
        { "digits only", "18122026 0815", QDateTime(QDate(2026, 12, 18), QTime(8, 15)) },
        { "date only keeps the time", "01/02/2026", QDateTime(QDate(2026, 2, 1), QTime(10, 15)) },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget w;
        auto *field = new ksb::ui::DateTimeField(&w);
        auto *after = new QLineEdit(&w);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(field);
        l->addWidget(after);
        w.show();
        QApplication::setActiveWindow(&w);
        // The field is set with seconds, as a clock gives them: they are not kept.
        field->setDateTime(QDateTime(QDate(2026, 12, 5), QTime(10, 15, 42, 123)));
        EXPECT_EQ(field->dateTime(), QDateTime(QDate(2026, 12, 5), QTime(10, 15)));
        field->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), field->DatePart()->DayEdit());
        // Takes the selection off the day first, so the typed date has to replace digits that are
        // not selected.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        // After a date alone, three Tabs are needed to reach the next field. Rows that typed a
        // time are further on, and the loop below stops as soon as the focus arrives.
        typeKeys(row.typed);
        EXPECT_EQ(field->dateTime(), row.expected) << "before leaving";
        // Tab goes on from the date to the hours, the minutes, then the next field.
        for (int i = 0; i < 3 && QApplication::focusWidget() != after; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), after);
        EXPECT_EQ(field->dateTime(), row.expected);
        EXPECT_EQ(field->dateTime().time().second(), 0);
    }
}

} // namespace
