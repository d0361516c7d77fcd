/*
 * Checks how ParseSessionProperties carries the enrollment GUID, authorization token and DPSK from
 * a properties file into RuntimeData. The fixture seeds the session with an earlier GUID and
 * token, and its parse() writes the given text to a scratch file and runs a new parser on it, so a
 * test sees whether a value was replaced or kept. Log output is read back through the recording
 * callbacks and, in the masking test, from the log file as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "config/resourceparser.h"
#include "os/urlencoding.h"
#include "settings/parsesessionproperties.h"
#include "tests/worker/workertesthelpers.h"
#include "util/blobobject.h"
#include "util/encoder.h"

namespace {

using nrvtest::RecordingCallbacks;
using nrvtest::ScratchDir;

// Gives the encoded form that a dpsk line holds. The encoder's buffer is released with free, and a
// null result becomes an empty string.
std::string obfuscate(const std::string& plain)
{
    nrv::Encoder encoder;
    std::unique_ptr<char, decltype(&free)> hex(encoder.nrvObfuscate(plain.c_str()), &free);
    return hex ? hex.get() : "";
}

std::string dpskOf(nrv::RuntimeData& session)
{
    // The marker keeps a session without a DPSK apart from one whose DPSK is empty.
    return session.getDpsk() != nullptr ? session.getDpsk()->toString() : "<none>";
}

class ParseSessionPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.setCallbacks(&callbacks);
        logPath = nrvtest::openLog(session, scratch);
        // Values given earlier (command line or configuration URL).
        session.setEnrollmentId("Enrollment-earlier");
        session.setAuthorizationToken("TOKEN-earlier");
    }

    bool parse(const std::string& text)
    {
        nrv::ParseSessionProperties properties(&session);
        return properties.parse(scratch.write("session.properties", text), false);
    }

    ScratchDir scratch;
    nrv::RuntimeData session;
    RecordingCallbacks callbacks;
    std::string logPath;
};

TEST_F(ParseSessionPropertiesTest, ACompleteFileReplacesEarlierValues)
{
    // The file carries the DPSK encoded; the session must end up with the plain text.
    ASSERT_TRUE(parse("enrollmentGuid=Enrollment-from-file\nauthorizationToken=TOKEN-from-file\ndpsk=" +
                      obfuscate("dynamic-psk-42") + "\n"));
    EXPECT_EQ(session.getEnrollmentId(), "Enrollment-from-file");
    EXPECT_EQ(session.getAuthorizationToken(), "TOKEN-from-file");
    EXPECT_EQ(dpskOf(session), "dynamic-psk-42");
    EXPECT_TRUE(callbacks.logged("The enrollment GUID is : "));
    EXPECT_TRUE(callbacks.logged("The authorization token is : [Removed]"));
    EXPECT_TRUE(callbacks.logged("A DPSK was read."));
    EXPECT_TRUE(callbacks.logged("A DPSK value was included in the session.properties file."));
}

TEST_F(ParseSessionPropertiesTest, MissingOrBlankValuesKeepEarlierOnes)
{
    struct Case {
        const char* name;
        const char* text;
    };
    // Each row supplies a token, so the parse succeeds while the GUID is treated as absent. The
    // last row shows that keys are matched by exact letter case.
    const Case cases[] = {
        {"only a token", "authorizationToken=TOKEN-only\n"},
        {"GUID with nothing after the separator", "enrollmentGuid=\nauthorizationToken=TOKEN-only\n"},
        {"GUID of blanks", "enrollmentGuid=   \nauthorizationToken=TOKEN-only\n"},
        {"keys in another letter case", "EnrollmentGuid=Enrollment-x\nENROLLMENTGUID=y\nauthorizationToken=TOKEN-only\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.setEnrollmentId("Enrollment-earlier");
        // Otherwise a message from the row before could satisfy the checks below.
        callbacks.logLines.clear();
        EXPECT_TRUE(parse(c.text));
        EXPECT_EQ(session.getEnrollmentId(), "Enrollment-earlier");
        EXPECT_EQ(session.getAuthorizationToken(), "TOKEN-only");
        EXPECT_TRUE(callbacks.logged("No enrollment GUID was included in the session.properties file."));
        EXPECT_TRUE(callbacks.logged("No DPSK value was included in the session.properties file."));
    }
}

TEST_F(ParseSessionPropertiesTest, ADpskThatDoesNotDecodeIsNotStored)
{
    // An odd number of digits, characters that are not hexadecimal, and well-formed hexadecimal
    // that still decodes to nothing.
    for (const char* dpsk : {"ABC", "not hexadecimal", "00112233"}) {
        SCOPED_TRACE(dpsk);
        callbacks.logLines.clear();
        // A bad DPSK does not fail the parse; it is reported as undecodable and then treated as
        // not included.
        EXPECT_TRUE(parse(std::string("dpsk=") + dpsk + "\n"));
        EXPECT_EQ(session.getDpsk(), nullptr);
        EXPECT_TRUE(callbacks.logged("A DPSK was provided, but decoding it resulted in an empty value!"));
        EXPECT_TRUE(callbacks.logged("No DPSK value was included in the session.properties file."));
    }
}

TEST_F(ParseSessionPropertiesTest, AMissingFileChangesNothing)
{
    nrv::ParseSessionProperties properties(&session);
    std::string path = scratch.file("absent.properties");
    EXPECT_FALSE(properties.parse(path, false));
    EXPECT_TRUE(callbacks.logged("Unable to parse the session.properties file at '" + path + "'."));
    EXPECT_EQ(session.getEnrollmentId(), "Enrollment-earlier");
    EXPECT_EQ(session.getAuthorizationToken(), "TOKEN-earlier");

    // A path of blanks counts as empty and gets its own message.
    EXPECT_FALSE(properties.parse("  ", true));
    EXPECT_TRUE(callbacks.logged("The path to the session.properties file was empty!"));
}

TEST_F(ParseSessionPropertiesTest, TheStepsRefuseAReaderThatParsedNothing)
{
    nrv::ParseSessionProperties properties(&session);
    EXPECT_FALSE(properties.gatherData(nullptr));
    EXPECT_EQ(properties.getDpskValue(nullptr), "");
    // Built but never told to parse, so a non-null reader is refused just like a null one.
    nrv::ResourceParser unparsed("", true, "=");
    EXPECT_FALSE(properties.gatherData(&unparsed));
    EXPECT_TRUE(callbacks.logged("DEVELOPER ERROR : Invalid use of ParseSessionProperties::gatherData()!"));
    EXPECT_EQ(properties.getDpskValue(&unparsed), "");
    EXPECT_TRUE(callbacks.logged("DEVELOPER ERROR : Invalid use of ParseSessionProperties::getDpskValue()!"));
}

TEST_F(ParseSessionPropertiesTest, SecretsNeverReachTheLog)
{
    // Characters such as '/', '+', '&' and the space change under URL encoding, so the raw and
    // encoded forms are different strings and each has to be masked. The '5ecret' part lets the
    // loop below also catch a partly masked GUID or token.
    const std::string guid = "Enrollment-5ecret-guid-77";
    const std::string token = "TOKEN-5ecret/token+value==";
    const std::string dpsk = "dynamic psk & more";
    const std::string obfuscated = obfuscate(dpsk);
    ASSERT_TRUE(parse("enrollmentGuid=" + guid + "\nauthorizationToken=" + token + "\ndpsk=" + obfuscated + "\n"));
    // Anything else that mentions them later is masked too.
    nrv::Logger::getInstance()->logInfo("echo " + guid + " " + token + " " + dpsk + " " + obfuscated);
    nrv::Logger::getInstance()->logInfo("url " + nrv::UrlEncoding::encode(token) + " " +
                                        nrv::UrlEncoding::encode(dpsk));

    std::string log = nrvtest::readFile(logPath);
    for (const std::string& secret : {guid, token, dpsk, obfuscated, nrv::UrlEncoding::encode(token),
                                      nrv::UrlEncoding::encode(dpsk), std::string("5ecret")}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(log.find(secret), std::string::npos);
        EXPECT_FALSE(callbacks.logged(secret));
    }
    // Proves that the echo line did reach the file, since the searches above would also pass on an
    // empty log. The plain and the encoded DPSK share one placeholder.
    EXPECT_NE(log.find("echo [EnrollmentGuid] [AuthorizationToken] [DPSK] [DPSK]"), std::string::npos) << log;
}

}  // namespace
