/*
 * Answers questions about the machine from small system files, the C library locale and the
 * password database, reading them anew at each call. Distribution data comes from os-release and,
 * when that yields no name or no version, from lsb-release; both parsers clean their values with
 * withoutQuotes and look the ID up in one table. Maker and model share readFirstLine, while
 * language and country share splitLocaleName. Failure comes back as an empty string or, for the
 * version record, as null. Looking up the host name or the user name also registers it with the
 * logger through banishName.
 */
#include "linux/osversion.h"

#include "config/resourceparser.h"
#include "linux/systempaths.h"
#include "util/logger.h"
#include "util/stringtools.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace nrv {

namespace {

Logger* log() {
    return Logger::getInstance();
}

struct DistributionName {
    const char* id;
    const char* name;
};

// The distributions the wizard tells apart, by their release file's ID. Decided by the ID
// because the display names change ("Fedora" became "Fedora Linux").
constexpr DistributionName kDistributions[] = {
    {"ubuntu", "Ubuntu"},
    {"fedora", "Fedora"},
    {"debian", "Debian"},
};

// Removes double quotes, then outer spaces, then one pair of enclosing single quotes. The spaces
// must go before the last step, which looks only at the first and last character: 'fedora'
// followed by a blank still gives fedora.
std::string withoutQuotes(std::string value) {
    value = StringTools::replaceInString(value, "\"", "", true, false);
    value = StringTools::stripBeginningEndingSpaces(value);
    // The size test comes first because front() and back() need a non-empty string, and because a
    // lone quote would otherwise match itself as both ends of a pair.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// Lets unique_ptr close the file on every return path. unique_ptr does not call its deleter for a
// null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};

// Opening and reading are told apart because callers log them differently and, in
// getComputerModel, return different values for them.
enum class LineRead { Ok, CannotOpen, CannotRead };

// The first line of a small system file (at most 1023 bytes), as fgets gives it.
LineRead readFirstLine(const std::string& path, std::string& line, int& error) {
    // Cleared before anything can fail, so a caller that goes on after an error sees an empty line
    // and not the text of an earlier read.
    line.clear();
    std::unique_ptr<FILE, FileCloser> file(fopen(path.c_str(), "r"));
    if (!file) {
        // errno is copied at once, before closing the file or logging can change it. On success
        // error is left as it was.
        error = errno;
        return LineRead::CannotOpen;
    }
    char buffer[1024];
    // fgets also returns null at end of file, so an empty file counts as CannotRead. On success
    // the newline stays in the buffer, which is why callers strip the line.
    if (fgets(buffer, sizeof(buffer), file.get()) == nullptr) {
        error = errno;
        return LineRead::CannotRead;
    }
    line = buffer;
    return LineRead::Ok;
}

std::string currentLocaleName() {
    // A null second argument only queries the locale and changes nothing. Until the process has
    // called setlocale with another name, the answer is "C", from which no language or country can
    // be taken. The text is copied because a later setlocale call may overwrite it.
    const char* name = setlocale(LC_ALL, nullptr);
    return name != nullptr ? std::string(name) : std::string();
}

// Compares with the ASCII ranges, so the result does not depend on the current locale as isalpha
// would. Empty text is not accepted.
bool allLetters(const std::string& text) {
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return !text.empty();
}

// A locale name is language[_territory][.codeset][@modifier]; a composite name
// ("LC_CTYPE=en_US.UTF-8;LC_NUMERIC=...") is read by its first category's value.
void splitLocaleName(std::string name, std::string& language, std::string& territory) {
    language.clear();
    territory.clear();
    const std::size_t equals = name.find('=');
    // For "LC_CTYPE=pt_BR.UTF-8;LC_NUMERIC=C" this leaves "pt_BR.UTF-8"; the cuts below then give
    // "pt" and "BR".
    if (equals != std::string::npos) {
        name = name.substr(equals + 1);
        const std::size_t semicolon = name.find(';');
        if (semicolon != std::string::npos) {
            name = name.substr(0, semicolon);
        }
    }
    // Codeset and modifier go before the underscore is looked for, since they may hold one
    // themselves: "de.ISO_8859-1" must give "de" with no territory.
    const std::size_t end = name.find_first_of(".@");
    if (end != std::string::npos) {
        name = name.substr(0, end);
    }
    const std::size_t underscore = name.find('_');
    // Without an underscore the position is npos and substr takes the whole name, so "de" is a
    // language alone.
    std::string lang = name.substr(0, underscore);
    std::string terr = (underscore == std::string::npos) ? std::string() : name.substr(underscore + 1);
    // "C" and "POSIX" name no language; a language code has two or three letters.
    if (lang.size() < 2 || lang.size() > 3 || !allLetters(lang) || lang == "POSIX") {
        return;
    }
    language = lang;
    // A territory that is not two letters is dropped while the language is kept: "es_419" gives
    // "es" and no territory. When the language itself is refused, the return above leaves both
    // empty.
    if (terr.size() == 2 && allLetters(terr)) {
        territory = terr;
    }
}

} // namespace

OsVersion::OsVersion(RuntimeData* runtimeData) : OsVersionBase(runtimeData) {}

OsVersion::~OsVersion() = default;

// Quotes are removed and the ID is lowered to match the lower-case table, so "Ubuntu" from
// lsb-release and "ubuntu" from os-release find the same entry.
std::string OsVersion::distributionNameForId(std::string id) {
    const std::string wanted = StringTools::stringToLower(withoutQuotes(id));
    for (const DistributionName& d : kDistributions) {
        if (wanted == d.id) {
            return d.name;
        }
    }
    return "";
}

// Chooses the name in three steps: the table entry for ID, else NAME, else the bare ID. With
// ID=linuxmint and NAME="Linux Mint" the table has no match and the result is Linux Mint. The
// codename is not filled in here, only by parseLsbOsFile.
OsVersionData* OsVersion::parseOsReleaseFile() {
    ResourceParser parser(SystemPaths::get(SystemPaths::File::OsRelease), true, "=");
    if (!parser.parsed) {
        log()->logDebugEncoded("The /etc/os-release file didn't exist, or couldn't be parsed.");
        log()->logDebug("Unable to acquire the OS information through method 2.");
        return nullptr;
    }
    const std::string id = withoutQuotes(parser.getByName("ID"));
    std::string name = distributionNameForId(id);
    if (name.empty()) {
        name = withoutQuotes(parser.getByName("NAME"));
    }
    if (StringTools::stringIsEmpty(name)) {
        name = id;
    }
    auto* data = new OsVersionData();
    data->osName = name;
    data->setOsVersion(withoutQuotes(parser.getByName("VERSION_ID")));
    return data;
}

// Unlike os-release, this file is asked for no separate display name, so an ID outside the table
// is used as it stands, in its own spelling.
OsVersionData* OsVersion::parseLsbOsFile() {
    ResourceParser parser(SystemPaths::get(SystemPaths::File::LsbRelease), true, "=");
    if (!parser.parsed) {
        log()->logDebugEncoded("The /etc/lsb-release file didn't exist, or couldn't be parsed.");
        log()->logError("Unable to acquire the OS information through method 1.");
        return nullptr;
    }
    const std::string id = withoutQuotes(parser.getByName("DISTRIB_ID"));
    const std::string known = distributionNameForId(id);
    auto* data = new OsVersionData();
    data->osName = known.empty() ? id : known;
    data->setOsVersion(withoutQuotes(parser.getByName("DISTRIB_RELEASE")));
    data->osCodename = withoutQuotes(parser.getByName("DISTRIB_CODENAME"));
    return data;
}

// Returns a record the caller must delete, or null when neither file gives one. The record may
// still have an empty name or version, so both need checking before use.
OsVersionData* OsVersion::getVersionData() {
    std::unique_ptr<OsVersionData> data(parseOsReleaseFile());
    // An empty version is enough to try the second file, even when the name was found.
    if (!data || StringTools::stringIsEmpty(data->osName) || StringTools::stringIsEmpty(data->osVersion)) {
        log()->logDebug("First method for getting OS information failed.  Trying second method.");
        // The second record replaces the first as a whole; no fields are merged, and the result is
        // null if lsb-release cannot be parsed.
        data.reset(parseLsbOsFile());
    }
    if (!data || StringTools::stringIsEmpty(data->osName)) {
        log()->logWarning("Unable to determine the name of this Linux variant!");
    } else {
        log()->logDebug("Found Linux OS named : " + data->osName);
    }
    // release() hands ownership to the caller; without it the unique_ptr would delete the record
    // on return.
    return data.release();
}

std::string OsVersion::getOsArch() {
    return "x86";
}

// Takes the first line of the hostname file, or "" if it cannot be opened. More than a query: a
// name that is found is also given to the logger with a placeholder.
std::string OsVersion::getComputerName() {
    std::string line;
    std::ifstream file(SystemPaths::get(SystemPaths::File::Hostname));
    if (file) {
        std::getline(file, line);
    }
    if (!StringTools::stringIsEmpty(line)) {
        log()->logDebug("Adding computer name to filtered symbols.");
        log()->banishName(line, "[ComputerName]");
        const std::vector<std::string> labels = StringTools::split(line, std::string("."));
        // A dotted name is registered a second time by its first label, because that label can
        // appear alone: "lab7.example" also registers "lab7". A name without a dot has one label
        // and is already covered.
        if (labels.size() >= 2) {
            log()->logDebug("Adding undecorated computer name to filtered symbols.");
            log()->banishName(labels[0], "[ComputerName]");
        }
    }
    return line;
}

// The error number is logged only when opening failed; after a failed read it may merely mean an
// empty file.
std::string OsVersion::getComputerManufacturer() {
    std::string line;
    int error = 0;
    switch (readFirstLine(SystemPaths::get(SystemPaths::File::DmiSysVendor), line, error)) {
    case LineRead::CannotOpen:
        log()->logError("Unable to determine the computer manufacturer name.  (Error : " + StringTools::fromInt(error) +
                        ")");
        log()->logError(std::string("    OS error string : ") + strerror(error));
        return "";
    case LineRead::CannotRead:
        log()->logError("There was a read error getting the computer manufacturer!");
        return "";
    case LineRead::Ok:
        break;
    }
    return StringTools::stripBeginningEndingSpaces(line);
}

// Tries product_name first and turns to product_version when the first is unreadable, blank or the
// literal "INVALID".
std::string OsVersion::getComputerModel() {
    std::string line;
    int error = 0;
    switch (readFirstLine(SystemPaths::get(SystemPaths::File::DmiProductName), line, error)) {
    case LineRead::CannotOpen:
        log()->logDebug("Unable to determine the computer model name through product_name.  Looking in product_version.");
        log()->logDebug("    OS error " + StringTools::fromInt(error) + " : " + strerror(error));
        // Neither failure ends the search: the line is empty then, so the model below is empty too
        // and the second file is tried.
        break;
    case LineRead::CannotRead:
        log()->logDebug("There was a read error getting the computer model using method 1.");
        break;
    case LineRead::Ok:
        break;
    }
    const std::string model = StringTools::stripBeginningEndingSpaces(line);
    if (!StringTools::stringIsEmpty(model) && model != "INVALID") {
        return model;
    }

    switch (readFirstLine(SystemPaths::get(SystemPaths::File::DmiProductVersion), line, error)) {
    case LineRead::CannotOpen:
        log()->logDebug("Unable to determine the computer model name through product_version.  (Error : " +
                        StringTools::fromInt(error) + ")");
        log()->logDebug(std::string("    OS error string : ") + strerror(error));
        return model;
    case LineRead::CannotRead:
        log()->logError("There was a read error getting the computer model information!");
        return "";
    case LineRead::Ok:
        break;
    }
    return StringTools::stripBeginningEndingSpaces(line);
}

std::string OsVersion::languageFromLocaleName(std::string localeName) {
    std::string language;
    std::string territory;
    splitLocaleName(std::move(localeName), language, territory);
    return StringTools::stringToUpper(language.substr(0, 2));
}

// Gives "" for a name with a language but no territory, such as "de".
std::string OsVersion::countryFromLocaleName(std::string localeName) {
    std::string language;
    std::string territory;
    splitLocaleName(std::move(localeName), language, territory);
    return StringTools::stringToUpper(territory);
}

std::string OsVersion::getLocaleLaungage2() {
    const std::string language = languageFromLocaleName(currentLocaleName());
    if (language.empty()) {
        log()->logWarning("Unable to determine the locale of this device!  Returning a blank string!");
    }
    return language;
}

std::string OsVersion::getLocaleLanguage3() {
    return "";
}

std::string OsVersion::getCountry2() {
    const std::string country = countryFromLocaleName(currentLocaleName());
    if (country.empty()) {
        log()->logWarning("Unable to determine the two character country locale!");
    }
    return country;
}

std::string OsVersion::getCountry3() {
    return "";
}

// Looks up the effective user in the password database and falls back to the login name. The name
// found is registered with the logger before it is returned; when both lookups fail, nothing is
// registered and "" comes back.
std::string OsVersion::getCurrentUser() {
    std::string name;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fallback of 16384 bytes. The
    // strings of the entry point into this buffer, so it must live until pw_name has been copied.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    struct passwd entry;
    struct passwd* found = nullptr;
    const int result = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
    if (found == nullptr) {
        log()->logDebug("Failed to get the username from the EUID.");
        log()->logDebug(std::string("    OS Error was : ") + strerror(result != 0 ? result : errno));
    } else if (found->pw_name != nullptr) {
        name = found->pw_name;
    }

    // Covers a missing entry as well as one whose name is null or empty.
    if (StringTools::stringIsEmpty(name)) {
        const char* login = getlogin();
        if (login == nullptr) {
            // Saved before the first log call, which could change errno.
            const int error = errno;
            log()->logDebug("No user name was returned while trying to get the active user name.");
            log()->logDebug(std::string("    OS Error was : ") + strerror(error));
            return "";
        }
        name = login;
    }
    log()->banishName(name, "[LoggedOnUser]");
    return name;
}

std::string OsVersion::getFamily() {
    return "Linux";
}

std::string OsVersion::getBitDepth() {
    return "32";
}

} // namespace nrv
