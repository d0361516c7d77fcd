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
              bool isRequired, bool canBeAutoFixed);
    ~ToFixData();

    unsigned long getSettingId() const;
    std::string getIncorrectText() const;
    std::string getWhenRepairedText() const;
    bool getIsRequired() const;
    std::string getHelpLink() const;
    bool canBeAutoFixed() const;

private:
    unsigned long settingId = 0;
    std::string incorrectText;
    std::string whenRepairedText;
    bool isRequired = false;
    std::string helpLink;
    bool canBeAutoFixedFlag = false;
};

}  // namespace nrv
