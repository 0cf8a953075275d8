/*
 * Holds the one process-wide set of number and date conventions, which starts out with Dutch month
 * and day names. setFormatSettings overwrites that set in place, so a reference obtained earlier
 * from formatSettings shows the new values.
 */
#include "FormatSettings.h"

namespace ksb::rtl {

// appendDateTime indexes these tables by month() - 1 and dayOfWeek() % 7, so the order of the
// names must not change.
TFormatSettings::TFormatSettings()
    : ShortMonthNames { QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mrt"),
        QStringLiteral("apr"), QStringLiteral("mei"), QStringLiteral("jun"), QStringLiteral("jul"),
        QStringLiteral("aug"), QStringLiteral("sep"), QStringLiteral("okt"), QStringLiteral("nov"),
        QStringLiteral("dec") }
    , LongMonthNames { QStringLiteral("januari"), QStringLiteral("februari"),
          QStringLiteral("maart"), QStringLiteral("april"), QStringLiteral("mei"),
          QStringLiteral("juni"), QStringLiteral("juli"), QStringLiteral("augustus"),
          QStringLiteral("september"), QStringLiteral("oktober"), QStringLiteral("november"),
          QStringLiteral("december") }
    , ShortDayNames { QStringLiteral("zo"), QStringLiteral("ma"), QStringLiteral("di"),
          QStringLiteral("wo"), QStringLiteral("do"), QStringLiteral("vr"), QStringLiteral("za") }
    , LongDayNames { QStringLiteral("zondag"), QStringLiteral("maandag"),
          QStringLiteral("dinsdag"), QStringLiteral("woensdag"), QStringLiteral("donderdag"),
          QStringLiteral("vrijdag"), QStringLiteral("zaterdag") }
{
}

namespace {
TFormatSettings &globalSettings()
{
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static TFormatSettings settings;
    return settings;
}
} // namespace

const TFormatSettings &formatSettings()
{
    return globalSettings();
}

void setFormatSettings(const TFormatSettings &settings)
{
    globalSettings() = settings;
}

} // namespace ksb::rtl
