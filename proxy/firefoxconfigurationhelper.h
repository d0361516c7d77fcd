// The Firefox profiles of the logged-in user and their preference files.
#pragma once

#include <string>
#include <vector>

#include "config/inifilehandler.h"
#include "linux/osfilesystemutils.h"

namespace nrv {

class RuntimeData;

// Reads the profile list (profiles.ini in ~/.mozilla/firefox/), holds the prefs.js of one
// profile at a time as its lines, edits user_pref lines in memory and writes them back whole.
// Both files come from the user's home and may hold anything: reading never writes, and a line
// that cannot be understood is left as it is.
class FirefoxConfigurationHelper {
public:
    explicit FirefoxConfigurationHelper(RuntimeData* runtimeData);

    // profiles.ini can be opened for reading.
    bool haveFirefox();
    bool loadConfiguration();
    // Every section of profiles.ini in file order, "General" and install sections included.
    std::vector<std::string> getProfileNames();
    // The sections that name a profile directory ("Path"), in file order.
    std::vector<std::string> getProfiles();
    // The profile's directory ending in "/"; "" when the section has no Path.
    std::string getPrefsJsPath(std::string profile);

    bool selectProfileByName(std::string profile);
    bool cachePrefsJsFile(std::string profile);
    std::string getSelectedProfile() const { return mSelectedProfile; }
    const std::vector<std::string>& getCachedLines() const { return mCachedLines; }

    // Index of the preference's user_pref line among the cached lines; -1 when there is none.
    int getPrefsSettingIndex(std::string name);
    // The preference's value: a string without its quotes and escapes, anything else as written.
    // "" when absent or unreadable (logged as errors or debug lines).
    std::string getPrefsSettingValue(std::string name, bool errorsAsErrors);
    static std::string buildPrefsJsSettingString(std::string name, std::string value);
    bool setPrefsSettingValue(std::string name, std::string value);
    bool removePrefsSetting(std::string name);
    bool writeActivePrefsSettings();

    // Stops the calling user's running Firefox (and only the user's) and waits, bounded, until
    // none is left: Firefox saves prefs.js when it exits and would overwrite a change.
    bool killRunningInstances();
    // How long killRunningInstances waits for the processes to end.
    void setStopTimeoutMs(int milliseconds) { mStopTimeoutMs = milliseconds; }

    // The user_pref line's value text after the name, decoded; false when the line is not
    // readable. The reason is (1) no comma after the name, (2) no value after it.
    static bool parsePrefsValue(const std::string& line, std::size_t valueStart, std::string& value, int& reason);

private:
    // Position just after the name's closing quote when the line is user_pref("name" ...);
    // std::string::npos otherwise.
    static std::size_t matchPrefsLine(const std::string& line, const std::string& quotedName);

    OsFileSystemUtils mFileSystem;
    IniFileHandler mProfiles;
    std::string mFirefoxDirectory;
    std::vector<std::string> mCachedLines;
    std::string mSelectedProfile;
    RuntimeData* mRuntimeData;  // not owned
    int mStopTimeoutMs = 10000;
};

}  // namespace nrv
