/*
 * Joins a date editor and a time editor in one row and reads or writes them as a single QDateTime.
 * The date half passes through the ksb::rtl conversions in both directions, the time half is
 * rebuilt from its hour and minute, and an event filter on the year editor hands the keyboard over
 * to the time.
 */
#include "DateTimeField.h"

#include "DateTime.h"
#include "QVCalendar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimeEdit>

namespace ksb::ui {

DateTimeField::DateTimeField(QWidget *parent)
    : QWidget(parent)
    , m_date(new TQVCalendar(this))
    , m_time(new QTimeEdit(this))
{
    m_date->setObjectName(QStringLiteral("Date"));
    m_date->setMinimumWidth(120);
    m_time->setObjectName(QStringLiteral("Time"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_time->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_time->setAlignment(Qt::AlignCenter);
    // Room for the hours and minutes with the edit's margins.
    m_time->setMinimumWidth(m_time->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 24);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_date);
    row->addWidget(m_time);
    row->addStretch(1);
    setFocusProxy(m_date);
    // The key press is delivered to the year editor, not to this widget, so a filter is what lets
    // this class see it first.
    m_date->YearEdit()->installEventFilter(this);
}

QDateTime DateTimeField::dateTime() const
{
    const QTime t = m_time->time();
    return QDateTime(ksb::rtl::toQDate(m_date->Date()), QTime(t.hour(), t.minute()));
}

void DateTimeField::setDateTime(const QDateTime &value)
{
    m_date->SetDate(ksb::rtl::dateToDateTime(value.date()));
    m_time->setTime(QTime(value.time().hour(), value.time().minute()));
}

bool DateTimeField::eventFilter(QObject *watched, QEvent *event)
{
    // The blank between the date and the time: from the year part on to the hours.
    if (watched == m_date->YearEdit() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->text() == QLatin1String(" ")) {
        m_time->setFocus(Qt::TabFocusReason);
        m_time->setSelectedSection(QDateTimeEdit::HourSection);
        // Swallows the blank, so that it does not end up in the year text.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ksb::ui
