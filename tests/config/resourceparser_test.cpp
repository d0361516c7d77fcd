/*
 * Checks a parser that turns lines of key, separator and value into a lookup table, read from a
 * file or from a string. The constructor parses at once when it gets a path, and an empty path
 * gives an idle parser that a test can feed later. Lookups return an empty string for a missing
 * key, so the parsed flag and the captured log carry the rest of the evidence. The expectations
 * also fix what may be logged, namely keys and line numbers but not values, and how paths are
 * normalised before a file is reported as unopenable.
 */
#include "config/resourceparser.h"

#include "tests/util/capturedlog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace nrv {
namespace {

using test::CapturedLog;

const std::string kData = std::string(NRV_TEST_SOURCE_DIR) + "/data/";

// Reads one data file that mixes comments, escapes, repeated keys and odd spacing. An expected ""
// covers both a key without a value and a key that is not there, as getByName answers the same for
// both.
TEST(ResourceParserTest, FileGrammar) {
    CapturedLog log;
    ResourceParser parser(kData + "resources.properties", true, "=");
    ASSERT_TRUE(parser.parsed);
    struct Case {
        const char* key;
        const char* want;
    };
    const Case cases[] = {
        {"key", "value"},
        {"note", "value"},            // an unescaped "#" starts a comment anywhere
        {"glued", "value"},
        {"escaped", "a#b"},           // "\#" is a literal "#"
        {"escaped2", "a#b"},
        {"path", "a=b=c"},            // everything after the first separator
        {"color.background", ""},     // the colour became a comment, leaving no value
        {"empty", ""},
        {"justtext", ""},
        {"260", "42"},
        {"A", "1"},                   // the first value read stays
        {"quoted", "\"Ubuntu\""},     // quotes kept, CR stripped
        {"tabbed", "spaced value"},
        {"last", "no newline"},
        {"Key", ""},                  // keys are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(parser.getByName(c.key), c.want);
    }
    // The numeric lookup finds the entry stored under the text key "260", so ids and names share
    // one table.
    EXPECT_EQ(parser.getById(260), "42");
    EXPECT_TRUE(log.errors().empty());
}

TEST(ResourceParserTest, FileParseLogsDroppedLines) {
    CapturedLog log;
    // Building the parser without a path logs nothing and leaves parsed false, so the lines
    // checked below come from parseFile alone.
    ResourceParser parser("", true, "=");
    EXPECT_FALSE(parser.parsed);
    EXPECT_TRUE(log.lines().empty());

    parser.parseFile(kData + "resources.properties");
    const std::vector<std::string> lines = log.lines();
    // Compares whole lines, prefix included, so extra text such as a printed value would make the
    // match fail.
    auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("*DEBUG* Unescaped a hash on line 8."));
    EXPECT_TRUE(has("*DEBUG* Unescaped a hash on line 9."));
    EXPECT_TRUE(has("[EXCESSIVE] Resource : empty didn't have a data component.  Skipping.."));
    EXPECT_TRUE(has("[EXCESSIVE] Resource : color.background didn't have a data component.  Skipping.."));
    EXPECT_TRUE(has("*DEBUG* Resource portion of the KVP was empty.  Discarding data.."));
    EXPECT_TRUE(has("*DEBUG* Invalid string (nothing after the = sign?) on line 13."));
    EXPECT_TRUE(has("[EXCESSIVE] Resource : path read from line 10."));
    EXPECT_TRUE(has("[EXCESSIVE] Resource : key read from line 5."));
    // The success message must come last, after the messages for the single lines.
    EXPECT_EQ(lines.back(), "*DEBUG* File '" + kData + "resources.properties' was parsed successfully.");
}

TEST(ResourceParserTest, NoValueEverReachesTheLog) {
    // Every way a line can be read or dropped, each holding a secret: the
    // lines name keys and line numbers only.
    const std::string secret = "S3cr3t-T0ken";
    const std::string text = "authorizationToken=" + secret + "\n" +          // a value
                             "dpsk=" + secret + "\\#tail\n" +                // an escaped hash
                             "custom=" + secret + "=more\n" +                 // more than one separator
                             secret + "\n" +                                  // no separator
                             "=" + secret + "\n";                             // no key
    // Runs with and without the most detailed level, because a value could leak from a message
    // that only one of the two runs produces.
    for (bool excessive : {false, true}) {
        SCOPED_TRACE(excessive);
        CapturedLog log;
        // The logger is one shared instance, so these switches reach beyond this parser. The
        // detailed level is turned off right after parsing, before the checks begin.
        Logger::getInstance()->setExcessiveLogging(excessive);
        Logger::getInstance()->setDebugLogging(true);
        ResourceParser parser("", true, "=");
        parser.parseString(text);
        Logger::getInstance()->setExcessiveLogging(false);
        EXPECT_EQ(parser.getByName("authorizationToken"), secret);
        EXPECT_EQ(parser.getByName("dpsk"), secret + "#tail");
        // Guards the loop below, which would pass without checking anything if no line had been
        // captured.
        EXPECT_FALSE(log.lines().empty());
        for (const std::string& line : log.lines()) {
            // Looks for the start of the secret only, so a value that was cut short in a message
            // is caught too.
            EXPECT_EQ(line.find("S3cr3t"), std::string::npos) << line;
        }
        if (excessive) {
            EXPECT_TRUE(log.contains("[EXCESSIVE] Resource : custom read from line 3."));
        }
        EXPECT_TRUE(log.contains("*DEBUG* Invalid string (nothing after the = sign?) on line 4."));
        EXPECT_TRUE(log.contains("*DEBUG* Unescaped a hash on line 2."));
    }
}

// The key names repeat for each processor and the first value read stays, so "processor" gives
// "0". With ":" as the separator, keys may contain spaces, as in "model name".
TEST(ResourceParserTest, ColonSeparatedCpuInfoKeepsTheFirstProcessor) {
    CapturedLog log;
    ResourceParser parser(kData + "cpuinfo.txt", true, ":");
    ASSERT_TRUE(parser.parsed);
    EXPECT_EQ(parser.getByName("model name"), "Vendor CPU 2.40GHz");
    EXPECT_EQ(parser.getByName("processor"), "0");
    EXPECT_EQ(parser.getByName("flags"), "fpu vme");
}

TEST(ResourceParserTest, LongLinesArriveWhole) {
    CapturedLog log;
    // The process id in the name keeps test processes that run at the same time from writing to
    // each other's file.
    const std::string path = std::string(NRV_TEST_BINARY_DIR) + "/long-" + std::to_string(getpid()) + ".properties";
    const std::string value(3000, 'v');
    {
        // The inner scope closes the stream, which flushes the text to disk before the parser
        // opens the file.
        std::ofstream out(path);
        out << "first=1\nlong=" << value << "\nlast=2\n";
    }
    ResourceParser parser(path, true, "=");
    // Deleted before the assertions, because a failing ASSERT would return early and leave the
    // file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(parser.parsed);
    EXPECT_EQ(parser.getByName("long"), value);
    // The entry after the long one shows that reading resumed at the right place and no rest of
    // the 3000 characters was taken for a line.
    EXPECT_EQ(parser.getByName("last"), "2");
}

TEST(ResourceParserTest, StringGrammar) {
    CapturedLog log;
    struct Case {
        const char* line;
        const char* key;
        const char* want;
    };
    // For "key=a\\#b#c" the escaped hash becomes a plain one and the next hash starts a comment,
    // giving "a#b". In "path = =b" the first "=" separates, so the second belongs to the value.
    // The rows "#key=value" and "=value" have nothing to store and answer with an empty string.
    const Case cases[] = {
        {"key = value", "key", "value"},
        {"key=value # note", "key", "value"},
        {"key=value#note", "key", "value"},
        {"key=a\\#b", "key", "a#b"},
        {"key=a\\#b#c", "key", "a#b"},
        {"key=a\\#b\\#c", "key", "a#b#c"},
        {"path=a=b=c", "path", "a=b=c"},
        {"path = =b", "path", "=b"},
        {"key=", "key", ""},
        {"=value", "", ""},
        {"#key=value", "key", ""},
        {"  \t", "key", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ResourceParser parser("", true, "=");
        parser.parseString(c.line);
        EXPECT_EQ(parser.getByName(c.key), c.want);
    }
}

// parseString merges into what is already held, while parseFile clears the table first. The same
// parser goes through both to show the difference.
TEST(ResourceParserTest, ParseStringAddsAndParseFileStartsOver) {
    CapturedLog log;
    ResourceParser parser("", false, "=");
    parser.parseString("  \n ");
    EXPECT_FALSE(parser.parsed);  // a blank text does nothing

    parser.parseString("a=1\nb=2");
    EXPECT_TRUE(parser.parsed);
    // "a" is already known, so 9 is ignored and 1 stays, while the new key "c" is added.
    parser.parseString("a=9\nc=3\n");
    EXPECT_EQ(parser.getByName("a"), "1");
    EXPECT_EQ(parser.getByName("c"), "3");

    parser.parseFile(kData + "cpuinfo.txt");
    // The entries from the strings are gone once a file has been parsed, so its table is not a mix
    // of both sources.
    EXPECT_EQ(parser.getByName("a"), "");

    log.mark();
    parser.parseFile(" ");
    EXPECT_EQ(log.errors(), std::vector<std::string>{"The resource file name to parse was empty!"});
    // The blank name is refused before the parser's state is touched, so the flag still reflects
    // the last successful parse.
    EXPECT_TRUE(parser.parsed);  // a refused name changes nothing
}

// The three ways to get no answer differ only in the log: an empty table adds a debug line, an
// empty name adds an error, and a plain miss adds nothing beyond the line announcing the lookup.
TEST(ResourceParserTest, LookupsOfBlankKeysAndEmptyMaps) {
    CapturedLog log;
    ResourceParser parser("", true, "=");
    EXPECT_EQ(parser.getByName("x"), "");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "*DEBUG* Looking for resource with key of 'x'.",
                               "*DEBUG* Unable to get resource because there are no resources in memory!"}));
    log.mark();
    parser.parseString("x=1");
    // Marked again after parsing, so that the messages about reading "x=1" do not mix with those
    // of the lookup.
    log.mark();
    EXPECT_EQ(parser.getByName(""), "");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"*DEBUG* Looking for resource with key of ''.",
                                                     "[!!! ERROR !!!] Attempted to get a resource using an empty name!"}));
    log.mark();
    EXPECT_EQ(parser.getById(260), "");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"*DEBUG* Looking for resource with key of '260'."});
}

// The second constructor argument chooses the level of the final message. With false it is written
// without the error prefix, and with true it is logged as an error.
TEST(ResourceParserTest, MissingFilesAreReportedAtTheChosenLevel) {
    CapturedLog log;
    const std::string missing = "/nonexistent-dir/missing.properties";
    // The text is taken from the C library because its wording can vary. The number 2 is fixed in
    // the expected line and is the value of ENOENT on Linux.
    const std::string reason = std::strerror(ENOENT);
    const std::string line = "Unable to open resources file '" + missing + "'  (errno = 2  --   error string : '" +
                             reason + "').";
    {
        ResourceParser parser(missing, false, "=");
        EXPECT_FALSE(parser.parsed);
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{
                      "*DEBUG* Failed to open the resource file to parse.  Will make additional attempts.  (Error : 2)",
                      "*DEBUG*     OS error string : " + reason,
                      "*DEBUG* The path '" + missing + "' appears to be an absolute path.  Will use it how it is.",
                      line}));
    }
    log.mark();
    {
        // The expected error names the path with forward slashes, so the conversion happens before
        // the path is reported.
        ResourceParser parser("\\nonexistent-dir\\missing.properties", true, "=");
        EXPECT_FALSE(parser.parsed);
        EXPECT_EQ(log.errors(), std::vector<std::string>{line});  // backslashes were turned into slashes
    }
    log.mark();
    {
        char cwd[1024];
        // The expected message contains the working directory, so the test cannot go on without
        // it.
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        ResourceParser parser("missing-relative.properties", true, "=");
        EXPECT_FALSE(parser.parsed);
        EXPECT_TRUE(log.contains(
            "*DEBUG* The path 'missing-relative.properties' appears to be relative.  Will prepend our cwd."));
        // The error reports the path after the working directory was added, not the relative name
        // the caller passed.
        EXPECT_EQ(log.errors(), std::vector<std::string>{"Unable to open resources file '" + std::string(cwd) +
                                                         "/missing-relative.properties'  (errno = 2  --   error "
                                                         "string : '" +
                                                         reason + "')."});
    }
}

// Opening and reading fail separately, each with its own message. This covers a failure after a
// successful open, which must leave parsed false just as a missing file does.
TEST(ResourceParserTest, UnreadableFileIsNotParsed) {
    CapturedLog log;
    // A directory opens for reading, but reading it fails.
    const std::string directory = kData + "ini";
    ResourceParser parser(directory, true, "=");
    EXPECT_FALSE(parser.parsed);
    // Reading a directory fails with EISDIR, which is 21 on Linux. The message says "read" where a
    // missing file gives "open".
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Unable to read the resource file '" + directory +
                                                     "'  (errno = 21  --   error string : '" +
                                                     std::strerror(EISDIR) + "')."});
    EXPECT_EQ(parser.getByName("k"), "");
}

// Uses several differently named keys, one of them with an extra separator, and checks both that
// the values can be looked up and that no line shows them.
TEST(ResourceParserTest, SecretValuesStayOutOfTheLog) {
    CapturedLog log;
    ResourceParser parser("", true, "=");
    parser.parseString("enrollmentGuid=guid-1234\nauthorizationToken = token-5678\ndpsk=A1B2=C3\nother=plain");
    // Stored as read, but never written to a line.
    EXPECT_EQ(parser.getByName("authorizationToken"), "token-5678");
    EXPECT_EQ(parser.getByName("dpsk"), "A1B2=C3");
    const std::vector<std::string> lines = log.lines();
    for (const std::string& line : lines) {
        // For the last value, only the part before its inner "=" is searched for, so a message
        // that printed just one half of the split is still noticed.
        for (const char* secret : {"guid-1234", "token-5678", "A1B2"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
    int number = 0;
    for (const char* key : {"enrollmentGuid", "authorizationToken", "dpsk", "other"}) {
        // Line numbers start at one and go up with the loop, so the keys must be listed in the
        // order they have in the text.
        const std::string want = std::string("[EXCESSIVE] Resource : ") + key + " read from line " +
                                 std::to_string(++number) + ".";
        EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
    }
}

// An empty path is quietly accepted by the constructor, but asking for a parse afterwards is an
// error and leaves the flag false.
TEST(ResourceParserTest, ParseWithoutAPathIsRefused) {
    CapturedLog log;
    ResourceParser parser("", true, "=");
    parser.parse();
    EXPECT_FALSE(parser.parsed);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"The reasource file name to parse is empty!"});
}

// Calls the two helpers directly. The first works with the separator given to the constructor,
// here ":", and returns what follows its first occurrence, so "a:b:c" gives "b:c".
TEST(ResourceParserTest, MultipleSplitHelper) {
    CapturedLog log;
    ResourceParser parser("", true, ":");
    EXPECT_EQ(parser.handleMultipleSplitChar("a:b:c"), "b:c");
    // Without any separator in the text, the helper answers with an empty string and logs an
    // error, since it is meant for text that has one.
    EXPECT_EQ(parser.handleMultipleSplitChar("abc"), "");
    EXPECT_EQ(log.errors(), std::vector<std::string>{
                                "Called ResourceParser::handleMultipleSplitChar(), but *NO* ':' were found in the "
                                "string!?"});
    EXPECT_EQ(parser.removeComments("  # all comment"), "");
    // The escaped hash turns into a plain one, the second cuts off " c ", and trimming removes the
    // outer blanks, which leaves "a # b".
    EXPECT_EQ(parser.removeComments(" a \\# b # c "), "a # b");
}

} // namespace
} // namespace nrv
