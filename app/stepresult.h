// Which step results are errors.
#pragma once

namespace nrv {

// A step result from 1 to 99, or a setting error from 4160 up, is an error;
// everything else (0, negative values, 100..4159) is a status.
constexpr bool isStepError(int result)
{
    return (result >= 1 && result <= 99) || result >= 4160;
}

}  // namespace nrv
