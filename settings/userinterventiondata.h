#pragma once

#include <string>

namespace nrv {

// What a setting hands to the user interface when only the user can act. Read-only here; the
// handlers fill it through nrv::UserInterventionDataFactory.
class UserInterventionData {
public:
    UserInterventionData() = default;

    unsigned long settingId() const { return mSettingId; }
    std::string activityRequiredDisplayText() const { return mActivityRequiredDisplayText; }
    std::string postActivityDisplayText() const { return mPostActivityDisplayText; }
    std::string helpLink() const { return mHelpLink; }
    bool canBeInstalled() const { return mCanBeInstalled; }
    unsigned int simpleRequestId() const { return mSimpleRequestId; }
    bool isRequired() const { return mIsRequired; }
    std::string getSettingSpecificData() const { return mSettingSpecificData; }

protected:
    unsigned long mSettingId = 0;
    std::string mActivityRequiredDisplayText;
    std::string mPostActivityDisplayText;
    std::string mHelpLink;
    bool mCanBeInstalled = false;
    unsigned int mSimpleRequestId = 0;
    bool mIsRequired = false;
    std::string mSettingSpecificData;
};

}  // namespace nrv
