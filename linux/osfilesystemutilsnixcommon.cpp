/*
 * Works out the user's directories from the HOME variable and resolves paths through realpath,
 * answering a failed lookup with an empty string. The desktop lookup goes through the home lookup,
 * so it too registers the user name with the logger for masking.
 */
#include "linux/osfilesystemutilsnixcommon.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

OsFileSystemUtilsNixCommon::OsFileSystemUtilsNixCommon() = default;

OsFileSystemUtilsNixCommon::~OsFileSystemUtilsNixCommon() = default;

std::string OsFileSystemUtilsNixCommon::getHomeDirectory()
{
    Logger* logger = Logger::getInstance();
    const char* home = getenv("HOME");
    if (home == nullptr) {
        logger->logError("Unable to determine user's home directory!");
        return "";
    }
    std::string path = StringTools::terminatePath(home);
    std::string username = getUsernameFromPath(path);
    // A path without a user name costs only the masking: the home path is still returned.
    if (StringTools::stringIsEmpty(username)) {
        logger->logError("Unable to extract the username from the user's home path!  Won't be able to filter it!");
    } else {
        logger->logDebug("Adding username from the OS to the list of filtered symbols.");
        logger->banishName(username, "<OSUsernameRemoved>");
    }
    return path;
}

std::string OsFileSystemUtilsNixCommon::getUsernameFromPath(std::string path)
{
    if (StringTools::stringIsEmpty(path)) {
        Logger::getInstance()->logError(
            "Unable to extract the username from the user's home directory path!  No path was provided!");
        return "";
    }
    std::vector<std::string> pieces = StringTools::split(path, std::string("/"));
    // "/home/alice/" splits into "", "home", "alice", so the name sits at index 2 and at least
    // three pieces are needed; "/root" gives two and ends here.
    if (pieces.size() < 3) {
        Logger::getInstance()->logError("The user's home path didn't split in to enough pieces!  Won't be able to "
                                        "extract the username from the path!");
        return "";
    }
    return pieces[2];
}

std::string OsFileSystemUtilsNixCommon::getLogFileDirectory(std::string /*appName*/)
{
    return StringTools::terminatePath(getTemporaryDirectory());
}

std::string OsFileSystemUtilsNixCommon::getDesktopDirectory()
{
    std::string home = getHomeDirectory();
    if (StringTools::stringIsEmpty(home)) {
        Logger::getInstance()->logError("Unable to determine the path to the user's desktop!");
        return "";
    }
    // The home path already ends in "/", so the folder name is appended without a separator.
    std::string desktop = home + "Desktop";
    if (!directoryExists(desktop, false)) {
        Logger::getInstance()->logError("The user's desktop path isn't where we expected!");
        return "";
    }
    return StringTools::terminatePath(desktop);
}

std::string OsFileSystemUtilsNixCommon::getAbsolutePath(std::string path)
{
    if (StringTools::stringIsEmpty(path)) {
        return "";
    }
    // realpath may write up to PATH_MAX bytes, terminator included, into a caller's buffer, so the
    // array must not be smaller than that.
    char buffer[PATH_MAX > 4096 ? PATH_MAX : 4096];
    if (realpath(path.c_str(), buffer) == nullptr) {
        return "";
    }
    return buffer;
}

}  // namespace nrv
