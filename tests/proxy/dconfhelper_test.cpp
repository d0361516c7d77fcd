// The GVariant text the dconf tool prints and takes, without the tool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "proxy/dconfhelper.h"

using nrv::DConfHelper;

namespace {

TEST(DConfText, StringValuesAsTheToolPrintsThem) {
    struct Case {
        const char* printed;
        const char* value;
    };
    const Case cases[] = {
        {"'manual'\n", "manual"},
        {"manual", "manual"},                 // no quotes: unchanged
        {"'", ""},                            // a lone quote
        {"", ""},                             // an unset key prints nothing
        {"  'a b'  \r\n", "a b"},
        {"\"it's\"\n", "it's"},               // an apostrophe makes the tool use double quotes
        {"'say \"hi\"'", "say \"hi\""},
        {"'a\\\\b'", "a\\b"},
        {"'a\\nb\\tc'", "a\nb\tc"},
        {"'\\u00e9t\\u00E9'", "\xc3\xa9t\xc3\xa9"},
        {"'\\U0001F600'", "\xf0\x9f\x98\x80"},
        {"'\\u12'", "u12"},                   // a short escape keeps its text
        {"'unterminated", "unterminated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(DConfHelper::stripResult(c.printed), c.value);
    }
}

TEST(DConfText, ListsAsTheToolPrintsThem) {
    struct Case {
        const char* printed;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"['localhost', '127.0.0.0/8']\n", {"localhost", "127.0.0.0/8"}},
        {"@as []\n", {}},
        {"[]", {}},
        {"", {}},
        {"['a,b', \"it's\"]", {"a,b", "it's"}},   // a comma inside an item stays in it
        {"['x\\\\y', 'q\\'r']", {"x\\y", "q'r"}},
        {"[bare, 'quoted']", {"bare", "quoted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(DConfHelper::parseStringArray(c.printed), c.items);
    }
}

TEST(DConfText, WrittenTextReadsBackAsTheSameValue) {
    const std::vector<std::string> values = {"", "plain", "it's", "say \"hi\"", "back\\slash", "\\'\"", "é ü"};
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(DConfHelper::stripResult(DConfHelper::quoteString(value)), value);
    }
    EXPECT_EQ(DConfHelper::quoteString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(DConfHelper::quoteStringArray({}), "@as []");
    EXPECT_EQ(DConfHelper::quoteStringArray({"a", "it's"}), "['a','it\\'s']");
    EXPECT_EQ(DConfHelper::parseStringArray(DConfHelper::quoteStringArray(values)), values);
}

}  // namespace
