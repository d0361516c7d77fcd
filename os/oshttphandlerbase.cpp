/*
 * Performs one blocking HTTP or HTTPS request at a time on a single libcurl easy handle and
 * delivers the body to a memory buffer or a file. The getWebPage() forms and getFileFromWeb() end
 * in the long getWebData(), which resets the handle, applies the configureCurl...() steps and runs
 * the transfer. During the transfer libcurl calls back into curlWriteCallback(), which passes each
 * block to storeCbData(); mDownload decides there whether it goes to the file or the growing
 * buffer. The outcome stays in members until a later request replaces it, so callers read the
 * status and error code before starting another one.
 */
#include "os/oshttphandlerbase.h"

#include "os/urlencoding.h"
#include "util/logger.h"
#include "util/stoprequest.h"
#include "util/stringtools.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <stdlib.h>
#include <unistd.h>

namespace nrv {

namespace {

Logger* log() {
    return Logger::getInstance();
}

// One row of the lookup in commonErrorFromCurlError(). The right-hand number is the code that
// getCommonErrorCode() reports, so it must stay in step with the list beside that method's
// declaration.
struct CurlErrorMapping {
    int curlResult;
    int commonError;
};

// libcurl's results reduced to the codes the callers act on. Keyed by number: several names
// of older libcurl versions are aliases of one value now (the certificate failure was 51 and
// is 60), and a table does not mind two rows for one value.
constexpr CurlErrorMapping kCurlErrorTable[] = {
    {CURLE_COULDNT_RESOLVE_HOST, 1},
    {CURLE_COULDNT_CONNECT, 2},
    {CURLE_REMOTE_ACCESS_DENIED, 2},
    {CURLE_URL_MALFORMAT, 3},
    {CURLE_FAILED_INIT, 4},
    {CURLE_HTTP2, 4},
    {CURLE_SSL_CONNECT_ERROR, 6},
    {CURLE_SSL_ENGINE_NOTFOUND, 6},
    {CURLE_SSL_ENGINE_SETFAILED, 6},
    {CURLE_SSL_ENGINE_INITFAILED, 6},
    {CURLE_TOO_MANY_REDIRECTS, 7},
    {51, 8},  // the peer-verification failure of libcurl before 7.62
    {CURLE_PEER_FAILED_VERIFICATION, 8},
    {CURLE_SSL_CERTPROBLEM, 8},
    {CURLE_SSL_CIPHER, 8},
    {CURLE_SSL_CACERT, 8},
    {CURLE_SSL_ISSUER_ERROR, 8},
    {CURLE_SSL_PINNEDPUBKEYNOTMATCH, 8},
    {CURLE_SSL_INVALIDCERTSTATUS, 8},
    {CURLE_LOGIN_DENIED, 9},
};
// Catches every result without a row. A time-out (CURLE_OPERATION_TIMEDOUT), a stop request
// (CURLE_ABORTED_BY_CALLBACK) and a block that could not be stored (CURLE_WRITE_ERROR) all end up
// here.
constexpr int kOtherFailure = 5;

// Header lines whose values are secrets; the trace shows the header name only.
constexpr const char* kMaskedHeaders[] = {"authorization", "proxy-authorization", "cookie", "set-cookie"};
// Starts with a space because it is appended directly after the colon of the header name.
constexpr const char* kHeaderMask = " <Removed>";

bool isHttpsUrl(const std::string& url) {
    return StringTools::startsWith(StringTools::stringToLower(url.substr(0, 8)), "https://");
}

// Works on one header line without its line end. "Cookie: a=b" becomes "Cookie: <Removed>", while
// a line without a colon, such as "GET / HTTP/1.1", comes back unchanged.
std::string maskSecretHeader(const std::string& line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
        return line;
    }
    // Header names are case-insensitive, so the name is lowered before it is compared; the entries
    // of kMaskedHeaders must therefore be written in lower case.
    const std::string name = StringTools::stringToLower(StringTools::stripBeginningEndingSpaces(line.substr(0, colon)));
    for (const char* masked : kMaskedHeaders) {
        if (name == masked) {
            return line.substr(0, colon + 1) + kHeaderMask;
        }
    }
    return line;
}

// Replaces control bytes and bytes above the ASCII range one for one with a dot, so received data
// cannot break a log line in two: "a", tab, "b" becomes "a.b". The loop variable is unsigned
// because a byte such as 0xE9 would be negative where char is signed.
std::string printable(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (unsigned char c : raw) {
        out += (c >= 0x20 && c <= 0x7F) ? static_cast<char>(c) : '.';
    }
    return out;
}

// The size in decimal, padded to ten digits, and in hex, padded to eight: 1234 gives ", 0000001234
// bytes (0x000004d2)". Larger values widen the fields, and even the longest 64-bit ones fit the
// 64-byte buffer.
std::string sizeLine(std::size_t size) {
    char buffer[64];
    snprintf(buffer, sizeof(buffer), ", %10.10ld bytes (0x%8.8lx)\n", static_cast<long>(size),
             static_cast<unsigned long>(size));
    return buffer;
}

// The body buffer comes from realloc(), so it has to go back through free(); the default deleter
// of unique_ptr would use delete.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

} // namespace

// A failed libcurl initialisation does not stop the construction. The object then exists without a
// handle, and getWebData() refuses each request because of it.
OsHttpHandlerBase::OsHttpHandlerBase(std::string applicationName, std::string applicationVersion)
    : mCurl(nullptr),
      mResponseCode(-1),
      mCommonErrorCode(0),
      mResultBuffer(nullptr),
      mResultLength(0),
      mSucceeded(true),
      mStoreFailed(false),
      mApplicationName(std::move(applicationName)),
      mApplicationVersion(std::move(applicationVersion)) {
    std::memset(mErrorBuffer, 0, sizeof(mErrorBuffer));
    mCurl = curl_easy_init();
    if (mCurl == nullptr) {
        log()->logError("Unable to initialize libcurl!");
    }
    logCurlVersionInformation();
}

// The handle is cleaned up while the members still exist, because libcurl holds pointers to this
// object and to mErrorBuffer.
OsHttpHandlerBase::~OsHttpHandlerBase() {
    clearResultBuffer();
    if (mCurl != nullptr) {
        curl_easy_cleanup(mCurl);
        mCurl = nullptr;
    }
}

// -1 until a transfer has been run, and 0 when the transfer ended without any HTTP answer, for
// example because the host could not be reached.
int OsHttpHandlerBase::getResponseCode() {
    return static_cast<int>(mResponseCode);
}

bool OsHttpHandlerBase::requestSucceeded() {
    return mSucceeded;
}

int OsHttpHandlerBase::getCommonErrorCode() {
    return mCommonErrorCode;
}

// Frees only what this object still owns. A body handed to a caller is no longer referenced by
// mResultBuffer, so calling this later cannot pull it away. The length is zeroed along with the
// pointer because storeCbData() uses it as the offset for the next block.
void OsHttpHandlerBase::clearResultBuffer() {
    if (mResultBuffer != nullptr) {
        std::free(mResultBuffer);
        mResultBuffer = nullptr;
    }
    mResultLength = 0;
}

// Needs no easy handle, so the constructor can call it even after curl_easy_init() has failed. The
// SSL part is left out when libcurl reports no TLS library.
void OsHttpHandlerBase::logCurlVersionInformation() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (info == nullptr) {
        log()->logDebug("Unable to get libcurl version information!");
        return;
    }
    if (info->version == nullptr) {
        log()->logDebug("!!! Running with unknown libcurl version!");
        return;
    }
    std::string line = std::string("libcurl version : ") + info->version;
    if (info->ssl_version != nullptr) {
        line += std::string("    SSL version : ") + info->ssl_version;
    }
    log()->logDebug(line);
}

// The first matching row wins, so two names that share one value are harmless as long as their
// rows carry the same code.
int OsHttpHandlerBase::commonErrorFromCurlError(int curlResult) {
    for (const CurlErrorMapping& row : kCurlErrorTable) {
        if (row.curlResult == curlResult) {
            return row.commonError;
        }
    }
    return kOtherFailure;
}

void OsHttpHandlerBase::setCommonErrorFromCurlError(int curlResult) {
    mCommonErrorCode = commonErrorFromCurlError(curlResult);
}

// Every failing exit of getWebData() comes through here, so requestSucceeded() agrees with its
// return value. In a download the partial file is dropped as well. A partly received body in
// memory is not freed here; it stays until clearResultBuffer() runs, at the latest in the
// destructor.
void OsHttpHandlerBase::cleanupOnFail() {
    mSucceeded = false;
    if (mDownload) {
        mDownload->discard();
    }
}

std::string OsHttpHandlerBase::URLencode(std::string text) {
    return UrlEncoding::encode(std::move(text));
}

std::string OsHttpHandlerBase::URLdecode(std::string text) {
    return UrlEncoding::decode(std::move(text));
}

bool OsHttpHandlerBase::updateSslCaStore() {
    return true;
}

// ---- short forms ----

bool OsHttpHandlerBase::getFileFromWeb(std::string url, std::string destinationPath, bool ignoreCertErrors) {
    // The short forms forward to the long virtual overload, so a subclass that overrides the long
    // one also handles these calls.
    return getFileFromWeb(std::move(url), "", "", "", std::move(destinationPath), ignoreCertErrors, "");
}

bool OsHttpHandlerBase::getWebData(std::string url, bool ignoreCertErrors, char** dataOut, unsigned int* lengthOut) {
    return getWebData(std::move(url), "", "", "", ignoreCertErrors, "", dataOut, lengthOut);
}

std::string OsHttpHandlerBase::getWebPage(std::string url, bool ignoreCertErrors) {
    return getWebPage(std::move(url), "", "", "", ignoreCertErrors, "");
}

std::string OsHttpHandlerBase::getWebPage(std::string url, std::string postData, bool ignoreCertErrors) {
    return getWebPage(std::move(url), std::move(postData), "", "", ignoreCertErrors, "");
}

std::string OsHttpHandlerBase::getWebPage(std::string url, std::string postData, std::string username,
                                          std::string password, bool ignoreCertErrors) {
    return getWebPage(std::move(url), std::move(postData), std::move(username), std::move(password),
                      ignoreCertErrors, "");
}

// Returns the same empty string for a failed request and for an empty body; requestSucceeded()
// tells the two apart. An answer with another status than 200 that carries a body counts as a
// success here, so its error page is returned as text.
std::string OsHttpHandlerBase::getWebPage(std::string url, std::string postData, std::string username,
                                          std::string password, bool ignoreCertErrors, std::string cookie) {
    char* raw = nullptr;
    unsigned int length = 0;
    if (!getWebData(url, std::move(postData), std::move(username), std::move(password), ignoreCertErrors,
                    std::move(cookie), &raw, &length)) {
        log()->logError("Got an error while accessing the URL : " + url);
        return "";
    }
    // From here on this function owns the buffer, and it is freed on each way out, also if
    // building the string throws.
    std::unique_ptr<char, FreeDeleter> received(raw);
    if (received == nullptr || length == 0) {
        return "";
    }
    // The text ends at the first NUL byte of the body, as a C string would.
    return std::string(received.get(), strnlen(received.get(), length));
}

// ---- the request engine ----

bool OsHttpHandlerBase::getWebData(std::string url, std::string postData, std::string username,
                                   std::string password, bool ignoreCertErrors, std::string cookie,
                                   char** dataOut, unsigned int* lengthOut) {
    // None of the early exits in this function writes to dataOut or lengthOut, so the caller
    // should set both before the call, as getWebPage() does.
    if (mCurl == nullptr) {
        log()->logError("The CURL library has not been initialized!  No web page data will be returned.");
        cleanupOnFail();
        return false;
    }

    // A program that is stopping contacts no server any more: whatever asked for this transfer
    // is being abandoned.
    if (StopRequest::refuses("the transfer of '" + url + "'")) {
        cleanupOnFail();
        return false;
    }

    // The flags describe this request only. An earlier failure has to be forgotten before the
    // callbacks start to set mStoreFailed.
    mSucceeded = true;
    mStoreFailed = false;
    log()->logDebug("Attempting to get data from '" + url + "'...");

    // Every request starts from libcurl's defaults: post data, credentials, a cookie or a
    // relaxed certificate check set for an earlier request must not apply to this one.
    curl_easy_reset(mCurl);

    // Must come after the reset, which would wipe a CA path set on the handle earlier. An override
    // therefore has to set its options again at every call.
    if (!updateSslCaStore()) {
        log()->logError("Unable to set the correct path to the CA certificate store! Cannot attempt connection!");
        cleanupOnFail();
        return false;
    }

    // Its result is ignored on purpose of the flow here: without the trace the request still
    // works.
    configureCurlDebuggingHook();

    // libcurl keeps its own copy of string options, so the local strings passed here and in the
    // configure methods need not outlive the call.
    if (curl_easy_setopt(mCurl, CURLOPT_URL, url.c_str()) != CURLE_OK) {
        log()->logError("Unable to pass the URL to the HTTP engine!");
        cleanupOnFail();
        return false;
    }
    if (!configureCurlAllowedProtocols() || !configureCurlStandardOptions()) {
        cleanupOnFail();
        return false;
    }
    // These settings are optional; a failure is logged inside and the request goes on.
    configureCurlExtraValidationChecks();

    if (ignoreCertErrors && !configureCurlIgnoreCertChecking()) {
        cleanupOnFail();
        return false;
    }
    // One of the two is enough to turn authentication on, so a user name with no password is still
    // passed to libcurl.
    if ((!StringTools::stringIsEmpty(username) || !StringTools::stringIsEmpty(password)) &&
        !configureCurlForUPWAuthentication(username, password, isHttpsUrl(url))) {
        cleanupOnFail();
        return false;
    }
    if (!StringTools::stringIsEmpty(cookie) && !configureCurlForCookie(cookie)) {
        cleanupOnFail();
        return false;
    }
    if (!StringTools::stringIsEmpty(postData) && !configureCurlForPost(postData)) {
        cleanupOnFail();
        return false;
    }

    // storeCbData() appends, so the buffer has to be empty before the first block arrives or the
    // new body would follow the remains of the last one.
    clearResultBuffer();
    // Blocks until the transfer ends and runs the callbacks on this thread meanwhile. They change
    // the members of this object, and a libcurl handle must not be used by two threads at once, so
    // one object serves one thread at a time.
    const CURLcode result = curl_easy_perform(mCurl);
    long code = 0;
    if (curl_easy_getinfo(mCurl, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK) {
        mResponseCode = code;
    } else {
        mResponseCode = 0;
    }

    // A result other than CURLE_OK means that the transfer itself broke. An HTTP error status such
    // as 404 is a completed transfer for libcurl and is dealt with further down.
    if (result != CURLE_OK) {
        log()->logError("Failed to get page at '" + url + "'.  CURL error is : " + curl_easy_strerror(result) + " (" +
                        StringTools::fromInt(static_cast<int>(result)) + ")");
        log()->logError(std::string("CURL error buffer : ") + mErrorBuffer);
        // libcurl reports a short write only in general terms; the flag makes clear that the local
        // storing failed and not the network.
        if (mStoreFailed) {
            log()->logError("Failed to keep the data received from '" + url + "', so the transfer was stopped.");
        }
        setCommonErrorFromCurlError(static_cast<int>(result));
        cleanupOnFail();
        return false;
    }

    // mDownload is set only while getFileFromWeb() is running, so it tells the two delivery modes
    // apart.
    if (mDownload) {
        // An error page is no download: the caller would take it for the file it asked for.
        if (mResponseCode >= 400) {
            log()->logError("Failed to download '" + url + "'.  The server answered with HTTP status " +
                            StringTools::stringFromLong(mResponseCode) + ".");
            cleanupOnFail();
            return false;
        }
    } else {
        log()->logDebug("Got : " + StringTools::stringFromUlong(mResultLength) + " byte(s) of data.\n");
        // A 200 may have an empty body. Any other status needs at least one byte to pass, and that
        // body is then handed over like a normal page, with the status left for the caller to
        // check through getResponseCode().
        if (mResponseCode != 200) {
            if (mResultBuffer == nullptr || mResultLength == 0) {
                log()->logError("No data was returned from the server!");
                cleanupOnFail();
                return false;
            }
            // The length is passed because the buffer has no terminating NUL. A body of 5000 bytes
            // is logged as its first 2048 bytes followed by "... (2952 more byte(s) not logged)".
            std::string shown(mResultBuffer, std::min<std::size_t>(mResultLength, kMaxLoggedBodyBytes));
            if (mResultLength > kMaxLoggedBodyBytes) {
                shown += "... (" + StringTools::stringFromUlong(mResultLength - kMaxLoggedBodyBytes) +
                         " more byte(s) not logged)";
            }
            log()->logDebug("Data returned : " + shown);
        }
    }

    if (dataOut != nullptr && lengthOut != nullptr) {
        *dataOut = mResultBuffer;
        *lengthOut = mResultLength;
        // Ownership has moved to the caller. Keeping the pointer would make the next request or
        // the destructor free memory that the caller still uses.
        mResultBuffer = nullptr;
        mResultLength = 0;
    } else if (mDownload) {
        mResultBuffer = nullptr;
        mResultLength = 0;
    } else {
        log()->logError("Error with download.  The return data buffers were NULL!");
        cleanupOnFail();
        return false;
    }
    return true;
}

// ---- download into a file ----

bool OsHttpHandlerBase::getFileFromWeb(std::string url, std::string postData, std::string username,
                                       std::string password, std::string destinationPath, bool ignoreCertErrors,
                                       std::string cookie) {
    // The body goes into a private new file beside the destination that replaces it only
    // once complete: nothing half-written is ever found at the destination, a failure leaves
    // the earlier file as it was, and a link planted at the destination is replaced, never
    // followed.
    mDownload.reset(new AtomicFileWriter(destinationPath, 0600));
    if (!mDownload->open()) {
        // The error number is read before the reset, which destroys the writer that holds it.
        const int error = mDownload->error();
        mDownload.reset();
        log()->logError("Unable to open the file '" + destinationPath + "' for writing! (Error : " +
                        StringTools::fromInt(error) + ")");
        log()->logError(std::string("    OS error string : ") + strerror(error));
        return false;
    }

    // Null output pointers are accepted only because mDownload is set; without it getWebData()
    // ends such a call as an error.
    bool downloaded =
        getWebData(url, std::move(postData), std::move(username), std::move(password), ignoreCertErrors,
                   std::move(cookie), nullptr, nullptr);
    // Takes the writer out of the member on success and failure alike. If it stayed there, the
    // body of the next in-memory request would be written to this file.
    std::unique_ptr<AtomicFileWriter> download = std::move(mDownload);
    if (downloaded && download->commit()) {
        log()->logInfo("The file '" + destinationPath + "' was downloaded...");
        return true;
    }
    if (downloaded) {
        // The transfer itself went well and left mSucceeded true, so the failed commit has to
        // correct it below.
        const int error = download->error();
        log()->logError("Unable to move the downloaded file into place at '" + destinationPath + "'!  (Error : " +
                        StringTools::fromInt(error) + ")");
        mSucceeded = false;
    }
    log()->logError("Unable to download the file at '" + url + "'.");
    return false;
}

// ---- request set-up ----

bool OsHttpHandlerBase::configureCurlDebuggingHook() {
    // The callback goes in before verbose mode is turned on: with verbose mode but no callback,
    // libcurl prints its trace to stderr, past the masking in logCurlData().
    if (curl_easy_setopt(mCurl, CURLOPT_DEBUGFUNCTION, &OsHttpHandlerBase::curlDebugCallback) != CURLE_OK) {
        log()->logWarning("Unable to configure the CURL debug callback!  Won't have any CURL debug data!");
        return false;
    }
    if (curl_easy_setopt(mCurl, CURLOPT_VERBOSE, 1L) != CURLE_OK) {
        log()->logWarning("Unable to enable verbose logging mode for CURL!  May not have any CURL debug data!");
        return false;
    }
    return true;
}

bool OsHttpHandlerBase::configureCurlAllowedProtocols() {
    // Only web requests: a URL from a configuration must not make the engine read local files
    // or talk other protocols.
#if LIBCURL_VERSION_NUM >= 0x075500
    const CURLcode result = curl_easy_setopt(mCurl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    const CURLcode result = curl_easy_setopt(mCurl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    if (result != CURLE_OK) {
        log()->logError("Unable to restrict the HTTP engine to HTTP and HTTPS!");
        return false;
    }
    return true;
}

bool OsHttpHandlerBase::configureCurlStandardOptions() {
    const std::string userAgent = getUserAgentString();
    if (curl_easy_setopt(mCurl, CURLOPT_USERAGENT, userAgent.c_str()) != CURLE_OK) {
        log()->logError("Unable to set the user agent for our HTTP(S) request!");
        return false;
    }
    // The progress callback is how a transfer hears a stop request: libcurl calls it at least
    // about once a second, also while the peer sends nothing, and ends the transfer when it
    // answers non-zero.
    if (curl_easy_setopt(mCurl, CURLOPT_XFERINFOFUNCTION, &OsHttpHandlerBase::curlProgressCallback) != CURLE_OK ||
        curl_easy_setopt(mCurl, CURLOPT_NOPROGRESS, 0L) != CURLE_OK) {
        log()->logError("Unable to let a stop request end the transfers of the HTTP engine!");
        return false;
    }
    // A transfer ended by a stop must not wait for libcurl's resolver thread, which finishes a
    // name lookup that gets no answer only at the resolver's own time-out: the program would
    // outlive its window by that long, holding the single-instance lock.
    if (curl_easy_setopt(mCurl, CURLOPT_QUICK_EXIT, 1L) != CURLE_OK) {
        log()->logError("Unable to let a stopped transfer end without waiting for its name lookup!");
        return false;
    }
    // This limit covers the whole transfer from name lookup to the last byte, so a file that needs
    // more than 60 seconds fails however steadily it arrives. The connect limit below is of equal
    // length and therefore cannot extend it.
    if (curl_easy_setopt(mCurl, CURLOPT_TIMEOUT, 60L) != CURLE_OK) {
        log()->logError("Unable to set the overall connection timeout to 60 seconds!");
        return false;
    }
    if (curl_easy_setopt(mCurl, CURLOPT_CONNECTTIMEOUT, 60L) != CURLE_OK) {
        log()->logError("Unable to set the connect timeout to 60 seconds!");
        return false;
    }
    // libcurl writes here only when something goes wrong, so text from an earlier request would
    // otherwise appear in the log of this one. The buffer is a member because libcurl keeps the
    // pointer for the duration of the transfer.
    std::memset(mErrorBuffer, 0, sizeof(mErrorBuffer));
    if (curl_easy_setopt(mCurl, CURLOPT_ERRORBUFFER, mErrorBuffer) != CURLE_OK) {
        log()->logError("Unable to set error buffer for HTTP engine!");
        return false;
    }
    if (curl_easy_setopt(mCurl, CURLOPT_WRITEFUNCTION, &OsHttpHandlerBase::curlWriteCallback) != CURLE_OK) {
        log()->logError("Unable to set data callback for HTTP engine!");
        return false;
    }
    // curlWriteCallback() is static and casts this pointer back to reach storeCbData(), so it must
    // be an OsHttpHandlerBase pointer.
    if (curl_easy_setopt(mCurl, CURLOPT_WRITEDATA, this) != CURLE_OK) {
        log()->logError("Unable to set the callback user pointer to this object!");
        return false;
    }
    // Keeps libcurl from using SIGALRM for its time-outs, which does not work reliably in a
    // program with several threads.
    if (curl_easy_setopt(mCurl, CURLOPT_NOSIGNAL, 1L) != CURLE_OK) {
        log()->logError("Unable to configure libcurl to disable generating OS signals!");
        return false;
    }
    return true;
}

bool OsHttpHandlerBase::configureCurlExtraValidationChecks() {
    log()->logDebug("Disabling OCSP checks...");
    if (curl_easy_setopt(mCurl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NO_REVOKE)) != CURLE_OK) {
        log()->logWarning("Unable to disable OCSP checks!");
    }
    // HTTP/2 over TLS is agreed on through ALPN, so without it HTTPS requests stay with HTTP/1.1.
    log()->logDebug("Disabling ALPN negotiation...");
    if (curl_easy_setopt(mCurl, CURLOPT_SSL_ENABLE_ALPN, 0L) != CURLE_OK) {
        log()->logError("Unable to disable ALPN..  Will attempt to continue anyway!");
    }
    return true;
}

// The chain of trust and the host name are two separate checks in libcurl, and both are switched
// off here. The effect lasts until the reset at the start of the next request.
bool OsHttpHandlerBase::configureCurlIgnoreCertChecking() {
    log()->logWarning("Not validating the server's SSL certificate(s)!  This is a security issue!");
    if (curl_easy_setopt(mCurl, CURLOPT_SSL_VERIFYPEER, 0L) != CURLE_OK) {
        log()->logError("Unable to set VERIFYPEER to disabled!");
        return false;
    }
    if (curl_easy_setopt(mCurl, CURLOPT_SSL_VERIFYHOST, 0L) != CURLE_OK) {
        log()->logError("Unable to set VERIFYHOST to disabled!");
        return false;
    }
    return true;
}

// With several methods allowed, libcurl first learns from the server which ones it supports and
// then picks one, which can cost an extra round trip. CURLAUTH_ANYSAFE is CURLAUTH_ANY without
// Basic, so a server on plain HTTP that accepts only Basic will not get the credentials.
bool OsHttpHandlerBase::configureCurlForUPWAuthentication(std::string username, std::string password,
                                                          bool secureTransport) {
    log()->logDebug("Using provided user name and password for the web request.");
    // Basic sends the password readable by anyone on the path; it is offered only inside TLS.
    const unsigned long methods = secureTransport ? CURLAUTH_ANY : CURLAUTH_ANYSAFE;
    if (!secureTransport) {
        log()->logDebug("The request is not encrypted, so only authentication methods that do not reveal the "
                        "password will be offered.");
    }
    if (curl_easy_setopt(mCurl, CURLOPT_HTTPAUTH, methods) != CURLE_OK) {
        log()->logError("Unable to set allowed authentication methods to use!");
        return false;
    }
    if (curl_easy_setopt(mCurl, CURLOPT_USERNAME, username.c_str()) != CURLE_OK) {
        log()->logError("Failed to pass user name to HTTP engine!");
        return false;
    }
    if (curl_easy_setopt(mCurl, CURLOPT_PASSWORD, password.c_str()) != CURLE_OK) {
        log()->logError("Failed to pass password to HTTP engine!");
        return false;
    }
    return true;
}

bool OsHttpHandlerBase::configureCurlForCookie(std::string cookie) {
    log()->logDebug("Have a cookie that will be sent in the request.");
    if (curl_easy_setopt(mCurl, CURLOPT_COOKIE, cookie.c_str()) != CURLE_OK) {
        log()->logError("Failed to pass cooke to HTTP(S) engine!");
        return false;
    }
    return true;
}

bool OsHttpHandlerBase::configureCurlForPost(std::string postData) {
    log()->logDebug("Web request contains postdata.. Including it..");
    if (curl_easy_setopt(mCurl, CURLOPT_POST, 1L) != CURLE_OK) {
        log()->logError("Unable to enable POST mode on our engine!");
        return false;
    }
    // The size must be set before the copy: libcurl then copies exactly that many bytes, where it
    // would otherwise stop at the first NUL. Copying is needed because postData is a local of this
    // function and is gone before the transfer starts.
    if (curl_easy_setopt(mCurl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postData.size())) != CURLE_OK ||
        curl_easy_setopt(mCurl, CURLOPT_COPYPOSTFIELDS, postData.c_str()) != CURLE_OK) {
        log()->logError("Unable to set the post data!");
        return false;
    }
    return true;
}

// ---- receiving ----

std::size_t OsHttpHandlerBase::curlWriteCallback(char* data, std::size_t size, std::size_t count, void* object) {
    // For an empty block, 0 equals the amount given and is no error; for a missing object with
    // data waiting, it aborts the transfer.
    if (object == nullptr || data == nullptr || size == 0 || count == 0) {
        return 0;
    }
    // Guards the multiplication below: a product that wrapped around would store too little and
    // report a wrong amount.
    if (count > SIZE_MAX / size) {
        return 0;
    }
    const std::size_t total = size * count;
    // Answering less than was given makes libcurl abort the transfer: data that could not be
    // kept must not end in a request reported as a success.
    return static_cast<OsHttpHandlerBase*>(object)->storeCbData(data, total) ? total : 0;
}

// Uses no object pointer because the stop request is shared by the whole program, so a single stop
// ends the transfers of all handlers.
int OsHttpHandlerBase::curlProgressCallback(void* /*object*/, curl_off_t /*downloadTotal*/, curl_off_t /*downloaded*/,
                                            curl_off_t /*uploadTotal*/, curl_off_t /*uploaded*/) {
    return StopRequest::raised() ? 1 : 0;
}

// Sends a block to the file or appends it to the buffer. Each failure sets mStoreFailed before
// returning false, which getWebData() needs for its message.
bool OsHttpHandlerBase::storeCbData(const char* data, std::size_t size) {
    if (data == nullptr || size == 0) {
        return true;
    }
    if (mDownload) {
        if (!mDownload->write(data, size)) {
            log()->logWarning("Less data was written than expected while downloading data to a file!");
            mStoreFailed = true;
            return false;
        }
        return true;
    }
    // The total is kept in an unsigned int. The test subtracts instead of adding so that it cannot
    // overflow itself: with 4294967000 bytes held and a 32-bit unsigned int, 295 more are accepted
    // and 296 are refused.
    if (size > UINT_MAX - mResultLength) {
        log()->logError("Unable to allocate memory for the new block of data.  Data has been lost!");
        mStoreFailed = true;
        return false;
    }
    // With no buffer yet, realloc() acts as malloc(). On failure the old block stays valid and is
    // still held by mResultBuffer, which is why the result goes into a separate variable first.
    char* grown = static_cast<char*>(std::realloc(mResultBuffer, mResultLength + size));
    if (grown == nullptr) {
        log()->logError("Unable to allocate memory for the new block of data.  Data has been lost!");
        mStoreFailed = true;
        return false;
    }
    std::memcpy(grown + mResultLength, data, size);
    mResultBuffer = grown;
    mResultLength += static_cast<unsigned int>(size);
    return true;
}

// ---- trace ----

int OsHttpHandlerBase::curlDebugCallback(CURL* /*handle*/, curl_infotype kind, char* data, std::size_t size,
                                         void* /*user*/) {
    // Bodies and TLS records are logged only as events, without their content; text and headers
    // are written out. The function is static and uses no request state.
    switch (kind) {
    case CURLINFO_TEXT:
        // libcurl passes this text with a length and without a promise of a terminating NUL, so
        // the search for its end is bounded by size.
        log()->logDebug("[CURL] == Info: " + (data != nullptr ? std::string(data, strnlen(data, size)) : std::string()));
        break;
    case CURLINFO_HEADER_IN:
        if (data != nullptr) {
            logCurlData("[CURL] <= Recv header", reinterpret_cast<const unsigned char*>(data), size);
        }
        break;
    case CURLINFO_HEADER_OUT:
        if (data != nullptr) {
            logCurlData("[CURL] => Send header", reinterpret_cast<const unsigned char*>(data), size);
        }
        break;
    case CURLINFO_DATA_IN:
        log()->logDebug("[CURL] Recieved data from the web server...");
        break;
    case CURLINFO_DATA_OUT:
        log()->logDebug("[CURL] Sent data to the web server...");
        break;
    case CURLINFO_SSL_DATA_IN:
        log()->logDebug("[CURL] Recieved SSL data from the web server...");
        break;
    case CURLINFO_SSL_DATA_OUT:
        log()->logDebug("[CURL] Sent SSL data to the web server...");
        break;
    default:
        log()->logDebug("Unknown/unexpected CURL debug type '" + StringTools::fromInt(static_cast<int>(kind)) + "'!");
        break;
    }
    return 0;
}

// Splits the block at each CR LF so that every header is masked by its own name. A request's
// headers can arrive in one block, and a mask applied to the whole would look only at the first
// name.
void OsHttpHandlerBase::logCurlData(std::string prefix, const unsigned char* data, std::size_t size) {
    if (data == nullptr) {
        return;
    }
    log()->logDebug(prefix + sizeLine(size));

    std::string raw;
    for (std::size_t i = 0; i < size; ++i) {
        // The bound on i + 1 keeps a CR in the last position from reading past the block. A CR or
        // LF outside such a pair stays in the line and is shown as a dot.
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') {
            log()->logDebug("[CURL] " + printable(maskSecretHeader(raw)));
            raw.clear();
            ++i;
            continue;
        }
        raw += static_cast<char>(data[i]);
    }
    // Writes what follows the last line end, which may be nothing: "A: 1" with two line ends gives
    // that header, an empty line for the blank one and another empty line from here.
    log()->logDebug("[CURL] " + printable(maskSecretHeader(raw)));
}

} // namespace nrv
