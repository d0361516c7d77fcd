// Is the machine's clock plausible: today must lie after a date, or within a range of dates.
#pragma once

#include <string>

#include "settings/settinghandlerbase.h"

namespace nrv {

class DateTimeHelper;

// The check is made on the calendar date, in local time and in UTC, and both must pass. The
// program never sets the clock: a wrong clock is left to the user. Once a clock check of the
// session has passed, every later one answers OK at once.
class CheckSystemClockSetting : public SettingHandlerBase {
public:
    CheckSystemClockSetting(RuntimeData* runtime, SettingElement* setting);
    CheckSystemClockSetting(RuntimeData* runtime, SettingElement* setting, unsigned long settingId);
    ~CheckSystemClockSetting() override = default;

    int settingNeedsToBeFixed() override;
    int settingCanBeAutoFixed() override;

    // SETTING_RESULT_OK, SETTING_RESULT_NEEDS_FIX, 2 (no date) or, for a range, 17 (not a range).
    int dateIsLaterThan(std::string date);
    int dateIsEarlierThan(std::string date);
    int dateIsBetween(std::string range);
    bool currentDateCompare(std::string date, bool utc, bool inFuture);

    // On true the two new objects belong to the caller.
    bool getDateTimeHelperObjects(bool utc, DateTimeHelper** now, std::string date, DateTimeHelper** check);

private:
    // Today's date after (later) or up to (not later) the date, in local time and in UTC.
    int checkDate(const std::string& date, bool later);
};

}  // namespace nrv
