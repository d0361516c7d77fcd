/*
 * Finds the user's Firefox profiles in profiles.ini and edits the preferences of one profile at a
 * time as a list of text lines. The order of calls matters: loadConfiguration fills the profile
 * list, selectProfileByName reads that profile's prefs.js into the cached lines, the get, set and
 * remove methods work on those lines, and writeActivePrefsSettings puts them back on disk.
 * Selecting another profile replaces the cached lines, so edits that were not written are lost.
 * Firefox has to be stopped before the lines are read for a change, since it saves the same file
 * when it exits.
 */
#include "proxy/firefoxconfigurationhelper.h"

#include <chrono>

#include <sys/stat.h>

#include "linux/osexecutecommand.h"
#include "os/atomicfilewriter.h"
#include "util/logger.h"
#include "util/stoprequest.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

constexpr const char* kProfilesFile = "profiles.ini";
constexpr const char* kPrefsFile = "prefs.js";
constexpr const char* kPathAttribute = "Path";
constexpr const char* kIsRelativeAttribute = "IsRelative";
constexpr const char* kLinePrefix = "user_pref";

// Debian-based systems ship Firefox as firefox-esr.
const char* const kFirefoxProcessNames[] = {"firefox", "firefox-esr"};
constexpr int kStopPollMs = 50;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns text.size() when only blanks remain. It never goes past the end if the start is within
// the text, which the compare calls in matchPrefsLine rely on: std::string::compare throws for a
// position beyond the end.
std::size_t skipBlanks(const std::string& text, std::size_t pos) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    return pos;
}

// The text as a JavaScript string body, as Firefox itself escapes prefs.js values.
std::string escapeForPrefs(const std::string& text) {
    // The backslash is escaped along with the quote, so an escape sequence already in the text
    // survives a round trip. For example, the three characters a"b become the four characters
    // a\"b, and parsePrefsValue turns them back.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    return out;
}

bool isDigitsOnly(const std::string& text) {
    // An empty string must not count as a number, or buildPrefsJsSettingString would write a
    // preference line with no value.
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

void logAs(bool asError, const std::string& line) {
    if (asError) {
        log()->logError(line);
    } else {
        log()->logDebug(line);
    }
}

bool anyFirefoxRunning(OsExecuteCommand& command) {
    for (const char* name : kFirefoxProcessNames) {
        if (command.isOwnProcessRunning(name)) return true;
    }
    return false;
}
}  // namespace

FirefoxConfigurationHelper::FirefoxConfigurationHelper(RuntimeData* runtimeData) : mRuntimeData(runtimeData) {
    // No separator is added here, so the home directory has to end in a slash.
    mFirefoxDirectory = mFileSystem.getHomeDirectory() + ".mozilla/firefox/";
}

bool FirefoxConfigurationHelper::haveFirefox() { return mFileSystem.fileExists(mFirefoxDirectory + kProfilesFile); }

bool FirefoxConfigurationHelper::loadConfiguration() {
    const std::string path = mFirefoxDirectory + kProfilesFile;
    if (!mFileSystem.fileExists(path)) {
        log()->logError("The Firefox configuration file was not found!");
        return false;
    }
    // A refused file leaves no half-read profile list behind.
    IniFileHandler profiles;
    if (!profiles.parse(path)) {
        log()->logError("Failed to parse the Firefox configuration file!");
        return false;
    }
    // The list is replaced only after a complete parse, so a failed reload keeps the profiles
    // loaded before.
    mProfiles = profiles;
    return true;
}

std::vector<std::string> FirefoxConfigurationHelper::getProfileNames() { return mProfiles.getSectionNames(); }

std::vector<std::string> FirefoxConfigurationHelper::getProfiles() {
    // "General" and the install sections Firefox writes hold no Path: they are not profiles.
    std::vector<std::string> profiles;
    for (const std::string& section : getProfileNames()) {
        std::string path;
        // The last argument differs from the calls in getPrefsJsPath because a section without a
        // Path is expected here and is simply passed over.
        if (section != "General" && mProfiles.getValueFromSectionAndAttribute(section, kPathAttribute, path, false)) {
            profiles.push_back(section);
        }
    }
    return profiles;
}

std::string FirefoxConfigurationHelper::getPrefsJsPath(std::string profile) {
    std::string path;
    if (!mProfiles.getValueFromSectionAndAttribute(profile, kPathAttribute, path, true)) {
        log()->logError("Unable to locate the subdirectory for the profile named '" + profile + "'!");
        return "";
    }
    std::string relative;
    if (!mProfiles.getValueFromSectionAndAttribute(profile, kIsRelativeAttribute, relative, true)) {
        log()->logWarning("Unable to determine if the subdirectory for the profile name '" + profile +
                          "' is a relative path or not!  Will assume it is!");
        // A profile without IsRelative is looked up below the Firefox directory, as if the file
        // said 1.
        relative = "1";
    }
    // With Path=abc.default and IsRelative=1 the result is the Firefox directory followed by
    // "abc.default/". With IsRelative=0 the Path is used as it stands, again with a closing slash.
    std::string directory = StringTools::toInt(relative) == 1 ? mFirefoxDirectory + path : path;
    if (StringTools::stringIsEmpty(directory)) return "";
    return StringTools::terminatePath(directory);
}

bool FirefoxConfigurationHelper::selectProfileByName(std::string profile) {
    // The selection is cleared first because the cached lines may still belong to the previous
    // profile when caching fails. With no profile selected, writeActivePrefsSettings refuses to
    // write them anywhere.
    mSelectedProfile.clear();
    if (!cachePrefsJsFile(profile)) {
        log()->logError("Unable to cache the Firefox preferences!");
        return false;
    }
    mSelectedProfile = profile;
    return true;
}

bool FirefoxConfigurationHelper::cachePrefsJsFile(std::string profile) {
    const std::string directory = getPrefsJsPath(profile);
    if (StringTools::stringIsEmpty(directory)) {
        log()->logError("Unable to cache the Firefox preferences data!");
        return false;
    }
    struct stat info;
    // The directory is checked rather than prefs.js itself, because a missing file is allowed but
    // a missing directory means that the profile entry leads nowhere.
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        log()->logError("The Firefox preferences file for the profile '" + profile + "' doesn't exist!");
        return false;
    }
    // A profile Firefox has not saved preferences for yet has no prefs.js (or an empty one): it
    // holds no preference, and a change creates the file.
    std::vector<std::string> lines;
    const std::string path = directory + kPrefsFile;
    if (mFileSystem.fileExists(path)) {
        const std::string text = mFileSystem.readFileToString(path);
        if (!StringTools::stringIsEmpty(text)) {
            lines = StringTools::split(text, '\n');
            // The piece after the last line feed is not a line of the file.
            if (!lines.empty() && lines.back().empty()) lines.pop_back();
        }
    } else {
        log()->logDebug("The profile '" + profile + "' has no Firefox preferences file yet.");
    }
    // Assigned only at the end, so the failures above leave the earlier cached lines in place.
    mCachedLines = lines;
    return true;
}

// Blanks are accepted before user_pref, around the bracket and before the name, so hand-edited
// lines match too. In user_pref("network.proxy.type", 1); the opening quote is at position 10 and
// the quoted name is 20 characters long, so the result is 30, the position of the comma.
std::size_t FirefoxConfigurationHelper::matchPrefsLine(const std::string& line, const std::string& quotedName) {
    std::size_t pos = skipBlanks(line, 0);
    if (line.compare(pos, std::string(kLinePrefix).size(), kLinePrefix) != 0) return std::string::npos;
    pos = skipBlanks(line, pos + std::string(kLinePrefix).size());
    if (pos >= line.size() || line[pos] != '(') return std::string::npos;
    pos = skipBlanks(line, pos + 1);
    // The closing quote is part of the comparison, so "network.proxy.http" does not match the line
    // of "network.proxy.http_port".
    if (line.compare(pos, quotedName.size(), quotedName) != 0) return std::string::npos;
    return pos + quotedName.size();
}

int FirefoxConfigurationHelper::getPrefsSettingIndex(std::string name) {
    if (StringTools::stringIsEmpty(name)) {
        log()->logError("The Firefox setting to look for was an empty string!");
        return -1;
    }
    // The name must be the line's own preference name: the same text in quotes elsewhere (a
    // string value) is another preference's line.
    const std::string quotedName = "\"" + escapeForPrefs(name) + "\"";
    for (std::size_t i = 0; i < mCachedLines.size(); ++i) {
        if (matchPrefsLine(mCachedLines[i], quotedName) != std::string::npos) {
            log()->logDebug("Found the Firefox preferences setting at index " + StringTools::fromSizet(i) + ".");
            return static_cast<int>(i);
        }
    }
    log()->logDebug("Unable to locate the Firefox setting with the name '" + name + "'!");
    return -1;
}

bool FirefoxConfigurationHelper::parsePrefsValue(const std::string& line, std::size_t valueStart, std::string& value,
                                                 int& reason) {
    // Continues where matchPrefsLine stopped. For user_pref("network.proxy.type", 1); it finds the
    // comma at 30, the value at 32 and the bracket at 33, and returns "1".
    std::size_t pos = skipBlanks(line, valueStart);
    if (pos >= line.size() || line[pos] != ',') {
        reason = 1;
        return false;
    }
    pos = skipBlanks(line, pos + 1);
    // Set in advance for every failure from here on, including a string that never ends. The
    // reason has a meaning only when false is returned, and value is left alone in that case.
    reason = 2;
    if (pos >= line.size() || line[pos] == ')') return false;
    const char quote = line[pos];
    if (quote != '"' && quote != '\'') {
        // An unquoted value such as a number or true ends at the first closing bracket or
        // semicolon, or at the end of the line if there is neither.
        std::size_t end = line.find_first_of(");", pos);
        std::string text = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        while (!text.empty() && isBlank(text.back())) text.pop_back();
        if (text.empty()) return false;
        value = text;
        return true;
    }
    std::string text;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        // Only the quote character that opened the string ends it, so the other kind may appear
        // inside unescaped.
        if (c == quote) {
            value = text;
            return true;
        }
        // The character after a backslash is consumed here, so an escaped quote does not reach the
        // end-of-string test above.
        if (c == '\\' && pos + 1 < line.size()) {
            char e = line[++pos];
            switch (e) {
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            default: text += e; break;
            }
            continue;
        }
        text += c;
    }
    return false;  // the string never ends
}

std::string FirefoxConfigurationHelper::getPrefsSettingValue(std::string name, bool errorsAsErrors) {
    const int index = getPrefsSettingIndex(name);
    if (index < 0) {
        logAs(errorsAsErrors, "Failed to locate the Firefox setting '" + name + "'!");
        return "";
    }
    const std::string& line = mCachedLines[static_cast<std::size_t>(index)];
    // The same quoted name matched this line in getPrefsSettingIndex, so the result is a real
    // position and not npos.
    const std::size_t afterName = matchPrefsLine(line, "\"" + escapeForPrefs(name) + "\"");
    std::string value;
    int reason = 0;
    if (!parsePrefsValue(line, afterName, value, reason)) {
        logAs(errorsAsErrors, "Unable to parse the Firefox setting! (" + StringTools::fromInt(reason) + ")");
        return "";
    }
    return value;
}

std::string FirefoxConfigurationHelper::buildPrefsJsSettingString(std::string name, std::string value) {
    // Digits alone are a number; anything else (a host, a URL, "-1", "") is a string.
    const std::string valueText = isDigitsOnly(value) ? value : "\"" + escapeForPrefs(value) + "\"";
    return std::string(kLinePrefix) + "(\"" + escapeForPrefs(name) + "\", " + valueText + ");";
}

bool FirefoxConfigurationHelper::setPrefsSettingValue(std::string name, std::string value) {
    if (StringTools::stringIsEmpty(name)) {
        log()->logError("The Firefox setting name to change was empty!");
        return false;
    }
    // For "network.proxy.http_port" and "8080" this gives user_pref("network.proxy.http_port",
    // 8080); while a host name is written in quotes.
    const std::string line = buildPrefsJsSettingString(name, value);
    const int index = getPrefsSettingIndex(name);
    if (index >= 0) {
        // The line is replaced where it stands, so the order of the other lines does not change.
        // Nothing reaches the disk until writeActivePrefsSettings is called.
        mCachedLines[static_cast<std::size_t>(index)] = line;
    } else {
        log()->logDebug("Adding new setting to the Firefox preferences..");
        mCachedLines.push_back(line);
    }
    return true;
}

bool FirefoxConfigurationHelper::removePrefsSetting(std::string name) {
    if (StringTools::stringIsEmpty(name)) {
        log()->logError("Attempted to remove an empty setting name from the Firefox preferences!");
        return false;
    }
    const int index = getPrefsSettingIndex(name);
    if (index < 0) {
        log()->logError("The setting '" + name + " doesn't exist in the current preferences!");
        return false;
    }
    mCachedLines.erase(mCachedLines.begin() + index);
    return true;
}

bool FirefoxConfigurationHelper::writeActivePrefsSettings() {
    // An empty cache is refused, so this method never replaces a prefs.js with an empty file.
    // Removing the only preference therefore cannot be written.
    if (mCachedLines.empty()) {
        log()->logError("There are no Firefox settings to write!");
        return false;
    }
    // The path is worked out again from the selected name, so the lines go to the profile chosen
    // by selectProfileByName. After a direct call to cachePrefsJsFile alone, the selection may be
    // empty or name another profile.
    const std::string directory = mSelectedProfile.empty() ? "" : getPrefsJsPath(mSelectedProfile);
    if (StringTools::stringIsEmpty(directory)) {
        log()->logError("Unable to locate the Firefox preferences file to write!");
        return false;
    }
    // The writer ends the text with the one line feed of the last line.
    std::string text;
    for (std::size_t i = 0; i < mCachedLines.size(); ++i) {
        if (i > 0) text += "\n";
        text += mCachedLines[i];
    }
    // An existing file keeps its mode; one made here holds the user's preferences and is private.
    const std::string path = directory + kPrefsFile;
    struct stat existing;
    const int mode = stat(path.c_str(), &existing) == 0 ? AtomicFileWriter::kKeepMode : 0600;
    if (!mFileSystem.writeStringToFile(path, text, mode)) {
        log()->logError("Failed to write the Firefox preferences file!");
        return false;
    }
    return true;
}

bool FirefoxConfigurationHelper::killRunningInstances() {
    // Only the user's own Firefox is stopped, by pid; another user's browser is none of ours.
    OsExecuteCommand command(mRuntimeData);
    if (!anyFirefoxRunning(command)) {
        log()->logDebug("The Firefox process isn't currently running.");
        return true;
    }
    for (const char* name : kFirefoxProcessNames) {
        // Each name is checked again because anyFirefoxRunning only tells that at least one of
        // them is running.
        if (command.isOwnProcessRunning(name) && !command.killProcessByName(name, false)) {
            log()->logError("Unable to kill all running Firefox instances!");
            return false;
        }
    }
    // Firefox writes prefs.js as it exits: the change may only be written once it is gone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(mStopTimeoutMs);
    while (anyFirefoxRunning(command)) {
        // The processes are checked before the deadline, so a browser that has just ended counts
        // as success even when the time is up. With the default 10000 ms and a 50 ms pause this
        // makes about 200 rounds at most.
        if (std::chrono::steady_clock::now() >= deadline) {
            log()->logError("Unable to kill all running Firefox instances!");
            return false;
        }
        // A true result means that the program itself is stopping, which ends the wait early and
        // counts as a failure because Firefox may still write its file.
        if (StopRequest::waitFor(std::chrono::milliseconds(kStopPollMs))) {
            log()->logError("Unable to kill all running Firefox instances before the program stops!");
            return false;
        }
    }
    log()->logDebug("All running Firefox instances should have been killed.");
    return true;
}

}  // namespace nrv
