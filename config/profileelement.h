// One <profile> of a network item: run-as flags, scripts, conditions and settings.
#pragma once

#include <string>

namespace nrv {

class ConditionsElement;
class SectionsElement;
class SettingElement;

class ProfileElement {
public:
    ProfileElement();
    ~ProfileElement();
    ProfileElement(const ProfileElement&) = delete;
    ProfileElement& operator=(const ProfileElement&) = delete;

    bool startElement(std::string name);
    bool handleAttributes(std::string name, std::string value);
    bool parseAttributes(std::string name, std::string value);
    bool parseValue(std::string name, std::string text);
    bool endElement(std::string name, std::string text);

    // The setting settingId of section sectionId, or null.
    SettingElement* getSetting(unsigned long sectionId, unsigned long settingId);
    // The first setting settingId found in section 0, 1 or 2, in that order, or null.
    SettingElement* getSetting(unsigned long settingId);
    // The value of the first condition keyed exactly "TYPE", or -1.
    int getInterfaceTypeUsed();

    bool mPreRunAs = false;
    bool mPostRunAs = false;
    bool mShowPreCreds = false;
    std::string mName;
    std::string mPreTransitionScript;
    std::string mPostTransitionScript;
    std::string mSuccessText;
    SectionsElement* mSections = nullptr;  // owned
    bool mInSections = false;
    ConditionsElement* mConditions = nullptr;  // owned
    bool mInConditions = false;
};

}  // namespace nrv
