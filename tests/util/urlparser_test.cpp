/*
 * Checks how UrlParser cuts a URL into scheme, server, path and query pairs, and how
 * AttributeValuePairs stores such pairs. parse() fills the parser's state, which the getters and
 * pairsOf() then read, so what survives a failed or repeated parse matters as much as the result
 * of a good one. CapturedLog records what is logged along the way. The splitting helpers are
 * called directly, with inputs at their edges.
 */
#include "util/urlparser.h"

#include "tests/util/capturedlog.h"
#include "util/attributevaluepairs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace nrv {
namespace {

using test::CapturedLog;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Joins keys() and values() by index, so a test compares both in one go. The size check is an
// EXPECT because ASSERT macros need a function returning void; the double bound in the loop then
// keeps a mismatch from reading past the shorter list.
Pairs pairsOf(UrlParser& parser) {
    Pairs out;
    const std::vector<std::string> keys = parser.keys();
    const std::vector<std::string> values = parser.values();
    EXPECT_EQ(keys.size(), values.size());
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        out.emplace_back(keys[i], values[i]);
    }
    return out;
}

TEST(UrlParserTest, ParsesSchemeServerPathAndQuery) {
    CapturedLog log;
    struct Case {
        const char* url;
        bool ok;
        const char* scheme;
        const char* server;
        const char* path;
        Pairs pairs;
    };
    // In a=1&amp;b=2&c=3 the ampersand that opens an entity doesn't separate, so the first piece
    // is a=1&amp;b=2; its value runs from the first equals sign to the second, giving 1&amp;b. A
    // repeated key keeps its first value, and a second question mark ends the query.
    const Case cases[] = {
        {"proto://host/a/b?x=1&y=2", true, "proto", "host", "/a/b", {{"x", "1"}, {"y", "2"}}},
        {"proto://host", true, "proto", "host", "", {}},
        {"proto://host?x=1", true, "proto", "host", "", {{"x", "1"}}},
        {"file:///etc/hosts", true, "file", "", "/etc/hosts", {}},
        {"https://h:8443/p/q.xml", true, "https", "h:8443", "/p/q.xml", {}},
        {"proto://h/p?a=1&amp;b=2&c=3", true, "proto", "h", "/p", {{"a", "1&amp;b"}, {"c", "3"}}},
        {"proto://h/p?a=1&a=2", true, "proto", "h", "/p", {{"a", "1"}}},
        {"proto://h/p?a=1?b=2", true, "proto", "h", "/p", {{"a", "1"}}},
        {"proto://h/p?=v&k=", true, "proto", "h", "/p", {{"", "v"}, {"k", ""}}},
        {"proto://h/p?q=%20a+b", true, "proto", "h", "/p", {{"q", "%20a+b"}}},  // nothing is decoded
        {"proto://h/p?", true, "proto", "h", "/p", {}},
        // Failures keep what was filled before the failing step.
        {"example", false, "example", "", "", {}},
        {"://host", false, "", "", "", {}},
        {"proto://?a=1", false, "proto", "", "", {}},
        {"proto://", false, "proto", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        UrlParser parser;
        EXPECT_EQ(parser.parse(c.url), c.ok);
        EXPECT_EQ(parser.scheme(), c.scheme);
        EXPECT_EQ(parser.server(), c.server);
        EXPECT_EQ(parser.filenameAndPath(), c.path);
        EXPECT_EQ(pairsOf(parser), c.pairs);
    }
    EXPECT_TRUE(log.errors().empty());
}

TEST(UrlParserTest, ParameterWithoutEqualsIsDiscardedWithAWarning) {
    CapturedLog log;
    UrlParser parser;
    EXPECT_TRUE(parser.parse("proto://h/p?flag&z=9"));
    EXPECT_EQ(pairsOf(parser), (Pairs{{"z", "9"}}));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"<WARNING> Discarding parameter 'flag' because it didn't contain an =!"});
    EXPECT_EQ(parser.valueFromKey("z"), "9");
    EXPECT_EQ(parser.valueFromKey("flag"), "");
}

TEST(UrlParserTest, ParseStartsFromScratchButBlankInputChangesNothing) {
    CapturedLog log;
    UrlParser parser;
    ASSERT_TRUE(parser.parse("proto://host/a?x=1"));
    // Blank input is refused before the old result is dropped, so server and pairs stay readable.
    EXPECT_FALSE(parser.parse("  "));
    EXPECT_EQ(parser.server(), "host");
    EXPECT_EQ(parser.valueFromKey("x"), "1");

    ASSERT_TRUE(parser.parse("other://h2/b?y=2"));
    EXPECT_EQ(parser.scheme(), "other");
    EXPECT_EQ(parser.keys(), std::vector<std::string>{"y"});

    parser.clear();
    EXPECT_EQ(parser.scheme(), "");
    EXPECT_EQ(parser.server(), "");
    EXPECT_EQ(parser.filenameAndPath(), "");
    EXPECT_TRUE(parser.keys().empty());
}

TEST(UrlParserTest, Helpers) {
    UrlParser parser;
    // The text after the last separator counts as a piece, here an empty one at index 2. An index
    // past the end gives an empty string too, so the result alone can't tell the two apart.
    EXPECT_EQ(parser.splitGetIndex("a,b,", ",", 2), "");
    EXPECT_EQ(parser.splitGetIndex("a,b,", ",", 1), "b");
    EXPECT_EQ(parser.splitGetIndex("a,b", ",", 5), "");
    EXPECT_EQ(parser.splitGetIndex("a,b", " ", 0), "");  // a blank separator
    EXPECT_EQ(parser.splitGetIndex("a,b", "", 0), "");
    EXPECT_EQ(parser.splitGetIndex(" ", ",", 0), "");
    EXPECT_EQ(parser.getScheme(""), "");

    // Failing helpers must leave the output argument as it was; the old text is checked once after
    // the three calls.
    std::string out = "kept";
    EXPECT_FALSE(parser.getServer("", out));
    EXPECT_FALSE(parser.getServer("proto://", out));
    EXPECT_FALSE(parser.getFilenameAndPath("proto://?q", out));
    EXPECT_EQ(out, "kept");

    struct Entity {
        const char* text;
        bool want;
    };
    // The text need not end with the entity, as the first row shows, and case counts. The accepted
    // ones are the five entities predefined in XML.
    const Entity entities[] = {{"&lt;x", true},  {"&amp;", true}, {"&gt;", true},  {"&quot;", true},
                               {"&apos;", true}, {"&AMP;", false}, {"&nbsp;", false}, {"", false}};
    for (const Entity& e : entities) {
        SCOPED_TRACE(e.text);
        EXPECT_EQ(parser.isSpecialXmlChar(e.text), e.want);
    }

    EXPECT_TRUE(parser.splitAtAnds("").empty());
    // A trailing separator yields an empty last piece, whereas empty input yields no piece.
    EXPECT_EQ(parser.splitAtAnds("a&b&"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(parser.splitAtAnds("&a"), (std::vector<std::string>{"", "a"}));
    EXPECT_EQ(parser.splitAtAnds("a&lt;&gt;&quot;b&c"), (std::vector<std::string>{"a&lt;&gt;&quot;b", "c"}));
}

TEST(AttributeValuePairsTest, FirstValueWinsAndKeysAreInByteOrder) {
    AttributeValuePairs pairs;
    pairs.addPair("ab", "3");
    pairs.addPair("a", "2");
    // Added after the others but sorted first, since B is byte 0x42 and a is 0x61. A prefix sorts
    // before the longer key, so the values added as 3, 2, 1 come out as 1, 2, 3.
    pairs.addPair("B", "1");
    pairs.addPair("a", "ignored");
    EXPECT_EQ(pairs.keys(), (std::vector<std::string>{"B", "a", "ab"}));
    EXPECT_EQ(pairs.values(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(pairs.valueForKey("a"), "2");
    EXPECT_EQ(pairs.valueForKey("A"), "");
    pairs.clear();
    EXPECT_TRUE(pairs.keys().empty());
    EXPECT_EQ(pairs.valueForKey("a"), "");
}

} // namespace
} // namespace nrv
