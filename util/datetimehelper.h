#ifndef NRV_UTIL_DATETIMEHELPER_H
#define NRV_UTIL_DATETIMEHELPER_H

#include <string>

namespace nrv {

class RuntimeData;

// A plain calendar value (month, day, year, hour, minute, second) without a time zone of its
// own: whether it holds UTC or local time is up to whoever filled it.
class DateTimeHelper {
public:
    explicit DateTimeHelper(RuntimeData* runtimeData);
    ~DateTimeHelper();

    // A new object (owned by the caller) holding the current UTC or local time; null on failure
    // or for a null runtimeData.
    static DateTimeHelper* now(RuntimeData* runtimeData, bool utc);

    bool getCurrentDateTimeUtc();
    bool getCurrentDateTimeLocal();

    int getMonth();
    int getDay();
    int getYear();
    int getHour();
    int getMinute();
    int getSecond();

    void setMonth(int month);
    void setDay(int day);
    void setYear(int year);
    void setHour(int hour);
    void setMinute(int minute);
    void setSecond(int second);

    // A new normalised object (owned by the caller) shifted by the given hours; null on failure.
    DateTimeHelper* addOrSubtractHours(int hours);

    // -1, 0 or 1: the sign of (other - this).
    int compareDate(DateTimeHelper* other);
    int compareTime(DateTimeHelper* other, bool withSeconds);
    int compare(DateTimeHelper* other, bool withTime, bool withSeconds);

    bool withinHourRange(DateTimeHelper* other, unsigned int hours);

    std::string asString();
    std::string toString();

    bool fromDateString(std::string text);
    bool fromSlashedDate(std::string text);
    bool fromQvStyleDate(std::string text);
    bool verifyParsedDate(std::string text);
    bool verifyParsedTime(std::string text);

private:
    int mMonth;
    int mDay;
    int mYear;
    int mHour;
    int mMinute;
    int mSecond;
    RuntimeData* mRuntimeData;
};

} // namespace nrv

#endif
