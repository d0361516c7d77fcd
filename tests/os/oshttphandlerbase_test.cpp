// The HTTP request engine against a loopback HTTP and HTTPS server.
#include "tests/os/httptestserver.h"

#include "linux/oshttphandler.h"
#include "linux/systempaths.h"
#include "util/logger.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>

namespace {

using nrv::OsHttpHandler;
using nrv::SystemPaths;
using nrvtest::pathExists;
using nrvtest::readFile;

// Body buffers from getWebData are released with free, so a unique_ptr holding one needs this
// deleter instead of the default delete.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

// Every test gets its own fixture object, and with it new servers, certificates and log. A fatal
// failure in SetUp skips the test body, so the tests can use http and https without checking them,
// while TearDown still runs.
class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(curl_global_init(CURL_GLOBAL_ALL), CURLE_OK);
        ASSERT_FALSE(scratch.path().empty());
        logPath = scratch.file("test.log");
        // The logger is reached through one shared instance, so each test points it at a file in
        // its own scratch directory. Otherwise the log searches below could match lines from
        // another test.
        ASSERT_TRUE(nrv::Logger::getInstance()->create(logPath, "HttpTest", "1.0"));
        ASSERT_TRUE(nrvtest::makeCertificate(scratch.file("cert.pem"), scratch.file("key.pem"), "right"));
        // This second certificate is unrelated to the one the server presents. Tests install it as
        // the bundle when they want verification to fail.
        ASSERT_TRUE(nrvtest::makeCertificate(scratch.file("other.pem"), scratch.file("otherkey.pem"), "other"));
        // The server's own certificate is the bundle that verifies it.
        SystemPaths::set(SystemPaths::File::CaBundle, scratch.file("cert.pem"));
        // Nothing creates missing.crt, so the second bundle location has no certificate to offer
        // and the outcome of a check rests on the first one alone.
        SystemPaths::set(SystemPaths::File::CaBundleFedora, scratch.file("missing.crt"));
        http = std::make_unique<nrvtest::TestServer>();
        https = std::make_unique<nrvtest::TestServer>(scratch.file("cert.pem"), scratch.file("key.pem"));
        ASSERT_TRUE(http->running());
        ASSERT_TRUE(https->running());
    }
    // The path overrides are static state. Left in place, they would still name this test's
    // scratch directory when the next test starts.
    void TearDown() override { SystemPaths::reset(); }

    // Each call reads the whole file again, so tests that make several checks on the text keep one
    // copy.
    std::string log() { return readFile(logPath); }

    // Names of the files in the scratch directory that start with the prefix.
    int filesStartingWith(const std::string& prefix) {
        int count = 0;
        std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(scratch.path().c_str()), closedir);
        while (dirent* entry = readdir(dir.get())) {
            // Comparing just the length of the prefix accepts longer names, such as a target name
            // with a suffix. A leading dot matters: ".download.txt" is not counted under
            // "download.txt", which is why the download tests ask for both.
            if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) {
                ++count;
            }
        }
        return count;
    }

    // Members are destroyed in reverse order, so the servers go before the directory that holds
    // their certificate and key files. Keep this one first.
    nrvtest::ScratchDir scratch;
    std::string logPath;
    // The servers are built in SetUp and not with the fixture, because the TLS one needs the
    // certificate files to exist.
    std::unique_ptr<nrvtest::TestServer> http;
    std::unique_ptr<nrvtest::TestServer> https;
};

// Success is the starting state, so requestSucceeded alone cannot tell a good request from none at
// all. The response code of -1 marks that nothing has been answered yet.
TEST_F(HttpRequestTest, FreshObjectHasNoResultYet) {
    OsHttpHandler handler("Demo", "2.1");
    EXPECT_EQ(handler.getCommonErrorCode(), 0);
    EXPECT_EQ(handler.getResponseCode(), -1);
    EXPECT_TRUE(handler.requestSucceeded());
}

TEST_F(HttpRequestTest, GetReturnsBodyAndStatus) {
    OsHttpHandler handler("Demo", "2.1");
    EXPECT_EQ(handler.getWebPage(http->url("/hello"), false), "hello world");
    EXPECT_EQ(handler.getResponseCode(), 200);
    EXPECT_TRUE(handler.requestSucceeded());
    EXPECT_EQ(handler.getCommonErrorCode(), 0);
}

// In memory mode a response with a body counts as success whatever its status, so /status/500
// yields true. With an empty body the status decides: /empty/200 is true, while /empty/204 and
// /empty/404 are false.
TEST_F(HttpRequestTest, StatusCodesInMemoryMode) {
    struct Case {
        const char* path;
        bool ok;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"/status/404", true, 404, "status 404"},  // callers judge the status themselves
        {"/status/500", true, 500, "status 500"},
        {"/redirect", true, 301, "moved"},         // redirects are not followed
        {"/empty/204", false, 204, ""},
        {"/empty/404", false, 404, ""},
        {"/empty/200", true, 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        OsHttpHandler handler("Demo", "2.1");
        // Both outputs start with values no real answer would give. For /empty/200 they must come
        // back as null and 0, which shows that the handler wrote them and did not just leave them
        // alone.
        char* raw = reinterpret_cast<char*>(1);
        unsigned int length = 99;
        const bool ok = handler.getWebData(http->url(c.path), false, &raw, &length);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(handler.requestSucceeded(), c.ok);
        EXPECT_EQ(handler.getResponseCode(), c.status);
        EXPECT_EQ(handler.getCommonErrorCode(), 0);  // no transport failure
        // The buffer is owned by the caller after a success only. After a failure raw may still
        // hold the made-up address 1, and freeing that would be undefined behaviour.
        if (ok) {
            std::unique_ptr<char, FreeDeleter> owned(raw);
            // A null buffer cannot be passed to std::string, so the empty case is mapped to an
            // empty literal with length 0.
            EXPECT_EQ(std::string(raw == nullptr ? "" : raw, length), c.body);
            if (length == 0) {
                EXPECT_EQ(raw, nullptr);
            }
        }
    }
    EXPECT_NE(log().find("No data was returned from the server!"), std::string::npos);
}

// getWebData reports a length, so all 7 bytes survive. getWebPage on the same address ends at the
// first NUL and returns 3. Binary content therefore has to be fetched with getWebData.
TEST_F(HttpRequestTest, BodyWithNulByte) {
    OsHttpHandler handler("Demo", "2.1");
    char* raw = nullptr;
    unsigned int length = 0;
    ASSERT_TRUE(handler.getWebData(http->url("/nul"), false, &raw, &length));
    std::unique_ptr<char, FreeDeleter> owned(raw);
    // The length is given because a plain literal would end at its own NUL and compare as "abc".
    EXPECT_EQ(std::string(raw, length), std::string("abc\0def", 7));
    EXPECT_EQ(handler.getWebPage(http->url("/nul"), false), "abc");
}

// The first request sets a body, credentials and a cookie. The second sets none of them on the
// same object, and the echoed request shows whether any leaked through.
TEST_F(HttpRequestTest, PostThenGetOnOneObjectDoesNotCarryOptions) {
    OsHttpHandler handler("Demo", "2.1");
    const std::string first =
        handler.getWebPage(https->url("/echo", true), "a=1&b=two", "user", "pw", false, "flavour=oat");
    EXPECT_NE(first.find("METHOD=POST"), std::string::npos) << first;
    EXPECT_NE(first.find("BODY=a=1&b=two"), std::string::npos) << first;
    EXPECT_NE(first.find("COOKIE=flavour=oat"), std::string::npos) << first;

    const std::string second = handler.getWebPage(https->url("/echo", true), false);
    EXPECT_NE(second.find("METHOD=GET"), std::string::npos) << second;
    // The newline is part of the search. "BODY=" by itself would also match a body left over from
    // the POST.
    EXPECT_NE(second.find("BODY=\n"), std::string::npos) << second;
    EXPECT_NE(second.find("AUTH=none"), std::string::npos) << second;
    EXPECT_NE(second.find("COOKIE=none"), std::string::npos) << second;
}

// Each row provokes a real failure and checks the code that comes out at the end, whereas
// ErrorMappingTable checks the translation by itself.
TEST_F(HttpRequestTest, CommonErrorCodesFromRealFailures) {
    struct Case {
        std::string url;
        int code;
    };
    // Nobody listens on this port, so the connection is refused and the row for it expects code 2.
    const int closed = nrvtest::closedLoopbackPort();
    ASSERT_GT(closed, 0);
    const Case cases[] = {
        {"http://no-such-host.invalid/", 1},
        {"http://127.0.0.1:" + std::to_string(closed) + "/", 2},
        {"http://[127.0.0.1/", 3},
        {http->url("/cut"), 5},                         // cut off half-way
        {"https://127.0.0.1:" + std::to_string(http->port()) + "/hello", 6},  // TLS to a plain server
        {"file:///etc/hostname", 5},                    // only http and https are spoken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new handler per row is needed because an error code outlives the request that set it.
        // With a shared object, a row that set no code could pass on the previous one.
        OsHttpHandler handler("Demo", "2.1");
        EXPECT_EQ(handler.getWebPage(c.url, false), "");
        EXPECT_FALSE(handler.requestSucceeded());
        EXPECT_EQ(handler.getCommonErrorCode(), c.code);
    }
    EXPECT_NE(log().find("Failed to get page at 'http://no-such-host.invalid/'.  CURL error is : "), std::string::npos);
}

// The two getters cover different spans: requestSucceeded speaks for the latest request,
// getCommonErrorCode for the last failure. After /cut and then /hello they read true and 5, so a
// caller should look at the code only once it knows the request failed.
TEST_F(HttpRequestTest, ErrorCodeStaysAfterLaterSuccess) {
    OsHttpHandler handler("Demo", "2.1");
    EXPECT_EQ(handler.getWebPage(http->url("/cut"), false), "");
    EXPECT_EQ(handler.getCommonErrorCode(), 5);
    EXPECT_EQ(handler.getWebPage(http->url("/hello"), false), "hello world");
    EXPECT_TRUE(handler.requestSucceeded());
    EXPECT_EQ(handler.getCommonErrorCode(), 5);
}

// Many curl results fold into a few codes. CURLE_OK gives 5, the same as a partial file or a
// timeout, so the mapping is meant for failures and cannot be used to test for success.
TEST_F(HttpRequestTest, ErrorMappingTable) {
    struct Case {
        int curl;
        int code;
    };
    const Case cases[] = {
        {CURLE_OK, 5},
        {CURLE_FAILED_INIT, 4},
        {CURLE_URL_MALFORMAT, 3},
        {CURLE_COULDNT_RESOLVE_HOST, 1},
        {CURLE_COULDNT_CONNECT, 2},
        {CURLE_REMOTE_ACCESS_DENIED, 2},
        {CURLE_HTTP2, 4},
        {CURLE_PARTIAL_FILE, 5},
        {CURLE_WRITE_ERROR, 5},
        {CURLE_SSL_CONNECT_ERROR, 6},
        {CURLE_TOO_MANY_REDIRECTS, 7},
        {51, 8},
        {CURLE_SSL_ENGINE_NOTFOUND, 6},
        {CURLE_SSL_ENGINE_SETFAILED, 6},
        {CURLE_SSL_CERTPROBLEM, 8},
        {CURLE_SSL_CIPHER, 8},
        {CURLE_PEER_FAILED_VERIFICATION, 8},
        {CURLE_SSL_ENGINE_INITFAILED, 6},
        {CURLE_LOGIN_DENIED, 9},
        {CURLE_SSL_ISSUER_ERROR, 8},
        {CURLE_SSL_PINNEDPUBKEYNOTMATCH, 8},
        {CURLE_SSL_INVALIDCERTSTATUS, 8},
        {CURLE_OPERATION_TIMEDOUT, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curl);
        EXPECT_EQ(OsHttpHandler::commonErrorFromCurlError(c.curl), c.code);
    }
}

// Address and server certificate stay the same in both halves. Only the bundle changes, so the
// code 8 can come from nothing but the verification.
TEST_F(HttpRequestTest, CertificateCheckedAgainstBundle) {
    {
        OsHttpHandler handler("Demo", "2.1");
        EXPECT_EQ(handler.getWebPage(https->url("/hello", true), false), "hello world");
    }
    SystemPaths::set(SystemPaths::File::CaBundle, scratch.file("other.pem"));
    OsHttpHandler handler("Demo", "2.1");
    EXPECT_EQ(handler.getWebPage(https->url("/hello", true), false), "");
    EXPECT_EQ(handler.getCommonErrorCode(), 8);
}

// The strict request sits between two relaxed ones to the same server. It must fail even though a
// relaxed request has just succeeded, so neither the option nor an already accepted connection may
// carry over.
TEST_F(HttpRequestTest, RelaxedCheckAppliesToItsRequestOnly) {
    SystemPaths::set(SystemPaths::File::CaBundle, scratch.file("other.pem"));
    OsHttpHandler handler("Demo", "2.1");
    EXPECT_EQ(handler.getWebPage(https->url("/hello", true), true), "hello world");
    EXPECT_EQ(handler.getWebPage(https->url("/hello", true), false), "");
    EXPECT_EQ(handler.getCommonErrorCode(), 8);
    EXPECT_EQ(handler.getWebPage(https->url("/hello", true), true), "hello world");

    const std::string text = log();
    const std::string warning = "<WARNING> Not validating the server's SSL certificate(s)!  This is a security issue!";
    std::size_t count = 0;
    // Moving on by one character after each hit finds the next occurrence. Two of the three
    // requests are relaxed, which gives the expected count of 2.
    for (std::size_t at = text.find(warning); at != std::string::npos; at = text.find(warning, at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 2u);
}

// The same path and credentials go to both servers, so the different answers, 401 and 200, come
// from TLS alone.
TEST_F(HttpRequestTest, BasicAuthenticationOnlyInsideTls) {
    OsHttpHandler handler("Demo", "2.1");
    // Over plain http the password is never offered to a server that only takes Basic.
    EXPECT_EQ(handler.getWebPage(http->url("/basic"), "", "user", "s3cret-pass", false), "no-auth");
    EXPECT_EQ(handler.getResponseCode(), 401);
    EXPECT_EQ(handler.getWebPage(https->url("/basic", true), "", "user", "s3cret-pass", false), "welcome");
    EXPECT_EQ(handler.getResponseCode(), 200);
    // A blank user name with a password still sends credentials (the server refuses them).
    EXPECT_EQ(handler.getWebPage(https->url("/basic", true), "", "", "s3cret-pass", false), "bad-auth");
    EXPECT_EQ(handler.getResponseCode(), 401);
}

// The first request sends credentials and a cookie, the second receives a cookie, so both
// directions of the header trace are covered.
TEST_F(HttpRequestTest, TraceHidesCredentialsAndCookies) {
    OsHttpHandler handler("Demo", "2.1");
    ASSERT_EQ(handler.getWebPage(https->url("/basic", true), "", "user", "s3cret-pass", false, "flavour=oat-secret"),
              "welcome");
    ASSERT_EQ(handler.getWebPage(http->url("/setcookie"), false), "ok");
    const std::string text = log();
    // These positive checks come first because the searches for secrets below would also pass on a
    // log with no trace in it.
    EXPECT_NE(text.find("[CURL] => Send header"), std::string::npos);
    EXPECT_NE(text.find("[CURL] Authorization: <Removed>"), std::string::npos);
    EXPECT_NE(text.find("[CURL] Cookie: <Removed>"), std::string::npos);
    EXPECT_NE(text.find("[CURL] Set-Cookie: <Removed>"), std::string::npos);
    EXPECT_EQ(text.find("dXNlcjpzM2NyZXQtcGFzcw"), std::string::npos);  // base64 of user:s3cret-pass
    EXPECT_EQ(text.find("oat-secret"), std::string::npos);
    EXPECT_EQ(text.find("server-cookie-value"), std::string::npos);
}

// The cap applies to the log and not to the caller, who still gets all 10000 bytes. With 7952
// reported as left out, 2048 are logged.
TEST_F(HttpRequestTest, LoggedBodyIsCapped) {
    OsHttpHandler handler("Demo", "2.1");
    const std::string body = handler.getWebPage(http->url("/big/10000/404"), false);
    EXPECT_EQ(body.size(), 10000u);
    const std::string text = log();
    EXPECT_NE(text.find("Data returned : "), std::string::npos);
    EXPECT_NE(text.find("... (7952 more byte(s) not logged)"), std::string::npos);
    // The body is one long run of 'x', so a run one longer than the cap would prove that too much
    // was written.
    EXPECT_EQ(text.find(std::string(OsHttpHandler::kMaxLoggedBodyBytes + 1, 'x')), std::string::npos);
}

TEST_F(HttpRequestTest, HeaderBlockTraceFormat) {
    // The block is 14 bytes long, 4 + 2 for each header and 2 for the blank line, hence 0000000014
    // and 0x0000000e in the trace.
    const std::string block = "A: 1\r\nB: 2\r\n\r\n";
    OsHttpHandler::logCurlData("[CURL] => Send header", reinterpret_cast<const unsigned char*>(block.data()),
                               block.size());
    const std::string text = log();
    const std::size_t at = text.find("[CURL] => Send header, 0000000014 bytes (0x0000000e)");
    // This has to stop the test, since substr throws when given npos.
    ASSERT_NE(at, std::string::npos);
    const std::string rest = text.substr(at);
    const std::size_t a = rest.find("*DEBUG* [CURL] A: 1\n");
    const std::size_t b = rest.find("*DEBUG* [CURL] B: 2\n");
    // Two empty lines are expected: the blank line that ends the headers, and the nothing that
    // follows its line break. If b was not found, this search also yields npos and the asserts
    // below report it.
    const std::size_t empty1 = rest.find("*DEBUG* [CURL] \n", b);
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(empty1, std::string::npos);
    EXPECT_NE(rest.find("*DEBUG* [CURL] \n", empty1 + 1), std::string::npos);
    EXPECT_LT(a, b);
}

// ---- downloads into a file ----

TEST_F(HttpRequestTest, FileDownloadWritesTheBody) {
    OsHttpHandler handler("Demo", "2.1");
    const std::string target = scratch.file("download.txt");
    ASSERT_TRUE(handler.getFileFromWeb(http->url("/big/50000"), target, false));
    EXPECT_EQ(readFile(target), std::string(50000, 'x'));
    // A name with a leading dot would be a working file left behind next to the target.
    EXPECT_EQ(filesStartingWith(".download.txt"), 0);
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask drops the file type and keeps the permission and special bits, so exactly owner
    // read and write is accepted.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_NE(log().find("The file '" + target + "' was downloaded..."), std::string::npos);
}

// Unlike memory mode, a download fails on 404 and 500 even when a body arrives. The target must
// keep its old content, so an error page never replaces a good file.
TEST_F(HttpRequestTest, FailedDownloadsLeaveTheEarlierFile) {
    const char* paths[] = {"/cut", "/status/404", "/status/500", "/empty/404"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        OsHttpHandler handler("Demo", "2.1");
        const std::string target = scratch.file("download.txt");
        {
            std::ofstream stale(target);
            stale << "from before";
        }
        EXPECT_FALSE(handler.getFileFromWeb(http->url(path), target, false));
        EXPECT_FALSE(handler.requestSucceeded());
        EXPECT_EQ(readFile(target), "from before");
        // The one match is the old file itself. A second would be a leftover with a suffix.
        EXPECT_EQ(filesStartingWith("download.txt"), 1);
        EXPECT_EQ(filesStartingWith(".download.txt"), 0);
    }
    EXPECT_NE(log().find("Unable to download the file at '"), std::string::npos);
}

// The file cannot be opened, so nothing is sent and the handler keeps its starting state: -1 and
// true. Only the return value reports this failure. Error 2 is ENOENT.
TEST_F(HttpRequestTest, DownloadIntoMissingDirectoryMakesNoRequest) {
    OsHttpHandler handler("Demo", "2.1");
    EXPECT_FALSE(handler.getFileFromWeb(http->url("/hello"), scratch.file("no/such/dir/file.txt"), false));
    EXPECT_EQ(handler.getResponseCode(), -1);
    EXPECT_TRUE(handler.requestSucceeded());
    EXPECT_NE(log().find("' for writing! (Error : 2)"), std::string::npos);
}

TEST_F(HttpRequestTest, DownloadThatCannotBeStoredFails) {
    // A file-size limit makes every write past it fail, as a full disk would.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    // Lowering just the soft limit lets the test raise it again without privileges. The
    // 200000-byte body passes 20000 on its way to disk.
    limited.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    OsHttpHandler handler("Demo", "2.1");
    const std::string target = scratch.file("toolarge.bin");
    const bool ok = handler.getFileFromWeb(http->url("/big/200000"), target, false);
    // The limit covers the whole process, including the log and the test output, so it is restored
    // before any check can fail and print.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(ok);
    EXPECT_EQ(handler.getCommonErrorCode(), 5);
    EXPECT_FALSE(pathExists(target));
    EXPECT_EQ(filesStartingWith("toolarge.bin"), 0);
    EXPECT_EQ(filesStartingWith(".toolarge.bin"), 0);
}

// Writing through the link would overwrite victim.txt. Both files are read afterwards: the victim
// keeps its text and the target name now holds the body.
TEST_F(HttpRequestTest, DownloadReplacesALinkInsteadOfFollowingIt) {
    const std::string victim = scratch.file("victim.txt");
    {
        std::ofstream out(victim);
        out << "keep me";
    }
    const std::string target = scratch.file("link.txt");
    ASSERT_EQ(symlink(victim.c_str(), target.c_str()), 0);
    OsHttpHandler handler("Demo", "2.1");
    ASSERT_TRUE(handler.getFileFromWeb(http->url("/hello"), target, false));
    EXPECT_EQ(readFile(victim), "keep me");
    EXPECT_EQ(readFile(target), "hello world");
}

}  // namespace
