#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "os/atomicfilewriter.h"

namespace nrv {

// The program's one HTTP(S) client: one libcurl easy handle per object, GET and form POST,
// optional credentials and cookie, delivery into memory or into a file. Every request starts
// from a reset handle, so nothing set for one request (post data, credentials, cookie, a
// relaxed certificate check) leaks into the next one made through the same object.
class OsHttpHandlerBase {
public:
    OsHttpHandlerBase(std::string applicationName, std::string applicationVersion);
    virtual ~OsHttpHandlerBase();

    OsHttpHandlerBase(const OsHttpHandlerBase&) = delete;
    OsHttpHandlerBase& operator=(const OsHttpHandlerBase&) = delete;

    // Downloads into a file (mode 0600), which replaces the destination only once the whole
    // body is on the disk. False, with the destination left as it was, when the transfer
    // fails, is cut off, or the server answers with a status of 400 or more.
    virtual bool getFileFromWeb(std::string url, std::string postData, std::string username,
                                std::string password, std::string destinationPath,
                                bool ignoreCertErrors, std::string cookie);
    // The request engine. When dataOut and lengthOut are given the body is handed over (the
    // caller frees it with free(); null for an empty body).
    virtual bool getWebData(std::string url, std::string postData, std::string username,
                            std::string password, bool ignoreCertErrors, std::string cookie,
                            char** dataOut, unsigned int* lengthOut);
    virtual std::string URLencode(std::string text);
    virtual std::string URLdecode(std::string text);
    virtual std::string getUserAgentString() = 0;
    // Points the handle at the platform's CA bundle; the base changes nothing.
    virtual bool updateSslCaStore();

    bool getFileFromWeb(std::string url, std::string destinationPath, bool ignoreCertErrors);
    bool getWebData(std::string url, bool ignoreCertErrors, char** dataOut, unsigned int* lengthOut);
    std::string getWebPage(std::string url, bool ignoreCertErrors);
    std::string getWebPage(std::string url, std::string postData, bool ignoreCertErrors);
    std::string getWebPage(std::string url, std::string postData, std::string username,
                           std::string password, bool ignoreCertErrors);
    std::string getWebPage(std::string url, std::string postData, std::string username,
                           std::string password, bool ignoreCertErrors, std::string cookie);

    int getResponseCode();
    bool requestSucceeded();
    // 0 none, 1 host not resolved, 2 cannot connect / access denied, 3 malformed URL,
    // 4 library initialisation or HTTP/2, 5 other, 6 TLS connect or engine, 7 too many
    // redirects, 8 certificate or pinning, 9 login denied.
    int getCommonErrorCode();
    void clearResultBuffer();
    void logCurlVersionInformation();

    // The reduction of a libcurl result to the common error code (never 0).
    static int commonErrorFromCurlError(int curlResult);

    // Largest body logged after "Data returned : "; the rest is only counted.
    static constexpr std::size_t kMaxLoggedBodyBytes = 2048;

protected:
    bool configureCurlDebuggingHook();
    bool configureCurlStandardOptions();
    bool configureCurlExtraValidationChecks();
    bool configureCurlIgnoreCertChecking();
    bool configureCurlForUPWAuthentication(std::string username, std::string password, bool secureTransport);
    bool configureCurlForCookie(std::string cookie);
    bool configureCurlForPost(std::string postData);
    bool configureCurlAllowedProtocols();

    void setCommonErrorFromCurlError(int curlResult);
    void cleanupOnFail();
    // False when the block could not be stored; the write callback then fails the transfer.
    bool storeCbData(const char* data, std::size_t size);

    static std::size_t curlWriteCallback(char* data, std::size_t size, std::size_t count, void* object);
    // Non-zero, which ends the transfer as a failure, once a stop was requested.
    static int curlProgressCallback(void* object, curl_off_t downloadTotal, curl_off_t downloaded,
                                    curl_off_t uploadTotal, curl_off_t uploaded);
    static int curlDebugCallback(CURL* handle, curl_infotype kind, char* data, std::size_t size, void* user);

public:
    // The trace of one header block or data dump; credential and cookie header values are
    // replaced by a mask. Public so that the trace format can be checked on its own.
    static void logCurlData(std::string prefix, const unsigned char* data, std::size_t size);

protected:
    const std::string& applicationName() const { return mApplicationName; }
    const std::string& applicationVersion() const { return mApplicationVersion; }
    CURL* curlHandle() const { return mCurl; }

private:
    char mErrorBuffer[CURL_ERROR_SIZE];
    CURL* mCurl;
    long mResponseCode;
    int mCommonErrorCode;
    char* mResultBuffer;
    unsigned int mResultLength;
    bool mSucceeded;
    std::unique_ptr<AtomicFileWriter> mDownload;  // set while a download is running
    bool mStoreFailed;
    std::string mApplicationName;
    std::string mApplicationVersion;
};

} // namespace nrv
