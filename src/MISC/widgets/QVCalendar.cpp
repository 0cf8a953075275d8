#include "QVCalendar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {

// The outline of the date field: a frame over its three parts that takes no input.
class Outline : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QWidget *field = parentWidget();
        const bool focused = field->isAncestorOf(QApplication::focusWidget());
        painter.setPen(palette().color(focused ? QPalette::Highlight : QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// A part's text as the control reads it: not a number counts as 1, and the number is
// taken as an unsigned 16-bit value (so -1 becomes 65535).
int partValue(const QLineEdit *edit)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok ? static_cast<quint16>(v) : 1;
}

// Set while the date differs from the day and month the user typed ("31/02" taken as
// 28/02): the day and month as typed. Windows read it to name the date in their check.
const char *const kClampedFrom = "ksbClampedFrom";

// The part that two typed digits moved the focus to, while nothing was typed in it yet.
QObject *advancedTo(const QObject *calendar)
{
    return calendar->property("ksbAdvancedTo").value<QObject *>();
}

void setAdvancedTo(QObject *calendar, QObject *part)
{
    calendar->setProperty("ksbAdvancedTo", QVariant::fromValue(part));
}

} // namespace

TQVCalendar::TQVCalendar(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setProperty("ksbScaleOpaque", true); // lays out its own parts
    auto makePart = [this](const char *name, int digits) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        // Digits only, no more than the part holds: a letter or a fifth year digit is
        // refused while typing instead of turning into another date.
        e->setMaxLength(digits);
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), e));
        e->setFocusPolicy(Qt::ClickFocus); // out of the tab order: Tab passes the control
        e->setAlignment(Qt::AlignCenter);
        e->setFrame(false);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, e]() { AutoAdvance(e); });
        connect(e, &QLineEdit::returnPressed, this, [this, e]() { Commit(e); });
        return e;
    };
    auto makeSeparator = [this]() {
        auto *l = new QLabel(QStringLiteral("/"), this);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    FDayEdit = makePart("Day", 2);
    FSep1 = makeSeparator();
    FMonthEdit = makePart("Month", 2);
    FSep2 = makeSeparator();
    FYearEdit = makePart("Year", 4);
    FOutline = new Outline(this);
    FOutline->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    SetFontSize(12);
    resize(110, 22);
    setMinimumHeight(22);
    ShowDate();
}

void TQVCalendar::SetDate(TDateTime value)
{
    FDate = value;
    setProperty(kClampedFrom, QVariant());
    ShowDate();
}

void TQVCalendar::SetFontSize(double value)
{
    FFontSize = value;
    // The parts and separators take the control's font, so the user scale reaches them.
    QFont f = font();
    f.setPixelSize(static_cast<int>(value + 0.5));
    setFont(f);
}

void TQVCalendar::ShowDate()
{
    const QDate d = ksb::rtl::toQDate(FDate);
    FDayEdit->setText(QString::number(d.day()));
    FMonthEdit->setText(QString::number(d.month()));
    FYearEdit->setText(QString::number(d.year()));
    FCommitted[0] = FDayEdit->text();
    FCommitted[1] = FMonthEdit->text();
    FCommitted[2] = FYearEdit->text();
}

TDateTime TQVCalendar::Date() const
{
    const bool typed = FDayEdit->text() != FCommitted[0] || FMonthEdit->text() != FCommitted[1]
        || FYearEdit->text() != FCommitted[2];
    return typed ? ParsedDate() : FDate;
}

TDateTime TQVCalendar::ParsedDate() const
{
    int year = partValue(FYearEdit);
    int month = partValue(FMonthEdit);
    int day = partValue(FDayEdit);
    if (year == 0)
        year = 1;
    if (year < 50)
        year += 2000;
    if (year < 100)
        year += 1900;
    month = month > 12 ? 12 : (month == 0 ? 1 : month);
    if (year > 9999)
        return FDate; // cannot be built: the date stays
    const int days = QDate(year, month, 1).daysInMonth();
    day = day > days ? days : (day == 0 ? 1 : day);
    return ksb::rtl::dateToDateTime(QDate(year, month, day));
}

void TQVCalendar::UpdateDate()
{
    FDate = ParsedDate();
    // A day or month that the date could not take (31/02) is kept as typed, so that the
    // window's check can name the date that was taken instead.
    const QDate taken = ksb::rtl::toQDate(FDate);
    const int day = partValue(FDayEdit), month = partValue(FMonthEdit);
    // Once clamped, the fields show the date taken: a later year (31/02 first taken as 29/02
    // in a leap year, then 28/02) keeps the day and month the user typed.
    if (property(kClampedFrom).isValid())
        return;
    if (taken.isValid() && (day != taken.day() || month != taken.month()) && day != 0 && month != 0)
        setProperty(kClampedFrom, QStringLiteral("%1/%2").arg(day, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')));
}

void TQVCalendar::FocusPart(QLineEdit *part)
{
    Switching = true;
    part->setFocus(Qt::OtherFocusReason);
    part->selectAll();
    Switching = false;
}

void TQVCalendar::focusInEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::BacktabFocusReason && QApplication::focusWidget() == this
        && property("ksbLeavingBack").toBool()) {
        setProperty("ksbLeavingBack", false);
        focusPreviousChild();
        return;
    }
    FocusPart(FDayEdit);
}

void TQVCalendar::Commit(QLineEdit *part)
{
    const int i = part == FDayEdit ? 0 : (part == FMonthEdit ? 1 : 2);
    FCommitted[i] = part->text();
    UpdateDate();
    emit OnChange();
}

void TQVCalendar::PartExit(QLineEdit *part)
{
    const int i = part == FDayEdit ? 0 : (part == FMonthEdit ? 1 : 2);
    if (part->text() != FCommitted[i])
        Commit(part);
    UpdateDate();
    QWidget *next = QApplication::focusWidget();
    const bool inside = next == FDayEdit || next == FMonthEdit || next == FYearEdit;
    if (!Switching && !inside)
        emit OnExit();
    if (part != FDayEdit)
        ShowDate();
}

void TQVCalendar::AutoAdvance(QLineEdit *part)
{
    if (part != FYearEdit)
        setProperty(kClampedFrom, QVariant()); // a new day or month: judged again when left
    setAdvancedTo(this, nullptr); // something was typed: a separator now ends this part
    if (!part->hasFocus() || part->text().size() != 2 || part == FYearEdit)
        return;
    QLineEdit *next = part == FDayEdit ? FMonthEdit : FYearEdit;
    FocusPart(next);
    setAdvancedTo(this, next);
}

void TQVCalendar::ArrowKey(QLineEdit *part, int key)
{
    if (key == Qt::Key_Right)
        FocusPart(part == FDayEdit ? FMonthEdit : (part == FMonthEdit ? FYearEdit : FDayEdit));
    else if (key == Qt::Key_Left)
        FocusPart(part == FDayEdit ? FYearEdit : (part == FMonthEdit ? FDayEdit : FMonthEdit));
}

bool TQVCalendar::eventFilter(QObject *watched, QEvent *event)
{
    auto *part = qobject_cast<QLineEdit *>(watched);
    if (!part)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *press = static_cast<QKeyEvent *>(event);
        const int key = press->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right)
            return true; // moves between the parts when released, not in the text
        // Home and End stay in the part and take its whole text, so that what is typed
        // next replaces the part instead of joining its digits.
        if ((key == Qt::Key_Home || key == Qt::Key_End)
            && (press->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            part->selectAll();
            return true;
        }
        // "/", "-", "." or a blank ends the part as the separator does: the next part takes
        // the focus with its text selected. Right after two digits moved on by themselves
        // the separator belongs to the part just left and is swallowed, so "18/12/2026" and
        // "18122026" type alike; in the year part there is no next part.
        if (press->text().size() == 1 && QStringLiteral("/-. ").contains(press->text())
            && (press->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
            const bool belongsToPrevious = advancedTo(this) == part;
            setAdvancedTo(this, nullptr);
            if (!belongsToPrevious && part != FYearEdit)
                FocusPart(part == FDayEdit ? FMonthEdit : FYearEdit);
            return true;
        }
        if (key == Qt::Key_Backtab) // leaves backwards past the control itself
            setProperty("ksbLeavingBack", true);
        return false;
    }
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right)
            setAdvancedTo(this, nullptr);
        ArrowKey(part, key);
        return false;
    }
    case QEvent::FocusIn:
        FOutline->update();
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::OtherFocusReason)
            setAdvancedTo(this, nullptr);
        return false;
    case QEvent::MouseButtonPress:
        part->deselect(); // a press in a selection would start a drag, not a click
        return false;
    case QEvent::MouseButtonRelease:
        // A click (not a drag over part of the text) selects the whole part, so that
        // what is typed next replaces it.
        if (!part->hasSelectedText())
            part->selectAll();
        setAdvancedTo(this, nullptr);
        return false;
    case QEvent::FocusOut: {
        FOutline->update();
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            PartExit(part);
        return false;
    }
    default:
        return false;
    }
}

void TQVCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int dayWidth = (w - 20) / 4;
    const int yearWidth = (w - 20) / 2;
    FDayEdit->setGeometry(0, 0, dayWidth, h);
    FSep1->setGeometry(dayWidth, 0, 10, h);
    FMonthEdit->setGeometry(dayWidth + 10, 0, dayWidth, h);
    FSep2->setGeometry(2 * dayWidth + 10, 0, 10, h);
    FYearEdit->setGeometry(2 * dayWidth + 20, 0, yearWidth, h);
    FOutline->setGeometry(rect());
    FOutline->raise();
}
