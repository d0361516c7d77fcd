/*
 * Holds one set of session values for readers on other threads: publishing replaces the whole set
 * under a mutex, and reading hands back a copy.
 */
#include "worker/screendata.h"

#include <utility>

#include "worker/phasebase.h"

namespace nrv {

void ScreenData::publish(Values values)
{
    std::lock_guard<std::mutex> lock(mutex);
    current = std::move(values);
}

bool ScreenData::deviceChangesAvailableIn(unsigned int phase)
{
    return !(phase == PHASE_STARTUP || phase == PHASE_SELECT_NETWORK || phase == PHASE_SELECT_INTERFACE);
}

ScreenData::Values ScreenData::read() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return current;
}

}  // namespace nrv
