/*
 * Opens the read-only intervention record for writing: the class inherits the protected fields and
 * adds a setter for each. A field that isn't set keeps the base's default of zero, false or empty
 * text.
 */
#pragma once

#include <string>

#include "settings/userinterventiondata.h"

namespace nrv {

// Builds a record. It adds no fields, so deleting one through an nrv::UserInterventionData
// pointer releases everything.
class UserInterventionDataFactory : public UserInterventionData {
public:
    void setSettingId(unsigned long id) { mSettingId = id; }
    void setActivityRequiredDisplayText(std::string text) { mActivityRequiredDisplayText = std::move(text); }
    void setPostActivityDisplayText(std::string text) { mPostActivityDisplayText = std::move(text); }
    void setHelpLink(std::string link) { mHelpLink = std::move(link); }
    void setCanBeInstalled(bool canBeInstalled) { mCanBeInstalled = canBeInstalled; }
    void setSimpleRequestId(unsigned int id) { mSimpleRequestId = id; }
    void setIsRequired(bool required) { mIsRequired = required; }
    void setSettingSpecificData(std::string data) { mSettingSpecificData = std::move(data); }
};

// The base has no virtual destructor, so a field that makes this class larger must stop the build.
static_assert(sizeof(UserInterventionDataFactory) == sizeof(UserInterventionData),
              "the factory must add no state: records are deleted through the base");

}  // namespace nrv
