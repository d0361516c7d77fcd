/*
 * Carries the user's answer back as a plain value holder: one response code and three texts, each
 * with a setter and a getter. Nothing is checked here, so the reader must decide whether the code
 * is known and which texts matter.
 */
#pragma once

#include <string>

namespace nrv {

// The user's answer to an intervention; the response is one of the USER_ACTIVITY_* codes.
class UserInterventionActivity {
public:
    UserInterventionActivity() = default;

    void setActivityResponse(int response) { mActivityResponse = response; }
    int getActivityResponse() const { return mActivityResponse; }
    void setAdditionalValue(std::string value) { mAdditionalValue = std::move(value); }
    std::string getAdditionalValue() const { return mAdditionalValue; }
    void setRestartAppCommandLine(std::string commandLine) { mRestartAppCommandLine = std::move(commandLine); }
    std::string getRestartAppCommandLine() const { return mRestartAppCommandLine; }
    void setShortAppName(std::string name) { mShortAppName = std::move(name); }
    std::string getShortAppName() const { return mShortAppName; }

private:
    // Matches none of the answer codes, which run from 1 to 6, so it marks an unanswered record.
    int mActivityResponse = -1;
    std::string mAdditionalValue;
    std::string mRestartAppCommandLine;
    std::string mShortAppName;
};

}  // namespace nrv
