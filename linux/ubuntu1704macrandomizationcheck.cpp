/*
 * Decides whether the user must be warned about MAC address randomization, by ruling out the cases
 * one after another: another system, no wireless interface, or a setting already present. The
 * setting is looked for in the main NetworkManager file first and then in each entry of its
 * configuration directory, until one file counts as having it. The code only reads these files and
 * changes none of them.
 */
#include "linux/ubuntu1704macrandomizationcheck.h"

#include "config/inifilehandler.h"
#include "linux/linuxversionhelper.h"
#include "linux/osfilesystemutils.h"
#include "linux/systempaths.h"
#include "os/networkinterfacedata.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

#include <memory>

#include <dirent.h>

namespace nrv {

namespace {

constexpr const char* kSection = "device";
constexpr const char* kKey = "wifi.scan-rand-mac-address";
// Compared exactly and with case, so "No" or "false" does not count as switched off.
constexpr const char* kValueThatCounts = "no";

Logger* log() {
    return Logger::getInstance();
}

// Closes the directory on every return path; unique_ptr skips the call when opendir gave null.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

Ubuntu1704MacRandomizationCheck::Ubuntu1704MacRandomizationCheck(RuntimeData* runtimeData)
    : mRuntimeData(runtimeData) {}

// True means that the user should be warned. The cheap checks come first, so the configuration
// files are read only on Ubuntu 17.04 with a wireless interface selected.
bool Ubuntu1704MacRandomizationCheck::requiresNetworkManagerChanges() {
    OsVersionData* version = (mRuntimeData != nullptr) ? mRuntimeData->getOsVersionData() : nullptr;
    if (!LinuxVersionHelper::isUbuntu1704(version)) {
        log()->logDebug("Not running on Ubuntu 17.04.  Don't need workaround!");
        return false;
    }
    // A null runtime reaches the version check above as a null version, so this dereference relies
    // on isUbuntu1704 answering false for null.
    NetworkInterfaceData* selected = mRuntimeData->getSelectedInterface();
    if (selected == nullptr || selected->interfaceType != INTERFACE_TYPE_WIRELESS) {
        log()->logDebug("Not using a wireless device.  Don't need workaround.");
        return false;
    }
    if (networkManagerHasSetting()) {
        log()->logDebug("Configuration setting was found!  Don't need workaround!");
        return false;
    }
    log()->logWarning("Ubuntu 17.04 is missing the global 'wifi.scan-rand-mac-address setting!  Notifying the user.");
    return true;
}

// One file with the setting is enough, and the search stops there. A missing, unreadable or empty
// directory gives false, so the user is then warned.
bool Ubuntu1704MacRandomizationCheck::networkManagerHasSetting() {
    if (networkManagerFileHasSetting(SystemPaths::get(SystemPaths::File::NetworkManagerConf))) {
        log()->logDebug("The main NetworkManager.conf file contained the MAC address randomization disable settings.");
        return true;
    }
    // The entry names are appended directly to this string, so it must end with a separator, also
    // when the path has been overridden.
    const std::string directory =
        StringTools::terminatePath(SystemPaths::get(SystemPaths::File::NetworkManagerConfDir));
    OsFileSystemUtils fileSystem;
    if (!fileSystem.directoryExists(directory, false)) {
        log()->logError("The directory '" + directory +
                        "' does not exist.  Won't check it to see if NetworkManager has the proper global settings!");
        return false;
    }
    const std::vector<std::string> entries = getFilesInDirectory(directory);
    if (entries.empty()) {
        log()->logError("Unable to get the list of configuration files in the '" + directory + "' directory!");
        return false;
    }
    for (const std::string& entry : entries) {
        const std::string path = directory + entry;
        if (networkManagerFileHasSetting(path)) {
            log()->logDebug("The configuration file '" + path +
                            "' contains the settings to disable MAC address randomization on wireless!");
            return true;
        }
    }
    log()->logDebug(
        "No NetworkManager configuration files contained the settings to disable MAC address randomization!  Should "
        "notify the user.");
    return false;
}

// True when the file sets the key to "no" in its device section. A missing file, a missing key and
// another value, such as "yes", all give false, and the caller goes on to the next file.
bool Ubuntu1704MacRandomizationCheck::networkManagerFileHasSetting(std::string path) {
    OsFileSystemUtils fileSystem;
    if (!fileSystem.fileExists(path)) {
        log()->logDebug("The NetworkManager.conf file doesn't exist!?  We will attempt to create it!");
        return false;
    }
    IniFileHandler ini;
    if (!ini.parse(path)) {
        log()->logError(
            "Unable to parse the NetworkManager.conf file.  Assuming we don't need to implement the MAC address "
            "randomization workaround.");
        // An unparsable file counts as having the setting: its content is unknown, and the result
        // is no warning. This also ends the caller's search, so the remaining files are not read.
        return true;
    }
    std::string value;
    if (!ini.getValueFromSectionAndAttribute(kSection, kKey, value, false)) {
        log()->logDebug(
            "The MAC address randomization setting does *NOT* exist in the NetworkManager.conf file.  We will want to "
            "add it.");
        return false;
    }
    if (value != kValueThatCounts) {
        log()->logDebug(
            "The NetworkManager.conf file has the MAC address randomization setting, but it is set incorrectly.");
        return false;
    }
    return true;
}

// Returns bare names, not paths, in the order readdir delivers them, which is not sorted. Names
// are not filtered by extension or kind, so subdirectories are listed too. An empty result stands
// for an empty directory as well as for one that could not be opened.
std::vector<std::string> Ubuntu1704MacRandomizationCheck::getFilesInDirectory(std::string path) {
    std::vector<std::string> names;
    if (StringTools::stringIsEmpty(path)) {
        log()->logError(
            "An empty path was provided while trying to find all of the configuration files used by NetworkManager!");
        return names;
    }
    std::unique_ptr<DIR, DirCloser> dir(opendir(path.c_str()));
    if (!dir) {
        log()->logError("Unable to open the directory '" + path + "' to look for NetworkManager configuration files!");
        return names;
    }
    while (struct dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        // The entries for the directory itself and its parent are left out, so a directory without
        // files really gives an empty list.
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    return names;
}

} // namespace nrv
