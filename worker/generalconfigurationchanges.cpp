/*
 * Defines the default constructor and destructor of the change list.
 */
#include "worker/generalconfigurationchanges.h"

namespace nrv {

GeneralConfigurationChanges::GeneralConfigurationChanges() = default;

GeneralConfigurationChanges::~GeneralConfigurationChanges() = default;

}  // namespace nrv
