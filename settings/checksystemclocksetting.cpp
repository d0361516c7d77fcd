/*
 * Judges the machine's date against one date or a range written in the setting.
 * settingNeedsToBeFixed picks the form, dateIsBetween splits a range into a later and an earlier
 * test, checkDate runs a test in local time and then in UTC, and currentDateCompare does the
 * comparison on two DateTimeHelper objects. Missing dates and malformed ranges travel up as two
 * internal codes that become INVALID at the top. A pass sets the runtime's clockCheckDone, which
 * spares later checks the comparison.
 */
#include "settings/checksystemclocksetting.h"

#include <memory>

#include "config/settingelement.h"
#include "util/datetimehelper.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// Passed only between the methods here: 2 for an empty date or range, 17 for a range that does not
// split into two pieces. Neither is returned by settingNeedsToBeFixed.
constexpr int kErrorInvalidInternalState = 2;
constexpr int kErrorInvalidConfiguration = 17;
constexpr unsigned long kCheckSystemClock = 80020;

Logger* log()
{
    return Logger::getInstance();
}

}  // namespace

CheckSystemClockSetting::CheckSystemClockSetting(RuntimeData* runtime, SettingElement* setting)
    : SettingHandlerBase(runtime, setting, kCheckSystemClock)
{
}

CheckSystemClockSetting::CheckSystemClockSetting(RuntimeData* runtime, SettingElement* setting, unsigned long settingId)
    : SettingHandlerBase(runtime, setting, settingId)
{
}

int CheckSystemClockSetting::settingCanBeAutoFixed()
{
    return SETTING_RESULT_CANNOT_AUTO_FIX;
}

int CheckSystemClockSetting::settingNeedsToBeFixed()
{
    if (mRuntime == nullptr) {
        log()->logError("Our runtime data is invalid while checking the current time!");
        return SETTING_RESULT_INVALID;
    }
    if (!validateSetting(VALIDATE_ADDITIONAL_VALUE)) {
        return SETTING_RESULT_INVALID;
    }
    // The flag lives in the runtime, not in this object, so a pass by the check by URL also counts
    // here.
    if (mRuntime->clockCheckDone) {
        return SETTING_RESULT_OK;
    }
    const std::string& value = mSetting->mAdditionalValue;
    std::string id = StringTools::stringFromUlong(mSetting->mId);
    int result;
    // The semicolon marks a range: 'A;B' goes to dateIsBetween, while 'A' alone asks for a current
    // date later than A.
    if (value.find(';') != std::string::npos) {
        log()->logInfo("\tSetting id '" + id + "' is checking if the current date is in the range '" + value + "'.");
        result = dateIsBetween(value);
    } else {
        log()->logInfo("\tSetting id '" + id + "' is checking if the current date is later than '" + value + "'.");
        result = dateIsLaterThan(value);
    }
    if (result == SETTING_RESULT_OK) {
        mRuntime->clockCheckDone = true;
        return result;
    }
    // A check the configuration cannot express (no date on one side, not a range) must stop the
    // wizard as a configuration error: the dispatcher would read 2 or 17 as a passed check.
    if (result == kErrorInvalidInternalState || result == kErrorInvalidConfiguration) {
        return SETTING_RESULT_INVALID;
    }
    return result;
}

// The first day is excluded and the last included. For 10 June to 20 June, 10 June fails the later
// test, 11 to 20 June pass both, and 21 June fails the earlier one. The second piece is tested
// only after the first has passed.
int CheckSystemClockSetting::dateIsBetween(std::string range)
{
    if (StringTools::stringIsEmpty(range)) {
        log()->logError("Unable to check if the current date is in the provided range!  The provided range value is "
                        "empty!");
        return kErrorInvalidInternalState;
    }
    std::vector<std::string> pieces = StringTools::split(range, std::string(";"));
    if (pieces.size() != 2) {
        log()->logError("The string provided to check the system clock didn't contain a valid range of dates.  "
                        "Failing.");
        return kErrorInvalidConfiguration;
    }
    int result = dateIsLaterThan(pieces[0]);
    if (result == SETTING_RESULT_OK) {
        result = dateIsEarlierThan(pieces[1]);
    }
    return result;
}

int CheckSystemClockSetting::dateIsLaterThan(std::string date)
{
    return checkDate(date, true);
}

int CheckSystemClockSetting::dateIsEarlierThan(std::string date)
{
    return checkDate(date, false);
}

// The first time base that disagrees ends the loop. At 01:00 on 11 June, two hours ahead of UTC,
// it is still 10 June in UTC, so 'later than 10 June' passes locally, fails in UTC and gives
// NEEDS_FIX.
int CheckSystemClockSetting::checkDate(const std::string& date, bool later)
{
    const std::string function = later ? "dateIsLaterThan" : "dateIsEarlierThan";
    const std::string relation = later ? "later" : "earlier";
    if (StringTools::stringIsEmpty(date)) {
        log()->logError("No check date was provided in " + function + "()!");
        return kErrorInvalidInternalState;
    }
    // Both time bases must agree: the date may already have changed in one and not the other.
    for (bool utc : {false, true}) {
        if (!currentDateCompare(date, utc, later)) {
            log()->logInfo("The current date is not " + relation + " than '" + date + "' in the " +
                           (utc ? "UTC" : "current") + " time zone.  The clock on this computer is incorrect.");
            return SETTING_RESULT_NEEDS_FIX;
        }
    }
    return SETTING_RESULT_OK;
}

// False has two meanings, that the test failed or that the two objects could not be built;
// checkDate answers NEEDS_FIX to both.
bool CheckSystemClockSetting::currentDateCompare(std::string date, bool utc, bool inFuture)
{
    if (StringTools::stringIsEmpty(date)) {
        log()->logError("Invalid date string provided while checking if a date is higher than the current date!");
        return false;
    }
    DateTimeHelper* nowRaw = nullptr;
    DateTimeHelper* checkRaw = nullptr;
    if (!getDateTimeHelperObjects(utc, &nowRaw, date, &checkRaw)) {
        return false;
    }
    std::unique_ptr<DateTimeHelper> now(nowRaw);
    std::unique_ptr<DateTimeHelper> check(checkRaw);
    // The sign of (check - now), on the calendar date alone.
    int order = now->compareDate(check.get());
    // Later needs check to lie strictly before now, so an equal date (order 0) fails it, while
    // earlier accepts order 0.
    bool result = inFuture ? order < 0 : order >= 0;
    log()->logDebug("The date '" + now->toString() + "' (" + (utc ? "UTC" : "local timezone") + ") is " +
                    (result ? "" : "*NOT* ") + (inFuture ? "in the future" : "in the past") + " from '" +
                    check->toString() + "'.");
    return result;
}

// Fills both outputs or neither. The objects stay in smart pointers until the parse has succeeded,
// so a failure frees them; on success the caller owns both and has to delete them.
bool CheckSystemClockSetting::getDateTimeHelperObjects(bool utc, DateTimeHelper** now, std::string date,
                                                       DateTimeHelper** check)
{
    if (now == nullptr || check == nullptr || StringTools::stringIsEmpty(date)) {
        log()->logError("Invalid data was provided to getDateTimeHelperObjects()!");
        return false;
    }
    std::unique_ptr<DateTimeHelper> current(DateTimeHelper::now(mRuntime, utc));
    if (!current) {
        log()->logError("No current date was available while checking if a date is higher than the current one.");
        return false;
    }
    log()->logDebug(std::string(utc ? "Current time (UTC) : " : "Current time (local) : ") + current->toString());
    auto parsed = std::make_unique<DateTimeHelper>(mRuntime);
    if (!parsed->fromDateString(date)) {
        log()->logError("Failed to convert the string '" + date + "' to a DateTimeHelper object!");
        return false;
    }
    *now = current.release();
    *check = parsed.release();
    return true;
}

}  // namespace nrv
