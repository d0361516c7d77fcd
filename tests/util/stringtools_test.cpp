/*
 * Fixes the edge cases of static text helpers: trimming, searching, splitting, conversions, hex
 * output, paths, versions and name checks. Tables of inputs are mostly run through one function or
 * a pair of related ones, with SCOPED_TRACE naming the entry that fails. One idea recurs: text
 * made up of spaces, tabs, carriage returns and newlines counts as blank, and several helpers
 * return such text unchanged or find nothing in it. The calls are static and share no state here,
 * so the order of the tests does not matter.
 */
#include "util/stringtools.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "util/blobobject.h"

namespace nrv {
namespace {

using S = StringTools;
using Words = std::vector<std::string>;
constexpr std::size_t npos = std::string::npos;

// Builds text from byte values, so zero bytes and bytes above 0x7F can be given without a string
// literal cutting or misreading them.
std::string bytes(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }

TEST(StringToolsTest, BlankTest) {
    struct Case { std::string in; bool blank; };
    // Just four characters count as blank. Vertical tab and form feed do not, unlike with
    // isspace(), and a zero byte is content.
    const Case cases[] = {
        {"", true}, {" ", true}, {"\n", true}, {"\r", true}, {" \t\r\n \t", true},
        {"\v", false}, {"\f", false}, {std::string(1, '\0'), false}, {"  a  ", false}, {"\t\n.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(S::stringIsEmpty(c.in), c.blank);
    }
}

TEST(StringToolsTest, CharacterClasses) {
    for (int b = 0; b < 256; ++b) {
        // Bytes from 128 up become negative where char is signed, so the loop also covers negative
        // arguments.
        char c = static_cast<char>(b);
        SCOPED_TRACE(b);
        EXPECT_EQ(S::charIsWhitespace(c), b == 0x09 || b == 0x0A || b == 0x0D || b == 0x20);
        EXPECT_EQ(S::isNumeric(c), b >= '0' && b <= '9');
    }
    EXPECT_TRUE(S::caseInsensitiveMatch('a', 'A'));
    EXPECT_TRUE(S::caseInsensitiveMatch('1', '1'));
    EXPECT_FALSE(S::caseInsensitiveMatch('a', 'b'));
}

TEST(StringToolsTest, StringIsNumeric) {
    struct Case { std::string in; bool want; };
    // Digits alone are accepted: no sign, point or leading space. A zero byte inside the text does
    // not spoil it. The literal is written in two pieces because "\02" would be read as a single
    // octal escape.
    const Case cases[] = {
        {"", false}, {"   ", false}, {"0123", true}, {"12a", false}, {"-1", false}, {"1.5", false},
        {std::string("1\0" "2", 3), true}, {" 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(S::stringIsNumeric(c.in), c.want);
    }
}

TEST(StringToolsTest, TrimmingAndCleaning) {
    struct Case { const char* op; std::string in; std::string want; };
    // The first field picks the function. Trimming removes the four blank characters, so vertical
    // tab and form feed survive. The "crlf" function also drops zero bytes: five characters with
    // one zero and one newline leave "abc". The "domain" function cuts at the first @, so "a@b@c"
    // gives "a".
    const Case cases[] = {
        {"trim", "  a b  ", "a b"},
        {"trim", "\t\n\t\n", ""},
        {"trim", "\ta\r\n", "a"},
        {"trim", "\va\f", "\va\f"},
        {"crlf", "a\r\nb", "ab"},
        {"crlf", "\n", ""},
        {"crlf", std::string("a\0b\nc", 5), "abc"},
        {"crlf", " a ", " a "},
        {"slashes", "a\\b\\\\c/", "a/b//c/"},
        {"slashes", " ", " "},
        {"domain", "user@realm", "user"},
        {"domain", "user", "user"},
        {"domain", "@realm", ""},
        {"domain", "a@b@c", "a"},
        {"domain", "  ", "  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + testing::PrintToString(c.in));
        std::string got = std::string(c.op) == "trim"    ? S::stripBeginningEndingSpaces(c.in)
                          : std::string(c.op) == "crlf"  ? S::stripCrLf(c.in)
                          : std::string(c.op) == "slashes" ? S::normalizeSlashes(c.in)
                                                             : S::stripDomainPortion(c.in);
        EXPECT_EQ(got, c.want);
    }
}

TEST(StringToolsTest, PrefixAndSuffix) {
    struct Case { std::string text, part; bool starts, ends; };
    // An empty part is both prefix and suffix of any text, even of an empty one. A part longer
    // than the text is neither.
    const Case cases[] = {
        {"abc", "", true, true}, {"", "", true, true}, {"ab", "abc", false, false},
        {"abc", "ab", true, false}, {"abc", "bc", false, true}, {"abc", "abc", true, true},
        {"abc", "AB", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.part);
        EXPECT_EQ(S::startsWith(c.text, c.part), c.starts);
        EXPECT_EQ(S::endsWith(c.text, c.part), c.ends);
    }
}

TEST(StringToolsTest, Search) {
    struct Case { std::string text, what; std::size_t start; bool insensitive; std::size_t want; };
    // The result is an index into the whole text and does not count from start: "abcABC" searched
    // from 1, ignoring case, gives 3.
    const Case cases[] = {
        {"Hello", "LL", 0, true, 2},
        {"Hello", "LL", 3, true, npos},
        {"Hello", "LL", 0, false, npos},
        {"Hello", "ll", 0, false, 2},
        {"Hello", "o", 5, false, npos},   // start equal to the length
        {"Hello", "", 0, false, npos},
        {"   ", " ", 0, false, npos},     // blank text
        {"a b", " ", 0, false, 1},        // blank what, case-sensitive: found
        {"a b", " ", 0, true, npos},      // blank what, case-insensitive: never
        {"abcABC", "abc", 1, true, 3},
        {"ab", "abc", 0, true, npos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.what + " from " + std::to_string(c.start));
        EXPECT_EQ(S::findNextStringMatch(c.text, c.what, c.start, c.insensitive), c.want);
    }
    EXPECT_EQ(S::findInsensitiveInString("xHeLLo", "hello", 0), 1u);
    // Start 1 already equals the length of "x", so there is nothing left to search.
    EXPECT_EQ(S::findInsensitiveInString("x", "x", 1), npos);
}

TEST(StringToolsTest, Replace) {
    struct Case { std::string text, from, to; bool all, insensitive; std::string want; };
    // Replaced text is not searched again, so "a" to "aa" ends at "aaXaa" instead of growing
    // without end. Matches are taken from the left without overlap: "aaa" with "aa" to "b" gives
    // "ba". An empty search text or a blank source changes nothing.
    const Case cases[] = {
        {"abc", "", "x", true, false, "abc"},
        {"   ", " ", "x", true, false, "   "},
        {"aXa", "a", "aa", true, false, "aaXaa"},
        {"xxx", "x", "", true, false, ""},
        {"aaa", "aa", "b", true, false, "ba"},
        {"a,b,c", ",", ";", false, false, "a;b,c"},
        {"A-a-A", "a", "z", true, true, "z-z-z"},
        {"A-a-A", "a", "z", true, false, "A-z-A"},
        {"a & b & c", " & ", " &amp; ", true, false, "a &amp; b &amp; c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " : " + c.from + " -> " + c.to);
        EXPECT_EQ(S::replaceInString(c.text, c.from, c.to, c.all, c.insensitive), c.want);
    }
}

TEST(StringToolsTest, ContainsAnyOf) {
    EXPECT_TRUE(S::containsAnyOf("a:b", ":/"));
    EXPECT_FALSE(S::containsAnyOf("ab", ":/"));
    EXPECT_FALSE(S::containsAnyOf("ab", ""));
    // A blank text contains nothing by this rule, even when the wanted character is itself a
    // space.
    EXPECT_FALSE(S::containsAnyOf("   ", " "));
}

TEST(StringToolsTest, WholeNames) {
    // The name is always "ed" at the given position of the text.
    struct Case { std::string text; std::size_t at; bool whole; };
    // Letters, digits, underscore, hyphen and bytes above 0x7F next to the name make it part of a
    // longer one; dots, slashes, quotes, brackets and @ do not. A percent escape counts as the
    // character it encodes: %2F is a slash and ends the name, while %5F is an underscore and
    // extends it. In "x%ed" the percent sign has no two hex digits before the name, so it is an
    // ordinary sign.
    const Case cases[] = {
        {"ed", 0, true}, {"/home/ed/", 6, true}, {"ed@host", 0, true}, {"user ed", 5, true}, {"(ed)", 1, true},
        {"'ed',", 1, true}, {"ed%40host", 0, true}, {"%2Fhome%2Fed%2F", 10, true}, {"%2fed", 3, true},
        {"x%ed", 2, true}, {"100%ed", 4, true},
        {"ed.", 0, true}, {"ed. next", 0, true}, {"ed.smith", 0, true}, {"j.ed", 2, true}, {"ed...", 0, true},
        {"failed", 4, false}, {"edward", 0, false},
        {"ed_b", 0, false}, {"b-ed", 2, false}, {"ed2", 0, false}, {"2ed", 1, false},
        {bytes({0xC3, 0xA9}) + "ed", 2, false},  // after an é
        {"ed%2Esmith", 0, true}, {"j%2Eed", 4, true}, {"%5Fed", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Guards the table itself: with a wrong position, the check below would judge some other
        // text.
        ASSERT_EQ(c.text.compare(c.at, 2, "ed"), 0);
        EXPECT_EQ(S::standsAsWholeName(c.text, c.at, 2), c.whole);
    }
    // Position 1 plus length 2 is 3, beyond the two characters. In the next call the position
    // alone is already outside, even with length 0.
    EXPECT_FALSE(S::standsAsWholeName("ed", 1, 2));  // past the end
    EXPECT_FALSE(S::standsAsWholeName("ed", 3, 0));
}

TEST(StringToolsTest, Case) {
    EXPECT_EQ(S::stringToUpper("aBc1-z"), "ABC1-Z");
    EXPECT_EQ(S::stringToLower("aBc1-Z"), "abc1-z");
    // The explicit size keeps the zero byte and what follows it in the comparison.
    EXPECT_EQ(S::stringToUpper(std::string("a\0b", 3)), std::string("A\0B", 3));
}

TEST(StringToolsTest, SplitAtByteAndAtText) {
    struct Case { std::string text; Words byByte; Words byText; };
    // The two overloads differ at a trailing separator: the byte version drops the empty last part
    // and the text version keeps it, so "a,b," gives two parts or three. Empty parts at the start
    // and in the middle stay in both, and a blank text gives no parts at all.
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}, {"a", "", "b"}},
        {",a", {"", "a"}, {"", "a"}},
        {"a,", {"a"}, {"a", ""}},
        {"a,b,", {"a", "b"}, {"a", "b", ""}},
        {"a", {"a"}, {"a"}},
        {" \t", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(S::split(c.text, ','), c.byByte);
        EXPECT_EQ(S::split(c.text, std::string(",")), c.byText);
    }
}

TEST(StringToolsTest, SplitAtBlankSeparators) {
    struct Case { std::string text, separator; Words want; };
    // Of the blank separators, a single space and a single newline split. A tab, CR LF, two spaces
    // or an empty separator leave the text in one piece, even where they occur in it.
    const Case cases[] = {
        {"a\tb", "\t", {"a\tb"}},
        {"a\r\nb", "\r\n", {"a\r\nb"}},
        {"a  b", "  ", {"a  b"}},
        {"a", "", {"a"}},
        {"a\nb\n", "\n", {"a", "b", ""}},
        {"a b", " ", {"a", "b"}},
        {"a  b", " ", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " at " + testing::PrintToString(c.separator));
        EXPECT_EQ(S::split(c.text, c.separator), c.want);
    }
}

TEST(StringToolsTest, SplitWithQuotes) {
    struct Case { std::string text; Words want; };
    // Spaces inside quotes stay as they are, and the quotes themselves are dropped. A quoted word
    // that is never closed voids the whole result, including the "a" before it, whereas a quote
    // standing alone between spaces counts as an empty word.
    const Case cases[] = {
        {"a b \"c  d\" e", {"a", "b", "c  d", "e"}},
        {"a \"b c", {}},
        {"a \" b", {"a", "", "b"}},
        {"\"x\" y", {"x", "y"}},
        {"a  b", {"a", "", "b"}},
        {"\"one two three\"", {"one two three"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(S::splitWithQuotes(c.text), c.want);
    }
}

TEST(StringToolsTest, NumberConversions) {
    struct IntCase { std::string in; int want; };
    // toInt() reads base 10, so "010" is 10. It stops at the first character that does not fit,
    // gives 0 when there are no digits, and clamps values outside the range of int to its limits.
    const IntCase ints[] = {
        {"  42abc", 42}, {"abc", 0}, {"010", 10}, {"-7", -7}, {"+3", 3}, {"", 0},
        {"99999999999999", INT_MAX}, {"-99999999999999", INT_MIN},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(S::toInt(c.in), c.want);
    }
    // Unlike toInt(), these take the base from the prefix: 0x means hexadecimal and a leading 0
    // means octal, so "010" is 8 here.
    EXPECT_EQ(S::longFromString("0x1F"), 31);
    EXPECT_EQ(S::longFromString("010"), 8);
    EXPECT_EQ(S::longlongFromString("0X10"), 16);
    // As with strtoul(), a minus sign is accepted and the value wraps round: -1 becomes the
    // largest unsigned long.
    EXPECT_EQ(S::ulongFromString("-1"), ULONG_MAX);
    EXPECT_EQ(S::ulongFromString("2147483647"), 2147483647ul);
    EXPECT_EQ(S::ulongFromString("x"), 0ul);
    EXPECT_EQ(S::fromInt(-12), "-12");
    EXPECT_EQ(S::fromInt(INT_MIN), "-2147483648");
    // The expected digits are 2^64 - 1, so this holds where unsigned long has 64 bits.
    EXPECT_EQ(S::stringFromUlong(ULONG_MAX), "18446744073709551615");
    EXPECT_EQ(S::stringFromLong(-5), "-5");
    EXPECT_EQ(S::fromSizet(7), "7");
    EXPECT_EQ(S::stringFromUint64t(UINT64_MAX), "18446744073709551615");
    EXPECT_EQ(S::stringFromLonglong(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(S::stringFromDouble(0.5), "0.5");
    // Six significant digits are kept, so the text cannot be turned back into the exact value.
    // Large numbers switch to an exponent, as the next line shows.
    EXPECT_EQ(S::stringFromDouble(3.14159265), "3.14159");
    EXPECT_EQ(S::stringFromDouble(1e10), "1e+10");
    // How a pointer is printed depends on the platform, so only a non-empty text is required.
    EXPECT_FALSE(S::pointerToString(&ints).empty());
}

TEST(StringToolsTest, WithLeadingZero) {
    struct Case { std::string in, want; };
    // The number of digits does not decide: "05" already has two and still becomes "005", while
    // "10" and "12" stay as they are. Text that is not a number passes through.
    const Case cases[] = {
        {"0", "00"}, {"7", "07"}, {"9", "09"}, {"05", "005"}, {"10", "10"}, {"12", "12"}, {"x", "x"}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(S::withLeadingZero(c.in), c.want);
    }
}

TEST(StringToolsTest, Booleans) {
    struct Case { std::string in; bool want; };
    // The word "true" in any case or exactly "1" counts as true. Nothing is trimmed and nothing is
    // read as a number, so " true" and "01" are false.
    const Case cases[] = {
        {"TRUE", true}, {"true", true}, {"True", true}, {"1", true},
        {"01", false}, {" true", false}, {"yes", false}, {"", false}, {"false", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(S::boolFromString(c.in), c.want);
        EXPECT_EQ(S::boolStringFromString(c.in), c.want ? "true" : "false");
    }
    EXPECT_EQ(S::stringFromBool(true), "true");
    EXPECT_EQ(S::stringFromBool(false), "false");
}

TEST(StringToolsTest, MacAddresses) {
    const unsigned char mac[] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(S::macAddressToString(mac), "00:1A:2B:3C:4D:5E");
    EXPECT_EQ(S::macAddressToString(nullptr), "");
    struct Case { std::string in, want; };
    // Twelve bare digits get a colon after each pair, and existing dashes turn into colons; the
    // case of the letters is kept. One digit too few or too many gives an empty text.
    const Case cases[] = {
        {"aabbccddeeff", "aa:bb:cc:dd:ee:ff"},
        {"AA-BB-CC-DD-EE-FF", "AA:BB:CC:DD:EE:FF"},
        {"aabbccddeef", ""},
        {"aabbccddeeff0", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(S::adaptMacAddress(c.in), c.want);
    }
}

TEST(StringToolsTest, HexOctets) {
    struct Case { std::string in; bool ok; unsigned char value; };
    // More than two characters are refused, so "abc" fails although its letters are hex digits.
    // Within two characters one digit is enough: " 7" and "7z" both give 7.
    const Case cases[] = {
        {"", false, 0}, {"  ", false, 0}, {"abc", false, 0}, {"Ff", true, 255}, {"0a", true, 10},
        {"0A", true, 10}, {" 7", true, 7}, {"7z", true, 7}, {"zz", false, 0}, {"-1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // None of the successful cases yields 0x5A, so a write on failure would show.
        unsigned char out = 0x5A;
        EXPECT_EQ(S::hexOctetStringToByte(c.in, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.value : 0x5A);  // untouched on failure
    }
}

TEST(StringToolsTest, HexText) {
    struct Case { std::string in; bool looksHex; };
    // Two conditions apply: hex digits throughout and an even, non-zero length. "ABC" fails on its
    // length alone, "0g" on its second character.
    const Case cases[] = {{"deadBEEF", true}, {"ABC", false}, {"AB CD", false}, {"", false}, {"0g", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(S::stringAppearsToBeHexString(c.in), c.looksHex);
    }
    const unsigned char raw[] = {0x00, 0x01, 0xAB, 0xFF};
    EXPECT_EQ(S::bytesToHexString(raw, 4), "0001ABFF");
    EXPECT_EQ(S::bytesToHexString(nullptr, 4), "");
    EXPECT_EQ(S::bytesToHexString(raw, 0), "");
}

TEST(StringToolsTest, HexStringToBinary) {
    BlobObject blob;
    // Filled first, so the checks below can tell a blob that was left alone from one that was
    // cleared.
    ASSERT_TRUE(blob.set("keep", 4));
    // Empty text counts as success and still leaves the old content in place, so true does not
    // mean that the blob was written.
    EXPECT_TRUE(S::hexStringToBinary("", blob));
    EXPECT_EQ(blob.toString(), "keep");
    EXPECT_FALSE(S::hexStringToBinary("ABC", blob));
    // The first pair is valid and the second is not: a failure halfway must not leave a partial
    // result in the blob.
    EXPECT_FALSE(S::hexStringToBinary("00zz", blob));
    EXPECT_EQ(blob.toString(), "keep");
    EXPECT_TRUE(S::hexStringToBinary("0001FF", blob));
    EXPECT_EQ(blob.toString(), bytes({0x00, 0x01, 0xFF}));
}

TEST(StringToolsTest, HexDump) {
    const unsigned char abc[] = {0x41, 0x42, 0x0A};
    unsigned int offset = 0;
    // The hex column is 47 characters wide, enough for 16 bytes of two digits with 15 spaces
    // between them. Three bytes fill 8, so 47 - 8 = 39 spaces stand in front. The newline byte
    // 0x0A appears as a dot.
    EXPECT_EQ(S::getHexLine(abc, offset, 3), "   0 | " + std::string(39, ' ') + "41 42 0A | AB.");
    EXPECT_EQ(offset, 3u);
    // An offset equal to the length still gives a line, with an empty hex column of 47 spaces and
    // no text.
    EXPECT_EQ(S::getHexLine(abc, offset, 3), "   3 | " + std::string(47, ' ') + " | ");
    offset = 4;
    // Once the offset is past the length, the result is empty and the offset stays put.
    EXPECT_EQ(S::getHexLine(abc, offset, 3), "");
    EXPECT_EQ(offset, 4u);
    EXPECT_EQ(S::getHexLine(nullptr, offset = 0, 3), "");

    unsigned char seventeen[17];
    // Fills 0x70 to 0x80, so the first 16 bytes make one full line and the last one starts a
    // second.
    for (unsigned char i = 0; i < 17; ++i) seventeen[i] = static_cast<unsigned char>(0x70 + i);
    std::string dump = S::dumpHex(seventeen, 16);
    // 0x7F goes into the text column unchanged, whereas 0x80 in the second dump is shown as a dot.
    EXPECT_EQ(dump,
              "   0 | 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D 7E 7F | pqrstuvwxyz{|}~\x7F\n");
    dump = S::dumpHex(reinterpret_cast<const char*>(seventeen), 17);
    // Each dumped line ends in a newline. Splitting at a byte drops the empty part after the last
    // one, so exactly two lines remain.
    Words lines = S::split(dump, '\n');
    ASSERT_EQ(lines.size(), 2u);
    // A single byte takes two characters of the hex column, which leaves 47 - 2 = 45 spaces.
    EXPECT_EQ(lines[1], "  16 | " + std::string(45, ' ') + "80 | .");
    EXPECT_EQ(S::dumpHex(seventeen, 0), "");
    // A bare nullptr would fit both pointer overloads, so the cast has to choose one.
    EXPECT_EQ(S::dumpHex(static_cast<const unsigned char*>(nullptr), 5), "");
}

TEST(StringToolsTest, PathPieces) {
    struct Case { std::string path, filename, directory; };
    // The cut is made after the last slash, which stays with the directory. "/a/" therefore has an
    // empty filename, and a path without a slash has an empty directory. The doubled slash in
    // "a//b" loses one, giving "a/".
    const Case cases[] = {
        {"/a/b.txt", "b.txt", "/a/"},
        {"b.txt", "b.txt", ""},
        {"/a/", "", "/a/"},
        {"/b.txt", "b.txt", "/"},
        {"a//b", "b", "a/"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(S::getFilenameFromPath(c.path), c.filename);
        EXPECT_EQ(S::getPathWithoutFilename(c.path), c.directory);
    }
    EXPECT_EQ(S::concatenateFileAndPath("/tmp", "x"), "/tmp/x");
    EXPECT_EQ(S::concatenateFileAndPath("/tmp/", "x"), "/tmp/x");
    // An empty directory is terminated like any other and becomes "/", so the file lands in the
    // root and not in the current directory.
    EXPECT_EQ(S::concatenateFileAndPath("", "x"), "/x");
    EXPECT_EQ(S::terminatePath(""), "/");
    EXPECT_EQ(S::terminatePath("/a"), "/a/");
    EXPECT_EQ(S::terminatePath("/a/"), "/a/");
}

TEST(StringToolsTest, InvalidCharacters) {
    EXPECT_EQ(S::stripInvalidFilenameCharacters("a<>\"|?*![];=,/\\:b.txt"), "ab.txt");
    EXPECT_EQ(S::stripInvalidFilenameCharacters("  "), "  ");
    // Here slashes are kept as separators, while the filename version above removes them along
    // with the other characters.
    EXPECT_EQ(S::stripInvalidPathnameCharacters("/home/u/a:b*c.txt"), "/home/u/abc.txt");
    EXPECT_EQ(S::stripInvalidPathnameCharacters("//a//b?/"), "//a//b/");
    // Blank input differs between the two: the filename version returns it unchanged, this one
    // returns an empty text.
    EXPECT_EQ(S::stripInvalidPathnameCharacters(" "), "");
}

TEST(StringToolsTest, CompareVersionNumbers) {
    struct Case { std::string lhs, rhs; int want; };
    // Parts are compared as numbers, so 10 beats 9. A comma separates like a dot, "2beta" reads as
    // 2, and "rc1" or an empty part reads as 0. When the shared parts are equal, the version with
    // more parts is the larger: "1.2" is below "1.2.0". A blank left side gives -100 and a blank
    // right side -200; the left is tested first, so two blanks give -100. Callers must not take
    // these codes for an ordinary "smaller".
    const Case cases[] = {
        {"1.10", "1.9", 1}, {"0.9.4.0", "1.2.6", -1}, {"1.2", "1.2", 0}, {"1.2", "1.2.0", -1},
        {"1,2", "1.2", 0}, {"2beta", "2", 0}, {"rc1", "0", 0}, {"1..2", "1.0.2", 0},
        {"", "1", -100}, {" ", "", -100}, {"1", "", -200}, {"1", "\t", -200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lhs + " vs " + c.rhs);
        EXPECT_EQ(S::compareVersionNumbers(c.lhs, c.rhs), c.want);
    }
}

TEST(StringToolsTest, DigitRuns) {
    EXPECT_EQ(S::getNumbersFromString("version 1.2 build 345"), (Words{"1", "2", "345"}));
    // Any character that is not a digit ends a run, and the runs stay text instead of becoming
    // numbers.
    EXPECT_EQ(S::getNumbersFromString("12x34"), (Words{"12", "34"}));
    EXPECT_EQ(S::getNumbersFromString("none here"), Words{});
    EXPECT_EQ(S::getNumbersFromString(""), Words{});
}

TEST(StringToolsTest, EscapeString) {
    struct Case { std::string in, want; };
    // Each input character is escaped once, and the backslashes added are not escaped again: the
    // two characters \$ become four, a doubled backslash and an escaped dollar sign. Spaces are
    // left alone.
    const Case cases[] = {
        {"a b", "a b"},
        {"a\\b", "a\\\\b"},
        {"$\"!&#'()*,;<=>?[]^`{|}-", "\\$\\\"\\!\\&\\#\\'\\(\\)\\*\\,\\;\\<\\=\\>\\?\\[\\]\\^\\`\\{\\|\\}\\-"},
        {"\\$", "\\\\\\$"},
        {"  ", "  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(S::escapeString(c.in), c.want);
    }
}

TEST(StringToolsTest, EapMethodNames) {
    struct Case { int id; const char* want; };
    // The ids are the registered EAP method type numbers. An id outside the known ones, even a
    // negative one, is put into the text as a decimal number, so the result is never empty here.
    const Case cases[] = {
        {4, "EAP-MD5"}, {5, "EAP-OTP"}, {6, "EAP-GTC"}, {13, "EAP-TLS"}, {18, "EAP-SIM"},
        {21, "EAP-TTLS"}, {23, "EAP-AKA"}, {25, "PEAP"}, {26, "EAP-MSCHAPv2"}, {43, "EAP-FAST"},
        {7, "Unknown EAP method : 7"}, {-1, "Unknown EAP method : -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(S::eapMethodIdToString(c.id), c.want);
    }
}

}  // namespace
}  // namespace nrv
