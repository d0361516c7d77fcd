/*
 * Fills one setting from its attributes and nested text tags, using tables that tie each spelling
 * to a member. A start tag marks the setting as open; attributes are then converted and stored at
 * once, while a nested tag's text is stored when that tag ends. The setting's own end tag closes
 * it and checks that an id was given. Unknown names are logged and accepted, so a missing id is
 * what makes a setting fail.
 */
#include "config/settingelement.h"

#include <string_view>
#include <utility>

#include "config/configparser.h"
#include "util/logger.h"
#include "util/stringtools.h"

using namespace std::string_view_literals;

namespace nrv {

namespace {

// Setting texts are kept exactly as the tokenizer delivered them.
struct SettingText {
    std::string_view tag;
    std::string SettingElement::*field;
};

// Rows pair a tag with a pointer to the string member it fills, so parseValue needs no branch per
// tag. A new text needs a member and a row here.
constexpr SettingText kTexts[] = {
    {"incorrect_text", &SettingElement::mIncorrectText},
    {"when_repaired_text", &SettingElement::mWhenRepairedText},
    {"required_value", &SettingElement::mRequiredValue},
    {"additional_value", &SettingElement::mAdditionalValue},
    {"unenforced_value", &SettingElement::mUnenforcedValue},
    {"help_link", &SettingElement::mHelpLink},
    {"install_text", &SettingElement::mInstallText},
    {"uninstall_text", &SettingElement::mUninstallText},
    {"uninstall_registry_title", &SettingElement::mUninstallRegistryTitle},
    {"install_cab_name", &SettingElement::mInstallCabName},
    {"install_arguments", &SettingElement::mInstallArguments},
};

struct SettingFlag {
    std::string_view attribute;
    bool SettingElement::*field;
};

// Attributes listed here are converted to bool. One that is absent from the file leaves the
// default from the class in place.
constexpr SettingFlag kFlags[] = {
    {"enforce_additional_value", &SettingElement::mEnforceAdditionalValue},
    {"is_required", &SettingElement::mIsRequired},
    {"can_auto_fix", &SettingElement::mCanAutoFix},
    {"is_install", &SettingElement::mIsInstall},
};

struct SettingAttributeText {
    std::string_view attribute;
    std::string SettingElement::*field;
};

constexpr SettingAttributeText kAttributeTexts[] = {
    {"av_operator", &SettingElement::mAvOperator},
    {"av_datatype", &SettingElement::mAvDatatype},
    {"operator", &SettingElement::mOperator},
};

}  // namespace

SettingElement::SettingElement() = default;
SettingElement::~SettingElement() = default;

bool SettingElement::startElement(std::string)
{
    mInSetting = true;
    return true;
}

bool SettingElement::handleAttributes(std::string name, std::string value)
{
    return parseAttributes(name, value);
}

// Only the attribute's name arrives, not its element's, so attributes on tags nested in the
// setting are matched here too.
bool SettingElement::parseAttributes(std::string name, std::string value)
{
    if (name == "id"sv) {
        mId = ConfigParser::idFromString(value);
        return true;
    }
    if (name == "require_reboot"sv) {
        // A number, not a flag: "true" gives 0.
        mRequireReboot = StringTools::toInt(value);
        return true;
    }
    for (const SettingFlag& f : kFlags) {
        if (name == f.attribute) {
            this->*f.field = StringTools::boolFromString(value);
            return true;
        }
    }
    for (const SettingAttributeText& t : kAttributeTexts) {
        if (name == t.attribute) {
            this->*t.field = value;
            return true;
        }
    }
    Logger::getInstance()->logWarning("Unknown attribute '" + name + "'.");
    return true;
}

bool SettingElement::parseValue(std::string name, std::string text)
{
    for (const SettingText& t : kTexts) {
        if (name == t.tag) {
            this->*t.field = std::move(text);
            return true;
        }
    }
    // Returning true lets the parse go on past tags this code doesn't know.
    Logger::getInstance()->logWarning("Unknown tag <" + name + "> found in <setting> block!");
    return true;
}

bool SettingElement::endElement(std::string name, std::string text)
{
    // Any other end tag inside an open setting carries a text value; for example, "help_link" with
    // its text fills mHelpLink and skips the id check.
    if (name != "setting"sv && mInSetting)
        return parseValue(name, std::move(text));
    mInSetting = false;
    // The check waits for the end tag because attributes arrive one by one after the start tag.
    if (mId == kNoId) {
        Logger::getInstance()->logError("Setting id is invalid!!");
        return false;
    }
    return true;
}

// Replaces the link read from the file; the earlier value isn't kept.
void SettingElement::overrideHelpLink(std::string link)
{
    Logger::getInstance()->logDebugEncoded("Updated help link with the value '" + link + "'.");
    mHelpLink = link;
}

}  // namespace nrv
