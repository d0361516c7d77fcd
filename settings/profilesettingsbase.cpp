/*
 * Turns configuration text into the typed values of one network profile and hands them back
 * through plain getters. Most setters funnel into the shared helpers setText, setNumber and
 * setFlag, which check first and write last, so a refused value leaves the field as it was; setPsk
 * differs, because it drops the held key before it judges the new one. The optional lists and PMK
 * cache limits keep no separate on/off field: an empty string means off. Between two networks
 * clear() must run, since the thumbprint lists only grow and other fields keep their last value.
 */
#include "settings/profilesettingsbase.h"

#include <cstdlib>
#include <memory>

#include "util/blobobject.h"
#include "util/encoder.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

Logger* log()
{
    return Logger::getInstance();
}

// Both bounds are inclusive and count bytes of the text: 8 and 63 are accepted, 7 and 64 are
// refused. A 64-character key in hexadecimal form is therefore not taken.
constexpr std::size_t kShortestPsk = 8;
constexpr std::size_t kLongestPsk = 63;
// Each marker goes to the logger's banish() together with the key it belongs to, so the two kinds
// of key stay distinguishable in a masked log.
const char* const kPskMarker = "[PSK]";
const char* const kNetworkKeyMarker = "[NetworkKey]";

// True for "1", false for any other digits: the configuration's flag form.
bool flagOn(const std::string& text)
{
    return text == "1";
}

}  // namespace

ProfileSettingsBase::ProfileSettingsBase(RuntimeData* runtimeData) : runtimeData(runtimeData) {}

// Releases an owned key only; a DPSK borrowed from the runtime data stays with its owner.
ProfileSettingsBase::~ProfileSettingsBase()
{
    dropPsk();
}

// The values here must match the member initialisers in the class, or a second network would start
// from other defaults than the first. runtimeData is left alone on purpose: setPsk needs it again
// to fetch the DPSK for the next network.
void ProfileSettingsBase::clear()
{
    // Goes through the helper rather than just nulling the pointer, because an owned blob would
    // otherwise leak.
    dropPsk();
    ssid.clear();
    encryptionMethod.clear();
    authenticationMethod.clear();
    keyIndex.clear();
    connectionMode.clear();
    validateServerCert = false;
    peapFastReconnect = true;
    // With the codes used by the setters below, these three defaults mean PEAP outside, MSCHAPv2
    // inside PEAP and PAP inside TTLS.
    outerEapMethod = 1;
    peapInnerMethod = 1;
    ttlsInnerMethod = 1;
    connectToServers.clear();
    peapTlsValidateServerCert = false;
    trustedCaList.clear();
    peapNoCryptobindingDisconnect = false;
    // -1 means that nothing was configured. The setter writes only 0 or 1, so a reader can tell
    // "switched off" from "never mentioned".
    wirelessPmkCaching = -1;
    wirelessPmkCacheTtl.clear();
    wirelessPmkCacheSize.clear();
    networkKey.clear();
    authenticationPeriod = heldPeriod = maxAuthFailures = maxStartRequests = startPeriod = -1;
    outerIdentity.clear();
    rootCaThumbprints.clear();
    intermediateCaThumbprints.clear();
}

// Pointer and ownership flag are always changed together. Resetting both makes a repeated call
// harmless, which matters because clear(), setPsk() and the destructor can follow one another.
void ProfileSettingsBase::dropPsk()
{
    if (pskOwned) {
        delete psk;
    }
    psk = nullptr;
    pskOwned = false;
}

// Judges only whether the text is a number; ranges are up to the caller. With logErrors false it
// serves as a silent probe, which the EAP and PEAP setters use to tell a number from a method
// name. With logErrors true the rejected text itself appears in the log.
bool ProfileSettingsBase::validNumericValue(std::string value, std::string description, bool logErrors)
{
    if (StringTools::stringIsEmpty(value)) {
        if (logErrors) {
            log()->logError("The value for " + description + " was empty!");
        }
        return false;
    }
    if (!StringTools::stringIsNumeric(value)) {
        if (logErrors) {
            log()->logError("The value for " + description + " was not a number!  (It was '" + value + "'!)");
        }
        return false;
    }
    return true;
}

// Stricter than setFlag: only "1" and "0" are accepted, so "2" is an error here, while setFlag
// reads it as false. On failure out keeps its former value.
bool ProfileSettingsBase::storeAndVetBoolInString(std::string value, bool& out, std::string description,
                                                  std::string functionName)
{
    if (value == "1") {
        out = true;
        log()->logDebug("Will " + description);
        return true;
    }
    if (value == "0") {
        out = false;
        log()->logDebug("Will *NOT* " + description);
        return true;
    }
    if (StringTools::stringIsEmpty(value)) {
        log()->logError("Invalid value specified in " + functionName + "()!");
    } else {
        log()->logError("Invalid value of '" + value + "' provided to " + functionName + "()!");
    }
    return false;
}

// Maps a method name, in any letter case, to its number as text, so that the result can run
// through the same numeric check as a number from the configuration. An unknown or empty name
// gives an empty string, which that check then refuses.
std::string ProfileSettingsBase::eapStringToNumber(std::string name)
{
    if (StringTools::stringIsEmpty(name)) {
        log()->logError("The EAP name to convert to a number was an empty string!");
        return "";
    }
    struct Entry { const char* name; const char* number; };
    // The table knows more methods than setOuterEapMethod accepts: "sim" becomes "70" here and is
    // then turned down by the switch there. Names must be in lower case, because the lookup lowers
    // only the input.
    static constexpr Entry kNames[] = {{"tls", "3"}, {"peap", "1"},  {"ttls", "60"},
                                       {"sim", "70"}, {"aka", "80"}, {"aka_prime", "90"}};
    std::string lower = StringTools::stringToLower(name);
    for (const Entry& entry : kNames) {
        if (lower == entry.name) {
            return entry.number;
        }
    }
    log()->logError("Unknown EAP method name : " + lower);
    return "";
}

// Stores the text exactly as given, without comparing it to a list of known words. Whoever reads
// the encryption, authentication or connection mode must be ready for a word it does not know.
bool ProfileSettingsBase::setText(std::string& field, const std::string& text, const char* emptyError)
{
    if (StringTools::stringIsEmpty(text)) {
        log()->logError(emptyError);
        return false;
    }
    field = text;
    return true;
}

// The field is written only after the text has passed as a number, so a refused period or count
// keeps the earlier value, or -1 if none was set.
bool ProfileSettingsBase::setNumber(std::int32_t& field, const std::string& text, const char* description)
{
    if (!validNumericValue(text, description, true)) {
        return false;
    }
    field = StringTools::toInt(text);
    return true;
}

// Any number is accepted, but only the exact text "1" turns the flag on: "0" and "2" both store
// false and succeed. A word such as "true" is refused and leaves the flag unchanged.
bool ProfileSettingsBase::setFlag(bool& field, const std::string& text, const char* description, const char* label)
{
    if (!validNumericValue(text, description, true)) {
        return false;
    }
    field = flagOn(text);
    log()->logDebug(std::string(label) + StringTools::stringFromBool(field));
    return true;
}

// The text form updates the name within the existing record, and the record's own setter decides
// whether the name is acceptable.
bool ProfileSettingsBase::setSsid(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        log()->logError("The SSID value passed to setSsid() was empty!");
        return false;
    }
    return ssid.setSsid(text);
}

// Replaces the whole record, including its hidden mark. A call to setIsHiddenNetwork must
// therefore come after this one, or its effect is lost.
bool ProfileSettingsBase::setSsid(SsidData record)
{
    if (record.isEmpty()) {
        log()->logError("Cannot set an empty SSID object as our target SSID!");
        return false;
    }
    ssid = record;
    return true;
}

// Takes either the literal placeholder for the session's DPSK or a passphrase. Except for empty
// text, which returns early, the old key is gone once this is called, even if the new one is
// refused, so a failed change cannot leave the previous network's key in use.
bool ProfileSettingsBase::setPsk(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        log()->logError("Unable to store the provided PSK!  The value was empty!");
        return false;
    }
    // Must come before psk is assigned below: the helper frees what psk points to, and only if
    // pskOwned still describes that blob.
    dropPsk();
    // Tested before the length, because the placeholder has 7 characters and would fail the
    // minimum of 8.
    if (text == "${DPSK}") {
        // The pointer is borrowed and pskOwned stays false after dropPsk(), so the runtime data
        // must outlive any use of this key.
        psk = runtimeData != nullptr ? runtimeData->getDpsk() : nullptr;
        if (psk == nullptr || psk->isEmpty()) {
            log()->logError("Unable to read the DPSK value!");
            return false;
        }
        return true;
    }
    if (text.size() < kShortestPsk) {
        log()->logError("The PSK provided is less than 8 characters!  This isn't allowed by the IEEE standards!");
        return false;
    }
    if (text.size() > kLongestPsk) {
        log()->logError("The PSK provided is more than 63 characters!  This isn't supported!");
        return false;
    }
    // Masked before anything could log it: the key is written into the connection later.
    log()->banish(text, kPskMarker);
    // Held by a unique_ptr until the bytes are stored, so the early return on failure frees the
    // blob.
    auto blob = std::make_unique<BlobObject>();
    if (!blob->set(text.data(), static_cast<unsigned int>(text.size()))) {
        log()->logError("Unable to store the PSK to a BlobObject!");
        return false;
    }
    // From here on this object owns the blob. The flag has to be set along with the pointer,
    // otherwise dropPsk() would never delete it.
    psk = blob.release();
    pskOwned = true;
    return true;
}

bool ProfileSettingsBase::setNetworkKey(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        log()->logError("Invalid network key value!");
        return false;
    }
    Encoder encoder;
    // The decoder returns a C buffer that the caller must release with free(), not delete, hence
    // the custom deleter. A null result means the text could not be decoded.
    std::unique_ptr<char, decltype(&std::free)> plain(encoder.nrvCompoundDeobfuscate(text.c_str()), &std::free);
    if (!plain) {
        log()->logError("Unable to decode the network key!  It is not a valid obfuscated value.");
        return false;
    }
    // Copied into the string because the buffer is freed on return. The decoded form is what gets
    // masked next, since that is the form a later log line could contain.
    networkKey = plain.get();
    log()->banish(networkKey, kNetworkKeyMarker);
    return true;
}

// Accepts only "0" and "1", and writes the mark into the SSID record rather than into a field of
// its own.
bool ProfileSettingsBase::setIsHiddenNetwork(std::string text)
{
    if (text != "1" && text != "0") {
        log()->logError("An invalid value was passed in for the hidden network setting!");
        return false;
    }
    ssid.setIsHidden(text == "1");
    return true;
}

bool ProfileSettingsBase::setKeyIndex(std::string text)
{
    return setText(keyIndex, text, "The WEP key index was empty!");
}

bool ProfileSettingsBase::setAuthenticationMethod(std::string text)
{
    return setText(authenticationMethod, text, "The authentication method provided was empty!");
}

bool ProfileSettingsBase::setEncryptionMethod(std::string text)
{
    return setText(encryptionMethod, text, "The encryption method provided was empty!");
}

bool ProfileSettingsBase::setConnectionMode(std::string text)
{
    return setText(connectionMode, text, "The connection mode string was empty!");
}

// "0" removes any identity stored earlier and ignores the second argument. "1" stores it, and an
// empty identity is only worth a warning: the call still succeeds and the stored text is empty,
// the same state as "0".
bool ProfileSettingsBase::setOuterIdentity(std::string use, std::string identity)
{
    if (use == "0") {
        log()->logDebug("No outer identity will be used.");
        outerIdentity.clear();
        return true;
    }
    if (use != "1") {
        log()->logError("Unknown required value '" + use + "' when setting the TTLS outer identity!");
        return false;
    }
    if (StringTools::stringIsEmpty(identity)) {
        log()->logWarning("The configuration indicated that an outer identity should be used, but no outer identity "
                          "was provided!  Won't use an outer identity!");
    }
    outerIdentity = identity;
    return true;
}

// Takes names only, in any letter case: "mschapv2" is raised to "MSCHAPV2" and stored as 4, while
// the text "4" is refused.
bool ProfileSettingsBase::setTtlsInnerMethod(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        log()->logError("Required value passed in to setTtlsInnerMethod() was empty!");
        return false;
    }
    struct Entry { const char* name; std::uint32_t code; const char* line; };
    static constexpr Entry kMethods[] = {{"PAP", 1, "Inner TTLS method is PAP."},
                                         {"CHAP", 2, "Inner TTLS method is CHAP."},
                                         {"MSCHAP", 3, "Inner TTLS method is MSCHAP."},
                                         {"MSCHAPV2", 4, "Inner TTLS method is MSCHAPv2."}};
    std::string upper = StringTools::stringToUpper(text);
    for (const Entry& entry : kMethods) {
        if (upper == entry.name) {
            ttlsInnerMethod = entry.code;
            log()->logDebug(entry.line);
            return true;
        }
    }
    log()->logError("Unknown TTLS inner method of '" + text + "'!");
    return false;
}

// Accepts a number or a name. "TTLS" fails the silent probe, is looked up as "60" and stored as
// 60; "3" passes the probe and is stored directly. An unknown name becomes an empty string and is
// stopped by the second check.
bool ProfileSettingsBase::setOuterEapMethod(std::string text)
{
    std::string number = validNumericValue(text, "the outer EAP method", false) ? text : eapStringToNumber(text);
    if (!validNumericValue(number, "the outer EAP method", true)) {
        return false;
    }
    int code = StringTools::toInt(number);
    switch (code) {
    case 3: log()->logDebug("Outer EAP method : TLS"); break;
    // Both 4 and 60 count as TTLS, and the code is stored as given, not folded into one. Readers
    // of getOuterEapMethod() have to treat the two alike.
    case 4:
    case 60: log()->logDebug("Outer EAP method : TTLS"); break;
    case 1: log()->logDebug("Outer EAP method : PEAP"); break;
    default:
        log()->logError("Unknown outer EAP method defined in the configuration file!  Value : " + text);
        return false;
    }
    outerEapMethod = static_cast<std::uint32_t>(code);
    return true;
}

// The numeric branch returns in every case, so the names below are compared only when the text is
// not a number. Names match in any letter case.
bool ProfileSettingsBase::setPeapInnerMethod(std::string text)
{
    if (validNumericValue(text, "providing the inner PEAP method", false)) {
        if (text == "1") {
            peapInnerMethod = 1;
            log()->logDebug("Inner PEAP method : MSCHAPv2");
            return true;
        }
        if (text == "2") {
            log()->logError("Inner PEAP method : TLS (not supported)");
            return false;
        }
        log()->logError("Unknown inner PEAP value : " + text);
        return false;
    }
    std::string upper = StringTools::stringToUpper(text);
    if (upper == "MSCHAPV2") {
        peapInnerMethod = 1;
        log()->logDebug("Inner PEAP method : MSCHAPv2");
        return true;
    }
    if (upper == "TLS") {
        peapInnerMethod = 2;
        log()->logDebug("Inner PEAP method : TLS");
        return true;
    }
    log()->logError("Unknown inner PEAP value : " + text);
    return false;
}

// Appends without looking for duplicates and keeps the text as given. Calling it twice with one
// thumbprint stores it twice; only clear() empties the list.
bool ProfileSettingsBase::addRootCaThumbprint(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        log()->logError("Thumbprint provided to addRootCaThumbprint() was empty!");
        return false;
    }
    rootCaThumbprints.push_back(text);
    return true;
}

bool ProfileSettingsBase::addIntermediateCaThumbprint(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        log()->logError("Thumbprint provided to addIntermediateCaThumbprint() was empty!");
        return false;
    }
    intermediateCaThumbprints.push_back(text);
    return true;
}

bool ProfileSettingsBase::setAuthenticationPeriod(std::string text)
{
    return setNumber(authenticationPeriod, text, "the authentication period");
}

bool ProfileSettingsBase::setHeldPeriod(std::string text)
{
    return setNumber(heldPeriod, text, "the held period value");
}

bool ProfileSettingsBase::setMaxAuthFailures(std::string text)
{
    return setNumber(maxAuthFailures, text, "the max auth failures value");
}

bool ProfileSettingsBase::setMaxStartRequests(std::string text)
{
    return setNumber(maxStartRequests, text, "the maximum start request value");
}

bool ProfileSettingsBase::setStartPeriod(std::string text)
{
    return setNumber(startPeriod, text, "the start period value");
}

bool ProfileSettingsBase::setValidateServerCert(std::string text)
{
    return setFlag(validateServerCert, text, "doing certificate validation", "Validate server certificate : ");
}

bool ProfileSettingsBase::setPeapFastReconnect(std::string text)
{
    return setFlag(peapFastReconnect, text, "PEAP Fast Reconnect", "PEAP fast reconnect : ");
}

bool ProfileSettingsBase::setPeapTlsValidateServerCert(std::string text)
{
    return setFlag(peapTlsValidateServerCert, text, "PEAP/TLS server certificate validation",
                   "PEAP/TLS validate server cert : ");
}

bool ProfileSettingsBase::setPeapNoCryptobindingDisconnect(std::string text)
{
    return setFlag(peapNoCryptobindingDisconnect, text, "disconnecting if cryptobinding isn't used",
                   "PEAP cryptobinding : ");
}

// Stored as a number rather than through setFlag, because the field has a third state, -1, for
// "not configured". "1" gives 1 and any other number gives 0.
bool ProfileSettingsBase::setWirelessPmkCaching(std::string text)
{
    if (!validNumericValue(text, "using PMK caching on wireless networks", true)) {
        return false;
    }
    wirelessPmkCaching = flagOn(text) ? 1 : 0;
    log()->logDebug("PMK caching : " + std::to_string(wirelessPmkCaching));
    return true;
}

// Switching off, or switching on with an empty list, both end with an empty string and success,
// and getEnableConnectToServers() then answers false. A first argument that is not a number
// changes nothing.
bool ProfileSettingsBase::setConnectToServers(std::string enable, std::string servers)
{
    if (!validNumericValue(enable, "specifing our list of 'connect to' servers", true)) {
        return false;
    }
    if (!flagOn(enable)) {
        connectToServers.clear();
        return true;
    }
    if (StringTools::stringIsEmpty(servers)) {
        log()->logWarning("The list of servers to use is empty!  Will default to not checking servers to connect to!");
        connectToServers.clear();
        return true;
    }
    connectToServers = servers;
    log()->logDebug("Servers to connect to : " + servers);
    return true;
}

// Follows the same scheme as the server list: the emptiness of the text is the switch, so an old
// list has to be cleared whenever the setting is off.
bool ProfileSettingsBase::setTrustedCaList(std::string enable, std::string list)
{
    if (!validNumericValue(enable, "using a trusted CA list", true)) {
        return false;
    }
    if (!flagOn(enable)) {
        log()->logDebug("No trusted CA list will be used.");
        trustedCaList.clear();
        return true;
    }
    if (StringTools::stringIsEmpty(list)) {
        log()->logWarning("List of CAs to trust is empty!  Disabling this setting!");
        trustedCaList.clear();
        return true;
    }
    trustedCaList = list;
    log()->logDebug("Trusted CA list : " + list);
    return true;
}

// An empty TTL disables the setting with a warning, but one that is present and wrong is an error
// and leaves the former TTL standing. The limits are inclusive: "5" and "1400" pass, "4" and
// "1401" do not.
bool ProfileSettingsBase::setWirelessPmkCacheTtl(std::string enable, std::string ttl)
{
    if (!validNumericValue(enable, "wireless PMK caching TTL", true)) {
        return false;
    }
    if (!flagOn(enable)) {
        log()->logDebug("Will *NOT* use a PMK caching TTL.");
        wirelessPmkCacheTtl.clear();
        return true;
    }
    if (StringTools::stringIsEmpty(ttl)) {
        log()->logWarning("The value for wireless PMK caching TTL is empty.  Will disable the setting!");
        wirelessPmkCacheTtl.clear();
        return true;
    }
    if (!StringTools::stringIsNumeric(ttl)) {
        log()->logError("The string provided to setWirelessPmkCacheTtl() is not numeric!!");
        return false;
    }
    long value = StringTools::longFromString(ttl);
    // The length limit rejects digit strings too long to convert reliably, whatever the conversion
    // made of them. It also refuses a small number padded with zeros to ten or more characters.
    if (ttl.size() > 9 || value < 5 || value > 1400) {
        log()->logError("The string provided is not a number between 5 & 1400 inclusive!");
        return false;
    }
    wirelessPmkCacheTtl = ttl;
    log()->logDebug("PMK caching TTL : " + ttl);
    return true;
}

// Works like the TTL setter with the range 1 to 255, so "255" is stored and "256" is refused. To
// switch the limit off, pass "0" as the first argument; a size of "0" is an error.
bool ProfileSettingsBase::setWirelessPmkCacheSize(std::string enable, std::string size)
{
    if (!validNumericValue(enable, "wireless PMK cache size", true)) {
        return false;
    }
    if (!flagOn(enable)) {
        log()->logDebug("Won't use a PMK cache size.");
        wirelessPmkCacheSize.clear();
        return true;
    }
    if (StringTools::stringIsEmpty(size)) {
        log()->logWarning("The value for PMK cache size was empty!  Will disable this setting!");
        wirelessPmkCacheSize.clear();
        return true;
    }
    if (!StringTools::stringIsNumeric(size)) {
        log()->logError("Value passed to setWirelessPmkCacheSize() was not a number!!");
        return false;
    }
    long value = StringTools::longFromString(size);
    if (size.size() > 9 || value < 1 || value > 255) {
        log()->logError("Value passed to setWirelessPmkCacheSize() was not in the range of 1..255 inclusive!!");
        return false;
    }
    wirelessPmkCacheSize = size;
    log()->logDebug("PMK cache size : " + size);
    return true;
}

SsidData ProfileSettingsBase::getSsid() { return ssid; }
// Hands out the held pointer, not a copy. It stops being valid after the next setPsk() with text,
// clear() or the end of this object when the key is owned, so callers must neither free nor keep
// it.
BlobObject* ProfileSettingsBase::getPsk() { return psk; }
std::string ProfileSettingsBase::getEncryptionMethod() { return encryptionMethod; }
std::string ProfileSettingsBase::getAuthenticationMethod() { return authenticationMethod; }
std::string ProfileSettingsBase::getKeyIndex() { return keyIndex; }
std::string ProfileSettingsBase::getConnectionMode() { return connectionMode; }
bool ProfileSettingsBase::getValidateServerCert() { return validateServerCert; }
bool ProfileSettingsBase::getPeapFastReconnect() { return peapFastReconnect; }
std::uint32_t ProfileSettingsBase::getOuterEapMethod() { return outerEapMethod; }
std::uint32_t ProfileSettingsBase::getPeapInnerMethod() { return peapInnerMethod; }
std::uint32_t ProfileSettingsBase::getTtlsInnerMethod() { return ttlsInnerMethod; }
std::string ProfileSettingsBase::getConnectToServers() { return connectToServers; }
// Derived from the text rather than stored, so the switch and the list cannot disagree. The other
// getEnable methods work the same way.
bool ProfileSettingsBase::getEnableConnectToServers() { return !StringTools::stringIsEmpty(connectToServers); }
bool ProfileSettingsBase::getPeapTlsValidateServerCert() { return peapTlsValidateServerCert; }
std::string ProfileSettingsBase::getTrustedCaList() { return trustedCaList; }
bool ProfileSettingsBase::getEnableTrustedCaList() { return !StringTools::stringIsEmpty(trustedCaList); }
bool ProfileSettingsBase::getPeapNoCryptobindingDisconnect() { return peapNoCryptobindingDisconnect; }
// Three answers are possible: -1 for not configured, 0 for off and 1 for on.
std::int32_t ProfileSettingsBase::getWirelessPmkCaching() { return wirelessPmkCaching; }
std::string ProfileSettingsBase::getWirelessPmkCacheTtl() { return wirelessPmkCacheTtl; }
bool ProfileSettingsBase::getEnableWirelessPmkCacheTtl() { return !StringTools::stringIsEmpty(wirelessPmkCacheTtl); }
std::string ProfileSettingsBase::getWirelessPmkCacheSize() { return wirelessPmkCacheSize; }
bool ProfileSettingsBase::getEnableWirelessPmkCacheSize() { return !StringTools::stringIsEmpty(wirelessPmkCacheSize); }
std::string ProfileSettingsBase::getNetworkKey() { return networkKey; }
std::int32_t ProfileSettingsBase::getAuthenticationPeriod() { return authenticationPeriod; }
std::int32_t ProfileSettingsBase::getHeldPeriod() { return heldPeriod; }
std::int32_t ProfileSettingsBase::getMaxAuthFailures() { return maxAuthFailures; }
std::int32_t ProfileSettingsBase::getMaxStartRequests() { return maxStartRequests; }
std::int32_t ProfileSettingsBase::getStartPeriod() { return startPeriod; }
std::string ProfileSettingsBase::getOuterIdentity() { return outerIdentity; }
// Returns a copy in the order of the calls that added the entries; changing it does not affect the
// profile.
std::vector<std::string> ProfileSettingsBase::getRootCaThumbprints() { return rootCaThumbprints; }
std::vector<std::string> ProfileSettingsBase::getIntermediateCaThumbprints() { return intermediateCaThumbprints; }

}  // namespace nrv
