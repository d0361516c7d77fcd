/*
 * Holds a date and time as separate number fields, filled from the system clock, by the setters or
 * from text, and shifts or compares them. The setters store values unchecked; ranges are tested
 * when text is parsed and, for overflow, when hours are added. Shifting leaves the object alone
 * and returns a new one, and the hour range test builds its lower and upper limits that way before
 * comparing. Comparison results describe the other object relative to this one. Failures are
 * mostly reported through the shared Logger along with a null, false or 0 result.
 */
#include "util/datetimehelper.h"

#include "util/logger.h"
#include "util/stringtools.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

namespace nrv {

namespace {

constexpr const char* kTimestampLabel = "TIMESTAMP:";

// asctime's layout ("Sun Sep 16 01:03:52 1973\n") written without the C library's static
// buffer and without indexing its name tables with unnormalised fields.
std::string asctimeText(const struct tm& t) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* day = (t.tm_wday >= 0 && t.tm_wday < 7) ? kDays[t.tm_wday] : "???";
    const char* month = (t.tm_mon >= 0 && t.tm_mon < 12) ? kMonths[t.tm_mon] : "???";
    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), "%.3s %.3s%3d %.2d:%.2d:%.2d %lld\n", day, month, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec, static_cast<long long>(t.tm_year) + 1900);
    return buffer;
}

// Cuts a field by position; a field that starts at or past the end of its piece is empty and
// reads as 0, so a short piece fails the range checks instead of reading outside the text.
int fieldAt(const std::string& piece, std::size_t start, std::size_t length) {
    if (start >= piece.size()) {
        return 0;
    }
    return StringTools::toInt(piece.substr(start, length));
}

// The sign is that of the first argument seen from the second: sign(2023, 2024) is -1. The compare
// methods pass the other object's field first, so a negative result there means that the other one
// is earlier.
int sign(int otherValue, int ownValue) {
    if (otherValue < ownValue) {
        return -1;
    }
    if (otherValue > ownValue) {
        return 1;
    }
    return 0;
}

// Callers widen to long long before they add or subtract, so the sum itself cannot overflow before
// it is tested here.
bool fitsInt(long long value) { return value >= INT_MIN && value <= INT_MAX; }

} // namespace

// All fields start at 0, which is no valid month or day, so the object stands for no date until it
// is filled.
DateTimeHelper::DateTimeHelper(RuntimeData* runtimeData)
    : mMonth(0), mDay(0), mYear(0), mHour(0), mMinute(0), mSecond(0), mRuntimeData(runtimeData) {}

DateTimeHelper::~DateTimeHelper() = default;

// The caller owns the returned object and has to delete it. A null runtimeData gives null without
// a log line; a failed allocation or clock conversion gives null with one.
DateTimeHelper* DateTimeHelper::now(RuntimeData* runtimeData, bool utc) {
    if (runtimeData == nullptr) {
        return nullptr;
    }
    DateTimeHelper* result = new (std::nothrow) DateTimeHelper(runtimeData);
    if (result == nullptr) {
        Logger::getInstance()->logError("Unable to allocate memory for our DateTimeHelper object!");
        return nullptr;
    }
    const bool filled = utc ? result->getCurrentDateTimeUtc() : result->getCurrentDateTimeLocal();
    if (!filled) {
        Logger::getInstance()->logError("Failed to get the current date and time for our DateTimeHelper object!");
        delete result;
        return nullptr;
    }
    return result;
}

namespace {

// Writes the fields only after the conversion succeeded, so a failure leaves the caller's values
// as they were.
bool fillFromClock(bool utc, int& month, int& day, int& year, int& hour, int& minute, int& second) {
    // localtime_r, unlike localtime, is not required to read the time zone setting itself, so it
    // is loaded first.
    tzset();
    const time_t clock = time(nullptr);
    struct tm parts {};
    const bool converted = utc ? gmtime_r(&clock, &parts) != nullptr : localtime_r(&clock, &parts) != nullptr;
    if (!converted) {
        return false;
    }
    // struct tm counts months from 0 and years from 1900: tm_mon 0 and tm_year 124 become month 1
    // and year 2024. addOrSubtractHours() undoes both offsets before it calls mktime.
    month = parts.tm_mon + 1;
    day = parts.tm_mday;
    year = parts.tm_year + 1900;
    hour = parts.tm_hour;
    minute = parts.tm_min;
    second = parts.tm_sec;
    return true;
}

} // namespace

bool DateTimeHelper::getCurrentDateTimeUtc() { return fillFromClock(true, mMonth, mDay, mYear, mHour, mMinute, mSecond); }

bool DateTimeHelper::getCurrentDateTimeLocal() {
    return fillFromClock(false, mMonth, mDay, mYear, mHour, mMinute, mSecond);
}

int DateTimeHelper::getMonth() { return mMonth; }
int DateTimeHelper::getDay() { return mDay; }
int DateTimeHelper::getYear() { return mYear; }
int DateTimeHelper::getHour() { return mHour; }
int DateTimeHelper::getMinute() { return mMinute; }
int DateTimeHelper::getSecond() { return mSecond; }

void DateTimeHelper::setMonth(int month) { mMonth = month; }
void DateTimeHelper::setDay(int day) { mDay = day; }
void DateTimeHelper::setYear(int year) { mYear = year; }
void DateTimeHelper::setHour(int hour) { mHour = hour; }
void DateTimeHelper::setMinute(int minute) { mMinute = minute; }
void DateTimeHelper::setSecond(int second) { mSecond = second; }

// Returns a new object that the caller owns, or null when the shift fails; this object keeps its
// fields. A negative number of hours goes back in time.
DateTimeHelper* DateTimeHelper::addOrSubtractHours(int hours) {
    // Fields are stored unchecked; ones that cannot be handed to mktime, or a shift that would
    // overflow, are refused rather than wrapped.
    const long long shiftedHour = static_cast<long long>(mHour) + hours;
    if (!fitsInt(static_cast<long long>(mYear) - 1900) || !fitsInt(static_cast<long long>(mMonth) - 1) ||
        !fitsInt(shiftedHour)) {
        Logger::getInstance()->logError("Unable to shift the date/time " + asString() + " by " +
                                        StringTools::fromInt(hours) + " hour(s)!");
        return nullptr;
    }

    struct tm parts {};
    parts.tm_sec = mSecond;
    parts.tm_min = mMinute;
    parts.tm_hour = mHour;
    parts.tm_mday = mDay;
    parts.tm_mon = mMonth - 1;
    parts.tm_year = mYear - 1900;
    // A negative value lets mktime work out whether daylight saving time applies; 0 would claim
    // standard time for summer dates as well.
    parts.tm_isdst = -1;
    Logger::getInstance()->logDebug("The date/time to add " + StringTools::fromInt(hours) +
                                    " hour(s) to : " + asctimeText(parts));

    // The shift is an hour outside 0 to 23 that mktime carries into the date. Hour 23 plus 5 gives
    // 28, which becomes hour 4 of the next day; hour 1 minus 3 gives -2, which becomes hour 22 of
    // the day before, daylight saving changes aside.
    parts.tm_hour = static_cast<int>(shiftedHour);
    tzset();
    // mktime normalises the fields in place. Its result of -1 is also a valid time, so only the
    // overflow it reports through errno (fields it cannot normalise) is refused, as is a year
    // that no longer fits the field.
    errno = 0;
    const bool overflowed = mktime(&parts) == static_cast<time_t>(-1) && errno == EOVERFLOW;
    if (overflowed || !fitsInt(static_cast<long long>(parts.tm_year) + 1900)) {
        Logger::getInstance()->logError("Unable to shift the date/time " + asString() + " by " +
                                        StringTools::fromInt(hours) + " hour(s)!");
        return nullptr;
    }
    Logger::getInstance()->logDebug("The date/time with " + StringTools::fromInt(hours) +
                                    " hour(s) added is : " + asctimeText(parts));

    DateTimeHelper* result = new (std::nothrow) DateTimeHelper(mRuntimeData);
    if (result == nullptr) {
        Logger::getInstance()->logError("Not enough memory to allocate a new DateTimeHelper object!!");
        return nullptr;
    }
    result->mMonth = parts.tm_mon + 1;
    result->mDay = parts.tm_mday;
    // Cannot overflow: the same sum was tested with fitsInt() above.
    result->mYear = parts.tm_year + 1900;
    result->mHour = parts.tm_hour;
    result->mMinute = parts.tm_min;
    result->mSecond = parts.tm_sec;
    return result;
}

// Looks at the year first, then the month, then the day, and the first difference decides. With
// 12/31/2023 as other and 1/1/2024 here the year alone gives -1. A null other is logged and yields
// 0, the same value as equal dates.
int DateTimeHelper::compareDate(DateTimeHelper* other) {
    if (other == nullptr) {
        Logger::getInstance()->logError("Unable to compare dates, because the date to compare with was NULL!");
        return 0;
    }
    const int byYear = sign(other->mYear, mYear);
    if (byYear != 0) {
        return byYear;
    }
    const int byMonth = sign(other->mMonth, mMonth);
    if (byMonth != 0) {
        return byMonth;
    }
    return sign(other->mDay, mDay);
}

// Without withSeconds two times within the same minute are equal: 10:30:05 and 10:30:59 give 0.
// The date is not looked at, so compare() calls this only once the dates are equal. A null other
// yields 0 here too.
int DateTimeHelper::compareTime(DateTimeHelper* other, bool withSeconds) {
    if (other == nullptr) {
        Logger::getInstance()->logError("Unable to compare times, because the time to compare with was NULL!");
        return 0;
    }
    const int byHour = sign(other->mHour, mHour);
    if (byHour != 0) {
        return byHour;
    }
    const int byMinute = sign(other->mMinute, mMinute);
    if (byMinute != 0 || !withSeconds) {
        return byMinute;
    }
    return sign(other->mSecond, mSecond);
}

// The time counts only between equal dates: a different date decides at once, whatever the hours
// are.
int DateTimeHelper::compare(DateTimeHelper* other, bool withTime, bool withSeconds) {
    const int dateResult = compareDate(other);
    Logger::getInstance()->logDebug("Date result : " + StringTools::fromInt(dateResult));
    if (dateResult != 0 || !withTime) {
        return dateResult;
    }
    return compareTime(other, withSeconds);
}

// Whether other lies between this time minus hours and this time plus hours, both limits included.
// Seconds are ignored: with 12:30:45 here and a range of 2 hours, 10:30:00 is accepted and
// 10:29:59 is refused on the same day. A range of 0 accepts only the same minute. False also
// stands for a null other and for limits that could not be calculated.
bool DateTimeHelper::withinHourRange(DateTimeHelper* other, unsigned int hours) {
    if (other == nullptr) {
        Logger::getInstance()->logError("The pointer to compare the date/time was NULL!");
        return false;
    }
    const std::string hoursText = StringTools::stringFromUlong(hours);
    // A range wider than an int of hours cannot be shifted; treat it as a failed calculation.
    std::unique_ptr<DateTimeHelper> low(hours <= static_cast<unsigned int>(INT_MAX)
                                            ? addOrSubtractHours(-static_cast<int>(hours))
                                            : nullptr);
    if (!low) {
        Logger::getInstance()->logError("Unable to calculate a time " + hoursText + " hour(s) in the past!");
        return false;
    }
    std::unique_ptr<DateTimeHelper> high(hours <= static_cast<unsigned int>(INT_MAX)
                                             ? addOrSubtractHours(static_cast<int>(hours))
                                             : nullptr);
    if (!high) {
        Logger::getInstance()->logError("Unable to calculate a time " + hoursText + " hour(s) in the future!");
        return false;
    }
    // A negative result means that other is earlier than the lower limit; at the upper limit the
    // refused sign is the opposite one.
    if (low->compare(other, true, false) < 0) {
        Logger::getInstance()->logDebug("The time provided was older than the allowed range!");
        return false;
    }
    if (high->compare(other, true, false) > 0) {
        Logger::getInstance()->logDebug("The time provided was too far in the future from the allowed range!");
        return false;
    }
    return true;
}

// Month, day and hour are printed without padding. The error paths of addOrSubtractHours() use
// this text, so it has to work for fields that hold no valid date.
std::string DateTimeHelper::asString() {
    return StringTools::fromInt(mMonth) + "/" + StringTools::fromInt(mDay) + "/" + StringTools::fromInt(mYear) +
           "   " + StringTools::fromInt(mHour) + ":" + StringTools::withLeadingZero(StringTools::fromInt(mMinute)) +
           ":" + StringTools::withLeadingZero(StringTools::fromInt(mSecond));
}

std::string DateTimeHelper::toString() { return "DateTimeHelper -- " + asString(); }

// The slash is looked for first, so a text with both a slash and a dash is read as a slashed date.
bool DateTimeHelper::fromDateString(std::string text) {
    if (StringTools::findNextStringMatch(text, "/", 0, false) != std::string::npos) {
        Logger::getInstance()->logDebug("Date string '" + text + "' appears to be a 'slashed date'.");
        return fromSlashedDate(text);
    }
    if (StringTools::findNextStringMatch(text, "-", 0, false) != std::string::npos) {
        Logger::getInstance()->logDebug("Date string '" + text + "' appears to be an QV style date.");
        return fromQvStyleDate(text);
    }
    Logger::getInstance()->logError("Unknown date format : " + text);
    return false;
}

// Reads month/day/year, as in "1/15/2024". Only the date fields are set; hour, minute and second
// keep what they held. The fields are written before they are checked, so after a refused range
// the object holds the refused values.
bool DateTimeHelper::fromSlashedDate(std::string text) {
    if (StringTools::stringIsEmpty(text)) {
        Logger::getInstance()->logError(
            "Attempt to convert empty string to date in DateTimeHelper::fromDateString()!");
        return false;
    }
    const std::vector<std::string> pieces = StringTools::split(text, std::string("/"));
    if (pieces.size() != 3) {
        Logger::getInstance()->logError(
            "Failed to parse the date string provided in DateTimeHelper::fromDateString()!");
        return false;
    }
    mMonth = StringTools::toInt(pieces[0]);
    mDay = StringTools::toInt(pieces[1]);
    mYear = StringTools::toInt(pieces[2]);
    return verifyParsedDate(text);
}

// Reads year, month and day, a dash, then hour, minute and second, all by position:
// "TIMESTAMP:20240115-134512" is 1/15/2024 13:45:12. The label is optional. A text refused for its
// shape or for a piece that is not numeric leaves the fields untouched; one refused by the range
// checks has already replaced them.
bool DateTimeHelper::fromQvStyleDate(std::string text) {
    if (StringTools::stringIsEmpty(text)) {
        Logger::getInstance()->logError("Date string to parse was empty!");
        return false;
    }
    std::string rest = text;
    if (StringTools::startsWith(rest, kTimestampLabel)) {
        rest = rest.substr(std::string(kTimestampLabel).size());
    }
    Logger::getInstance()->logDebug("Date, stripped of the timestamp label : " + rest);

    const std::vector<std::string> pieces = StringTools::split(rest, std::string("-"));
    if (pieces.size() != 2) {
        Logger::getInstance()->logError("The date '" + text + "' does not appear to be a valid QV style date!");
        return false;
    }
    if (!StringTools::stringIsNumeric(pieces[0])) {
        Logger::getInstance()->logError("The first portion of the date is not numeric!  Value : " + pieces[0]);
        return false;
    }
    if (!StringTools::stringIsNumeric(pieces[1])) {
        Logger::getInstance()->logError("The second portion of the date is not numeric!  Value : " + pieces[1]);
        return false;
    }

    // Digits behind the last position are ignored. A first piece of "202401" ends before position
    // 6, so the day reads as 0 and verifyParsedDate() refuses it.
    mYear = fieldAt(pieces[0], 0, 4);
    mMonth = fieldAt(pieces[0], 4, 2);
    mDay = fieldAt(pieces[0], 6, 2);
    mHour = fieldAt(pieces[1], 0, 2);
    mMinute = fieldAt(pieces[1], 2, 2);
    mSecond = fieldAt(pieces[1], 4, 2);

    return verifyParsedDate(text) && verifyParsedTime(text);
}

// Checks each field by itself: the highest day is 31 whatever the month. The text is used only in
// the log messages.
bool DateTimeHelper::verifyParsedDate(std::string text) {
    if (mMonth < 1 || mMonth > 12) {
        Logger::getInstance()->logError("Invalid month while parsing date string : " + text);
        return false;
    }
    if (mDay < 1 || mDay > 31) {
        Logger::getInstance()->logError("Invalid day while parsing date string : " + text);
        return false;
    }
    if (mYear < 1900 || mYear > 9999) {
        Logger::getInstance()->logError("Invalid year while parsing date string : " + text);
        return false;
    }
    return true;
}

// Fields that a short time piece did not reach hold 0 and pass: "13" alone reads as 13:00:00.
bool DateTimeHelper::verifyParsedTime(std::string text) {
    if (mHour > 23) {
        Logger::getInstance()->logError("Invalid hour while parsing string : " + text);
        return false;
    }
    if (mMinute > 60) {
        Logger::getInstance()->logError("Invalid minute while parsing string : " + text);
        return false;
    }
    if (mSecond > 60) {
        Logger::getInstance()->logError("Invalid seconds while parsing string : " + text);
        return false;
    }
    return true;
}

} // namespace nrv
