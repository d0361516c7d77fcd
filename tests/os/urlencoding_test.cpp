/*
 * Checks percent-encoding and its reverse, which work byte by byte and stop at the first zero
 * byte. Encoding and then decoding must give back any text without such a byte.
 */
#include "os/urlencoding.h"

#include <gtest/gtest.h>

#include <string>

namespace nrv {
namespace {

TEST(UrlEncodingTest, EncodesAllButLettersDigitsUnderscoreAndTilde)
{
    struct Case {
        std::string in;
        std::string want;
    };
    const Case cases[] = {
        {"a-b.c d", "a%2Db%2Ec%20d"},
        {"under_score~tilde", "under_score~tilde"},
        {"", ""},
        {"\xC3\xA9", "%C3%A9"},
        {"a+b&c=d/e?f", "a%2Bb%26c%3Dd%2Fe%3Ff"},
        {"100%", "100%25"},
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(UrlEncoding::encode(c.in), c.want);
    }
}

TEST(UrlEncodingTest, DecodesPercentEscapesOnly)
{
    struct Case {
        std::string in;
        std::string want;
    };
    // Hex digits may be in either case, a plus sign stays a plus, and incomplete or invalid
    // escapes are kept as text. A zero byte ends the result whether it is written raw or as %00.
    const Case cases[] = {
        {"%41%2d%2E", "A-."},
        {"a+b", "a+b"},
        {"a%00b", "a"},
        {"%zz%4", "%zz%4"},
        {"", ""},
        {std::string("x%41\0%42", 8), "xA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(UrlEncoding::decode(c.in), c.want);
    }
}

TEST(UrlEncodingTest, DecodingTheEncodedFormGivesTheTextBack)
{
    std::string every;
    // Starts at 1 because a zero byte would cut off everything after it.
    for (int byte = 1; byte < 256; ++byte) {
        every += static_cast<char>(byte);
    }
    for (const std::string& text : {every, std::string("p@ss w0rd-._~"), std::string("\xE2\x82\xAC")}) {
        EXPECT_EQ(UrlEncoding::decode(UrlEncoding::encode(text)), text);
    }
}

}  // namespace
}  // namespace nrv
