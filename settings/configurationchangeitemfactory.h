// Builds a ConfigurationChangeItem before it is copied into the list of changes.
#pragma once

#include <string>
#include <utility>

#include "settings/configurationchangeitem.h"

namespace nrv {

class ConfigurationChangeItemFactory : public ConfigurationChangeItem {
public:
    void setSettingId(unsigned long id) { mSettingId = id; }
    void setAdditionalValue(std::string value) { mAdditionalValue = std::move(value); }
    void setEnable(bool enable) { mEnable = enable; }
};

}  // namespace nrv
