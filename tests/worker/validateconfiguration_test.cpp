/*
 * Checks that a configuration is accepted only when the keyed digest of its one content section
 * equals the checksum stored in the root element. Most tests get the expected digest from
 * digestOf() and pass text and checksum to validate(), which runs a validator and returns its
 * result; the last two build the validator directly to cover reading from a file and the states
 * around a run. The results are 0 before the checks have run, 1 for a match, 2 for a mismatch or
 * an unreadable file, and 3 when the path or the root is missing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "config/networkelement.h"
#include "tests/worker/workertesthelpers.h"
#include "util/encoder.h"
#include "worker/validateconfiguration.h"

namespace {

using nrv::ValidateConfiguration;
using nrvtest::ScratchDir;

// The keyed digest of a text, computed here without the checksum rules so
// the slice and the escaping are checked on their own.
std::string digestOf(const std::string& slice)
{
    nrv::Encoder encoder;
    // The encoder's buffer is released with free, so the pointer carries that deleter; the text is
    // copied into the returned string before the release. A null digest becomes an empty string.
    std::unique_ptr<char, decltype(&free)> digest(encoder.encode(slice.c_str()), &free);
    return digest ? digest.get() : "";
}

int validate(const std::string& text, const std::string& checksum)
{
    nrv::NetworkElement root;
    root.mChecksum = checksum;
    // The path does not exist, so with a text given a result of 1 can only come from that text.
    // The validator gets a pointer to root, which is declared first and so outlives it.
    ValidateConfiguration validator(nullptr, "/nonexistent/network_config.xml", text, &root);
    validator.runValidationChecks();
    return validator.isConfigurationValid();
}

TEST(ValidateConfiguration, DigestCoversTheContentSectionOnly)
{
    const std::string body = "<network><name>Campus</name></network>";
    const std::string sum = digestOf(body);
    struct Case {
        const char* name;
        std::string text;
        std::string checksum;
        int want;
    };
    // The checksum is compared exactly: the upper-cased digest is refused although it differs in
    // letter case only. An empty checksum counts as a mismatch, not as a reason to skip the
    // comparison.
    const Case cases[] = {
        {"matching", "<contents><content>" + body + "</content></contents>", sum, 1},
        {"text outside changed", "<?xml?><contents a='x'><content>" + body + "</content><x/></contents>", sum, 1},
        {"one character inside changed", "<contents><content><network><name>Campas</name></network></content>",
         sum, 2},
        {"letter case of the checksum", "<contents><content>" + body + "</content></contents>",
         [&] {
             std::string upper = sum;
             for (char& c : upper) c = static_cast<char>(toupper(c));
             return upper;
         }(),
         2},
        {"unterminated section runs to the end", "<content>" + body, sum, 1},
        {"empty checksum", "<contents><content>" + body + "</content></contents>", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(validate(c.text, c.checksum), c.want);
    }
}

TEST(ValidateConfiguration, OnlyTheOneContentElementTheReaderReadsIsDigested)
{
    // A signed section with something added that the reader would take in
    // place of it, or with the signed bytes moved into markup the reader skips.
    const std::string body = "<network><name>Campus</name></network>";
    const std::string evil = "<network><name>Evil</name></network>";
    const std::string sum = digestOf(body);
    struct Case {
        const char* name;
        std::string text;
        int want;
    };
    // Each text still holds the signed bytes unchanged and is checked against their digest, so a
    // plain search for the first content tag would accept the commented-out and CDATA cases. The
    // harmless comment is the reverse: such a search would start the slice inside the comment and
    // refuse a good text.
    const Case cases[] = {
        {"second content appended", "<contents><content>" + body + "</content><content>" + evil + "</content></contents>",
         2},
        {"signed one commented out", "<contents><!--<content>" + body + "</content>--><content>" + evil +
                                         "</content></contents>", 2},
        {"signed one in CDATA", "<contents><![CDATA[<content>" + body + "</content>]]><content>" + evil +
                                    "</content></contents>", 2},
        {"second network inside", "<contents><content>" + body + evil + "</content></contents>", 2},
        {"second network outside", "<contents><content>" + body + "</content>" + evil + "</contents>", 2},
        {"a comment naming content is harmless",
         "<contents><!-- <content> is signed --><content>" + body + "</content></contents>", 1},
        {"a close without an open", "<contents></content><content>" + body + "</content></contents>", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(validate(c.text, sum), c.want);
    }
}

TEST(ValidateConfiguration, AnAmpersandBetweenBlanksIsDigestedAsAnEntity)
{
    // Only an ampersand with a blank on both sides is rewritten before digesting: the two single
    // ones become &amp; while the one in Chips&Co stays. The digest of the raw text therefore does
    // not match.
    const std::string text = "<content>Fish & Chips&Co & more</content>";
    EXPECT_EQ(validate(text, digestOf("Fish &amp; Chips&Co &amp; more")), 1);
    EXPECT_EQ(validate(text, digestOf("Fish & Chips&Co & more")), 2);
}

TEST(ValidateConfiguration, TextWithoutAContentSectionIsAMismatch)
{
    // Whatever the checksum says, a text without a section to digest never passes.
    const std::string empty = digestOf("");
    // No opening tag at all, a closing tag ahead of the opening one, and an opening tag cut off
    // before its bracket.
    for (const char* text : {"<contents>no section</contents>", "</content><content>late", "x<content"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(validate(text, empty), 2);
        // The digest of the whole text is refused too, so there is no falling back to digesting
        // everything when the section is missing.
        EXPECT_EQ(validate(text, digestOf(text)), 2);
    }
    // "<content>" at the very end leaves an empty section, which is digested.
    EXPECT_EQ(validate("x<content>", empty), 1);
}

TEST(ValidateConfiguration, TheFileIsReadByteForByteWhenNoTextIsGiven)
{
    ScratchDir scratch;
    std::string text = nrvtest::signedConfiguration();
    std::string path = scratch.write("network_config.xml", text);
    nrv::NetworkElement root;
    // The expected digest is set by hand from the same text that was written, so no parser takes
    // part; the empty text argument is what sends the validator to the file.
    root.mChecksum = nrv::ConfigChecksum::digest(text);

    ValidateConfiguration fromFile(nullptr, path, "", &root);
    fromFile.runValidationChecks();
    EXPECT_EQ(fromFile.isConfigurationValid(), 1);

    // The file is replaced while root keeps the digest of the first text, so the new validator has
    // to report a mismatch.
    scratch.write("network_config.xml", "<contents><content>tampered</content></contents>");
    ValidateConfiguration tampered(nullptr, path, "", &root);
    tampered.runValidationChecks();
    EXPECT_EQ(tampered.isConfigurationValid(), 2);

    // A path that is given but cannot be read yields 2, not the 3 used for a missing path.
    ValidateConfiguration missing(nullptr, scratch.file("absent.xml"), "", &root);
    missing.runValidationChecks();
    EXPECT_EQ(missing.isConfigurationValid(), 2);
}

TEST(ValidateConfiguration, ResultsBeforeTheChecksAndWithoutData)
{
    nrv::NetworkElement root;
    ValidateConfiguration notRun(nullptr, "/some/path.xml", "", &root);
    EXPECT_EQ(notRun.isConfigurationValid(), 0);

    struct Case {
        const char* name;
        const char* path;
        bool withRoot;
    };
    const Case cases[] = {{"empty path", "", true}, {"blank path", " \t", true}, {"no root", "/some/path.xml", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A usable text does not make up for a blank path or a missing root: the result is 3 from
        // construction on, and running the checks leaves it there.
        ValidateConfiguration validator(nullptr, c.path, "<content>x</content>", c.withRoot ? &root : nullptr);
        EXPECT_EQ(validator.isConfigurationValid(), 3);
        validator.runValidationChecks();
        EXPECT_EQ(validator.isConfigurationValid(), 3);
        EXPECT_EQ(validator.isDataValid(true), 3);
    }

    // A blank text with a path that cannot be read: the file is tried, fails, result 2.
    ValidateConfiguration blank(nullptr, "/nonexistent/x.xml", "   ", &root);
    blank.runValidationChecks();
    EXPECT_EQ(blank.isConfigurationValid(), 2);
}

}  // namespace
