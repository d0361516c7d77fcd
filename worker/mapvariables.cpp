/*
 * Replaces ${NAME} variables in a text with values from the session, the operating system, the
 * configuration and the selected interface. map() first turns double slashes and double
 * backslashes into line breaks and then hands the text from one mapping stage to the next. Because
 * the breaks come first, a "//" inside a substituted value survives. Each stage sees what earlier
 * ones put in, so without URL encoding a value may hold a variable that a later stage replaces.
 * Plain names go through replaceVariableUpperAndLower(), while numbered settings are expanded
 * recursively under a shared budget.
 */
#include "worker/mapvariables.h"

#include <algorithm>

#include "config/configurationutils.h"
#include "config/networkelement.h"
#include "os/networkinterfacedata.h"
#include "os/osconfigurationbase.h"
#include "os/osversionbase.h"
#include "os/osversiondata.h"
#include "os/urlencoding.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// Completed by digits and a closing brace: "${SETTING_12}" refers to setting 12.
const char* const kSettingPrefix = "${SETTING_";

// Plain range comparisons instead of std::isdigit(), which depends on the locale and is undefined
// for negative char values such as the bytes of UTF-8 text.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSchemeCharacter(char c)
{
    return isLetter(c) || isDigit(c) || c == '+' || c == '-' || c == '.';
}

// True when the "//" at `at` opens a URL's authority: it follows "scheme:", a scheme being a
// letter and then letters, digits, "+", "-" or ".". Breaking such a "//" would cut a web address
// an administrator wrote into a text in two.
bool followsUrlScheme(const std::string& text, std::size_t at)
{
    // The shortest match is one letter and a colon, so "//" needs at least two characters before
    // it. The test also keeps at - 1 from wrapping around when the text begins with "//".
    if (at < 2 || text[at - 1] != ':') {
        return false;
    }
    std::size_t begin = at - 1;
    while (begin > 0 && isSchemeCharacter(text[begin - 1])) {
        --begin;
    }
    // The first part rejects a colon with no scheme before it, as in "a ://b"; the second rejects
    // a run that begins with a digit or a sign.
    return begin < at - 1 && isLetter(text[begin]);
}

// Every "//" becomes a line break, left to right without overlap, except one that belongs to a URL.
std::string breakDoubleSlashes(const std::string& text, const std::string& lineBreak)
{
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = text.find("//"); at != std::string::npos; at = text.find("//", from)) {
        result.append(text, from, at - from);
        result += followsUrlScheme(text, at) ? std::string("//") : lineBreak;
        // Both slashes are consumed, so three in a row give one break and a remaining slash:
        // "a///b" becomes "a", a break, and "/b".
        from = at + 2;
    }
    result.append(text, from, std::string::npos);
    return result;
}

}  // namespace

MapVariables::MapVariables(RuntimeData* runtimeData) : runtimeData(runtimeData) {}

std::string MapVariables::map(std::string text)
{
    return map(std::move(text), false);
}

std::string MapVariables::map(std::string text, bool urlEncode)
{
    // With urlEncode the break goes in encoded, since a raw newline must not appear in a URL. Only
    // inserted pieces are encoded; the surrounding text is left as the caller wrote it.
    const std::string lineBreak = urlEncode ? UrlEncoding::encode("\n") : std::string("\n");
    // A text without "${" skips all stages. That matters beyond speed: the stages log when session
    // data is missing, and the configuration stage even returns an empty text then. The break
    // steps cannot create a "${", so testing the incoming text is enough.
    const bool hasVariables = text.find("${") != std::string::npos;

    std::string result = text;
    // A text that begins with "http" is treated as an address as a whole, so a "//" further along
    // its path is kept too.
    if (!StringTools::startsWith(result, "http")) {
        result = breakDoubleSlashes(result, lineBreak);
    }
    // The literal stands for two backslash characters. This step also applies to texts that begin
    // with "http".
    result = StringTools::replaceInString(result, "\\\\", lineBreak, true, false);

    if (hasVariables) {
        result = replaceVariableUpperAndLower(result, "VERSION", urlEncode,
                                              runtimeData != nullptr ? runtimeData->getAppVersion() : "");
        result = mapInternalData(result, urlEncode);
        result = mapOsVersionData(result, urlEncode);
        result = mapConfigurationFileData(result, urlEncode);
        result = mapInterfaceData(result, urlEncode);
    }
    return result;
}

// The closing brace is part of the key, so "${USERNAME}" does not match within "${USERNAME_R1}"
// and names sharing a beginning can be replaced in any order. Names that nobody replaces stay in
// the text as written.
std::string MapVariables::replaceVariableUpperAndLower(std::string text, std::string name, bool urlEncode,
                                                       std::string value)
{
    const std::string key = "${" + name + "}";
    if (StringTools::findNextStringMatch(text, key, 0, true) == std::string::npos) {
        return text;
    }
    if (urlEncode) {
        value = UrlEncoding::encode(value);
    }
    return StringTools::replaceInString(text, key, value, true, true);
}

// Without a session the values are empty, so these variables vanish from the text instead of
// staying visible. For the user "abcd", R1 gives "d", R2 "cd", L1 "a" and L2 "ab".
std::string MapVariables::mapInternalData(std::string text, bool urlEncode)
{
    const std::string user = runtimeData != nullptr ? runtimeData->getUsername() : "";
    text = replaceVariableUpperAndLower(text, "USERNAME", urlEncode, user);
    text = replaceVariableUpperAndLower(text, "USER_NAME", urlEncode, user);
    text = replaceVariableUpperAndLower(text, "USERNAME_R1", urlEncode, getShortUsername(user, true, 1));
    text = replaceVariableUpperAndLower(text, "USERNAME_R2", urlEncode, getShortUsername(user, true, 2));
    text = replaceVariableUpperAndLower(text, "USERNAME_L1", urlEncode, getShortUsername(user, false, 1));
    text = replaceVariableUpperAndLower(text, "USERNAME_L2", urlEncode, getShortUsername(user, false, 2));
    text = replaceVariableUpperAndLower(text, "ENROLLMENT_GUID", urlEncode,
                                       runtimeData != nullptr ? runtimeData->getEnrollmentId() : "");
    text = replaceVariableUpperAndLower(text, "AUTHORIZATION_TOKEN", urlEncode,
                                       runtimeData != nullptr ? runtimeData->getAuthorizationToken() : "");
    return text;
}

// A name shorter than count gives an empty text, not the part that exists: "a" with count 2 yields
// nothing. The test also keeps name.size() - count from wrapping around.
std::string MapVariables::getShortUsername(std::string name, bool fromRight, unsigned int count)
{
    if (StringTools::stringIsEmpty(name) || name.size() < count) {
        return "";
    }
    return fromRight ? name.substr(name.size() - count) : name.substr(0, count);
}

// If the session, the version object or the version data is missing, the text is returned
// unchanged and its variables stay readable. The values below are arguments, so each getter runs
// on every call, whether or not its variable occurs in the text.
std::string MapVariables::mapOsVersionData(std::string text, bool urlEncode)
{
    Logger* log = Logger::getInstance();
    if (runtimeData == nullptr) {
        log->logError("RuntimeData object was NULL! Will not map OS version data!");
        return text;
    }
    OsVersionBase* version = runtimeData->getOsVersionObject();
    if (version == nullptr) {
        log->logError("OsVersion object was NULL!  Will not map OS version data!");
        return text;
    }
    OsVersionData* data = runtimeData->getOsVersionData();
    if (data == nullptr) {
        log->logError("No OS Data object existed while trying to map OS version data!");
        return text;
    }
    // Built from the parsed numbers, so "16.04" gives "16.4".
    const std::string osVersion =
        StringTools::fromInt(data->majorVersion) + "." + StringTools::fromInt(data->minorVersion);
    // Major 16, minor 4 and service pack number 2 give "16.4.2".
    const std::string fullOs = osVersion + "." + StringTools::fromInt(data->servicePackNumber);

    text = replaceVariableUpperAndLower(text, "OS", urlEncode, data->osName);
    text = replaceVariableUpperAndLower(text, "DOMAIN", urlEncode, version->getNtDomainName());
    text = replaceVariableUpperAndLower(text, "OS_SP", urlEncode, data->servicePack);
    text = replaceVariableUpperAndLower(text, "OS_VERSION", urlEncode, osVersion);
    text = replaceVariableUpperAndLower(text, "FULL_OS", urlEncode, fullOs);
    text = replaceVariableUpperAndLower(text, "ARCH", urlEncode, version->getOsArch());
    text = replaceVariableUpperAndLower(text, "COMPUTER_NAME", urlEncode, version->getComputerName());
    text = replaceVariableUpperAndLower(text, "COMPUTER_MANUFACTURER", urlEncode, version->getComputerManufacturer());
    text = replaceVariableUpperAndLower(text, "COMPUTER_MODEL", urlEncode, version->getComputerModel());
    text = replaceVariableUpperAndLower(text, "LANGUAGE_2", urlEncode, version->getLocaleLaungage2());
    text = replaceVariableUpperAndLower(text, "LANGUAGE_3", urlEncode, version->getLocaleLanguage3());
    text = replaceVariableUpperAndLower(text, "COUNTRY_2", urlEncode, version->getCountry2());
    text = replaceVariableUpperAndLower(text, "COUNTRY_3", urlEncode, version->getCountry3());
    text = replaceVariableUpperAndLower(text, "CURRENT_USER", urlEncode, version->getCurrentUser());
    return text;
}

// A missing session or configuration object empties the whole text, unlike the OS and interface
// stages, which return their input. BASE_URL is replaced before SSID and the settings, so
// unencoded variables in that URL are still resolved.
std::string MapVariables::mapConfigurationFileData(std::string text, bool urlEncode)
{
    Logger* log = Logger::getInstance();
    if (runtimeData == nullptr) {
        log->logError("Run time data was NULL in mapConfigurationFileData()!");
        return "";
    }
    OsConfigurationBase* configuration = runtimeData->getOsConfigurationObject();
    if (configuration == nullptr) {
        log->logError("OsConfiguration object was NULL in mapConfigurationFileData()!");
        return "";
    }
    text = replaceVariableUpperAndLower(text, "BASE_URL", urlEncode, getBaseUrl());

    // The SSID belongs to wireless profiles: a wired selection keeps ${SSID} as written.
    NetworkInterfaceData* selected = runtimeData->getSelectedInterface();
    // With no interface selected the SSID is replaced as well; only a selection of another type
    // holds it back.
    if (selected == nullptr || selected->interfaceType == INTERFACE_TYPE_WIRELESS) {
        // Looks for the variable first because the SSID lookup is an argument and would otherwise
        // run for texts that do not use it.
        if (StringTools::findNextStringMatch(text, "${SSID}", 0, true) != std::string::npos) {
            text = replaceVariableUpperAndLower(text, "SSID", urlEncode, configuration->getSsidFromConfiguration());
        }
    }
    return replaceSettingValues(text, urlEncode);
}

// Cuts the refresh URL at its last slash and drops the slash: "h/d/f.xml" gives "h/d". An address
// without a slash is returned whole.
std::string MapVariables::getBaseUrl()
{
    NetworkElement* root = runtimeData != nullptr ? runtimeData->getConfigurationData() : nullptr;
    if (root == nullptr) {
        Logger::getInstance()->logError("Insufficient data to determine base URL!");
        return "";
    }
    const std::string url = root->mRefreshUrl;
    if (StringTools::stringIsEmpty(url)) {
        return url;
    }
    const std::size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(0, slash);
}

// Creates the state of one expansion. Both objects are passed by reference through the nested
// calls, so the budget counts for the whole text and not for each level.
std::string MapVariables::replaceSettingValues(std::string text, bool urlEncode)
{
    std::set<int> expanding;
    int replacements = 0;
    return expandSettings(text, urlEncode, expanding, replacements);
}

// One pass from left to right. A setting's value may hold further ${SETTING_n} references, which
// are expanded in turn, except a reference back to a setting that is being expanded (it would
// never end) and whatever comes after the replacement budget is spent. An occurrence that cannot
// be replaced (no digits closed by "}") is passed over. Percent-encoded values hold no "${", so
// with urlEncode nothing inside a value is expanded.
std::string MapVariables::expandSettings(const std::string& text, bool urlEncode, std::set<int>& expanding,
                                         int& replacements)
{
    const std::string prefix = kSettingPrefix;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = StringTools::findNextStringMatch(text, prefix, pos, true);
        if (at == std::string::npos) {
            out += text.substr(std::min(pos, text.size()));
            return out;
        }
        const std::size_t digitsBegin = at + prefix.size();
        std::size_t digitsEnd = digitsBegin;
        while (digitsEnd < text.size() && isDigit(text[digitsEnd])) {
            ++digitsEnd;
        }
        // Copies the prefix and resumes right behind it, which guarantees progress and still finds
        // a reference that starts there: in "${SETTING_${SETTING_5}" the first ten characters stay
        // and setting 5 is replaced.
        if (digitsEnd >= text.size() || text[digitsEnd] != '}') {
            out += text.substr(pos, digitsBegin - pos);
            pos = digitsBegin;
            continue;
        }
        out += text.substr(pos, at - pos);
        const std::string whole = text.substr(at, digitsEnd + 1 - at);
        // Moves past the reference before the checks below, so that their "continue" cannot find
        // the same one again.
        pos = digitsEnd + 1;
        const int id = StringTools::toInt(text.substr(digitsBegin, digitsEnd - digitsBegin));

        if (expanding.count(id) != 0) {
            out += whole;
            continue;
        }
        if (replacements >= kMaxSettingReplacements) {
            // The extra increment lifts the counter above the limit, so this equality holds once
            // and the warning appears once per text, however many references follow.
            if (replacements == kMaxSettingReplacements) {
                Logger::getInstance()->logWarning(
                    "Too many setting values were substituted into one text.  The remaining setting variables were "
                    "left as they were written.");
                ++replacements;
            }
            out += whole;
            continue;
        }
        ++replacements;
        std::string value = ConfigurationUtils(runtimeData).getAdditionalValueFromProfileWithoutSection(id);
        if (urlEncode) {
            value = UrlEncoding::encode(value);
        } else {
            // The id is marked only while its own value is being expanded. If setting 3 holds
            // "a${SETTING_3}", the inner reference stays as written; after the erase, a second
            // ${SETTING_3} beside the first is expanded normally.
            expanding.insert(id);
            value = expandSettings(value, urlEncode, expanding, replacements);
            expanding.erase(id);
        }
        out += value;
    }
}

std::string MapVariables::getNicDetails()
{
    NetworkInterfaceData* selected = runtimeData != nullptr ? runtimeData->getSelectedInterface() : nullptr;
    if (selected == nullptr) {
        Logger::getInstance()->logWarning("Insufficent data to map interface data!");
        return "";
    }
    return "[NetworkInterface name : " + selected->friendlyName + "  physical: " + selected->interfaceName + "]";
}

// Without a selected interface the variables stay as written. The warning then appears for any
// text that reaches this stage, even one that names no interface variable.
std::string MapVariables::mapInterfaceData(std::string text, bool urlEncode)
{
    NetworkInterfaceData* selected = runtimeData != nullptr ? runtimeData->getSelectedInterface() : nullptr;
    if (selected == nullptr) {
        Logger::getInstance()->logWarning("Insufficent data to map interface data!");
        return text;
    }
    text = replaceVariableUpperAndLower(text, "DRIVER_PROVIDER", urlEncode, selected->driverProvider);
    text = replaceVariableUpperAndLower(text, "DRIVER_VERSION", urlEncode, selected->driverVersion);
    text = replaceVariableUpperAndLower(text, "NIC_PROVIDER", urlEncode, selected->manufacturer);
    text = replaceVariableUpperAndLower(text, "NETWORK_CONNECTION", urlEncode, selected->connectionName);
    text = replaceVariableUpperAndLower(text, "PHYSICAL_NIC_NAME", urlEncode, selected->friendlyName);
    text = replaceVariableUpperAndLower(text, "NIC_DETAILS", urlEncode, getNicDetails());
    text = replaceVariableUpperAndLower(text, "PHYSICAL_INTERFACE", urlEncode, selected->interfaceName);
    text = replaceVariableUpperAndLower(text, "MAC_ADDRESS", urlEncode, selected->macAddress);
    text = replaceVariableUpperAndLower(text, "IP_ADDRESS", urlEncode, selected->ipAddress);
    // The type is inserted as its decimal number, not as a name.
    text = replaceVariableUpperAndLower(text, "INTERFACE_TYPE", urlEncode,
                                       StringTools::fromInt(selected->interfaceType));
    return text;
}

}  // namespace nrv
