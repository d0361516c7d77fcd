// Client-certificate enrolment against a loopback HTTPS enrolment server that signs the request
// with a throw-away CA; everything written is read back with the openssl tool.
#include "settings/getsignedcertificate.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/settingelement.h"
#include "linux/systempaths.h"
#include "os/urlencoding.h"
#include "settings/handlecommonsettings.h"
#include "settings/settingresults.h"
#include "tests/os/httptestserver.h"
#include "tests/support/certificatesession.h"
#include "tests/support/opensslcli.h"
#include "tests/support/scratchdir.h"
#include "tests/util/capturedlog.h"
#include "tests/worker/workertesthelpers.h"
#include "util/stringtools.h"
#include "worker/statuseventvalues.h"

namespace {

using nrv::GetSignedCertificate;
using nrv::SystemPaths;
using nrvtest::CertificateSession;
using nrvtest::runCommand;
using nrvtest::ScratchDir;
using nrvtest::SessionShape;
using nrvtest::shellWord;

constexpr const char* kUserPassword = "s3cret-pass";  // the password the server's /basic route takes
// Contains "&" and "=", so a token put into the form without encoding would break the fields
// apart.
constexpr const char* kToken = "tok&en=1";
constexpr const char* kGuid = "guid0042";
// ${PASSWORD} stands here twice because the two are filled differently: the first with the
// authorization token, the second with the user's password.
constexpr const char* kTemplate = "user=${USERNAME}&pass=${PASSWORD}&csr=${CSR}&again=${PASSWORD}&v=${VERSION}";

bool contains(const std::string& text, const std::string& needle)
{
    return text.find(needle) != std::string::npos;
}

// Splits first and decodes afterwards, so an encoded "&" stays inside its value:
// "pass=tok%26en%3D1" gives tok&en=1. Of two fields with the same name the later one wins.
std::map<std::string, std::string> formFields(const std::string& body)
{
    std::map<std::string, std::string> fields;
    for (const std::string& pair : nrv::StringTools::split(body, '&')) {
        const std::size_t equals = pair.find('=');
        // A piece without "=" becomes a name with an empty value, as substr() up to npos takes the
        // whole piece.
        fields[pair.substr(0, equals)] =
            equals == std::string::npos ? std::string() : nrv::UrlEncoding::decode(pair.substr(equals + 1));
    }
    return fields;
}

// A directory that does not exist gives an empty list, just like an empty one. The names come in
// the order the system hands them out, which is not sorted.
std::vector<std::string> directoryEntries(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(dir);
    return names;
}

// Each test gets its own server process, signing CA and session. The TLS certificate and the CA
// are separate: the first secures the connection, the second signs the requests.
class EnrolmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(nrvtest::makeCertificate(scratch.file("tls.pem"), scratch.file("tls.key"), "enrol"));
        ASSERT_TRUE(nrvtest::makeCa(ca));
        // The server's certificate is made the trusted bundle itself, so the connection can be
        // verified without a public CA.
        SystemPaths::set(SystemPaths::File::CaBundle, scratch.file("tls.pem"));
        // The server writes the body of a request to the record file, which is how the tests see
        // what was really sent.
        server = std::make_unique<nrvtest::TestServer>(
            std::string(NRV_TEST_SOURCE_DIR) + "/enrolmentserver.py",
            std::vector<std::string>{"--cert", scratch.file("tls.pem"), "--key", scratch.file("tls.key"), "--ca",
                                     ca.file("ca.pem"), "--ca-key", ca.file("ca.key"), "--work", scratch.path(),
                                     "--record", record()});
        ASSERT_TRUE(server->running());
        startSession(SessionShape());
    }
    // The path of the CA bundle is set outside the fixture's objects, so it has to be reset or
    // later tests would keep this one.
    void TearDown() override
    {
        runtime()->setCallbacks(nullptr);
        SystemPaths::reset();
    }

    void startSession(const SessionShape& shape)
    {
        // Replaces an earlier session completely. Tests call this again when they need different
        // parsed settings or a session without a certificate.
        session = std::make_unique<CertificateSession>(sessionDir, shape);
        nrv::RuntimeData* r = runtime();
        r->setAppNameAndVersion("Vantrel", "2.5");
        // The enrolment id and the token must both be there, as a request is refused without them.
        r->setEnrollmentId(kGuid);
        r->setAuthorizationToken(kToken);
        r->setUsername("user");
        r->setPassword(kUserPassword);
        r->setCallbacks(&callbacks);
    }

    nrv::RuntimeData* runtime() { return session->runtime.get(); }
    std::string record() const { return scratch.file("request-body.txt"); }

    // Setting 61306 for a route of the server.
    void configure(const std::string& route, const std::string& keySize = "1024", const std::string& store = "1",
                   const std::string& postTemplate = kTemplate)
    {
        setting.mId = 61306;
        // Address and form template share this one value, divided by "?". The part after it is
        // sent as the body and not as a query.
        setting.mUnenforcedValue = server->url(route, true) + "?" + postTemplate;
        // The additional value carries the key size, and the required value the store: "1" for the
        // user, "2" for the machine.
        setting.mAdditionalValue = keySize;
        setting.mRequiredValue = store;
    }

    // The session and the certificate directory as a failed enrolment must leave them.
    void expectNothingLeft()
    {
        nrv::RuntimeData* r = runtime();
        EXPECT_EQ(r->getPemFormattedUserCert(), "");
        EXPECT_EQ(r->getUserCertIdentity(), "");
        EXPECT_EQ(r->getUserCertThumbprint(), "");
        EXPECT_EQ(r->getUserCertChain(), "");
        EXPECT_EQ(r->getUserCertInstallPath(), "");
        EXPECT_EQ(r->getUserPrivateKeyInstallPath(), "");
        EXPECT_EQ(r->getUserPrivateKey(), nullptr);
        EXPECT_EQ(r->getUserOpenSslPrivateKey(), nullptr);
        // The generated key password is kept in a field of its own, so the user's password must be
        // untouched whatever happens.
        EXPECT_EQ(r->getPassword(), kUserPassword);
        EXPECT_EQ(r->getUserPrivateKeyPassword(), "");
        // Holds as well when the directory was not created at all.
        EXPECT_TRUE(directoryEntries(session->certificateDirectory()).empty());
    }

    // The directories are declared before the server and the session, so both are gone before the
    // directories they use.
    ScratchDir scratch{"enrol"};
    ScratchDir ca{"enrolca"};
    ScratchDir sessionDir{"enrolhome"};
    nrv::test::CapturedLog log;
    nrvtest::RecordingCallbacks callbacks;
    std::unique_ptr<nrvtest::TestServer> server;
    std::unique_ptr<CertificateSession> session;
    nrv::SettingElement setting;
};

// Follows one enrolment from end to end: check, request, signed reply, installed files, and a
// second check that finds the work done. The openssl tool judges the results, so the code is not
// measured against itself.
TEST_F(EnrolmentTest, EnrolsAndInstallsACertificateForTheNewKey)
{
    // The empty key size stands for the default, seen below as 2048 bits.
    configure("/sign", "");
    GetSignedCertificate handler(runtime(), &setting);
    EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(handler.settingCanBeAutoFixed(), nrv::SETTING_RESULT_CAN_AUTO_FIX);
    // Everything after this reads the results of the enrolment, so the test ends here if it did
    // not succeed.
    ASSERT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_FIXED);

    // What the server received: the tokens in place of user and password, the user's own password
    // in the second password field, and a request the openssl tool verifies.
    const auto fields = formFields(nrvtest::readFile(record()));
    // The two password fields differ although the template names the same variable in both.
    EXPECT_EQ(fields.at("user"), kGuid);
    EXPECT_EQ(fields.at("pass"), kToken);
    EXPECT_EQ(fields.at("again"), kUserPassword);
    EXPECT_EQ(fields.at("v"), "2.5");
    const std::string request = scratch.write("sent.csr", fields.at("csr"));
    const auto verified = runCommand("openssl req -in " + shellWord(request) + " -verify -noout -text");
    // The tool checks the request's own signature, which shows that it was signed with the key it
    // carries.
    EXPECT_EQ(verified.status, 0) << verified.output;
    EXPECT_TRUE(contains(verified.output, std::string("Subject: CN = ") + kGuid));
    EXPECT_TRUE(contains(verified.output, "Public-Key: (2048 bit)"));

    nrv::RuntimeData* r = runtime();
    const std::string certPath = r->getUserCertInstallPath();
    const std::string keyPath = r->getUserPrivateKeyInstallPath();
    const std::string dir = session->certificateDirectory();
    // "USTORE" in the names comes from store "1"; the machine store gives "SSTORE".
    EXPECT_EQ(certPath, dir + "USERCERT_USTORE_Corp_Wi-Fi.pem");
    EXPECT_EQ(keyPath, dir + "PKEY_USTORE_Corp_Wi-Fi.pem");
    EXPECT_FALSE(r->installToMachineStore);
    // The file is the certificate held in the session with one line feed added.
    EXPECT_EQ(nrvtest::readFile(certPath), r->getPemFormattedUserCert() + "\n");
    EXPECT_EQ(r->getUserCertIdentity(), "device-7f3a@example.test");
    EXPECT_EQ(r->getUserCertThumbprint(), nrvtest::sha1Thumbprint(certPath));
    EXPECT_EQ(r->getUserCertChain(), nrvtest::readFile(ca.file("ca.pem")));
    EXPECT_EQ(nrvtest::fileMode(dir), 0700u);
    // Even though the key is encrypted, only the owner may read its file.
    EXPECT_EQ(nrvtest::fileMode(keyPath), 0600u);

    // The certificate chains to the CA, and the key file opens with the session's key password
    // (the user's password stays as it was) and belongs to the certificate.
    EXPECT_EQ(runCommand("openssl verify -CAfile " + shellWord(ca.file("ca.pem")) + " " + shellWord(certPath)).status, 0);
    EXPECT_EQ(r->getPassword(), kUserPassword);
    const std::string keyPassword = r->getUserPrivateKeyPassword();
    EXPECT_EQ(keyPassword.size(), 32u);
    // The key password goes to the tool through a file, so it does not stand on a command line.
    scratch.write("pass.txt", keyPassword);
    // Key and certificate belong together when their RSA moduli are equal, so the two outputs are
    // compared as text.
    const auto key = runCommand("openssl rsa -noout -modulus -in " + shellWord(keyPath) + " -passin file:" +
                                shellWord(scratch.file("pass.txt")));
    const auto cert = runCommand("openssl x509 -noout -modulus -in " + shellWord(certPath));
    // Checked first, because two failed commands could print the same message and pass the
    // comparison.
    ASSERT_EQ(key.status, 0) << key.output;
    EXPECT_EQ(key.output, cert.output);

    // Secrets stay out of the log.
    const std::string text = nrvtest::readFile(log.path());
    // The certificate's identity is treated as a secret too. "PRIVATE KEY" is part of the PEM
    // header and would show up if a key had been logged in any form of PEM.
    for (const std::string& secret : {std::string(kUserPassword), keyPassword, std::string("device-7f3a@example.test"),
                                      std::string("PRIVATE KEY")}) {
        EXPECT_FALSE(contains(text, secret)) << secret;
    }

    // Done once: the next check and fix leave it at that.
    log.mark();
    // The answer now comes from the certificate stored in the session, which is why the same
    // handler can give both results.
    EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK);
    EXPECT_TRUE(log.contains("Already have a user certificate.  Won't request a new one."));
    // A superfluous fix counts as success and leaves a warning, so a caller that repeats the step
    // is not sent into an error.
    EXPECT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_FIXED);
    EXPECT_TRUE(log.contains(std::string(nrv::test::kWarningPrefix) +
                             "We already have a user certificate, but somehow we were requested to 'fix' not having "
                             "one!?  Ignoring."));
}

// Goes through the general handler for settings, to see that id 61306 is led to the enrolment for
// all three questions: needed, possible, done.
TEST_F(EnrolmentTest, ReachedThroughTheCommonDispatcher)
{
    configure("/sign");
    nrv::HandleCommonSettings dispatcher(runtime());
    EXPECT_EQ(dispatcher.settingNeedsToBeFixed(&setting, true), nrv::SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(dispatcher.settingCanBeAutoFixed(&setting, true), nrv::SETTING_RESULT_CAN_AUTO_FIX);
    EXPECT_EQ(dispatcher.fixSetting(&setting, true), nrv::SETTING_RESULT_FIXED);
    EXPECT_FALSE(runtime()->getPemFormattedUserCert().empty());
    // This holds if the certificate is kept in the session, since the setting itself has not
    // changed.
    EXPECT_EQ(dispatcher.settingNeedsToBeFixed(&setting, true), nrv::SETTING_RESULT_OK);
}

TEST_F(EnrolmentTest, MachineStoreAndBasicCredentials)
{
    // The /basic route wants the user's own credentials: not the key password that replaced the
    // user's password in the session once the request was made.
    configure("/basic", "1024", "2");
    // The second store must change both the flag in the session and the names of the two files.
    GetSignedCertificate handler(runtime(), &setting);
    ASSERT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_FIXED);
    EXPECT_TRUE(runtime()->installToMachineStore);
    EXPECT_EQ(runtime()->getUserCertInstallPath(), session->certificateDirectory() + "USERCERT_SSTORE_Corp_Wi-Fi.pem");
    EXPECT_EQ(runtime()->getUserPrivateKeyInstallPath(), session->certificateDirectory() + "PKEY_SSTORE_Corp_Wi-Fi.pem");
}

TEST_F(EnrolmentTest, RepliesWithoutAChainOrFromAnUncheckedServer)
{
    configure("/nochain");
    {
        // A chain is optional: without one the enrolment still succeeds and the chain in the
        // session stays empty.
        GetSignedCertificate handler(runtime(), &setting);
        ASSERT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_FIXED);
        EXPECT_EQ(runtime()->getUserCertChain(), "");
    }
    // A server the bundle does not know is refused unless the configuration turns the check off.
    SystemPaths::set(SystemPaths::File::CaBundle, ca.file("ca.pem"));
    // The bundle is now a valid CA that did not issue the server's certificate, so verification
    // fails for a real reason and not for a missing file.
    for (bool enforce : {true, false}) {
        SCOPED_TRACE(enforce);
        // A new session is needed for each value: the check is part of the configuration, and the
        // session used before already has a certificate.
        SessionShape shape;
        shape.enforceHttpsScv = enforce;
        startSession(shape);
        configure("/sign");
        GetSignedCertificate handler(runtime(), &setting);
        EXPECT_EQ(handler.fixSetting(),
                  enforce ? nrv::SETTING_ERROR_GETTING_USER_CERT_SSL_FAILURE : nrv::SETTING_RESULT_FIXED);
    }
}

// The cases share one session, so each of them also shows that the failure before it left nothing
// that changes the next attempt.
TEST_F(EnrolmentTest, FailedEnrolmentsLeaveNothingBehind)
{
    struct Case {
        const char* route;
        int result;
        const char* logLine;  // an error line, "" for none
    };
    // 201 is refused like 500: 200 is the status that counts as success. An opening tag in other
    // letter case or with an attribute is not recognised, in line with dataBetweenTags(). For
    // /otherkey the reply arrives in good order, but its certificate belongs to a different key.
    const Case cases[] = {
        {"/otherkey", nrv::SETTING_ERROR_CERT_PUB_PRIV_MISMATCH,
         "The private key doesn't appear to match the user certificate's public key!"},
        {"/status/500", nrv::SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_CODE,
         "The server returned an error code of 500 and an error string of 'server says no' while requesting the "
         "user certificate!"},
        {"/status/201", nrv::SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_CODE,
         "The server returned an error code of 201 and an error string of 'server says no' while requesting the "
         "user certificate!"},
        {"/empty/500", nrv::SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_CODE,
         "The server returned an error code of 500 and an empty result while requesting the user certificate!"},
        {"/empty/200", nrv::SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_DATA,
         "The server returned a success, but the result data was empty!"},
        {"/capital", nrv::SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_DATA,
         "Data returned from the server didn't start with <response>!"},
        {"/attribute", nrv::SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_DATA,
         "Server result didn't contain the user certificate!"},
        {"/noidentity", nrv::SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_DATA,
         "Server result didn't contain the user identity!"},
        {"/error", nrv::SETTING_ERROR_IN_STATUS_UPDATE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        configure(c.route);
        log.mark();
        GetSignedCertificate handler(runtime(), &setting);
        EXPECT_EQ(handler.fixSetting(), c.result);
        // The /error route has no line to look for; what it reports is checked after the loop,
        // through the callbacks.
        if (*c.logLine != '\0') {
            EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) + c.logLine));
        }
        expectNothingLeft();
        // A failed attempt must leave the setting open, so that it can be tried again.
        EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    }
    // The server's error text goes to the user interface whole, once.
    ASSERT_EQ(callbacks.textStatuses.size(), 1u);
    // The text has its own status value, different from the result code fixSetting() returned for
    // the same case.
    EXPECT_EQ(callbacks.textStatuses[0], nrv::SETTING_ERROR_GETTING_USER_CERT_ES_ERROR);
    EXPECT_EQ(callbacks.texts[0], "ERROR: the enrolment id is unknown & was refused");
}

// Two failures at opposite ends: one before any reply, one after a good certificate has already
// been received.
TEST_F(EnrolmentTest, UnreachableServerAndFailedInstallation)
{
    setting.mId = 61306;
    // Set by hand, as configure() would put in the address of the running server. A refused
    // connection is reported with the timeout result.
    setting.mUnenforcedValue =
        "https://127.0.0.1:" + std::to_string(nrvtest::closedLoopbackPort()) + "/sign?" + std::string(kTemplate);
    setting.mAdditionalValue = "1024";
    setting.mRequiredValue = "1";
    {
        GetSignedCertificate handler(runtime(), &setting);
        EXPECT_EQ(handler.fixSetting(), nrv::SETTING_ERROR_GETTING_USER_CERT_SERVER_TIMEOUT);
        expectNothingLeft();
    }

    // The certificate directory cannot be made: a file is in its way.
    configure("/sign");
    // The temporary stream creates the file at once and closes it, so it is there before the
    // handler wants a directory of that name.
    std::ofstream(session->home + ".certificates") << "in the way";
    GetSignedCertificate handler(runtime(), &setting);
    EXPECT_EQ(handler.fixSetting(), nrv::SETTING_ERROR_CERTIFICATE_INSTALL_FAILED);
    EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) +
                             "Unable to install the user certificate and/or the private key!"));
    // By now the certificate and key had been accepted, so the session has to be emptied again and
    // not just left unfilled.
    nrv::RuntimeData* r = runtime();
    EXPECT_EQ(r->getPemFormattedUserCert(), "");
    EXPECT_EQ(r->getUserCertIdentity(), "");
    EXPECT_EQ(r->getUserPrivateKey(), nullptr);
    EXPECT_EQ(r->getPassword(), kUserPassword);
    EXPECT_EQ(r->getUserPrivateKeyPassword(), "");
}

// Reads the key size from the request that was sent, not from what the handler says about it.
TEST_F(EnrolmentTest, KeySizeOfTheSetting)
{
    struct Case {
        const char* keySize;
        const char* bits;
        bool complained;
    };
    // An empty size takes the default quietly. Text after the number makes the whole value
    // invalid, so "1024 bits" gives 2048 with an error line and not 1024.
    const Case cases[] = {
        {"", "(2048 bit)", false},
        {"1024", "(1024 bit)", false},
        {"1024 bits", "(2048 bit)", true},
    };
    // A number beyond the key generator's range is refused, never cut down to a valid one.
    configure("/sign", "4294969344");
    {
        // 4294969344 is 2^32 + 2048. Cut to 32 bits it would turn into an ordinary 2048, so the
        // refusal shows that the full number is examined.
        GetSignedCertificate handler(runtime(), &setting);
        EXPECT_EQ(handler.fixSetting(), nrv::SETTING_ERROR_GETTING_USER_CERT_GENERAL_FAILURE);
        EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) + "Unable to acquire a certificate signing request!"));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keySize);
        // The server records the request and then refuses it. That leaves a request to read and no
        // certificate in the session, so the next case can enrol again.
        configure("/status/500", c.keySize);
        log.mark();
        GetSignedCertificate handler(runtime(), &setting);
        // The result is of no interest here; the refusal is expected.
        handler.fixSetting();
        const std::string sent = scratch.write("sent.csr", formFields(nrvtest::readFile(record())).at("csr"));
        EXPECT_TRUE(contains(runCommand("openssl req -noout -text -in " + shellWord(sent)).output, c.bits));
        EXPECT_EQ(log.contains(std::string(nrv::test::kErrorPrefix) + "The key size specified was '" + c.keySize +
                               "'.  Defaulting to 2048."),
                  c.complained);
    }
}

// Each case spoils one input and leaves the others valid, so the error named must come from that
// input.
TEST_F(EnrolmentTest, SettingsThatStopBeforeAnyRequest)
{
    struct Case {
        const char* name;
        std::string unenforced;
        const char* store;
        std::string guid;
        std::string token;
        int result;
        const char* logLine;
    };
    // The enrolment has to end before this address is used; a connection attempt would give a
    // different result code.
    const std::string url = "https://127.0.0.1:1/sign";
    const Case cases[] = {
        {"no url", " ", "1", kGuid, kToken, nrv::SETTING_ERROR_GETTING_USER_CERT_GENERAL_FAILURE,
         "The processed URL needed to request a certificate came back empty!"},
        {"no template", url, "1", kGuid, kToken, nrv::SETTING_ERROR_GETTING_USER_CERT_GENERAL_FAILURE,
         "Unable to map the post data variables!"},
        {"no guid", url + "?" + kTemplate, "1", "", kToken, nrv::SETTING_ERROR_GETTING_USER_CERT_NO_TOKENS,
         "No enrollment GUID is available to use when getting the client certificate!"},
        {"no token", url + "?" + kTemplate, "1", kGuid, "", nrv::SETTING_ERROR_GETTING_USER_CERT_NO_TOKENS,
         "No authorization token is available to use when getting the client certificate!"},
        {"bad store", url + "?" + kTemplate, "3", kGuid, kToken, nrv::SETTING_ERROR_GETTING_USER_CERT_GENERAL_FAILURE,
         "Unknown certificate store requested in the settings!  (Value requested : 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a complete session, so the id and token set below are the sole difference
        // between the cases.
        startSession(SessionShape());
        runtime()->setEnrollmentId(c.guid);
        runtime()->setAuthorizationToken(c.token);
        // The members are set directly because configure() would always supply a usable address
        // and template.
        setting.mUnenforcedValue = c.unenforced;
        setting.mRequiredValue = c.store;
        setting.mAdditionalValue = "1024";
        log.mark();
        GetSignedCertificate handler(runtime(), &setting);
        // Missing tokens have a result of their own; the other three cases share the general
        // failure.
        EXPECT_EQ(handler.fixSetting(), c.result);
        EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) + c.logLine));
        // The bad store also must leave no key and no key password in the session.
        expectNothingLeft();
    }

    // Without a parsed configuration the enrolment cannot start at all.
    nrv::RuntimeData bare;
    // Calls the request step itself, where the state is checked. The result is an internal error
    // and not one of the enrolment errors.
    GetSignedCertificate handler(&bare, &setting);
    EXPECT_EQ(handler.requestCertificate(""), nrv::ERROR_INVALID_INTERNAL_STATE);
}

// Tests the filling of the template alone, without a server. The same variable can mean different
// things depending on how often it has already occurred.
TEST_F(EnrolmentTest, PostDataFromTheTemplate)
{
    runtime()->setUsername("alice");
    // Holds "&", "=" and "+", three characters that change a form if they are sent as they are;
    // encoded it reads p%26ss%3Dw%2Brd.
    runtime()->setPassword("p&ss=w+rd");
    GetSignedCertificate handler(runtime(), &setting);
    // The request is handed over already encoded, with %0A for its line feeds and one empty line
    // in the middle: A, empty, B becomes "A%0AB%0A".
    const std::string csr = "A%0A%0AB%0A";
    struct Case {
        const char* postTemplate;
        const char* body;
    };
    const Case cases[] = {
        // One line feed after each line, none empty; only the first ${CSR}, in any case, is the request.
        {"csr=${csr}&x=${CSR}", "csr=A%0AB%0A&x=${CSR}"},
        // The first user name variable stands for the enrolment GUID, a second one for the user.
        {"u=${USERNAME}&u2=${username}", "u=guid0042&u2=alice"},
        {"u=${USER_NAME}", "u=guid0042"},
        // The first password is the token, the second the user's password, both encoded; a third stays.
        {"p=${PASSWORD}&p2=${PASSWORD}&p3=${PASSWORD}", "p=tok%26en%3D1&p2=p%26ss%3Dw%2Brd&p3=${PASSWORD}"},
        {"g=${ENROLLMENT_GUID}&t=${authorization_token}", "g=guid0042&t=tok%26en%3D1"},
        {"plain", "plain"},
    };
    // One handler serves all cases, so the counting of first and second occurrences must start
    // anew with each call: ${USER_NAME} gives the enrolment id again after an earlier case had
    // moved on to the user.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.postTemplate);
        EXPECT_EQ(handler.processPostData(c.postTemplate, csr), c.body);
    }
    // A blank template counts as empty and gives an empty result with a warning.
    EXPECT_EQ(handler.processPostData(" ", csr), "");
    EXPECT_TRUE(log.contains(std::string(nrv::test::kWarningPrefix) + "Post data was empty in processPostData()!"));
    // Without a request the whole body is dropped, not just the one field, so no incomplete form
    // can be sent.
    EXPECT_EQ(handler.processPostData("csr=${CSR}", ""), "");
    // A request made up of line feeds has nothing left once the empty lines are removed, and
    // counts as missing.
    EXPECT_EQ(handler.processPostData("${CSR}", "%0A%0A"), "");
}

// The values are taken from the reply by plain text search, so these cases set out its exact
// rules.
TEST_F(EnrolmentTest, ElementsAreReadAsWritten)
{
    GetSignedCertificate handler(runtime(), &setting);
    struct Case {
        const char* text;
        const char* value;
    };
    // Blanks and entities come back unchanged, the first of several elements wins, and both tags
    // must be present in exactly this spelling. In the last case the closing tag in front is
    // passed over, as the end is looked for after the opening tag.
    const Case cases[] = {
        {"<a>x</a>", "x"},
        {"<a> x \n</a>", " x \n"},
        {"<a>1</a><a>2</a>", "1"},
        {"<a>&amp;</a>", "&amp;"},
        {"<a b=\"c\">x</a>", ""},
        {"<A>x</A>", ""},
        {"<a>x", ""},
        {"x</a>", ""},
        {"</a><a>y</a>", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(handler.dataBetweenTags("a", c.text), c.value);
    }
}

}  // namespace
