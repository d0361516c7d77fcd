// One <setting> of a section: a check of the machine, by number, with its texts.
#pragma once

#include <cstdint>
#include <string>

namespace nrv {

class SettingElement {
public:
    // Marks a setting without an id. An id that converts to this same number is refused at the end
    // tag as well.
    static constexpr uint32_t kNoId = 2147483647u;

    SettingElement();
    ~SettingElement();

    bool startElement(std::string name);
    bool handleAttributes(std::string name, std::string value);
    bool parseAttributes(std::string name, std::string value);
    bool parseValue(std::string name, std::string text);
    bool endElement(std::string name, std::string text);

    void overrideHelpLink(std::string link);

    uint32_t mId = kNoId;
    bool mEnforceAdditionalValue = false;
    // This flag and mCanAutoFix start as true, so a file has to switch them off explicitly,
    // whereas the other flags start as false.
    bool mIsRequired = true;
    bool mCanAutoFix = true;
    std::string mAvOperator;
    std::string mAvDatatype;
    bool mIsInstall = false;
    std::string mOperator;
    int mRequireReboot = 0;
    std::string mIncorrectText;
    std::string mWhenRepairedText;
    std::string mRequiredValue;
    std::string mAdditionalValue;
    std::string mUnenforcedValue;
    std::string mHelpLink;
    std::string mInstallText;
    std::string mUninstallText;
    std::string mUninstallRegistryTitle;
    std::string mInstallCabName;
    std::string mInstallArguments;
    // True between a start tag and the setting's end tag; endElement uses it to tell nested texts
    // from the closing tag.
    bool mInSetting = false;
};

}  // namespace nrv
