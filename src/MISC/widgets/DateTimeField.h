#pragma once

#include <QDateTime>
#include <QWidget>

class QTimeEdit;
class TQVCalendar;

namespace ksb::ui {

// A date and a time of day to the minute: the date typed as in every date field of the
// client (TQVCalendar: day, month and year parts), then the time "HH:mm". A blank typed
// in the year part, or Tab, moves on to the time. Seconds are never held: a date-time
// set with seconds keeps only its hours and minutes.
class DateTimeField : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DateTimeField)
public:
    explicit DateTimeField(QWidget *parent = nullptr);

    QDateTime dateTime() const;
    void setDateTime(const QDateTime &value);

    TQVCalendar *DatePart() const { return m_date; }
    QTimeEdit *TimePart() const { return m_time; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TQVCalendar *m_date;
    QTimeEdit *m_time;
};

} // namespace ksb::ui
