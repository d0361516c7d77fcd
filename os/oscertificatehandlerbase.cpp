/*
 * Turns PEM certificate text into DER bytes for the platform's certificate store code. The text is
 * flattened to one line, the markers are cut from its two ends, and the rest is decoded as base64.
 */
#include "os/oscertificatehandlerbase.h"

#include "util/logger.h"
#include "util/nrvbase64.h"
#include "util/stringtools.h"

namespace nrv {

namespace {
constexpr const char* kBeginMarker = "-----BEGIN CERTIFICATE-----";
constexpr const char* kEndMarker = "-----END CERTIFICATE-----";
}  // namespace

std::string OsCertificateHandlerBase::stripAllCrLf(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n') {
            out += c;
        }
    }
    return out;
}

bool OsCertificateHandlerBase::convertPemCertificateToDer(const std::string& pem, char** der,
                                                          unsigned int* derLength) {
    Logger* log = Logger::getInstance();
    if (StringTools::stringIsEmpty(pem)) {
        log->logError("The PEM certificate parameter to convertPemCertificateToDer() was empty!");
        return false;
    }
    // Flattening comes before the marker checks, since a trailing newline would otherwise hide the
    // end marker from endsWith().
    std::string body = stripAllCrLf(pem);
    if (StringTools::stringIsEmpty(body)) {
        log->logError("Stripping CR/LFs from certificate resulted in an empty string!  Cannot convert that to DER!");
        return false;
    }
    if (StringTools::startsWith(body, kBeginMarker)) {
        body.erase(0, std::string(kBeginMarker).size());
    }
    // Each marker is optional, so bare base64 passes too. With 4 characters of data, 56 become 29
    // without the 27 of the begin marker, then 4 without the 25 of the end marker.
    if (StringTools::endsWith(body, kEndMarker)) {
        body.erase(body.size() - std::string(kEndMarker).size());
    }
    // Stays null when der is null, so a missing output pointer ends in the same error as a failed
    // decode. The earlier returns leave *der untouched; a failed decode stores null there.
    char* decoded = nullptr;
    if (der != nullptr) {
        NrvBase64 decoder;
        decoded = decoder.decode(body, derLength);
        *der = decoded;
    }
    if (decoded == nullptr) {
        log->logError("Unable to decode the PEM certificate in convertPemCertificateToDer()!");
        return false;
    }
    return true;
}

}  // namespace nrv
