// One <network_item>: a network the user can choose, with its options and profiles.
#pragma once

#include <string>

namespace nrv {

class OptionsElement;
class ProfilesElement;

// NetworkItemsElement creates one of these when the tag opens, forwards tag events to it, and
// moves it into its own list at the closing tag. The initialisers below are the start values
// before any event arrives.
class NetworkItemElement {
public:
    NetworkItemElement();
    ~NetworkItemElement();
    // Copying is off because mProfiles and mOptions are owning raw pointers; a member-wise copy
    // would leave two items owning the same blocks.
    NetworkItemElement(const NetworkItemElement&) = delete;
    NetworkItemElement& operator=(const NetworkItemElement&) = delete;

    // NetworkItemsElement calls this with "network_item" itself straight after construction,
    // before any child tag.
    bool startElement(std::string name);
    bool handleAttributes(std::string name, std::string value);
    bool parseAttributes(std::string name, std::string value);
    bool parseValue(std::string name, std::string text);
    bool endElement(std::string name, std::string text);

    // Attributes.
    bool mIsDefault = false;
    int mEnableRemoteUpload = 0;
    bool mForceNicSelection = false;
    // Starts at 1, as do the completion, submit, migration and registration behaviours, so zeroing
    // these members would change their defaults.
    int mLoginStyle = 1;
    int mCompletionBehavior = 1;
    // The one flag here that starts true.
    bool mDisableDomain = true;
    int mSubmitBehavior = 1;
    int mPreCredentialCase = 0;
    int mConflict = 0;
    int mDhcpWait = 0;
    int mMigrationBehavior = 1;
    bool mIsHidden = false;
    int mTtlsPreference = 0;
    int mEnableAndroidReporting = 0;

    // Value tags.
    std::string mName;
    std::string mDescription;
    std::string mValidationUrl;
    std::string mValidationGrep;
    std::string mEndpointUrl;
    std::string mUsernameDescription;
    std::string mDefaultUsername;
    std::string mPasswordDescription;
    std::string mDefaultPassword;  // de-obfuscated
    std::string mDefaultDomain;
    std::string mPreCredentialText;
    std::string mPreCredentialLinkName;
    std::string mPreCredentialLinkUrl;
    std::string mPreCredentialRegex;
    std::string mPreCredentialReplacementRegex;
    std::string mPreCredentialSuffix;
    std::string mAuthenticationAssistance;
    std::string mSsidConflict;
    std::string mMessage;
    std::string mAdminInfo;
    std::string mRegistrationCookie;
    std::string mRegistrationUrl;
    int mRegistrationBehavior = 1;

    // Blocks (owned) and parse state.
    ProfilesElement* mProfiles = nullptr;
    bool mInProfiles = false;
    OptionsElement* mOptions = nullptr;
    bool mInOptions = false;
    bool mInMessage = false;
};

}  // namespace nrv
