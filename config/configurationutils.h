// Setting values of the profile the user selected.
#pragma once

#include <string>

namespace nrv {

class RuntimeData;
class SettingElement;

// Answers what the configuration gives for setting id N in the selected
// profile. A missing setting and an empty value both give "".
class ConfigurationUtils {
public:
    explicit ConfigurationUtils(RuntimeData* runtime);
    ~ConfigurationUtils();

    SettingElement* getSettingElementFromProfileById(int sectionId, int settingId);
    std::string getAdditionalValueFromProfileById(int sectionId, int settingId, bool warn);
    std::string getAdditionalValueFromProfileById(int sectionId, int settingId);
    // Sections 0, 1 and 2 in that order; the first value that is not blank wins.
    std::string getAdditionalValueFromProfileWithoutSection(int settingId);
    std::string getRequiredValueFromProfileById(int sectionId, int settingId, bool warn);

private:
    RuntimeData* mRuntimeData;  // not owned
};

}  // namespace nrv
