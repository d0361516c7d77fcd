// The description of the credentials form, as handed to the user interface.
#pragma once

#include <string>
#include <utility>

namespace nrv {

// A plain value, copied when returned. Texts come from the selected network item.
class CredentialFormData {
public:
    CredentialFormData();
    // Explicit, so that a bool is not silently turned into a form. The flag is fixed here, as
    // there is no setter for it: CredentialPhase passes false when no network item is selected and
    // true before filling in the texts.
    explicit CredentialFormData(bool isValid);

    bool getIsValid() const { return isValid; }

    std::string getInstructions() const { return instructions; }
    // Taken by value and moved in, so a temporary string is stored without another copy; the other
    // text setters work the same way.
    void setInstructions(std::string value) { instructions = std::move(value); }
    std::string getUsernameLabel() const { return usernameLabel; }
    void setUsernameLabel(std::string value) { usernameLabel = std::move(value); }
    std::string getPasswordLabel() const { return passwordLabel; }
    void setPasswordLabel(std::string value) { passwordLabel = std::move(value); }
    std::string getDefaultUsername() const { return defaultUsername; }
    void setDefaultUsername(std::string value) { defaultUsername = std::move(value); }
    std::string getDefaultPassword() const { return defaultPassword; }
    void setDefaultPassword(std::string value) { defaultPassword = std::move(value); }
    std::string getHelpLinkText() const { return helpLinkText; }
    void setHelpLinkText(std::string value) { helpLinkText = std::move(value); }
    std::string getHelpLinkUrl() const { return helpLinkUrl; }
    void setHelpLinkUrl(std::string value) { helpLinkUrl = std::move(value); }
    std::string getLoginDirections() const { return loginDirections; }
    void setLoginDirections(std::string value) { loginDirections = std::move(value); }
    // Holds the opposite of the network item's mDisableDomain, so true means that the domain is in
    // use.
    bool getUsesNtDomain() const { return usesNtDomain; }
    void setUsesNtDomain(bool value) { usesNtDomain = value; }
    std::string getDefaultNtDomain() const { return defaultNtDomain; }
    void setDefaultNtDomain(std::string value) { defaultNtDomain = std::move(value); }
    // The item's mSubmitBehavior number, passed through without being interpreted or range-checked
    // here.
    int getWindowsCredentialSubmission() const { return windowsCredentialSubmission; }
    void setWindowsCredentialSubmission(int value) { windowsCredentialSubmission = value; }

private:
    std::string instructions;
    std::string usernameLabel;
    std::string passwordLabel;
    std::string defaultUsername;
    std::string defaultPassword;
    std::string helpLinkText;
    std::string helpLinkUrl;
    std::string loginDirections;
    bool usesNtDomain = false;
    std::string defaultNtDomain;
    // Starts false so that a form nobody filled in is not taken for a usable one; check it before
    // reading the other fields.
    bool isValid = false;
    int windowsCredentialSubmission = 0;
};

}  // namespace nrv
