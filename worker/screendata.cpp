#include "worker/screendata.h"

#include <utility>

namespace nrv {

void ScreenData::publish(Values values)
{
    std::lock_guard<std::mutex> lock(mutex);
    current = std::move(values);
}

ScreenData::Values ScreenData::read() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return current;
}

}  // namespace nrv
