// The four entity spellings of configuration display texts, both directions.
#include "config/xmlutils.h"

#include <gtest/gtest.h>

namespace nrv {
namespace {

struct Case {
    const char* in;
    const char* want;
};

TEST(XmlUtilsTest, FromXmlSafe)
{
    // Order matters: &amp;lt; stops at &lt;, but &amp;agrave; first becomes &agrave; and then the
    // letter, so agrave has to be decoded after amp.
    const Case cases[] = {
        {"a &lt; b &amp;&amp; c &gt; d", "a < b && c > d"},
        {"&amp;lt;", "&lt;"},
        {"&amp;agrave;", "\xC3\xA0"},
        {"&agrave;", "\xC3\xA0"},
        {"&LT;", "&LT;"},
        {"&quot;&apos;&#65;", "&quot;&apos;&#65;"},
        {"", ""},
        {"  ", "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(XmlUtils::fromXmlSafe(c.in), c.want);
    }
}

TEST(XmlUtilsTest, ToXmlSafe)
{
    // Text that is already escaped comes out unchanged instead of being escaped twice, so a
    // literal &lt; does not survive a trip through both directions.
    const Case cases[] = {
        {"a < b & c", "a &lt; b &amp; c"},
        {"&lt;", "&lt;"},
        {"\xC3\xA0", "&agrave;"},
        {"\"quoted\" 'single'", "\"quoted\" 'single'"},
        {"x > y", "x &gt; y"},
        {"&amp;", "&amp;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(XmlUtils::toXmlSafe(c.in), c.want);
    }
}

}  // namespace
}  // namespace nrv
