// The configuration reader: failure codes, messages and statuses, and what it leaves behind.
#include "config/configparser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "config/contactelement.h"
#include "config/networkelement.h"
#include "tests/config/configfixture.h"

namespace nrv {
namespace test {
namespace {

using ConfigParserTest = ConfigFixture;

// Construction alone parses nothing: the code is 0 and there is no tree until one of the parse
// calls runs. It does reach outside the object, though, because the runtime data receives the path
// too, after the backslashes have become slashes.
TEST_F(ConfigParserTest, ConstructorNormalisesAndRecordsThePath)
{
    ConfigParser parser(runtime.get(), "C:\\configs\\network_config.xml", "text");
    EXPECT_EQ(parser.mConfigFilePath, "C:/configs/network_config.xml");
    EXPECT_EQ(parser.mConfigText, "text");
    EXPECT_EQ(parser.mErrorCode, 0);
    EXPECT_EQ(parser.mConfigurationData, nullptr);
    EXPECT_EQ(runtime->getConfigurationFilePath(), "C:/configs/network_config.xml");
}

TEST_F(ConfigParserTest, WithoutRuntimeDataNothingIsRead)
{
    // The constructor accepts a null runtime and parseConfiguration() refuses it. The code stays 0
    // on this failure, so a caller has to check the return value and not mErrorCode alone.
    ConfigParser parser(nullptr, path, "");
    EXPECT_FALSE(parser.parseConfiguration());
    EXPECT_EQ(parser.mErrorCode, 0);
    EXPECT_TRUE(log.contains(std::string(kErrorPrefix) + "No runtime data object passed to parseConfiguration()!"));
}

TEST_F(ConfigParserTest, MissingFileGivesCodeOneAndStatus108)
{
    ConfigParser parser(runtime.get(), path + ".missing", "");
    EXPECT_FALSE(parser.parseConfiguration());
    EXPECT_EQ(parser.mErrorCode, 1);
    EXPECT_EQ(parser.mConfigurationData, nullptr);
    // The whole list is compared, so a second status, such as the 104 of a refused document, would
    // fail the test as well.
    EXPECT_EQ(recorder.statuses, std::vector<int>{108});
    EXPECT_TRUE(log.contains("Loading configuration from : " + path + ".missing"));
    // The wording of strerror() depends on the C library and locale, so it is built from ENOENT
    // here. The reader has to report the errno of the failed open, not one left behind by a later
    // call.
    EXPECT_TRUE(log.contains(std::string(kErrorPrefix) + "Unable to open configuration file! (errno = " +
                             std::to_string(ENOENT) + ", strerror = '" + std::strerror(ENOENT) + "')"));
}

TEST_F(ConfigParserTest, FailuresCarryTheirCodeMessageAndStatus)
{
    struct Case {
        const char* name;
        std::string doc;
        // As the cases pair them: 3 is a refusal at an end tag, 4 at an attribute, 6 a bad
        // reference, 7 a mismatched close tag, 8 a stack overflow and 9 a syntax error.
        int code;
        std::string error;  // the last error line logged
    };
    // Positions are 1-based and name the byte at which the parser gave up. network() puts 40
    // characters before its body, so "<options><option>x</option>" with its 27 ends at 67. An
    // attribute is refused at its closing quote, a close tag at the first byte that differs: in "
    // </contnet>" that is the second 'n', char 9. CR LF, a lone CR and a lone LF each count as one
    // line break, and a break that is itself the error belongs to the line it ends.
    const Case cases[] = {
        // The tree's refusals: the element says why, the reader where.
        {"end handler", network("<options><option>x</option></options>"), 3,
         "Failed to parse the configuration file at the end of <option>. (Line : 1  Char : 67)"},
        {"attribute handler", network("", "version=\"2\""), 4,
         "Failed to parse the configuration file at the attribute 'version'. (Line : 1  Char : 39)"},
        {"contact attribute", network("<contact><name a='b'>x</name></contact>"), 4,
         "Failed to parse the configuration file at the attribute 'a'. (Line : 1  Char : 60)"},
        {"condition key on line 4",
         network("\n<network_items><network_item><profiles><profile>\n<conditions>\n"
                 "  <condition key=\"arch\" operator=\"EQ\">x86</condition>"),
         3, "Failed to parse the configuration file at the end of <condition>. (Line : 4  Char : 53)"},
        {"reference", network("<name>&nbsp;</name>"), 6,
         "Invalid character or entity reference error while parsing the configuration file! (Line : 1  Char : 52)"},
        {"close", "<contents><content></contents>", 7,
         "A close tag didn't line up with an open tag of the same name while parsing the configuration file! "
         "(Line : 1  Char : 29)"},
        {"close on a later line", "<contents>\r\n  <content>\r\n  </contnet>", 7,
         "A close tag didn't line up with an open tag of the same name while parsing the configuration file! "
         "(Line : 3  Char : 9)"},
        {"stack", "<" + std::string(9000, 'a') + "/>", 8,
         "XML parser stack overflow while parsing the configuration file! (Line : 1  Char : 8192)"},
        {"text before root", "text<contents/>", 9,
         "Syntax error while parsing the configuration file. (Line : 1  Char : 1)"},
        {"fifth byte of line 3", "<contents>\n<a/>\nabc<\x01", 9,
         "Syntax error while parsing the configuration file. (Line : 3  Char : 5)"},
        {"CR LF line breaks", "<contents>\r\n\r\n  <a/ >", 9,
         "Syntax error while parsing the configuration file. (Line : 3  Char : 6)"},
        {"CR line breaks", "<contents>\r<a/>\r\r<\x7f", 9,
         "Syntax error while parsing the configuration file. (Line : 4  Char : 2)"},
        {"the line break itself", "<contents>\n<a/\n", 9,
         "Syntax error while parsing the configuration file. (Line : 2  Char : 4)"},
        {"NUL byte", std::string("<contents>\nab\0", 14), 9,
         "Syntax error while parsing the configuration file. (Line : 2  Char : 3)"},
        {"first line", "<contents><a/ >", 9,
         "Syntax error while parsing the configuration file. (Line : 1  Char : 14)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parse(c.doc));
        EXPECT_EQ(errorCode, c.code);
        EXPECT_EQ(tree, nullptr);
        // Each refused document must report status 104 exactly once, whichever code it ends with.
        EXPECT_EQ(recorder.statuses, std::vector<int>{104});
        std::vector<std::string> errors = log.errors();
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_FALSE(errors.empty());
            // The element that refuses may log its own reason first, so only the last line is
            // certain to be the reader's, with the position.
            EXPECT_EQ(errors.back(), c.error);
        }
    }
}

// The reader takes the file in 64 KiB pieces; a position must come out right wherever the
// pieces end (here between the CR and the LF of a line break), also when the configuration
// is a pipe that cannot be read a second time.
TEST_F(ConfigParserTest, SyntaxErrorPositionAcrossReadChunksAndFromAPipe)
{
    std::string doc = "<contents>";
    doc.append(65535 - doc.size(), 'a');
    doc += "\r\n\r\nab<=";
    ASSERT_EQ(doc[65535], '\r');
    const std::string want = "Syntax error while parsing the configuration file. (Line : 3  Char : 4)";

    EXPECT_FALSE(parse(doc));
    EXPECT_EQ(errorCode, 9);
    EXPECT_EQ(log.errors().back(), want);

    const std::string fifo = path + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    // Opening a FIFO for writing blocks until a reader opens it, so the writer needs its own
    // thread while the parser reads on this one. It is joined before the FIFO is unlinked and
    // before doc, which it captures by reference, goes away.
    std::thread writer([&] {
        if (FILE* out = std::fopen(fifo.c_str(), "w")) {
            std::fwrite(doc.data(), 1, doc.size(), out);
            std::fclose(out);
        }
    });
    log.mark();
    ConfigParser parser(runtime.get(), fifo, "");
    EXPECT_FALSE(parser.parseConfiguration());
    writer.join();
    unlink(fifo.c_str());
    EXPECT_EQ(parser.mErrorCode, 9);
    EXPECT_EQ(log.errors().back(), want);

    // The in-memory route must count lines and characters just as the file route does, so the same
    // text is expected a third time.
    ConfigParser buffer(runtime.get(), path, "");
    log.mark();
    EXPECT_FALSE(buffer.parseBuffer(doc.data(), doc.size()));
    EXPECT_EQ(log.errors().back(), want);
}

TEST_F(ConfigParserTest, TruncatedFileFailsWithoutStatus)
{
    // Running out of input is no parser error: the code stays 0 and no status is sent, so only the
    // return value and the log tell of it. The text has 54 characters and the position is one past
    // them, 55. The message names the innermost element still open, here <network>, since <name>
    // was closed.
    EXPECT_FALSE(parse("<contents><content><network version=\"1\"><name>x</name>"));
    EXPECT_EQ(errorCode, 0);
    EXPECT_TRUE(recorder.statuses.empty());
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Failed to parse the configuration file.   It appears to have "
                                                     "been truncated. (Line : 1  Char : 55) <network> is not closed."});
    EXPECT_FALSE(parse("<contents>\n  <content>\n  </content>\n"));
    EXPECT_EQ(log.errors().back(), "Failed to parse the configuration file.   It appears to have been truncated. "
                                   "(Line : 4  Char : 1) <contents> is not closed.");
    EXPECT_EQ(tree, nullptr);  // released: nobody takes the tree of a failed parse
}

TEST_F(ConfigParserTest, EmptyFileOrCommentOnlyGivesAnEmptyTree)
{
    // The version is checked at the end tag of <network>, so a document without that element
    // passes and yields a tree holding only defaults. Callers cannot take success as proof that a
    // network was read.
    for (const char* doc : {"", "<!-- nothing here -->", "<?xml version='1.0'?>\n"}) {
        SCOPED_TRACE(doc);
        ASSERT_TRUE(parse(doc));
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->mVersion, "");
        EXPECT_TRUE(tree->mEnforceHttpsScv);
        EXPECT_EQ(tree->getNumNetworkItemsElements(), 0u);
        EXPECT_TRUE(recorder.statuses.empty());
    }
}

TEST_F(ConfigParserTest, ChecksumTextIsKeptExactly)
{
    // Surrounding blanks and the line break are part of the checksum; trimming them would change
    // the value.
    ASSERT_TRUE(parse("<contents><content><network version='1'/></content><checksum>abc</checksum></contents>"));
    EXPECT_EQ(tree->mChecksum, "abc");
    ASSERT_TRUE(parse("<contents><content><network version='1'/></content><checksum> abc\n</checksum></contents>"));
    EXPECT_EQ(tree->mChecksum, " abc\n");
}

TEST_F(ConfigParserTest, ProcessingInstructionsAndUnknownOuterTagsAreIgnored)
{
    ASSERT_TRUE(parse("<contents><?app data?><extra a='b'>t</extra><content><network version='1'>"
                      "<?pi x?><server_address>s</server_address></network></content></contents>"));
    EXPECT_EQ(tree->mServerAddress, "s");
}

TEST_F(ConfigParserTest, CrLfAndReferencesReachTheTree)
{
    // The line break arrives as a single LF, and both the numeric reference &#x41; ('A') and the
    // named &lt; are already resolved when the text reaches the tree.
    ASSERT_TRUE(parse(network("<description>a\r\nb &#x41;&lt;</description>")));
    EXPECT_EQ(tree->mDescription, "a\nb A<");
}

TEST_F(ConfigParserTest, ParseBufferAppliesTheSameRules)
{
    const std::string doc = network("<name>n</name>");
    ConfigParser ok(runtime.get(), path, "");
    ASSERT_TRUE(ok.parseBuffer(doc.data(), doc.size()));
    // After a successful parse the tree belongs to the caller, so the test takes the raw pointer
    // into a unique_ptr to free it.
    std::unique_ptr<NetworkElement> root(ok.mConfigurationData);
    EXPECT_EQ(root->mName, "n");

    ConfigParser syntax(runtime.get(), path, "");
    const std::string wrong = "<contents>\n\n\t<=";
    log.mark();
    EXPECT_FALSE(syntax.parseBuffer(wrong.data(), wrong.size()));
    EXPECT_EQ(syntax.mErrorCode, 9);
    EXPECT_EQ(log.errors().back(), "Syntax error while parsing the configuration file. (Line : 3  Char : 3)");

    ConfigParser bad(runtime.get(), path, "");
    const std::string broken = network("<name></nam>");
    EXPECT_FALSE(bad.parseBuffer(broken.data(), broken.size()));
    EXPECT_EQ(bad.mErrorCode, 7);
    EXPECT_EQ(bad.mConfigurationData, nullptr);
}

TEST(ConfigParserIdTest, IdsAreUnsigned32Bit)
{
    struct Case { const char* text; uint32_t want; };
    // Parsing skips leading blanks, stops at the first non-digit and gives 0 when there are no
    // digits. A minus sign wraps modulo 2^32, so "-5" is 4294967296 - 5 = 4294967291. A magnitude
    // beyond 32 bits is clamped to 4294967295 before the sign counts, which is why "-4294967296"
    // gives the maximum and not 0.
    const Case cases[] = {
        {"5", 5u},
        {"  42abc", 42u},
        {"abc", 0u},
        {"-1", 4294967295u},
        {"-5", 4294967291u},
        {"2147483647", 2147483647u},
        {"4294967295", 4294967295u},
        {"4294967296", 4294967295u},
        {"99999999999999999999999", 4294967295u},
        {"-4294967296", 4294967295u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConfigParser::idFromString(c.text), c.want);
    }
}

}  // namespace
}  // namespace test
}  // namespace nrv
