/*
 * Builds one network item from the events its parent passes down. Start tags create the profiles
 * or options block and raise a flag; while that flag is up, attributes and end tags go to the
 * block. Outside the blocks, names are looked up in the tables below, which map them to members of
 * the item. The block's own end tag lowers the flag, so start and end tags must come in pairs. The
 * item owns both blocks and deletes them.
 */
#include "config/networkitemelement.h"

#include <string_view>
#include <utility>

#include <cstdlib>
#include <memory>

#include "config/optionselement.h"
#include "config/profileselement.h"
#include "config/xmlutils.h"
#include "util/encoder.h"
#include "util/logger.h"
#include "util/stringtools.h"

using namespace std::string_view_literals;

namespace nrv {

namespace {

struct ItemFlag {
    std::string_view attribute;
    // Points to a member rather than into an object, so parseAttributes can use one constant table
    // for different items. The members must stay accessible from here for this to compile.
    bool NetworkItemElement::*field;
};

constexpr ItemFlag kFlags[] = {
    {"is_default", &NetworkItemElement::mIsDefault},
    {"force_nic_selection", &NetworkItemElement::mForceNicSelection},
    {"disable_domain", &NetworkItemElement::mDisableDomain},
    {"is_hidden", &NetworkItemElement::mIsHidden},
};

struct ItemNumber {
    std::string_view attribute;
    int NetworkItemElement::*field;
};

// A new numeric attribute needs only a row here and an int member; parseAttributes does the rest.
constexpr ItemNumber kNumbers[] = {
    {"enable_remote_upload", &NetworkItemElement::mEnableRemoteUpload},
    {"login_style", &NetworkItemElement::mLoginStyle},
    {"completion_behavior", &NetworkItemElement::mCompletionBehavior},
    {"submit_behavior", &NetworkItemElement::mSubmitBehavior},
    {"pre_credential_case", &NetworkItemElement::mPreCredentialCase},
    {"conflict", &NetworkItemElement::mConflict},
    {"dhcp_wait", &NetworkItemElement::mDhcpWait},
    {"migration_behavior", &NetworkItemElement::mMigrationBehavior},
    {"ttls_preference", &NetworkItemElement::mTtlsPreference},
    {"enable_android_reporting", &NetworkItemElement::mEnableAndroidReporting},
};

// Accepted for compatibility with older files; they carry nothing here.
constexpr std::string_view kIgnoredAttributes[] = {"show_pre_creds", "fix_automatically"};

struct ItemText {
    std::string_view tag;
    std::string NetworkItemElement::*field;
    bool unescape;  // display texts go through XmlUtils::fromXmlSafe
};

constexpr ItemText kTexts[] = {
    {"name", &NetworkItemElement::mName, true},
    {"description", &NetworkItemElement::mDescription, true},
    {"validation_url", &NetworkItemElement::mValidationUrl, false},
    {"validation_grep", &NetworkItemElement::mValidationGrep, false},
    {"endpoint_url", &NetworkItemElement::mEndpointUrl, false},
    {"username_description", &NetworkItemElement::mUsernameDescription, true},
    {"default_username", &NetworkItemElement::mDefaultUsername, true},
    {"password_description", &NetworkItemElement::mPasswordDescription, true},
    {"default_domain", &NetworkItemElement::mDefaultDomain, true},
    {"pre_credential_text", &NetworkItemElement::mPreCredentialText, true},
    {"pre_credential_link_name", &NetworkItemElement::mPreCredentialLinkName, true},
    {"pre_credential_link_url", &NetworkItemElement::mPreCredentialLinkUrl, false},
    {"pre_credential_regex", &NetworkItemElement::mPreCredentialRegex, false},
    {"pre_credential_replacement_regex", &NetworkItemElement::mPreCredentialReplacementRegex, false},
    {"pre_credential_suffix", &NetworkItemElement::mPreCredentialSuffix, true},
    {"authentication_assistance", &NetworkItemElement::mAuthenticationAssistance, false},
    {"ssid_conflict", &NetworkItemElement::mSsidConflict, false},
    {"message", &NetworkItemElement::mMessage, true},
    {"admin_info", &NetworkItemElement::mAdminInfo, true},
    {"registration_cookie", &NetworkItemElement::mRegistrationCookie, false},
    {"registration_url", &NetworkItemElement::mRegistrationUrl, false},
};

// The file carries the default password only in obfuscated form. A text that
// does not turn back into a password leaves the field empty; the text itself
// is never logged.
std::string deobfuscatePassword(const std::string& text)
{
    Encoder encoder;
    // The returned buffer is released with free, not delete, and the unique_ptr does so on both
    // ways out.
    std::unique_ptr<char, decltype(&std::free)> plain(encoder.nrvDeobfuscate(text.c_str()), &std::free);
    if (!plain) {
        // Building a std::string from a null pointer is undefined, so this case must leave first.
        Logger::getInstance()->logWarning(
            "Unable to decode the default password of a <network_item>.  It will be left empty.");
        return "";
    }
    return std::string(plain.get());
}

}  // namespace

NetworkItemElement::NetworkItemElement() = default;

NetworkItemElement::~NetworkItemElement()
{
    delete mProfiles;
    delete mOptions;
}

bool NetworkItemElement::startElement(std::string name)
{
    // The item's own tag opens no block; its attributes come next and reach parseAttributes.
    if (name == "network_item"sv)
        return true;
    // Profiles are tested first, so while that block is open a nested options tag goes to it
    // instead of replacing mOptions.
    if (name == "profiles"sv || mInProfiles) {
        if (name == "profiles"sv) {
            delete mProfiles;  // a repeated block replaces the earlier one
            mProfiles = new ProfilesElement();
            mInProfiles = true;
        }
        return mProfiles->startElement(std::move(name));
    }
    if (name == "options"sv || mInOptions) {
        if (name == "options"sv) {
            delete mOptions;
            mOptions = new OptionsElement();
            mInOptions = true;
        }
        return mOptions->startElement(std::move(name));
    }
    // Until the closing message tag, attributes are refused and unknown tags, such as inline
    // markup, raise no warning.
    if (name == "message"sv)
        mInMessage = true;
    return true;
}

bool NetworkItemElement::handleAttributes(std::string name, std::string value)
{
    if (mInProfiles && mProfiles)
        return mProfiles->handleAttributes(name, value);
    if (mInOptions && mOptions)
        return mOptions->handleAttributes(name, value);
    if (mInMessage)
        return false;  // markup with attributes inside a message is refused
    return parseAttributes(name, value);
}

// The three tables are searched in turn: is_hidden matches among the flags and is stored as a
// bool, while dhcp_wait falls through to the numbers. An unknown name is logged and accepted, so
// it doesn't end the parse.
bool NetworkItemElement::parseAttributes(std::string name, std::string value)
{
    for (const ItemFlag& f : kFlags) {
        if (name == f.attribute) {
            this->*f.field = StringTools::boolFromString(value);
            return true;
        }
    }
    for (const ItemNumber& n : kNumbers) {
        if (name == n.attribute) {
            this->*n.field = StringTools::toInt(value);
            return true;
        }
    }
    for (std::string_view ignored : kIgnoredAttributes)
        if (name == ignored)
            return true;
    Logger::getInstance()->logWarning("Unknown <network_item_element> attribute : " + name);
    return true;
}

bool NetworkItemElement::parseValue(std::string name, std::string text)
{
    for (const ItemText& t : kTexts) {
        if (name == t.tag) {
            // The row decides the treatment: description is unescaped first, while validation_url
            // is stored as it arrives.
            this->*t.field = t.unescape ? XmlUtils::fromXmlSafe(text) : text;
            return true;
        }
    }
    // Kept out of kTexts because this text has to be decoded, not just copied or unescaped.
    if (name == "default_password"sv) {
        mDefaultPassword = deobfuscatePassword(text);
        return true;
    }
    // This number comes as the text of an element, not as an attribute, so it isn't a row of
    // kNumbers.
    if (name == "registration_behavior"sv) {
        mRegistrationBehavior = StringTools::toInt(text);
        return true;
    }
    if (!mInMessage)
        Logger::getInstance()->logWarning("Unknown tag <" + name + "> found in <network_item> block!");
    return true;
}

// The flags alone pick the block, not the name, so a block's closing tag still reaches that block
// before its flag drops.
bool NetworkItemElement::endElement(std::string name, std::string text)
{
    if (mInProfiles && mProfiles) {
        // The text can be moved because it isn't read again, but the name is copied since the next
        // test needs it.
        bool result = mProfiles->endElement(name, std::move(text));
        if (name == "profiles"sv)
            mInProfiles = false;
        return result;
    }
    if (mInOptions && mOptions) {
        bool result = mOptions->endElement(name, std::move(text));
        if (name == "options"sv)
            mInOptions = false;
        return result;
    }
    if (name == "network_item"sv)
        return true;
    // The message's own text is stored by this call too, since message is a row of kTexts; its
    // flag drops afterwards.
    bool result = parseValue(name, text);
    if (name == "message"sv)
        mInMessage = false;
    return result;
}

}  // namespace nrv
