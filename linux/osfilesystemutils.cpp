#include "linux/osfilesystemutils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

OsFileSystemUtils::OsFileSystemUtils() = default;

OsFileSystemUtils::~OsFileSystemUtils() = default;

std::string OsFileSystemUtils::getTemporaryDirectory()
{
    return "/tmp/";
}

bool OsFileSystemUtils::appendStringToFile(std::string path, std::string text, int mode)
{
    Logger* logger = Logger::getInstance();
    if (StringTools::stringIsEmpty(path)) {
        logger->logError("The path to write a string to was empty!");
        return false;
    }
    std::string fixed = StringTools::normalizeSlashes(path);
    if (StringTools::stringIsEmpty(fixed)) {
        logger->logError("After fixing the slashes for this OS, the string was empty!?");
        return false;
    }
    std::string cleaned = StringTools::stripInvalidPathnameCharacters(fixed);
    // A link at path is refused, never followed, and so is anything but a
    // regular file (non-blocking, so that a planted pipe cannot hang us).
    int fd = open(cleaned.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    struct stat info;
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(fd);
        fd = -1;
        errno = EINVAL;
    }
    if (fd < 0) {
        int error = errno;
        logger->logDebugEncoded("Unable to create a binary file. (errno = " + std::to_string(error) +
                                "  string = " + strerror(error) + ")");
        logger->logDebugEncoded("Failed to write file to temporary file path : " + cleaned);
        return false;
    }
    // One write with O_APPEND: the line lands whole at the end even when
    // another writer appends at the same time.
    std::string line = std::string(text.c_str()) + "\n";
    bool ok = AtomicFileWriter::writeAll(fd, line.data(), line.size());
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        logger->logDebugEncoded("Unable to append the whole text to the file. (errno = " + std::to_string(error) +
                                "  string = " + strerror(error) + ")");
        logger->logDebugEncoded("Failed to write file to temporary file path : " + cleaned);
        return false;
    }
    logger->logDebugEncoded("Wrote the desired value to the file at : " + cleaned);
    return true;
}

}  // namespace nrv
