// The list of changes that configuration makes to the machine, as handed to the user interface.
#pragma once

#include <vector>

#include "settings/configurationchangeitem.h"

namespace nrv {

// Items are held by value, in the order in which they were added. Filled once by
// GeneralConfigurationChangesFactory and only read afterwards.
class GeneralConfigurationChanges {
public:
    GeneralConfigurationChanges();
    ~GeneralConfigurationChanges();

    std::vector<ConfigurationChangeItem> configurationChanges;
};

}  // namespace nrv
