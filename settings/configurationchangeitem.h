// One change that configuration makes to the machine, as the list of changes shows it.
#pragma once

#include <string>

namespace nrv {

// Either a value to show (an SSID, a certificate name, a list) or an on/off flag; the user
// interface turns the item into a sentence by its setting id.
class ConfigurationChangeItem {
public:
    unsigned long settingId() const { return mSettingId; }
    std::string additionalValue() const { return mAdditionalValue; }
    bool enable() const { return mEnable; }

protected:
    unsigned long mSettingId = static_cast<unsigned long>(-1);
    std::string mAdditionalValue;
    bool mEnable = true;
};

}  // namespace nrv
