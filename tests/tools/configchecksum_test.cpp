/*
 * Checks how the checksum of a configuration text is found, computed and written. The digest
 * covers the slice between the content tags, so the tests compare it with the encoder run directly
 * on the expected slice. Signing puts that digest into the checksum element, which lies outside
 * the slice; this is why signing twice gives the same text. Text without a usable content section
 * has no digest and cannot be signed.
 */
#include "tools/configchecksum.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/scratchdir.h"
#include "util/encoder.h"

namespace nrv {
namespace {

// An unreadable file gives an empty string, so callers have to check for that before using the
// text.
std::string readFixture(const std::string& name) {
    return nrvtest::readFile(std::string(NRV_TEST_SOURCE_DIR) + "/data/" + name);
}

// The encoder returns a C string allocated with malloc, hence free as the deleter; a null result
// becomes "".
std::string encoderDigest(const std::string& slice) {
    Encoder encoder;
    std::unique_ptr<char, decltype(&free)> result(encoder.encode(slice.c_str()), &free);
    return result ? result.get() : "";
}

std::string checksumOf(const std::string& text) {
    std::size_t open = text.find("<checksum>");
    std::size_t close = text.find("</checksum>");
    if (open == std::string::npos || close == std::string::npos) return "<none>";
    // 10 is the length of "<checksum>", so the result starts right after the opening tag and stops
    // before the closing one.
    return text.substr(open + 10, close - open - 10);
}

TEST(ConfigChecksumTest, Slice) {
    struct Case { std::string text, slice; };
    // An ampersand with a blank on both sides is escaped, while "b&c", "&d" and an existing
    // "&amp;" stay as they are. Tags inside comments or CDATA do not count, and a '>' in a quoted
    // attribute does not end the tag. A section that is never closed runs to the end of the text.
    const Case cases[] = {
        {"<contents><content>abc</content><checksum>x</checksum></contents>", "abc"},
        {"<content>a & b&c &d & e</content>", "a &amp; b&c &d &amp; e"},
        {"<content>a &amp; b</content>", "a &amp; b"},
        {"<content>open to the end", "open to the end"},
        {"<content>one</content><content>two</content>", ""},   // two sections: tampered
        {"<!-- <content>old</content> --><content>new</content>", "new"},
        {"<![CDATA[<content>]]><content>real</content>", "real"},
        {"<content a='>'>attr</content >", "attr"},
        {"</content>x<content>y", ""},   // closing tag first
        {"no section at all", ""},
        {"", ""},
        {"<content>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConfigChecksum::checksummedSlice(c.text), c.slice);
    }
}

TEST(ConfigChecksumTest, NoSectionMeansNoDigest) {
    for (std::string text : {"", "no section at all", "</content>x<content>y", "<contents/>"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ConfigChecksum::hasSection(text));
        EXPECT_EQ(ConfigChecksum::digest(text), "");
    }
    // An empty section still counts as a section. Its slice is "" just like that of a text with
    // none, so hasSection() is what tells them apart, and its digest is that of the empty string.
    EXPECT_TRUE(ConfigChecksum::hasSection("<content>"));
    EXPECT_EQ(ConfigChecksum::digest("<content>"), encoderDigest(""));
}

TEST(ConfigChecksumTest, DigestCoversOnlyTheContentSection) {
    const std::string base = "<contents><content><network><name>n</name></network></content>"
                             "<checksum>x</checksum></contents>";
    const std::string digest = ConfigChecksum::digest(base);
    EXPECT_EQ(digest, encoderDigest("<network><name>n</name></network>"));

    struct Case { std::string text; bool same; };
    // Line breaks and blanks between elements leave the digest unchanged, but a different letter
    // changes it, and so does the same letter in upper case.
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\n" + base, true},                    // outside the section
        {"<contents><content>\r\n  <network> <name>n</name></network>\n</content></contents>", true},
        {"<contents><content><network><name>m</name></network></content></contents>", false},
        {"<contents><content><network><name>N</name></network></content></contents>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConfigChecksum::digest(c.text) == digest, c.same);
    }
}

TEST(ConfigChecksumTest, SignSetsTheChecksumElement) {
    const std::string fixture = readFixture("network_config.xml");
    ASSERT_FALSE(fixture.empty());
    std::string signedText;
    ASSERT_TRUE(ConfigChecksum::sign(fixture, signedText));
    EXPECT_EQ(checksumOf(signedText), ConfigChecksum::digest(fixture));
    // Only the checksum's text changed.
    std::string reset = signedText;
    // The fixture carries 32 zeros as its checksum, the same length as a digest. Putting them back
    // must restore the fixture exactly, which shows that signing touched nothing else.
    reset.replace(reset.find("<checksum>") + 10, 32, std::string(32, '0'));
    EXPECT_EQ(reset, fixture);
    // Signing is stable, and the ampersand between blanks is digested escaped.
    std::string again;
    ASSERT_TRUE(ConfigChecksum::sign(signedText, again));
    EXPECT_EQ(again, signedText);
    EXPECT_NE(ConfigChecksum::checksummedSlice(fixture).find("Example &amp; Sons"), std::string::npos);
}

TEST(ConfigChecksumTest, SignAddsAMissingChecksumElement) {
    const std::string text = "<contents><content><network/></content></contents>";
    std::string signedText;
    ASSERT_TRUE(ConfigChecksum::sign(text, signedText));
    // The new element goes directly after the closing content tag, inside the contents element.
    EXPECT_EQ(signedText, "<contents><content><network/></content><checksum>" + ConfigChecksum::digest(text) +
                              "</checksum></contents>");
}

TEST(ConfigChecksumTest, SignRefusesTextWithoutContentSection) {
    // Signing is stricter than slicing: "<content>no end" has a slice but no closing tag, so it is
    // refused. On refusal the output string keeps its earlier value.
    for (std::string text : {"", "<contents/>", "<content>no end", "</content><content>"}) {
        SCOPED_TRACE(text);
        std::string out = "kept";
        EXPECT_FALSE(ConfigChecksum::sign(text, out));
        EXPECT_EQ(out, "kept");
    }
}

}  // namespace
}  // namespace nrv
