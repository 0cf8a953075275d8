#pragma once

#include <QChar>
#include <QString>
#include <array>

namespace ksb::rtl {

// The client's number and date conventions. Every formatting and parsing routine reads
// them instead of the C or system locale, so the machine's regional settings never
// change a single result.
struct TFormatSettings {
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(' ');
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongDateFormat = QStringLiteral("dddd d mmmm yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    // Index 0 is January; day names start with Sunday.
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames;
    std::array<QString, 7> LongDayNames;

    TFormatSettings();
};

// The process-wide settings. They are set once at start (the data module does so) and
// only read afterwards, so readers on other threads need no lock.
const TFormatSettings &formatSettings();
void setFormatSettings(const TFormatSettings &settings);

} // namespace ksb::rtl
