/*
 * Tries both measures even when the first is refused, so false means that at least one of them is
 * not in force.
 */
#include "app/coredumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "util/logger.h"

namespace {

bool failed(const char* what)
{
    // Copied first, because building the string or logging may overwrite errno.
    const int error = errno;
    nrv::Logger::getInstance()->logWarning(std::string("Unable to ") + what + " : " + std::strerror(error));
    return false;
}

}  // namespace

bool forbidCoreDumps()
{
    bool done = true;
    const struct rlimit none = {0, 0};
    if (setrlimit(RLIMIT_CORE, &none) != 0) {
        done = failed("set the core file size limit to 0");
    }
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        done = failed("mark the process as not dumpable");
    }
    return done;
}
