/*
 * Translates the "802-1x" group in both directions between this object's fields and a D-Bus
 * variant, and renders the fields as text. Reading runs through a table of key readers that
 * parseData builds and hands to the base class's parseGroupEntries; the readers write straight
 * into the members. Writing starts from whatever the setters or an earlier parse left there, skips
 * unset texts and stops at the first entry that cannot be stored. Secrets go to the log filter as
 * they are set or read, and toString shows them by presence alone. The object owns the phase-2
 * blob buffers until it is destroyed.
 */
#include "nmconfig/networkmanagerconfiguration8021x.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dbus/variant.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// The text that stands in for a masked value. The setter and the reader of a password use the same
// marker, so a secret looks alike in the log whichever way it arrived. The phase-2 private key
// password shares the private key marker.
constexpr const char* kPasswordMarker = "[NetworkPassword]";
constexpr const char* kPrivateKeyPasswordMarker = "[PrivateKeyPassword]";

// NetworkManager's form of a path blob: "file://" + path + one NUL byte. A reference read back
// from a stored profile already holds its "file://" (a profile is read and written again to turn
// its autoconnect on): a second one would point NetworkManager at no file.
std::string fileReference(const std::string& path) {
    const std::string scheme = "file://";
    // The NUL is added as a counted one-character string, because appending the literal "\0" would
    // stop at its terminator and add nothing.
    return (StringTools::startsWith(path, scheme) ? std::string() : scheme) + path + std::string(1, '\0');
}

}  // namespace

NetworkManagerConfiguration8021X::NetworkManagerConfiguration8021X(RuntimeData* runtimeData)
    : NetworkManagerConfigurationSettingsBase(runtimeData) {}

// The blob buffers are released with free(), so whatever fills them must allocate with the malloc
// family. A blob that was never filled must hold a null pointer, on which free() does nothing.
NetworkManagerConfiguration8021X::~NetworkManagerConfiguration8021X() {
    free(phase2CaCert.data);
    free(phase2ClientCert.data);
    free(phase2PrivateKey.data);
}

std::string NetworkManagerConfiguration8021X::blobText(const _binaryBlob& blob) {
    if (blob.data == nullptr) return std::string();
    const char* text = reinterpret_cast<const char*>(blob.data);
    return std::string(text, strnlen(text, blob.length));
}

void NetworkManagerConfiguration8021X::setPassword(std::string value) {
    // The member is filled first and then masked from there, because the parameter has been moved
    // from and no longer holds the password.
    password = std::move(value);
    maskValue(password, kPasswordMarker);
}

void NetworkManagerConfiguration8021X::setPrivateKeyPassword(std::string value) {
    privateKeyPassword = std::move(value);
    maskValue(privateKeyPassword, kPrivateKeyPasswordMarker);
}

// Builds the group as an array of key/value entries and returns it wrapped under the group name,
// or null as soon as one entry fails. Fields are read but not changed, so calling it twice gives
// the same content.
Variant* NetworkManagerConfiguration8021X::getVariantConfig() {
    // Until the release at the end, the unique_ptr owns the half-built array, so the failure
    // return frees it along with the entries already added.
    std::unique_ptr<Variant> content(new Variant());
    content->setEmptyArray();
    // A plain pointer for the lambdas to append through; ownership stays with content.
    Variant* group = content.get();
    auto isSet = [](const std::string& text) { return !StringTools::stringIsEmpty(text); };
    // An empty value counts as success and adds nothing. That lets unset fields pass through the
    // && chain below without ending it; false means that an entry was needed and could not be
    // added.
    auto text = [&](const char* key, const std::string& value, const char* failure) {
        return !isSet(value) || appendEntry(group, buildStringKeyedStringValue(key, value), failure);
    };
    // Same contract as the text lambda, but the value goes out as bytes in the form that
    // fileReference builds.
    auto reference = [&](const char* key, const std::string& path, const char* failure) {
        if (!isSet(path)) return true;
        const std::string bytes = fileReference(path);
        // The size is passed along with the pointer because the trailing NUL is part of the value;
        // measuring the bytes as a C string would drop it.
        return appendEntry(group, buildStringKeyedByteArrayValue(key, bytes.data(), static_cast<unsigned int>(bytes.size())),
                           failure);
    };
    // PEAP's inner method is an EAP method, but NetworkManager takes it as "phase2-auth" (its
    // "phase2-autheap" is TTLS's inner EAP method); a PEAP method given as an EAP method goes there.
    std::string auth = phase2AuthMethod;
    // Both methods are copied into locals so that the move below affects only what is written,
    // while the getters and toString keep the values as they were given.
    std::string authEap = phase2EapAuthMethod;
    const bool peap = std::find(eapMethods.begin(), eapMethods.end(), "peap") != eapMethods.end();
    // With methods {"peap"}, no phase-2 method and the EAP method "mschapv2", the output has
    // phase2-auth = "mschapv2" and no phase2-autheap. With {"ttls"} the same value stays under
    // phase2-autheap. A phase-2 method that is already set is not overwritten; both values are
    // then written under their own keys.
    if (peap && !isSet(auth) && isSet(authEap)) {
        auth = authEap;
        // Clearing the copy makes the text lambda skip phase2-autheap, so the method is not sent
        // under both keys.
        authEap.clear();
    }
    // The && chain runs in order and the first failure ends it, leaving the later entries unbuilt.
    // When identity is empty the anonymous identity is written under "identity" as well; when both
    // are empty the key is left out. A flags entry goes out only beside its password and is the
    // constant 0, not the value held in the flags member. The system CA setting is written in
    // every case, false included.
    bool written =
        text(Keys::kAnonymousIdentity, anonymousIdentity,
             "Unable to store the 'anonymous identity' value in our result variant!") &&
        reference(Keys::kCaCert, caPath, "Unable to store the CA certificate path in our result variant!") &&
        (eapMethods.empty() || appendEntry(group, buildStringKeyedStringArrayValue(Keys::kEap, eapMethods),
                                           "Unable to store the list of EAP methods to our result variant!")) &&
        (isSet(identity) ? text(Keys::kIdentity, identity, "Unable to store the user identity to our result variant!")
                         : text(Keys::kIdentity, anonymousIdentity,
                                "Unable to store the anonymous identity as the user identity!")) &&
        (!isSet(password) ||
         (text(Keys::kPassword, password, "Unable to store the user password to our result variant!") &&
          appendEntry(group, buildStringKeyedUInt32Value(Keys::kPasswordFlags, 0),
                      "Unable to set the password flags for the new connection!"))) &&
        text(Keys::kDomainSuffixMatch, domainSuffixMatch,
             "Unable to store the server name to match in our result variant!") &&
        text(Keys::kPhase1PeapVer, peapVersion, "Unable to store the PEAP version to our result variant!") &&
        text(Keys::kPhase2Auth, auth, "Unable to store the phase 2 authentication method to our result variant!") &&
        text(Keys::kPhase2AuthEap, authEap,
             "Unable to store the phase 2 EAP authentication method to our result variant!") &&
        reference(Keys::kClientCert, clientCertPath,
                  "Unable to store the path to the client certificate in our result variant!") &&
        reference(Keys::kPrivateKey, privateKeyPath,
                  "Unable to store the path to the client private key in our result variant!") &&
        (!isSet(privateKeyPassword) ||
         (text(Keys::kPrivateKeyPassword, privateKeyPassword,
               "Unable to store the private key password to our result variant!") &&
          appendEntry(group, buildStringKeyedUInt32Value(Keys::kPrivateKeyPasswordFlags, 0),
                      "Unable to set the private key password flags."))) &&
        appendEntry(group, buildStringKeyedBooleanValue(Keys::kSystemCaCerts, useSystemCaCerts),
                    "Unable to store the 'use system CA certs' setting to our result variant!");
    if (!written) return nullptr;
    // The array is given up by content here and becomes makeGroupEntry's to manage, so nothing in
    // this method may touch group afterwards.
    return makeGroupEntry(kGroup, content.release());
}

// Builds a reader for a key whose value may come as a string or as a byte array. The closure keeps
// a reference to the field, the this pointer and the two text pointers, so it must not outlive the
// object, and both texts must outlive it; the literals passed by parseData do.
NetworkManagerConfigurationSettingsBase::KeyReader NetworkManagerConfiguration8021X::certificateReference(
    const char* key, std::string& field, const char* unknownType) {
    return {key, [this, key, &field, unknownType](Variant* entry, std::string& shown) {
                // This check has to come first, since the next line dereferences the entry's
                // dictionary.
                if (!checkDictionaryVariant(key, entry)) return false;
                Variant* value = entry->getDictionary()->getVariant();
                // The type of the value picks the parser. A null value matches neither test and
                // ends in the last branch, where it is reported with the caller's unknownType
                // message and refused.
                if (value != nullptr && value->isString()) {
                    if (!parseStringVariant(value, field)) {
                        log()->logError("Unable to parse the '" + std::string(key) + "' value from the configuration!");
                        return false;
                    }
                } else if (value != nullptr && value->isArray()) {
                    if (!parseByteArrayVariantToString(value, field)) {
                        log()->logError("Unable to parse the '" + std::string(key) +
                                        " (2)' value from the configuration!");
                        return false;
                    }
                } else {
                    log()->logError(unknownType);
                    return false;
                }
                // The text handed back is a placeholder, so the path itself is not what gets shown
                // for this key.
                shown = "<Present>";
                return true;
            }};
}

// Like certificateReference, but it keeps the raw bytes in a blob and accepts one form of value.
// The bytes land in a member that the destructor frees, and the closure is bound to that member by
// reference.
NetworkManagerConfigurationSettingsBase::KeyReader NetworkManagerConfiguration8021X::blobKey(const char* key,
                                                                                             _binaryBlob& field) {
    return {key, [this, key, &field](Variant* entry, std::string& shown) {
                if (!checkDictionaryVariant(key, entry)) return false;
                if (!parseBinaryBlobVariant(entry->getDictionary()->getVariant(), field)) {
                    log()->logError("Unable to parse the '" + std::string(key) + "' value from the configuration!");
                    return false;
                }
                shown = "<Present>";
                return true;
            }};
}

// Fills the members from a stored group. Nothing here resets them beforehand or undoes them after
// a failure, so a key that is absent leaves its member as it was; a fresh object gives the
// cleanest reading.
bool NetworkManagerConfiguration8021X::parseData(Variant* content) {
    // One row per known key. Keys made with notedKey are recognised but have no member to go to,
    // so their values are not kept. The table lives only for this call, which keeps the references
    // inside its readers valid.
    const std::vector<KeyReader> readers = {
        stringListKey(Keys::kAltSubjectMatches, altSubjectMatches, ""),
        {Keys::kAnonymousIdentity,
         [this](Variant* e, std::string& shown) {
             // The value has to be in the member before it can be tested and masked. The test is
             // on the start of the text, so "anonymous1" stays readable while "outer7" is put on
             // the filter list; an empty identity is never added.
             if (!getStringFromDictionaryVariant(Keys::kAnonymousIdentity, e, anonymousIdentity)) return false;
             // "anonymous..." says nothing about the user; any other outer identity may.
             if (!StringTools::startsWith(anonymousIdentity, "anonymous") &&
                 !StringTools::stringIsEmpty(anonymousIdentity)) {
                 log()->logDebug("Adding outer ID to the filter list.");
                 log()->banishName(anonymousIdentity, "[OuterID]");
             }
             // Assigned only after the name has been registered with the filter, so the text is
             // not handed back while it is still unmasked.
             shown = anonymousIdentity;
             return true;
         }},
        certificateReference(Keys::kCaCert, caPath, "The CA certificate is an unknown or unexpected type..."),
        certificateReference(Keys::kCaPath, caPath, "The CA certificate path is an unknown or unexpected type..."),
        certificateReference(Keys::kClientCert, clientCertPath,
                             "The client certificate data is an unknown or unexpected type..."),
        stringKey(Keys::kDomainSuffixMatch, domainSuffixMatch),
        stringListKey(Keys::kEap, eapMethods, "<Present>"),
        {Keys::kIdentity,
         [this](Variant* e, std::string& shown) {
             // An empty login is stored but not registered with the log filter, as there is
             // nothing in it to hide.
             if (!getStringFromDictionaryVariant(Keys::kIdentity, e, identity)) return false;
             // The login, as the credential step masks it: an identity, not a secret.
             if (!StringTools::stringIsEmpty(identity)) log()->banishLogin(identity);
             shown = "<Removed>";
             return true;
         }},
        notedKey(Keys::kName, ""),
        notedKey(Keys::kPacFile, "<Present, but ignored>"),
        secretKey(Keys::kPassword, password, kPasswordMarker),
        uint32Key(Keys::kPasswordFlags, passwordFlags),
        notedKey(Keys::kPasswordRaw, "<Present, but ignored>"),
        notedKey(Keys::kPasswordRawFlags, "<Present, but ignored>"),
        notedKey(Keys::kPhase1FastProvisioning, "<Present, but ignored>"),
        stringKey(Keys::kPhase1PeapLabel, peapLabel),
        stringKey(Keys::kPhase1PeapVer, peapVersion),
        stringListKey(Keys::kPhase2AltSubjectMatches, phase2AltSubjectMatches, "<Present>"),
        stringKey(Keys::kPhase2Auth, phase2AuthMethod),
        stringKey(Keys::kPhase2AuthEap, phase2EapAuthMethod),
        blobKey(Keys::kPhase2CaCert, phase2CaCert),
        stringKey(Keys::kPhase2CaPath, phase2CaPath),
        blobKey(Keys::kPhase2ClientCert, phase2ClientCert),
        stringKey(Keys::kPhase2DomainSuffixMatch, phase2DomainSuffixMatch),
        blobKey(Keys::kPhase2PrivateKey, phase2PrivateKey),
        secretKey(Keys::kPhase2PrivateKeyPassword, phase2PrivateKeyPassword, kPrivateKeyPasswordMarker),
        uint32Key(Keys::kPhase2PrivateKeyPasswordFlags, phase2PrivateKeyPasswordFlags),
        stringKey(Keys::kPhase2SubjectMatch, phase2SubjectMatch),
        secretKey(Keys::kPin, pin, "[PIN]"),
        uint32Key(Keys::kPinFlags, pinFlags),
        certificateReference(Keys::kPrivateKey, privateKeyPath,
                             "The private key data is an unknown or unexpected type..."),
        secretKey(Keys::kPrivateKeyPassword, privateKeyPassword, kPrivateKeyPasswordMarker),
        uint32Key(Keys::kPrivateKeyPasswordFlags, privateKeyPasswordFlags),
        stringKey(Keys::kSubjectMatch, subjectMatch),
        boolKey(Keys::kSystemCaCerts, useSystemCaCerts),
    };
    return parseGroupEntries(kGroup, content, readers);
}

// Lists the fields for display. Unset texts, empty lists and zero numbers give no line at all, so
// a missing line means unset or zero.
std::string NetworkManagerConfiguration8021X::toString() {
    auto shownIfSet = [](const char* label, const std::string& value) {
        return StringTools::stringIsEmpty(value) ? std::string() : textLine(label, value);
    };
    auto presentIfSet = [](const char* label, bool present) { return present ? textLine(label, "<Present>") : std::string(); };
    // Prints "<Present>" in place of the value, so a password set to any text looks the same in
    // the output.
    auto secret = [&](const char* label, const std::string& value) {
        return presentIfSet(label, !StringTools::stringIsEmpty(value));
    };
    auto list = [](const char* label, const std::vector<std::string>& entries) {
        return entries.empty() ? std::string() : listLines(label, entries);
    };
    // Zero is taken as unset and left out.
    auto number = [](const char* label, unsigned int value) {
        return value == 0 ? std::string() : textLine(label, std::to_string(static_cast<int>(value)));
    };
    std::string text = "\t[802-1x]\n";
    text += list("Alt Subject Matches : ", altSubjectMatches);
    text += shownIfSet("Anonymous Identity : ", anonymousIdentity);
    text += shownIfSet("CA Path : ", caPath);
    text += shownIfSet("Client cert path : ", clientCertPath);
    text += shownIfSet("Domain Suffix Match : ", domainSuffixMatch);
    text += list("EAP method(s) : ", eapMethods);
    text += secret("Password : ", password);
    text += shownIfSet("PEAP Label : ", peapLabel);
    text += shownIfSet("PEAP Version : ", peapVersion);
    text += list("Phase 2 Alt Subject Matches : ", phase2AltSubjectMatches);
    text += shownIfSet("Phase 2 Auth Method : ", phase2AuthMethod);
    text += shownIfSet("Phase 2 EAP Method : ", phase2EapAuthMethod);
    // The identity goes through the same lambda as the passwords, so only its presence is shown.
    text += secret("Identity : ", identity);
    // Presence is judged by the blob's length, not by its pointer, so a blob of zero length is not
    // listed.
    text += presentIfSet("Phase 2 CA Cert : ", phase2CaCert.length != 0);
    text += shownIfSet("Phase 2 CA Path : ", phase2CaPath);
    text += presentIfSet("Phase 2 Client Cert : ", phase2ClientCert.length != 0);
    text += shownIfSet("Phase 2 Domain Suffix Match : ", phase2DomainSuffixMatch);
    text += presentIfSet("Phase 2 Private Key : ", phase2PrivateKey.length != 0);
    text += secret("Phase 2 Private Key Password : ", phase2PrivateKeyPassword);
    text += number("Phase 2 Private Key Password Flags : ", phase2PrivateKeyPasswordFlags);
    text += shownIfSet("Phase 2 Subject Match : ", phase2SubjectMatch);
    text += secret("PIN : ", pin);
    text += number("PIN Flags : ", pinFlags);
    text += shownIfSet("Private Key Path : ", privateKeyPath);
    text += secret("Private Key Password : ", privateKeyPassword);
    text += number("Private Key Password Flags : ", privateKeyPasswordFlags);
    text += shownIfSet("Subject Match : ", subjectMatch);
    // Printed without a condition, because false is a meaningful answer here and not a sign of an
    // unset field.
    text += textLine("Use System CA Certs : ", StringTools::stringFromBool(useSystemCaCerts));
    return text;
}

}  // namespace nrv
