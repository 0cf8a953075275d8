#pragma once

#include "DateTime.h"

#include <QWidget>

class QLabel;
class QLineEdit;

// The date field: three small edits for day, month and year separated by "/". Two
// digits in the day part move on to the month, two in the month to the year; Left and
// Right move between the parts; Home and End select the text of the part they are
// pressed in; Tab leaves the whole control. Whatever is typed becomes
// a valid date at once: a part that is not a number counts as 1, month and day are
// clamped, a year below 50 is 20xx and below 100 19xx; a date that cannot be built
// (a year above 9999) leaves the date as it was. Nothing is ever reported to the user.
//
// A control made in code holds day 0 (30/12/1899) until its owner sets Date.
class TQVCalendar : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVCalendar)
public:
    explicit TQVCalendar(QWidget *parent = nullptr);

    // The date; a part typed but not yet left counts already, so that a window that
    // closes on a key (F12) reads the date the user sees.
    TDateTime Date() const;
    void SetDate(TDateTime value); // stores and shows the date
    double FontSize() const { return FFontSize; }
    void SetFontSize(double value);

    QLineEdit *DayEdit() const { return FDayEdit; }
    QLineEdit *MonthEdit() const { return FMonthEdit; }
    QLineEdit *YearEdit() const { return FYearEdit; }

signals:
    // After every committed change of a part, with Date already updated.
    void OnChange();
    // When the focus leaves the control (not between its parts), Date already updated.
    void OnExit();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FocusPart(QLineEdit *part);
    void UpdateDate();
    TDateTime ParsedDate() const; // the parts as a date, FDate when none can be built
    void ShowDate();
    void Commit(QLineEdit *part);
    void PartExit(QLineEdit *part);
    void AutoAdvance(QLineEdit *part);
    void ArrowKey(QLineEdit *part, int key);

    TDateTime FDate = 0;
    QLineEdit *FDayEdit;
    QLineEdit *FMonthEdit;
    QLineEdit *FYearEdit;
    QLabel *FSep1;
    QLabel *FSep2;
    QWidget *FOutline; // an edit's outline, drawn above the parts
    double FFontSize = 12;
    bool Switching = false;
    QString FCommitted[3]; // part texts at the last commit, to see a change on leaving
};
