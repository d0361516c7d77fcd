// One row of the list of settings that still need a manual fix.
#pragma once

#include <string>

namespace nrv {

// A plain value, copied wherever it goes.
class ToFixData {
public:
    ToFixData();
    // The help link comes before the two flags here, unlike the order of the members.
    ToFixData(unsigned long settingId, std::string incorrectText, std::string whenRepairedText, std::string helpLink,
              bool isRequired, bool canBeAutoFixed, unsigned settingIndex = 0);
    ~ToFixData();

    unsigned long getSettingId() const;
    std::string getIncorrectText() const;
    std::string getWhenRepairedText() const;
    bool getIsRequired() const;
    std::string getHelpLink() const;
    bool canBeAutoFixed() const;
    // Which setting of the profile the row is: a profile may name one setting id twice (a
    // program that must not run, for two programs), so a row is skipped by this, not by its id.
    unsigned getSettingIndex() const;

private:
    unsigned long settingId = 0;
    std::string incorrectText;
    std::string whenRepairedText;
    bool isRequired = false;
    std::string helpLink;
    bool canBeAutoFixedFlag = false;
    unsigned settingIndex = 0;
};

}  // namespace nrv
