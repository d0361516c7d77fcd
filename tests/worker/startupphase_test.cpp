// The start-up phase against a loopback HTTP server, the working directory's
// session.properties and the doubled Linux layer.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "config/networkelement.h"
#include "linux/osconfiguration.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/support/directoryserver.h"
#include "tests/worker/workertesthelpers.h"
#include "util/blobobject.h"
#include "util/encoder.h"
#include "worker/libnrvworker.h"
#include "worker/statuseventvalues.h"

namespace {

using nrv::LibNrvWorker;
using nrvtest::RecordingCallbacks;
using nrvtest::ScratchDir;

using LoopbackServer = nrvtest::DirectoryServer;

const char* const kPlainHttpWarning =
    "<WARNING> The configuration was fetched over plain HTTP: anyone on the network path can read or replace it, "
    "and its checksum does not prove who wrote it.  Configurations should be served over HTTPS only.";

// The encoder returns a buffer that has to be released with free, hence the deleter. A null result
// becomes an empty string, since a std::string cannot be built from null.
std::string obfuscate(const std::string& plain)
{
    nrv::Encoder encoder;
    std::unique_ptr<char, decltype(&free)> hex(encoder.nrvObfuscate(plain.c_str()), &free);
    return hex ? hex.get() : "";
}

class StartupPhaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The doubled machine is shared state, so each test starts by putting it back to its
        // defaults.
        nrv::linuxdouble::reset();
        // The working directory holds session.properties and the default configuration.
        ASSERT_EQ(chdir(workingDirectory.path().c_str()), 0);
        // The worker is a single instance for the whole process. The assertion stops a test that
        // gets none, because every step after it uses the pointer.
        worker = LibNrvWorker::getInstance();
        ASSERT_NE(worker, nullptr) << "run each test in a process of its own";
        worker->setAppNameAndVersion("Vantrel", "1.0");
        worker->setCallbackObject(&callbacks);
        // The doubled interface layer must be in place before execute, since the start-up phase
        // gathers the interfaces.
        nrv::linuxdouble::installInterfaces(worker->getRuntimeData());
        logPath = nrvtest::openLog(*worker->getRuntimeData(), logDirectory);
    }
    void TearDown() override
    {
        // The worker goes first, while the callbacks and directories it was given still exist. One
        // test has already destroyed it by then, so this call must also cope with no instance.
        LibNrvWorker::destroy();
        // The process leaves the scratch directory before that member is destroyed.
        if (chdir("/") != 0) {
            ADD_FAILURE() << "chdir";
        }
    }

    // Places the text as network_config.xml, the only file name that the worker asks for. A failed
    // ASSERT in here ends this helper but not the test that called it.
    void serve(const std::string& relativePath, const std::string& text)
    {
        std::string command = "mkdir -p '" + web.path() + "/" + relativePath + "'";
        ASSERT_EQ(system(command.c_str()), 0);
        web.write(relativePath + "/network_config.xml", text);
    }

    ScratchDir workingDirectory;
    ScratchDir logDirectory;
    ScratchDir web;
    LibNrvWorker* worker = nullptr;
    RecordingCallbacks callbacks;
    std::string logPath;
};

TEST_F(StartupPhaseTest, ADownloadGoesIntoAPrivateDirectoryOfTheRun)
{
    serve("sub", nrvtest::signedConfiguration("Downloaded"));
    LoopbackServer server(web.path());
    ASSERT_NE(server.port, 0) << "python3 http.server did not start";

    // The file name of the URL does not matter: network_config.xml is fetched from its directory.
    ASSERT_TRUE(worker->setConfigurationFileUrl(server.url("/sub/config.xml")));
    worker->execute();
    // One execute runs the whole start-up phase and goes on into network selection, whose first
    // status is 900.
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{100, 101, 103, 900}));
    ASSERT_NE(worker->getRuntimeData()->getConfigurationData(), nullptr);
    EXPECT_EQ(worker->getRuntimeData()->getConfigurationData()->mName, "Downloaded");
    // The worker keeps only the directory of the address it was given; the file name config.xml is
    // cut off.
    EXPECT_EQ(worker->getConfigurationFileUrl(), server.url("/sub/"));

    std::string path = worker->getConfigurationFilePath();
    std::string directory = path.substr(0, path.rfind('/'));
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "network_config.xml");
    EXPECT_NE(directory, "/tmp");
    struct stat info;
    ASSERT_EQ(stat(directory.c_str(), &info), 0);
    // The mask leaves the permission bits alone: 0700 gives access to the owner and to nobody
    // else.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());

    // The checksum is no signature: a configuration that crossed the network unprotected says so.
    EXPECT_TRUE(callbacks.logged(kPlainHttpWarning));

    // The directory goes with the session.
    LibNrvWorker::destroy();
    // A non-zero result from stat means that the directory no longer exists.
    EXPECT_NE(stat(directory.c_str(), &info), 0);
}

TEST_F(StartupPhaseTest, ServerAndDirectoryUrlsFetchFromThatDirectory)
{
    serve(".", nrvtest::signedConfiguration("Root"));
    // The second configuration has another name, so a fetch from the wrong directory would show in
    // the name checked below.
    serve("dir", nrvtest::signedConfiguration("Dir"));
    LoopbackServer server(web.path());
    ASSERT_NE(server.port, 0);

    // A bare server: "/" is added and the file comes from the root.
    ASSERT_TRUE(worker->setConfigurationFileUrl(server.url("")));
    worker->execute();
    ASSERT_NE(worker->getRuntimeData()->getConfigurationData(), nullptr);
    EXPECT_EQ(worker->getRuntimeData()->getConfigurationData()->mName, "Root");
    EXPECT_EQ(worker->getConfigurationFileUrl(), server.url("/"));
}

TEST_F(StartupPhaseTest, ALastPieceWithoutADotIsADirectory)
{
    serve("dir", nrvtest::signedConfiguration("Dir"));
    LoopbackServer server(web.path());
    ASSERT_NE(server.port, 0);
    // "/dir" has no dot in its last piece, so the piece is kept and the file comes from
    // /dir/network_config.xml. In "/sub/config.xml" the last piece has a dot and is dropped.
    ASSERT_TRUE(worker->setConfigurationFileUrl(server.url("/dir")));
    worker->execute();
    ASSERT_NE(worker->getRuntimeData()->getConfigurationData(), nullptr);
    EXPECT_EQ(worker->getRuntimeData()->getConfigurationData()->mName, "Dir");
}

TEST_F(StartupPhaseTest, AFailedDownloadNeverFallsBackToAFileAlreadyThere)
{
    serve("other", nrvtest::signedConfiguration());
    LoopbackServer server(web.path());
    ASSERT_NE(server.port, 0);
    // A configuration in the working directory is not the one that was asked for.
    workingDirectory.write("network_config.xml", nrvtest::signedConfiguration("Stale"));

    ASSERT_TRUE(worker->setConfigurationFileUrl(server.url("/missing/config.xml")));
    EXPECT_EQ(worker->execute(), nrv::ERROR_PARSING_CONFIGURATION_FAILED);
    // The run stops after 100, so neither the later start-up statuses nor network selection are
    // reached.
    EXPECT_EQ(callbacks.statuses, std::vector<int>{100});
    EXPECT_EQ(worker->getRuntimeData()->getConfigurationData(), nullptr);
    EXPECT_EQ(worker->getConfigurationFilePath(), "");
    // The message names the address that was really requested, with the file name already
    // replaced.
    EXPECT_TRUE(callbacks.logged("Unable to download the network configuration from the URL : " +
                                 server.url("/missing/network_config.xml")));
    EXPECT_TRUE(callbacks.logged("Unable to locate the configuration file!"));
}

// Only a 200 answer is a downloaded configuration: a redirect, an answer without content or an
// error is a failed source, even when its body is a valid signed configuration.
class StartupPhaseAnswerTest : public StartupPhaseTest, public ::testing::WithParamInterface<int> {};

TEST_P(StartupPhaseAnswerTest, OnlyA200AnswerIsADownloadedConfiguration)
{
    // For 302 this gives "/status/302/", a path that names the answer wanted from the server. The
    // leading slash is cut off for serve, which adds its own.
    const std::string directory = "/status/" + std::to_string(GetParam()) + "/";
    serve(directory.substr(1), nrvtest::signedConfiguration("Not The Answer"));
    LoopbackServer server(web.path());
    ASSERT_NE(server.port, 0);
    ASSERT_TRUE(worker->setConfigurationFileUrl(server.url(directory + "config.xml")));
    EXPECT_EQ(worker->execute(), nrv::ERROR_PARSING_CONFIGURATION_FAILED);
    EXPECT_EQ(callbacks.statuses, std::vector<int>{100});
    EXPECT_EQ(worker->getRuntimeData()->getConfigurationData(), nullptr);
    EXPECT_EQ(worker->getConfigurationFilePath(), "");
    EXPECT_TRUE(callbacks.logged("Unable to download the network configuration from the URL : " +
                                 server.url(directory + "network_config.xml")));
    EXPECT_TRUE(callbacks.logged("Unable to locate the configuration file!"));
    // Nothing of the answer is left behind in the run's download directory.
    std::string downloads = worker->getRuntimeData()->getPrivateDownloadDirectory();
    // Even a body that arrived with the refused answer must not stay where a later step could take
    // it for a configuration.
    EXPECT_FALSE(nrvtest::pathExists(downloads + "/network_config.xml"));
}

// 201 and 204 are success codes in HTTP, so the list also shows that success in general is not
// enough. The code becomes the end of the test's name, which tells at once which answer failed.
INSTANTIATE_TEST_SUITE_P(NotOk, StartupPhaseAnswerTest, ::testing::Values(201, 204, 302, 304, 404, 503),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

TEST_F(StartupPhaseTest, AnUnreachableServerFailsTheStep)
{
    // The server is started only to obtain a port, and the address is taken from it before it
    // stops.
    auto server = std::make_unique<LoopbackServer>(web.path());
    ASSERT_NE(server->port, 0);
    std::string url = server->url("/x/config.xml");
    server.reset();  // nothing listens on the port any more
    ASSERT_TRUE(worker->setConfigurationFileUrl(url));
    EXPECT_EQ(worker->execute(), nrv::ERROR_PARSING_CONFIGURATION_FAILED);
    EXPECT_EQ(worker->getConfigurationFilePath(), "");
}

TEST_F(StartupPhaseTest, AnInvalidUrlFallsToTheFileSystemAndFailsWithoutAPath)
{
    // The setter accepts the text; it is judged only when the phase runs. The working directory
    // holds no configuration here, so the file system has nothing to offer either.
    ASSERT_TRUE(worker->setConfigurationFileUrl("nothing"));
    EXPECT_EQ(worker->execute(), nrv::ERROR_PARSING_CONFIGURATION_FAILED);
    EXPECT_TRUE(callbacks.logged("The URL provided to download the configuration file from was invalid!  Will "
                                 "attempt to load the configuration from the file system.."));
}

TEST_F(StartupPhaseTest, AnNrvUrlWithItsQueryRunsThroughAndKeepsTheSecretsOutOfTheLog)
{
    serve("p", nrvtest::signedConfiguration());
    LoopbackServer server(web.path());
    ASSERT_NE(server.port, 0);
    const std::string guid = "guid-7f3a-hidden";
    // The slash, the plus and the equals signs have a meaning of their own in addresses. The token
    // has to come back unchanged, with the plus still a plus and both equals signs in place.
    const std::string token = "token-hidden/with+slash==";
    const std::string dpsk = "psk-hidden-value";
    std::string url = "nrv://127.0.0.1:" + std::to_string(server.port) + "/p/config.xml?enrollmentGuid=" + guid +
                      "&authorizationToken=" + token + "&dpsk=" + dpsk;
    ASSERT_TRUE(worker->setConfigurationFileUrl(url));
    worker->execute();
    EXPECT_TRUE(worker->phaseIs(900));
    EXPECT_EQ(worker->getEnrollmentGuid(), guid);
    EXPECT_EQ(worker->getAuthorizationToken(), token);
    // The nrv scheme does not hide the transport: this fetch went over plain HTTP and must carry
    // the same warning.
    EXPECT_TRUE(callbacks.logged(kPlainHttpWarning));

    std::string log = nrvtest::readFile(logPath);
    // All three secrets contain the word "hidden", so one search covers them in the file and one
    // more covers the callbacks.
    EXPECT_EQ(log.find("hidden"), std::string::npos) << log;
    EXPECT_FALSE(callbacks.logged("hidden"));
}

TEST_F(StartupPhaseTest, SessionPropertiesReplaceEarlierValues)
{
    workingDirectory.write("network_config.xml", nrvtest::signedConfiguration());
    workingDirectory.write("session.properties", "enrollmentGuid=Enrollment-file-hidden\n"
                                                 "authorizationToken=TOKEN-file-hidden\n"
                                                 "dpsk=" + obfuscate("file-psk-hidden") + "\n");
    // Set before execute, so that the values from the file have something to replace.
    ASSERT_TRUE(worker->setEnrollmentSystemTokens("Enrollment-cli", "TOKEN-cli"));
    worker->execute();
    EXPECT_TRUE(worker->phaseIs(900));
    EXPECT_EQ(worker->getEnrollmentGuid(), "Enrollment-file-hidden");
    EXPECT_EQ(worker->getAuthorizationToken(), "TOKEN-file-hidden");
    ASSERT_NE(worker->getRuntimeData()->getDpsk(), nullptr);
    EXPECT_EQ(worker->getRuntimeData()->getDpsk()->toString(), "file-psk-hidden");
    EXPECT_TRUE(callbacks.logged("The session.properties file was parsed properly."));

    std::string log = nrvtest::readFile(logPath);
    EXPECT_EQ(log.find("hidden"), std::string::npos) << log;
}

TEST_F(StartupPhaseTest, AMissingSessionPropertiesFileStillLeadsToNetworkSelection)
{
    workingDirectory.write("network_config.xml", nrvtest::signedConfiguration());
    // With no properties file to replace them, these values have to survive the phase. The missing
    // file is logged but does not stop the run.
    ASSERT_TRUE(worker->setEnrollmentSystemTokens("Enrollment-cli", "TOKEN-cli"));
    worker->execute();
    EXPECT_TRUE(worker->phaseIs(900));
    EXPECT_EQ(worker->getEnrollmentGuid(), "Enrollment-cli");
    EXPECT_TRUE(callbacks.logged("Unable to parse the session.properties file!  The connection attempt may fail!"));
}

TEST_F(StartupPhaseTest, StartupLogsTheMachineAndGathersTheInterfaces)
{
    workingDirectory.write("network_config.xml", nrvtest::signedConfiguration());
    worker->execute();
    EXPECT_TRUE(callbacks.logged("Checking the OS version and parsing the configuration."));
    EXPECT_TRUE(callbacks.logged("OS Name         : Ubuntu"));
    // The version is logged in three numeric parts, so the 04 of 16.04 appears as 4 and the absent
    // third part as 0.
    EXPECT_TRUE(callbacks.logged("OS Version      : 16.4.0"));
    EXPECT_TRUE(callbacks.logged("Computer Model  : Test Model"));
    EXPECT_TRUE(callbacks.logged("The configuration file was located via the provided path, and can be found at : " +
                                 workingDirectory.file("network_config.xml")));
    // The interfaces are looked up exactly once during the whole start-up.
    EXPECT_EQ(nrv::linuxdouble::machine().findInterfacesCalls, 1);
    // The configuration came from the working directory, so the warning about its transport does
    // not apply.
    EXPECT_FALSE(callbacks.logged("plain HTTP"));
}

// ---- the Linux configuration object's start-up answers ----------------------

TEST(OsConfigurationStartup, SupportedDistributions)
{
    struct Case {
        const char* name;
        const char* version;
        int want;
    };
    // The rows sit on both sides of each limit: Ubuntu 12.04 and Fedora 18 are accepted, Ubuntu
    // 11.10 and Fedora 17 are not. The case of the name does not matter. Another distribution, an
    // empty name or a version that is not a number gives 0.
    const Case cases[] = {
        {"Ubuntu", "16.04", 1}, {"Ubuntu", "12.04", 1}, {"ubuntu", "11.10", 0}, {"UBUNTU", "24.04", 1},
        {"Fedora", "18", 1},    {"Fedora", "17", 0},    {"fedora", "39", 1},    {"Debian", "12", 0},
        {"Ubuntu", "x.y", 0},   {"", "16.04", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.version);
        nrv::linuxdouble::reset();
        nrv::linuxdouble::machine().osName = c.name;
        nrv::linuxdouble::machine().osVersion = c.version;
        nrv::RuntimeData session;
        nrv::OsConfiguration configuration(&session);
        EXPECT_EQ(configuration.currentOsIsSupported(), c.want);
    }
    nrv::linuxdouble::reset();
    // When the version cannot be read at all the answer is 2, which keeps "unknown" apart from the
    // 0 for "not supported".
    nrv::linuxdouble::machine().versionDataAvailable = false;
    nrv::RuntimeData session;
    EXPECT_EQ(nrv::OsConfiguration(&session).currentOsIsSupported(), 2);
}

TEST(OsConfigurationStartup, SessionPropertiesLiveInTheWorkingDirectory)
{
    ScratchDir scratch;
    ASSERT_EQ(chdir(scratch.path().c_str()), 0);
    nrv::RuntimeData session;
    nrv::OsConfiguration configuration(&session);
    // While the file does not exist the answer is the relative path; once it exists, the next call
    // gives its full path.
    EXPECT_EQ(configuration.getOsSpecificSessionPropertiesPath(), "./session.properties");
    scratch.write("session.properties", "x=1\n");
    EXPECT_EQ(configuration.getOsSpecificSessionPropertiesPath(), scratch.file("session.properties"));
    // Leaves the scratch directory before the object that owns it is destroyed at the end of the
    // test.
    ASSERT_EQ(chdir("/"), 0);
}

}  // namespace
