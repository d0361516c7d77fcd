// Client keys, signing requests and the certificate file store, read back with the openssl tool.
#include "linux/oscertificatehandler.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "linux/osconfiguration.h"
#include "tests/support/certificatesession.h"
#include "tests/support/opensslcli.h"
#include "tests/support/scratchdir.h"
#include "tests/util/capturedlog.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace {

using nrv::OsCertificateHandler;
using nrvtest::CertificateSession;
using nrvtest::shellWord;
using nrvtest::runCommand;
using nrvtest::ScratchDir;
using nrvtest::SessionShape;

bool contains(const std::string& text, const std::string& needle)
{
    return text.find(needle) != std::string::npos;
}

bool isPasswordCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

class CertificateHandlerTest : public ::testing::Test {
protected:
    explicit CertificateHandlerTest(const SessionShape& shape = SessionShape()) : session(scratch, shape) {}

    nrv::RuntimeData* runtime() { return session.runtime.get(); }

    // Makes a request and writes it and the stored key to files of the scratch directory.
    std::string makeRequest(const std::string& commonName, unsigned int bits = 2048)
    {
        const std::string pem = handler.getCertificateSigningRequest(commonName, "", false, bits);
        if (!pem.empty()) {
            scratch.write("req.pem", pem);
            scratch.write("key.pem", runtime()->getUserPrivateKey());
            scratch.write("pass.txt", runtime()->getUserPrivateKeyPassword());
        }
        return pem;
    }

    // The CA of the scratch directory signs the request last made.
    std::string signedCertificate()
    {
        EXPECT_TRUE(nrvtest::makeCa(scratch));
        return nrvtest::signRequest(scratch, nrvtest::readFile(scratch.file("req.pem")));
    }

    std::string logText() { return nrvtest::readFile(log.path()); }

    ScratchDir scratch{"certs"};
    nrv::test::CapturedLog log;
    CertificateSession session;
    OsCertificateHandler handler{session.runtime.get()};
};

TEST_F(CertificateHandlerTest, RequestAndEncryptedKeyVerifyWithTheOpensslTool)
{
    runtime()->setPassword("the user's own password");
    const std::string pem = makeRequest("enrol-guid-0042");
    ASSERT_FALSE(pem.empty());
    EXPECT_EQ(pem.rfind("-----BEGIN CERTIFICATE REQUEST-----\n", 0), 0u);

    const auto request = runCommand("openssl req -in " + shellWord(scratch.file("req.pem")) + " -verify -noout -text");
    ASSERT_EQ(request.status, 0) << request.output;
    for (const char* expected : {"verify OK", "Version: 1 (0x0)", "Subject: CN = enrol-guid-0042",
                                 "Public-Key: (2048 bit)", "Exponent: 65537 (0x10001)", "sha256WithRSAEncryption"}) {
        EXPECT_TRUE(contains(request.output, expected)) << expected << "\n" << request.output;
    }

    // The key's password has a slot of its own: the user's password stays as it was.
    EXPECT_EQ(runtime()->getPassword(), "the user's own password");
    const std::string password = runtime()->getUserPrivateKeyPassword();
    ASSERT_EQ(password.size(), 32u);
    for (char c : password) {
        EXPECT_TRUE(isPasswordCharacter(c)) << password;
    }
    EXPECT_TRUE(contains(runtime()->getUserPrivateKey(), "-----BEGIN ENCRYPTED PRIVATE KEY-----"));

    // The key opens with the stored password only, and it is the request's key.
    const auto keyInfo = runCommand("openssl asn1parse -in " + shellWord(scratch.file("key.pem")));
    EXPECT_TRUE(contains(keyInfo.output, "PBES2")) << keyInfo.output;
    EXPECT_TRUE(contains(keyInfo.output, "aes-128-cbc")) << keyInfo.output;
    const auto opened = runCommand("openssl pkcs8 -in " + shellWord(scratch.file("key.pem")) + " -passin file:" +
                                   shellWord(scratch.file("pass.txt")) + " -out " + shellWord(scratch.file("plain.key")));
    ASSERT_EQ(opened.status, 0) << opened.output;
    scratch.write("wrong.txt", "0123456789abcdef0123456789ABCDEF");
    EXPECT_NE(runCommand("openssl pkcs8 -in " + shellWord(scratch.file("key.pem")) + " -passin file:" +
                         shellWord(scratch.file("wrong.txt")))
                  .status,
              0);
    EXPECT_NE(runCommand("openssl pkcs8 -in " + shellWord(scratch.file("key.pem")) + " -passin pass: </dev/null").status, 0);
    const auto keyModulus = runCommand("openssl rsa -noout -modulus -in " + shellWord(scratch.file("plain.key")));
    const auto requestModulus = runCommand("openssl req -noout -modulus -in " + shellWord(scratch.file("req.pem")));
    EXPECT_EQ(keyModulus.output, requestModulus.output);

    ASSERT_NE(runtime()->getUserOpenSslPrivateKey(), nullptr);
    EXPECT_EQ(EVP_PKEY_get_bits(static_cast<EVP_PKEY*>(runtime()->getUserOpenSslPrivateKey())), 2048);

    // Masked from birth: a line that carries the password shows the marker instead.
    nrv::Logger::getInstance()->logInfo("key password is " + password);
    const std::string text = logText();
    EXPECT_FALSE(contains(text, password));
    EXPECT_TRUE(contains(text, "key password is [PrivateKeyPassword]"));
    EXPECT_FALSE(contains(text, "PRIVATE KEY"));
}

TEST_F(CertificateHandlerTest, SubjectOfTheRequest)
{
    struct Case {
        std::string commonName;
        const char* subject;  // as "openssl req -subject" prints it
        bool warned;
    };
    const Case cases[] = {
        {"", "subject=\n", false},
        {"  \t", "subject=\n", false},
        {"device 12", "subject=CN = device 12\n", false},
        // Longer than a CN may be: the request is still signed, with an empty subject.
        {std::string(65, 'x'), "subject=\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.commonName + "'");
        log.mark();
        ASSERT_FALSE(makeRequest(c.commonName, 1024).empty());
        const auto subject = runCommand("openssl req -in " + shellWord(scratch.file("req.pem")) + " -verify -noout -subject");
        EXPECT_EQ(subject.status, 0);
        EXPECT_TRUE(contains(subject.output, c.subject)) << subject.output;
        const bool warned = log.contains(std::string(nrv::test::kWarningPrefix) +
                                         "Unable to add the 'CN' to our certificate request!  Will attempt to "
                                         "continue anyway!");
        EXPECT_EQ(warned, c.warned);
    }
}

TEST_F(CertificateHandlerTest, RefusedKeySizeStoresNothing)
{
    runtime()->setPassword("user password");
    for (unsigned int bits : {0u, 256u, 4000000000u}) {
        SCOPED_TRACE(bits);
        log.mark();
        EXPECT_EQ(handler.getCertificateSigningRequest("x", "", false, bits), "");
        EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) + "Failed to generate an RSA key pair!"));
        EXPECT_EQ(runtime()->getUserPrivateKey(), nullptr);
        EXPECT_EQ(runtime()->getUserOpenSslPrivateKey(), nullptr);
        EXPECT_EQ(runtime()->getPassword(), "user password");
        EXPECT_EQ(runtime()->getUserPrivateKeyPassword(), "");
    }
}

TEST_F(CertificateHandlerTest, EveryRequestHasItsOwnKeyAndPassword)
{
    ASSERT_FALSE(makeRequest("a", 1024).empty());
    const std::string firstKey = runtime()->getUserPrivateKey();
    const std::string firstPassword = runtime()->getUserPrivateKeyPassword();
    const void* firstObject = runtime()->getUserOpenSslPrivateKey();
    ASSERT_FALSE(makeRequest("a", 1024).empty());
    EXPECT_NE(runtime()->getUserPrivateKey(), firstKey);
    EXPECT_NE(runtime()->getUserPrivateKeyPassword(), firstPassword);
    EXPECT_NE(runtime()->getUserOpenSslPrivateKey(), firstObject);
}

TEST_F(CertificateHandlerTest, RandomPasswordsUseTheWholeAlphabetOnly)
{
    EXPECT_EQ(handler.generateRandomPassword(0), "");
    const std::string drawn = handler.generateRandomPassword(5000);
    ASSERT_EQ(drawn.size(), 5000u);
    std::set<char> seen(drawn.begin(), drawn.end());
    EXPECT_EQ(seen.size(), 62u);
    for (char c : seen) {
        EXPECT_TRUE(isPasswordCharacter(c)) << c;
    }
}

TEST_F(CertificateHandlerTest, CertificateMatchesOnlyItsOwnKey)
{
    EXPECT_FALSE(handler.validateUserCertificate("-----BEGIN CERTIFICATE-----\n"));
    EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) +
                             "No user private key was available while attempting to validate the user certificate!"));

    ASSERT_FALSE(makeRequest("match", 1024).empty());
    const std::string own = signedCertificate();
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(handler.validateUserCertificate(own));

    log.mark();
    EXPECT_FALSE(handler.validateUserCertificate(nrvtest::certificateForOtherKey(scratch)));
    EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) +
                             "The private key doesn't appear to match the user certificate's public key!"));

    log.mark();
    EXPECT_FALSE(handler.validateUserCertificate("not a certificate"));
    EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) +
                             "Failed to read the X509 user certificate from the OpenSSL memory BIO!"));
    EXPECT_FALSE(handler.validateUserCertificate(" \n"));
}

TEST_F(CertificateHandlerTest, ThumbprintIsTheToolsSha1Fingerprint)
{
    ASSERT_TRUE(nrvtest::makeCa(scratch));
    const std::string ca = nrvtest::readFile(scratch.file("ca.pem"));
    const std::string expected = nrvtest::sha1Thumbprint(scratch.file("ca.pem"));
    ASSERT_EQ(expected.size(), 59u);
    EXPECT_EQ(handler.getCertificateThumbprint(ca), expected);
    // The first certificate of a text decides; text around it is passed over.
    EXPECT_EQ(handler.getCertificateThumbprint("leading words\n" + ca + nrvtest::certificateForOtherKey(scratch)),
              expected);

    const std::string garbage = "-----BEGIN CERTIFICATE-----\nc2VjcmV0LWJvZHk=\n-----END CERTIFICATE-----\n";
    log.mark();
    EXPECT_EQ(handler.getCertificateThumbprint(garbage), "");
    EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) +
                             "Unable to read the X509 certificate object from the OpenSSL BIO!"));
    EXPECT_FALSE(contains(logText(), "c2VjcmV0LWJvZHk="));
    EXPECT_EQ(handler.getCertificateThumbprint(""), "");
}

TEST_F(CertificateHandlerTest, NetworkNamesBecomeOneSafeFileNamePiece)
{
    struct Case {
        const char* name;
        const char* piece;
    };
    const Case cases[] = {
        {"Corp Wi-Fi", "Corp_Wi-Fi"},
        {"a.b_c-D9", "a.b_c-D9"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"back\\slash", "back_slash"},
        {"line\nfeed\ttab", "line_feed_tab"},
        {"Caf\xc3\xa9", "Caf__"},
        {"quote'\"$(x)", "quote____x_"},
        {"...", "..."},
        {".", ""},
        {"..", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OsCertificateHandler::fileNamePieceFromNetworkName(c.name), c.piece);
    }
}

TEST_F(CertificateHandlerTest, DirectoryIsMadePrivate)
{
    const std::string directory = handler.createCertificateDirectory();
    EXPECT_EQ(directory, session.certificateDirectory());
    EXPECT_EQ(nrvtest::fileMode(directory), 0700u);
    // A file in the way is not a directory.
    nrvtest::ScratchHome other{"blocked"};
    other.write(".certificates", "x");
    setenv("HOME", (other.path() + "/").c_str(), 1);
    EXPECT_EQ(handler.createCertificateDirectory(), "");
}

TEST_F(CertificateHandlerTest, FileNamesForEachKindAndStore)
{
    const std::string dir = handler.createCertificateDirectory();
    struct Case {
        bool userCert;
        bool privateKey;
        bool userStore;
        const char* name;
    };
    const Case cases[] = {
        {true, true, true, "PKEY_USTORE_Corp_Wi-Fi.pem"},
        {true, false, true, "USERCERT_USTORE_Corp_Wi-Fi.pem"},
        {true, true, false, "PKEY_SSTORE_Corp_Wi-Fi.pem"},
        {true, false, false, "USERCERT_SSTORE_Corp_Wi-Fi.pem"},
        {false, true, true, "CA_USTORE_Corp_Wi-Fi.pem"},
        {false, false, false, "CA_SSTORE_Corp_Wi-Fi.pem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(handler.getCertificatePath(dir, c.userCert, c.privateKey, false, c.userStore), dir + c.name);
        EXPECT_FALSE(nrvtest::pathExists(dir + c.name));  // the probe left nothing
    }
}

TEST_F(CertificateHandlerTest, FreeIndexIsChosenUpToNine)
{
    const std::string dir = handler.createCertificateDirectory();
    const std::string base = dir + "USERCERT_USTORE_Corp_Wi-Fi";
    std::ofstream(base + ".pem") << "taken";
    for (int i = 1; i <= 8; ++i) {
        std::ofstream(base + "_" + std::to_string(i) + ".pem") << "taken";
    }
    EXPECT_EQ(handler.getCertificatePath(dir, true, false, false, true), base + "_9.pem");
    std::ofstream(base + "_9.pem") << "taken";
    log.mark();
    EXPECT_EQ(handler.getCertificatePath(dir, true, false, false, true), "");
    EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) +
                             "Unable to find a file name that can be used to store our certificate data!"));
}

TEST_F(CertificateHandlerTest, NoSelectionNoName)
{
    // The session leaves the release of a replaced selection to the caller.
    nrv::NetworkInterfaceData* selected = runtime()->getSelectedInterface();
    runtime()->setSelectedInterface(nullptr);
    delete selected;
    EXPECT_EQ(handler.getCertificatePath(handler.createCertificateDirectory(), true, true, false, true), "");
    EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) +
                             "No interface has been selected on this device!  Cannot install the user certificate!"));
}

TEST_F(CertificateHandlerTest, InstalledUserCertificateAndKey)
{
    ASSERT_FALSE(makeRequest("install", 1024).empty());
    const std::string certificate = signedCertificate();
    std::string certPath = "stale";
    std::string keyPath = "stale";
    ASSERT_TRUE(handler.installUserCert(certificate, runtime()->getUserPrivateKey(), false, "", certPath, keyPath));
    const std::string dir = session.certificateDirectory();
    EXPECT_EQ(certPath, dir + "USERCERT_USTORE_Corp_Wi-Fi.pem");
    EXPECT_EQ(keyPath, dir + "PKEY_USTORE_Corp_Wi-Fi.pem");
    EXPECT_EQ(nrvtest::readFile(certPath), certificate + "\n");
    EXPECT_EQ(nrvtest::readFile(keyPath), std::string(runtime()->getUserPrivateKey()) + "\n");
    EXPECT_EQ(nrvtest::fileMode(dir), 0700u);
    EXPECT_EQ(nrvtest::fileMode(keyPath), 0600u);
    EXPECT_EQ(nrvtest::fileMode(certPath), 0644u);

    // The files belong together for the openssl tool too.
    const auto key = runCommand("openssl rsa -noout -modulus -in " + shellWord(keyPath) + " -passin file:" +
                                shellWord(scratch.file("pass.txt")));
    const auto cert = runCommand("openssl x509 -noout -modulus -in " + shellWord(certPath));
    ASSERT_EQ(key.status, 0) << key.output;
    EXPECT_EQ(key.output, cert.output);

    // The machine store gets names of its own.
    ASSERT_TRUE(handler.installUserCert(certificate, runtime()->getUserPrivateKey(), true, "", certPath, keyPath));
    EXPECT_EQ(certPath, dir + "USERCERT_SSTORE_Corp_Wi-Fi.pem");
    EXPECT_EQ(keyPath, dir + "PKEY_SSTORE_Corp_Wi-Fi.pem");
}

TEST_F(CertificateHandlerTest, FailedInstallationLeavesNothing)
{
    char key[] = "-----BEGIN ENCRYPTED PRIVATE KEY-----\nabc\n-----END ENCRYPTED PRIVATE KEY-----";
    std::string certPath = "stale";
    std::string keyPath = "stale";
    struct Case {
        const char* certificate;
        void* key;
        const char* error;
    };
    const Case cases[] = {
        {" ", key, "The user certificate provided was empty!"},
        {"PEM", nullptr, "No user private key was provided while attempting to install the user certificate!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        log.mark();
        EXPECT_FALSE(handler.installUserCert(c.certificate, c.key, false, "", certPath, keyPath));
        EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) + c.error));
        EXPECT_EQ(certPath, "");
        EXPECT_EQ(keyPath, "");
    }

    // Every key name taken: the certificate written first goes again.
    const std::string dir = handler.createCertificateDirectory();
    const std::string base = dir + "PKEY_USTORE_Corp_Wi-Fi";
    std::ofstream(base + ".pem") << "taken";
    for (int i = 1; i <= 9; ++i) {
        std::ofstream(base + "_" + std::to_string(i) + ".pem") << "taken";
    }
    log.mark();
    EXPECT_FALSE(handler.installUserCert("CERT", key, false, "", certPath, keyPath));
    EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) +
                             "Unable to find a valid file name to install the user private key!"));
    EXPECT_EQ(certPath, "");
    EXPECT_FALSE(nrvtest::pathExists(dir + "USERCERT_USTORE_Corp_Wi-Fi.pem"));
}

TEST_F(CertificateHandlerTest, CaCertificatesOfOneRunShareOneFile)
{
    ASSERT_TRUE(nrvtest::makeCa(scratch, "First CA"));
    const std::string first = nrvtest::readFile(scratch.file("ca.pem"));
    const std::string firstThumbprint = nrvtest::sha1Thumbprint(scratch.file("ca.pem"));
    ASSERT_TRUE(nrvtest::makeCa(scratch, "Second CA"));
    const std::string second = nrvtest::readFile(scratch.file("ca.pem"));

    std::string path;
    ASSERT_TRUE(handler.installCaCertificate(first, false, true, "", path));
    const std::string expected = session.certificateDirectory() + "CA_USTORE_Corp_Wi-Fi.pem";
    EXPECT_EQ(path, expected);
    std::string again;
    ASSERT_TRUE(handler.installCaCertificate(second, false, true, "", again));
    EXPECT_EQ(again, expected);
    EXPECT_EQ(nrvtest::readFile(expected), first + "\n" + second + "\n");
    EXPECT_EQ(dynamic_cast<nrv::OsConfiguration*>(runtime()->getOsConfigurationObject())->getCurrentCaCertificatePath(),
              expected);

    // Found again through its first certificate only.
    EXPECT_EQ(handler.findInstalledCertificateByThumbprint(firstThumbprint), expected);
    EXPECT_TRUE(handler.certificateIsInstalled(first));
    EXPECT_EQ(handler.getPathToInstalledCertificate(first), expected);
    EXPECT_FALSE(handler.certificateIsInstalled(second));
    EXPECT_EQ(handler.findInstalledCertificateByThumbprint(nrv::StringTools::stringToLower(firstThumbprint)), "");
    std::string colons = firstThumbprint;
    for (char& c : colons) {
        if (c == ' ') {
            c = ':';
        }
    }
    EXPECT_EQ(handler.findInstalledCertificateByThumbprint(colons), "");

    EXPECT_FALSE(handler.installCaCertificate(" \n", false, true, "", path));
    EXPECT_EQ(path, "");
}

TEST_F(CertificateHandlerTest, SearchPassesOverKeysAndFilesWithoutHeader)
{
    ASSERT_TRUE(nrvtest::makeCa(scratch));
    const std::string ca = nrvtest::readFile(scratch.file("ca.pem"));
    const std::string thumbprint = nrvtest::sha1Thumbprint(scratch.file("ca.pem"));
    const std::string dir = handler.createCertificateDirectory();
    std::ofstream(dir + "PKEY_USTORE_x.pem") << ca;
    std::ofstream(dir + "notes.txt") << "no header here";
    log.mark();
    EXPECT_EQ(handler.findInstalledCertificateByThumbprint(thumbprint), "");
    EXPECT_TRUE(log.contains(std::string(nrv::test::kDebugPrefix) + "Skipping private key file : PKEY_USTORE_x.pem"));
    EXPECT_TRUE(log.contains(std::string(nrv::test::kWarningPrefix) +
                             "Found a certificate file without a certificate header?  (File : notes.txt)"));

    std::ofstream(dir + "USERCERT_USTORE_x.pem") << ca;
    EXPECT_EQ(handler.findInstalledCertificateByThumbprint(thumbprint), dir + "USERCERT_USTORE_x.pem");
}

TEST_F(CertificateHandlerTest, DeleteByThumbprint)
{
    ASSERT_TRUE(nrvtest::makeCa(scratch));
    const std::string ca = nrvtest::readFile(scratch.file("ca.pem"));
    const std::string thumbprint = nrvtest::sha1Thumbprint(scratch.file("ca.pem"));
    const std::string dir = handler.createCertificateDirectory();

    EXPECT_FALSE(handler.deleteCertificate(false, "", ""));
    EXPECT_TRUE(handler.deleteCertificate(false, "", thumbprint));  // nothing matches: nothing to do

    std::ofstream(dir + "USERCERT_USTORE_x.pem") << ca;
    std::ofstream(dir + "PKEY_USTORE_x.pem") << "key";
    EXPECT_TRUE(handler.deleteCertificate(false, "", thumbprint));
    EXPECT_FALSE(nrvtest::pathExists(dir + "USERCERT_USTORE_x.pem"));
    EXPECT_TRUE(nrvtest::pathExists(dir + "PKEY_USTORE_x.pem"));
}

struct NamedSession {
    SessionShape shape;
    const char* keyName;
    const char* warning;
};

class CertificateNameTest : public ::testing::TestWithParam<NamedSession> {};

TEST_P(CertificateNameTest, NetworkNameOfTheSelection)
{
    ScratchDir scratch{"names"};
    nrv::test::CapturedLog log;
    CertificateSession session(scratch, GetParam().shape);
    OsCertificateHandler handler(session.runtime.get());
    const std::string dir = handler.createCertificateDirectory();
    const std::string keyName = GetParam().keyName;
    EXPECT_EQ(handler.getCertificatePath(dir, true, true, false, true), keyName.empty() ? "" : dir + keyName);
    if (GetParam().warning != nullptr) {
        EXPECT_TRUE(log.contains(std::string(nrv::test::kWarningPrefix) + GetParam().warning));
    }
}

SessionShape shape(const std::string& item, const std::string& ssid, int type)
{
    SessionShape s;
    s.itemName = item;
    s.ssid = ssid;
    s.interfaceType = type;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Selections, CertificateNameTest,
    ::testing::Values(
        NamedSession{shape("Staff Net", "My  Home", nrv::INTERFACE_TYPE_WIRELESS), "PKEY_USTORE_My__Home.pem", nullptr},
        NamedSession{shape("Staff Net", "My Home", nrv::INTERFACE_TYPE_WIRED), "PKEY_USTORE_Staff_Net.pem", nullptr},
        NamedSession{shape("Staff Net", "", nrv::INTERFACE_TYPE_WIRELESS), "PKEY_USTORE_unknown.pem",
                     "Unable to determine the SSID from the configuration file.  Will use 'unknown' instead."},
        NamedSession{shape("Staff Net", "../x", nrv::INTERFACE_TYPE_WIRELESS), "PKEY_USTORE_.._x.pem", nullptr},
        NamedSession{shape("..", "ignored", nrv::INTERFACE_TYPE_WIRED), "", nullptr}));

}  // namespace
