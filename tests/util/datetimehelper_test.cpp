/*
 * Tests DateTimeHelper, a set of month, day, year, hour, minute and second fields, through
 * parsing, printing, comparing, shifting by hours and reading the clock. The fixture pins the time
 * zone to UTC and builds values through the setters, without going through a parser. Many tests
 * also open a CapturedLog, call mark() before the step of interest and compare the lines logged
 * after it, since the reason for a refusal shows only there. Shifted values and the current time
 * come back as pointers the caller owns, so they go straight into a unique_ptr.
 */
#include "util/datetimehelper.h"

#include "tests/util/capturedlog.h"
#include "worker/runtimedata.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace nrv {
namespace {

using test::CapturedLog;

// Holds the RuntimeData whose address the values are built with. As a fixture member it outlives
// the values a test body creates.
class DateTimeHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shifting goes through mktime, which reads the local zone: pin it before any time call.
        setenv("TZ", "UTC", 1);
        // Makes the C library read TZ again, so that time calls which do not do so themselves
        // follow the new zone as well.
        tzset();
    }

    // Months count from 1 and years are written in full, unlike in struct tm. The caller owns the
    // result.
    std::unique_ptr<DateTimeHelper> make(int month, int day, int year, int hour, int minute, int second) {
        std::unique_ptr<DateTimeHelper> value(new DateTimeHelper(&runtime));
        value->setMonth(month);
        value->setDay(day);
        value->setYear(year);
        value->setHour(hour);
        value->setMinute(minute);
        value->setSecond(second);
        return value;
    }

    RuntimeData runtime;
};

TEST_F(DateTimeHelperTest, NewValueIsAllZeroAndPrints) {
    DateTimeHelper value(&runtime);
    // Minutes and seconds are padded to two digits; month, day and hour are not, and three spaces
    // part the date from the time.
    EXPECT_EQ(value.asString(), "0/0/0   0:00:00");
    EXPECT_EQ(make(3, 3, 2017, 9, 5, 7)->asString(), "3/3/2017   9:05:07");
    EXPECT_EQ(make(12, 31, 2016, 23, 59, 10)->toString(), "DateTimeHelper -- 12/31/2016   23:59:10");
}

TEST_F(DateTimeHelperTest, ParsesBothFormats) {
    CapturedLog log;
    struct Case {
        const char* text;
        int month, day, year, hour, minute, second;
    };
    // The undelimited form is cut by position: in 20170314-093005 characters 0 to 3 are the year,
    // 4 and 5 the month, 6 and 7 the day, and after the dash hour, minute and second take two
    // characters each. So in 20170314-9 the hour is 9, and the minute and second, with no digits
    // left, are 0.
    const Case cases[] = {
        {"3/14/2017", 3, 14, 2017, 0, 0, 0},
        {"TIMESTAMP:20170314-093005", 3, 14, 2017, 9, 30, 5},
        {"20170314-093005", 3, 14, 2017, 9, 30, 5},
        {"20170314-096060", 3, 14, 2017, 9, 60, 60},  // 60 is the bound for minutes and seconds
        {"2/31/2017", 2, 31, 2017, 0, 0, 0},          // day 31 for every month
        {"1/2/2017-3", 1, 2, 2017, 0, 0, 0},           // slashed wins; the year reads 2017
        {" 3/ 4/ 2017", 3, 4, 2017, 0, 0, 0},
        {"2017031499-09300599", 3, 14, 2017, 9, 30, 5},  // characters beyond the fields are ignored
        {"20170314-9", 3, 14, 2017, 9, 0, 0},         // a short time piece reads the digits present
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new value for each case, so that a field the parser does not set reads 0 instead of
        // the previous case's number.
        DateTimeHelper value(&runtime);
        ASSERT_TRUE(value.fromDateString(c.text));
        EXPECT_EQ(value.getMonth(), c.month);
        EXPECT_EQ(value.getDay(), c.day);
        EXPECT_EQ(value.getYear(), c.year);
        EXPECT_EQ(value.getHour(), c.hour);
        EXPECT_EQ(value.getMinute(), c.minute);
        EXPECT_EQ(value.getSecond(), c.second);
    }
    // An accepted date must not log an error on the way, whichever format it has.
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(DateTimeHelperTest, SlashedDateLeavesTheTimeAsItWas) {
    CapturedLog log;
    // Starting from a nonzero time tells "left alone" apart from "reset to 0", which a fresh value
    // cannot show.
    std::unique_ptr<DateTimeHelper> value = make(1, 1, 2000, 8, 9, 10);
    ASSERT_TRUE(value->fromDateString("3/14/2017"));
    EXPECT_EQ(value->asString(), "3/14/2017   8:09:10");
    EXPECT_TRUE(log.contains("*DEBUG* Date string '3/14/2017' appears to be a 'slashed date'."));
    log.mark();
    ASSERT_TRUE(value->fromDateString("TIMESTAMP:20170314-093005"));
    EXPECT_EQ(log.linesWith(test::kDebugPrefix),
              (std::vector<std::string>{"Date string 'TIMESTAMP:20170314-093005' appears to be an QV style date.",
                                        "Date, stripped of the timestamp label : 20170314-093005"}));
}

TEST_F(DateTimeHelperTest, RefusedDatesLogTheirReason) {
    CapturedLog log;
    struct Case {
        const char* text;
        const char* error;
    };
    // The table also fixes the order of the checks. "2-0930" has year 2, which is out of range
    // too, yet the month is reported, so the month is checked before the year. "201703-0930" has a
    // good year and month 3, so the day, read as 0, is what fails. Range errors quote the whole
    // input, label included, while the "not numeric" errors quote only the piece at fault.
    const Case cases[] = {
        {"20170314-240000", "Invalid hour while parsing string : 20170314-240000"},
        {"20170314-236100", "Invalid minute while parsing string : 20170314-236100"},
        {"20170314-230061", "Invalid seconds while parsing string : 20170314-230061"},
        {"13/1/2017", "Invalid month while parsing date string : 13/1/2017"},
        {"0/1/2017", "Invalid month while parsing date string : 0/1/2017"},
        {"1/32/2017", "Invalid day while parsing date string : 1/32/2017"},
        {"1/1/1899", "Invalid year while parsing date string : 1/1/1899"},
        {"1/1/10000", "Invalid year while parsing date string : 1/1/10000"},
        {"TIMESTAMP:18991231-000000", "Invalid year while parsing date string : TIMESTAMP:18991231-000000"},
        {"2017-03-14", "The date '2017-03-14' does not appear to be a valid QV style date!"},
        {"2017a314-093005", "The first portion of the date is not numeric!  Value : 2017a314"},
        {"20170314-09:30", "The second portion of the date is not numeric!  Value : 09:30"},
        {"-093005", "The first portion of the date is not numeric!  Value : "},
        {"1/2", "Failed to parse the date string provided in DateTimeHelper::fromDateString()!"},
        {"1/2/3/4", "Failed to parse the date string provided in DateTimeHelper::fromDateString()!"},
        {"TIMESTAMP:", "Unknown date format : TIMESTAMP:"},
        {"20170314 093005", "Unknown date format : 20170314 093005"},
        {"", "Unknown date format : "},
        // Fields that start past the end of a short piece read as 0 and fail the checks.
        {"2017-0930", "Invalid month while parsing date string : 2017-0930"},
        {"201703-0930", "Invalid day while parsing date string : 201703-0930"},
        {"2-0930", "Invalid month while parsing date string : 2-0930"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.mark();
        DateTimeHelper value(&runtime);
        EXPECT_FALSE(value.fromDateString(c.text));
        // Comparing the whole vector also requires that each refused date logs exactly one error.
        EXPECT_EQ(log.errors(), std::vector<std::string>{c.error});
    }
}

TEST_F(DateTimeHelperTest, SingleFormatParsersRefuseBlankText) {
    CapturedLog log;
    DateTimeHelper value(&runtime);
    // Called directly, this parser words the refusal itself; through fromDateString() the same
    // text ends as "Unknown date format".
    EXPECT_FALSE(value.fromQvStyleDate("TIMESTAMP:"));
    EXPECT_EQ(log.errors(), std::vector<std::string>{"The date 'TIMESTAMP:' does not appear to be a valid QV style date!"});
    log.mark();
    EXPECT_FALSE(value.fromQvStyleDate(" "));
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Date string to parse was empty!"});
    log.mark();
    EXPECT_FALSE(value.fromSlashedDate("\t"));
    EXPECT_EQ(log.errors(), std::vector<std::string>{
                                "Attempt to convert empty string to date in DateTimeHelper::fromDateString()!"});
}

TEST_F(DateTimeHelperTest, ComparisonsGiveTheSignOfOtherMinusThis) {
    CapturedLog log;
    std::unique_ptr<DateTimeHelper> base = make(6, 15, 2017, 12, 30, 30);
    struct Case {
        int month, day, year, hour, minute, second;
        int date, timeWithSeconds, timeWithoutSeconds, full;
    };
    // The last four columns are the expected signs. For 6/16/2017 0:00:00 against the base of
    // 6/15/2017 12:30:30, the date gives 1 and the time of day gives -1; the full comparison is 1,
    // because the time counts only when the dates are equal.
    const Case cases[] = {
        {6, 15, 2017, 12, 30, 30, 0, 0, 0, 0},
        {6, 15, 2017, 12, 30, 31, 0, 1, 0, 1},
        {6, 15, 2017, 12, 30, 29, 0, -1, 0, -1},
        {6, 15, 2017, 11, 59, 59, 0, -1, -1, -1},
        {6, 16, 2017, 0, 0, 0, 1, -1, -1, 1},
        {5, 30, 2017, 23, 0, 0, -1, 1, 1, -1},
        {1, 1, 2018, 0, 0, 0, 1, -1, -1, 1},
        {12, 31, 2016, 12, 30, 30, -1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DateTimeHelper> other = make(c.month, c.day, c.year, c.hour, c.minute, c.second);
        SCOPED_TRACE(other->asString());
        EXPECT_EQ(base->compareDate(other.get()), c.date);
        EXPECT_EQ(base->compareTime(other.get(), true), c.timeWithSeconds);
        EXPECT_EQ(base->compareTime(other.get(), false), c.timeWithoutSeconds);
        EXPECT_EQ(base->compare(other.get(), true, true), c.full);
        // With the second argument false the time is left out, so the result must equal that of
        // the date alone.
        EXPECT_EQ(base->compare(other.get(), false, true), c.date);
    }
    log.mark();
    // Only the seconds differ, by 15, so with seconds left out the two values count as equal.
    std::unique_ptr<DateTimeHelper> later = make(6, 15, 2017, 12, 30, 45);
    EXPECT_EQ(base->compare(later.get(), true, false), 0);
    // All levels are compared here, so the date result must be the only line logged.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"*DEBUG* Date result : 0"});
}

TEST_F(DateTimeHelperTest, ShiftingNormalisesAcrossMonthAndYear) {
    CapturedLog log;
    struct Case {
        int month, day, year, hour, minute;
        int hours;
        const char* want;
    };
    // 2016 is a leap year, so one hour before 0:30 on 3/1 falls on 2/29, while in 2017 it falls on
    // 2/28. A shift of 0 must still return a separate object, since the original and the result
    // are each freed by their own unique_ptr.
    const Case cases[] = {
        {12, 31, 2016, 23, 30, 1, "1/1/2017   0:30:00"},
        {3, 1, 2016, 0, 30, -1, "2/29/2016   23:30:00"},
        {3, 1, 2017, 0, 30, -1, "2/28/2017   23:30:00"},
        {6, 15, 2017, 12, 0, 0, "6/15/2017   12:00:00"},
        {6, 15, 2017, 12, 0, 48, "6/17/2017   12:00:00"},
        {6, 15, 2017, 12, 0, -7, "6/15/2017   5:00:00"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DateTimeHelper> value = make(c.month, c.day, c.year, c.hour, c.minute, 0);
        SCOPED_TRACE(value->asString() + " shifted by " + std::to_string(c.hours));
        std::unique_ptr<DateTimeHelper> shifted(value->addOrSubtractHours(c.hours));
        ASSERT_NE(shifted, nullptr);
        EXPECT_EQ(shifted->asString(), c.want);
        EXPECT_EQ(value->getHour(), c.hour);  // the original stays
    }

    log.mark();
    std::unique_ptr<DateTimeHelper> newYear(make(12, 31, 2016, 23, 30, 0)->addOrSubtractHours(1));
    // The day is padded to two columns, as asctime() does, hence the two spaces in "Jan  1".
    EXPECT_EQ(log.linesWith(test::kDebugPrefix),
              (std::vector<std::string>{"The date/time to add 1 hour(s) to : Sun Dec 31 23:30:00 2016",
                                        "The date/time with 1 hour(s) added is : Sun Jan  1 00:30:00 2017"}));
}

TEST_F(DateTimeHelperTest, ShiftingRefusesFieldsThatWouldOverflow) {
    CapturedLog log;
    // The last hour of the largest year: the next one has no year that fits.
    std::unique_ptr<DateTimeHelper> huge = make(12, 31, INT_MAX, 23, 0, 0);
    // struct tm, which mktime works on, counts years from 1900, so the shifted year would still
    // fit there as INT_MAX - 1899. Adding the 1900 back is the step that exceeds an int.
    EXPECT_EQ(huge->addOrSubtractHours(1), nullptr);
    EXPECT_EQ(log.errors().size(), 1u);

    log.mark();
    // Here the hour is the field at its limit: INT_MAX + 1 exceeds an int before any normalising
    // could take place.
    std::unique_ptr<DateTimeHelper> late = make(1, 1, 2017, INT_MAX, 0, 0);
    EXPECT_EQ(late->addOrSubtractHours(1), nullptr);
    EXPECT_EQ(log.errors().size(), 1u);

    log.mark();
    std::unique_ptr<DateTimeHelper> noon = make(1, 1, 2017, 12, 0, 0);
    std::unique_ptr<DateTimeHelper> other = make(1, 1, 2017, 12, 0, 0);
    // The range is more hours than an int can hold, so the start of the window cannot be
    // calculated, and the answer is false even for two identical times.
    EXPECT_FALSE(noon->withinHourRange(other.get(), UINT_MAX));
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Unable to calculate a time 4294967295 hour(s) in the past!"});
}

TEST_F(DateTimeHelperTest, WithinHourRangeIsInclusiveToTheMinute) {
    CapturedLog log;
    std::unique_ptr<DateTimeHelper> server = make(6, 15, 2017, 12, 0, 30);
    struct Case {
        int day, hour, minute, second;
        bool want;
        const char* debug;
    };
    // With 7 hours either side of 12:00:30 the window runs from minute 5:00 to minute 19:00.
    // Seconds do not count: 19:00:59 is accepted although it is 29 seconds past 19:00:30, and
    // 19:01:00 is refused. The cases on the 14th and 16th have the server's own hour, so they fail
    // only if the date is taken into account.
    const Case cases[] = {
        {15, 5, 0, 59, true, nullptr},
        {15, 19, 0, 59, true, nullptr},
        {15, 12, 0, 0, true, nullptr},
        {15, 4, 59, 59, false, "The time provided was older than the allowed range!"},
        {15, 19, 1, 0, false, "The time provided was too far in the future from the allowed range!"},
        {14, 12, 0, 0, false, "The time provided was older than the allowed range!"},
        {16, 12, 0, 0, false, "The time provided was too far in the future from the allowed range!"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DateTimeHelper> other = make(6, c.day, 2017, c.hour, c.minute, c.second);
        SCOPED_TRACE(other->asString());
        log.mark();
        EXPECT_EQ(server->withinHourRange(other.get(), 7), c.want);
        // A null debug text marks a case inside the range, for which no log line is checked.
        if (c.debug != nullptr) {
            EXPECT_TRUE(log.contains(std::string(test::kDebugPrefix) + c.debug));
        }
    }
    log.mark();
    EXPECT_FALSE(server->withinHourRange(nullptr, 7));
    EXPECT_EQ(log.errors(), std::vector<std::string>{"The pointer to compare the date/time was NULL!"});
}

TEST_F(DateTimeHelperTest, NowReadsTheClock) {
    EXPECT_EQ(DateTimeHelper::now(nullptr, true), nullptr);

    for (const bool utc : {true, false}) {
        SCOPED_TRACE(utc);
        // Reading the clock on both sides brackets the value, so the test holds even if a second
        // ticks over during the call.
        const time_t before = time(nullptr);
        std::unique_ptr<DateTimeHelper> current(DateTimeHelper::now(&runtime, utc));
        const time_t after = time(nullptr);
        ASSERT_NE(current, nullptr);
        struct tm parts {};
        // struct tm counts years from 1900 and months from 0, so the helper's fields are converted
        // back before timegm turns them into seconds.
        parts.tm_year = current->getYear() - 1900;
        parts.tm_mon = current->getMonth() - 1;
        parts.tm_mday = current->getDay();
        parts.tm_hour = current->getHour();
        parts.tm_min = current->getMinute();
        parts.tm_sec = current->getSecond();
        // Under TZ=UTC local time and UTC agree.
        const time_t read = timegm(&parts);
        EXPECT_LE(before, read);
        EXPECT_LE(read, after);
    }
}

} // namespace
} // namespace nrv
