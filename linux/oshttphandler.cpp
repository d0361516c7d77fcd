/*
 * Supplies the Linux side of the HTTP client: the user agent text, the CA bundle that libcurl
 * checks servers against, and the removal of a leftover temporary bundle. The curl handle and the
 * application's name and version come from the base class, and file checks go through a local
 * OsFileSystemUtils.
 */
#include "linux/oshttphandler.h"

#include "linux/osfilesystemutils.h"
#include "linux/systempaths.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

constexpr const char* kDefaultAgentStem = "Vantrel/1.0 ";
constexpr const char* kAgentPlatform = " (Linux)";
constexpr const char* kLeftoverBundle = "temp-cert-bundle.crt";

} // namespace

OsHttpHandler::OsHttpHandler(std::string applicationName, std::string applicationVersion)
    : OsHttpHandlerBase(std::move(applicationName), std::move(applicationVersion)) {}

OsHttpHandler::~OsHttpHandler() {
    OsFileSystemUtils fileSystem;
    // The file name is appended without a separator, so the directory has to end in a slash.
    const std::string leftover = fileSystem.getTemporaryDirectory() + kLeftoverBundle;
    if (fileSystem.fileExists(leftover) && !fileSystem.deleteFile(leftover)) {
        Logger::getInstance()->logError("Unable to delete the 'temp-cert-bundle.crt' temporary file!");
    }
}

std::string OsHttpHandler::getUserAgentString() {
    if (StringTools::stringIsEmpty(applicationName())) {
        return std::string(kDefaultAgentStem) + kAgentPlatform;
    }
    // Name "Foo" with version "2.1" gives "Foo/2.1 (Linux)".
    return applicationName() + "/" + applicationVersion() + kAgentPlatform;
}

bool OsHttpHandler::updateSslCaStore() {
    OsFileSystemUtils fileSystem;
    Logger* log = Logger::getInstance();

    // The bundle is named on the handle even where it is libcurl's built-in default, so that
    // servers are checked against the distribution's bundle whatever libcurl was built with.
    std::string bundle = SystemPaths::get(SystemPaths::File::CaBundle);
    if (fileSystem.fileExists(bundle)) {
        log->logDebug("The default CA certificate path appears to be valid.");
    } else {
        bundle = SystemPaths::get(SystemPaths::File::CaBundleFedora);
        if (!fileSystem.fileExists(bundle)) {
            // With neither bundle present the handle keeps the CA setting it had, and that counts
            // as success.
            return true;
        }
        log->logDebug("Found alternate CA certificate path for Fedora.");
    }
    // libcurl copies the string, so the local bundle may go out of scope afterwards.
    if (curl_easy_setopt(curlHandle(), CURLOPT_CAINFO, bundle.c_str()) != CURLE_OK) {
        log->logError("Unable to update the CA certificate path to use!");
        return false;
    }
    return true;
}

} // namespace nrv
