#include "tests/linuxdouble/doubleconfiguration.h"

#include "tests/linuxdouble/linuxdouble.h"

namespace nrv {
namespace linuxdouble {

DoubleConfiguration::DoubleConfiguration(RuntimeData* runtime) : OsConfiguration(runtime) {}

DoubleConfiguration::~DoubleConfiguration() = default;

int DoubleConfiguration::commit() {
    ++machine().commitCalls;
    return machine().commitResult;
}

int DoubleConfiguration::executeOsSpecificPreConfigurationSteps() { return machine().preConfigurationResult; }

}  // namespace linuxdouble
}  // namespace nrv
