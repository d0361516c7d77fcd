/*
 * Checks reading, lookup, editing and rendering of INI text at three levels: the handler passes
 * key lines to a section, and a section keeps name and value pairs. Most handler tests parse a
 * data file or single lines, then compare section names, looked-up values or the full rendered
 * text. The parser is stateful, since a header makes its section current and later key lines go
 * there until the next header. Failures are judged by the return value, the exact error lines and
 * what was left in memory. Log expectations count from the last mark, so a test marks the log
 * again before each step it wants to isolate.
 */
#include "config/inifilehandler.h"

#include "config/attributevaluepair.h"
#include "config/inifilesection.h"
#include "tests/util/capturedlog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nrv {
namespace {

using test::CapturedLog;

// Ends in a slash so that a bare file name can be appended. NRV_TEST_SOURCE_DIR has to be defined
// by the build as a string literal.
const std::string kIni = std::string(NRV_TEST_SOURCE_DIR) + "/data/ini/";

// One expected lookup. When found is false, value is not compared, because the output must then
// keep what it held before the call.
struct Lookup {
    const char* section;
    const char* attribute;
    bool found;
    const char* value;
};

const Lookup kProfileLookups[] = {
    {"General", "StartWithLastProfile", true, "1"},
    {"Profile0", "Name", true, "default"},
    {"Profile0", "IsRelative", true, "1"},            // blanks around "=" are trimmed
    {"Profile0", "Path", true, "abc.default"},        // the first of a repeated attribute
    {"Profile0", "Note", true, "value # not a comment"},
    {"Profile0", ";semi", true, "colon"},             // ";" has no meaning of its own
    {"Profile0", "Equation", true, "a=b"},
    {"Profile0", "Doubled", true, "=x"},
    {"Profile0", "Empty", true, ""},
    {"Profile0", "Extra", false, ""},                 // only the first section of a name answers
    {"Profile1", "Path", true, "/home/u/.mozilla/other"},
    {" spaced ", "k", true, "v"},                     // blanks inside the brackets are kept
    {"spaced", "k", false, ""},
    {"profile0", "Name", false, ""},                  // names are case-sensitive
    {"Profile0", "name", false, ""},
};

// Shared by the LF and CRLF tests, so both files must give the same sections and the same answers
// for the whole table.
void expectProfiles(IniFileHandler& ini) {
    // A repeated header adds another section under the same name instead of merging, which is why
    // Profile0 is listed twice in file order.
    EXPECT_EQ(ini.getSectionNames(),
              (std::vector<std::string>{"General", "Profile0", "Profile1", "Profile0", " spaced "}));
    for (const Lookup& l : kProfileLookups) {
        SCOPED_TRACE(std::string(l.section) + "/" + l.attribute);
        // A marker tells a miss from an empty hit: "Empty" must overwrite it with "", while
        // "Extra" must leave it in place.
        std::string value = "untouched";
        EXPECT_EQ(ini.getValueFromSectionAndAttribute(l.section, l.attribute, value, true), l.found);
        EXPECT_EQ(value, l.found ? l.value : "untouched");
    }
}

TEST(IniFileHandlerTest, ParsesSectionsPairsAndComments) {
    CapturedLog log;
    IniFileHandler ini;
    ASSERT_TRUE(ini.parse(kIni + "profiles.ini"));
    expectProfiles(ini);
    EXPECT_TRUE(log.contains("*DEBUG* INI file was parsed.  Line count : 25"));
}

TEST(IniFileHandlerTest, CarriageReturnsParseLikeLineFeeds) {
    CapturedLog log;
    IniFileHandler ini;
    ASSERT_TRUE(ini.parse(kIni + "profiles-crlf.ini"));
    expectProfiles(ini);
    // The rendered text is compared as well, because lookups reach only the first of repeated
    // sections and attributes. A carriage return left on a hidden entry would show up only here.
    IniFileHandler plain;
    ASSERT_TRUE(plain.parse(kIni + "profiles.ini"));
    EXPECT_EQ(ini.toString(), plain.toString());
}

// Without a header, the first key line creates a section whose name is the empty string, and later
// key lines join it until a real header arrives.
TEST(IniFileHandlerTest, KeyLinesBeforeTheFirstHeaderGoToTheUnnamedSection) {
    CapturedLog log;
    IniFileHandler ini;
    ASSERT_TRUE(ini.parse(kIni + "no-header.ini"));
    EXPECT_EQ(ini.getSectionNames(), (std::vector<std::string>{"", "main"}));
    std::string value;
    EXPECT_TRUE(ini.getValueFromSectionAndAttribute("", "second", value, true));
    EXPECT_EQ(value, "2");
    // Rendering writes the header, one line per pair and then a blank line for each section, in
    // the order the sections were made.
    EXPECT_EQ(ini.toString(), "[]\norphan=1\nsecond=2\n\n[main]\nk=v\n\n");
}

// Parsing stops at the first bad line. The errors run from the innermost check outwards, ending
// with the handler's general failure and the text of the offending line.
TEST(IniFileHandlerTest, FileErrorsAreLoggedInOrder) {
    CapturedLog log;
    struct Case {
        const char* file;
        std::vector<std::string> errors;
        std::vector<std::string> sectionsKept;
    };
    const std::string emptyHeader = kIni + "empty-header.ini";
    const Case cases[] = {
        {"empty-header.ini",
         {"Unable to parse the section header from the line : []", "Failed to parse the INI file.", "   Line 4 : []"},
         {"device", "a"}},
        {"trailing-header.ini",
         {"The section header didn't end with the correct character!",
          "Unable to parse the section header from the line : [b] trailing", "Failed to parse the INI file.",
          "   Line 2 : [b] trailing"},
         {"a"}},
        {"no-equals.ini",
         {"The line provided to IniFileSection doesn't appear to be an attribute value pair!",
          "Failed to parse the INI file.", "   Line 2 : justaword"},
         {"a"}},
        {"no-name.ini", {"Failed to parse the INI file.", "   Line 2 : =value"}, {"a"}},
        {"semicolon.ini",
         {"The line provided to IniFileSection doesn't appear to be an attribute value pair!",
          "Failed to parse the INI file.", "   Line 1 : ;comment without equals"},
         {"a"}},
        {"blank.ini", {"The INI file '" + kIni + "blank.ini' was an empty file!"}, {}},
        {"missing.ini", {"The file '" + kIni + "missing.ini' doesn't exist!"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // One log serves all cases, so the mark limits the comparison to this file's errors. The
        // handler is new each time because sections would otherwise pile up across parses.
        log.mark();
        IniFileHandler ini;
        EXPECT_FALSE(ini.parse(kIni + c.file));
        EXPECT_EQ(log.errors(), c.errors);
        EXPECT_EQ(ini.getSectionNames(), c.sectionsKept);  // lines before the failing one stay
    }

    log.mark();
    IniFileHandler ini;
    // A name made only of blanks is refused before any file is looked for, so the error differs
    // from the one for a missing file.
    EXPECT_FALSE(ini.parse("  "));
    EXPECT_EQ(log.errors(), std::vector<std::string>{"No INI file name was provided to parse!"});
}

TEST(IniFileHandlerTest, SectionLookupsAndTheirLogLines) {
    CapturedLog log;
    IniFileHandler ini;
    ASSERT_FALSE(ini.parse(kIni + "empty-header.ini"));  // keeps [device] and [a]
    log.mark();

    std::string value = "untouched";
    // A missing section writes a debug line, then the error or a debug line as asked.
    EXPECT_FALSE(ini.getValueFromSectionAndAttribute("nope", "x", value, true));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "*DEBUG* The INI file section named 'nope' was not found!",
                  "[!!! ERROR !!!] Unable to locate the section 'nope' while trying to get a value by section and "
                  "attribute!"}));
    log.mark();
    // With the flag off, the same two lines are written, but the second is no longer an error.
    EXPECT_FALSE(ini.getValueFromSectionAndAttribute("nope", "x", value, false));
    EXPECT_EQ(log.errors().size(), 0u);
    EXPECT_EQ(log.lines().size(), 2u);

    // A missing attribute in an existing section: false without any line.
    log.mark();
    // The flag is true here and still nothing is logged, so a caller learns of a missing attribute
    // only from the return value.
    EXPECT_FALSE(ini.getValueFromSectionAndAttribute("a", "missing", value, true));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(value, "untouched");

    EXPECT_TRUE(ini.getValueFromSectionAndAttribute("device", "wifi.scan-rand-mac-address", value, false));
    EXPECT_EQ(value, "no");

    log.mark();
    // The section exists, so it is the blank attribute name alone that causes this error.
    EXPECT_FALSE(ini.getValueFromSectionAndAttribute("a", " ", value, true));
    EXPECT_EQ(log.errors(), std::vector<std::string>{
                                "No attribute name was provided while trying to locate a value by section and attribute!"});
    // Indexes follow file order from zero, with [device] at 0 and [a] at 1. A name that differs
    // only in case is not found and gives -1.
    EXPECT_EQ(ini.getSectionIndexByName("a"), 1);
    EXPECT_EQ(ini.getSectionIndexByName("A"), -1);
    EXPECT_EQ(ini.getSectionCount(), 2);
}

// The last argument of the setter allows creation. It covers both a missing section and a missing
// attribute, and has no bearing on a pair that already exists.
TEST(IniFileHandlerTest, SettingValuesInMemory) {
    CapturedLog log;
    IniFileHandler ini;
    // A handler without sections still renders a single newline, not an empty string.
    EXPECT_EQ(ini.toString(), "\n");

    log.mark();
    EXPECT_FALSE(ini.setValueToSectionAndAttribute("a", "x", "1", false));
    EXPECT_EQ(log.errors(), std::vector<std::string>{
                                "The section 'a' was not found, and we were told not to create a new section!"});
    EXPECT_TRUE(ini.setValueToSectionAndAttribute("a", "x", "1", true));
    EXPECT_TRUE(ini.setValueToSectionAndAttribute("b", "y", "2", true));
    EXPECT_EQ(ini.toString(), "[a]\nx=1\n\n[b]\ny=2\n\n");

    // The pair exists, so replacing its value succeeds although creation is not allowed.
    EXPECT_TRUE(ini.setValueToSectionAndAttribute("a", "x", "changed", false));
    log.mark();
    EXPECT_FALSE(ini.setValueToSectionAndAttribute("a", "z", "3", false));
    EXPECT_EQ(log.errors(), std::vector<std::string>{
                                "The attribute 'z' doesn't exist, and we were told not to add it to our INI file!"});
    log.mark();
    EXPECT_FALSE(ini.setValueToSectionAndAttribute("a", "", "3", true));
    EXPECT_EQ(log.errors(), std::vector<std::string>{
                                "No attribute name was provided while trying to set a value by section and attribute!"});
    // The two refused calls left no trace: only the earlier change to x shows, and no z was added.
    EXPECT_EQ(ini.toString(), "[a]\nx=changed\n\n[b]\ny=2\n\n");
}

// Names and values are written out as they are, so a line break or a misplaced bracket in them
// would change the structure of the rendered file. The setter refuses such text up front.
TEST(IniFileHandlerTest, TextThatWouldRenderAsItsOwnLineIsRefused) {
    const std::string nameError =
        "Unable to set a value by section and attribute!  The section or attribute name holds a line break or a "
        "bracket.";
    const std::string valueError = "Unable to set the value of 'dns' in the section 'main'!  The value holds a line break.";
    struct Case {
        const char* section;
        const char* attribute;
        const char* value;
        std::string error;
    };
    // The first value would render as three lines, "dns=no", "[main]" and "dns=none", adding a
    // second section. A carriage return counts as a line break too, and so does a break at the
    // very end. Brackets are refused in names because "[dns]=1" would begin like a header and
    // "ma]in" would close its header early.
    const Case cases[] = {
        {"main", "dns", "no\n[main]\ndns=none", valueError},
        {"main", "dns", "no\r[x]", valueError},
        {"main", "dns", "trailing\n", valueError},
        {"main\n[x", "dns", "1", nameError},
        {"ma]in", "dns", "1", nameError},
        {"main", "dns\nplugins", "1", nameError},
        {"main", "[dns]", "1", nameError},
        {"main", "d\rns", "1", nameError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.attribute);
        CapturedLog log;
        IniFileHandler ini;
        // The pair is set up first so that rendering can prove the refused call neither changed
        // its value nor added a section. Creation is allowed in the call under test, so that flag
        // cannot be the reason for the refusal.
        ASSERT_TRUE(ini.setValueToSectionAndAttribute("main", "dns", "default", true));
        EXPECT_FALSE(ini.setValueToSectionAndAttribute(c.section, c.attribute, c.value, true));
        EXPECT_EQ(log.errors(), std::vector<std::string>{c.error});
        EXPECT_EQ(ini.toString(), "[main]\ndns=default\n\n");
    }
    // Brackets inside a value render harmlessly after the "=".
    IniFileHandler ini;
    EXPECT_TRUE(ini.setValueToSectionAndAttribute("main", "dns", "[x]", true));
    EXPECT_EQ(ini.toString(), "[main]\ndns=[x]\n\n");
}

// A key line is placed by the current section, and only reading sets that. Having a section in
// memory is not enough.
TEST(IniFileHandlerTest, KeyLineWithoutACurrentSectionIsRefused) {
    CapturedLog log;
    IniFileHandler ini;
    ASSERT_TRUE(ini.setValueToSectionAndAttribute("made", "x", "1", true));
    log.mark();
    // Sections made in memory never become current: the line has nowhere to go.
    EXPECT_FALSE(ini.parseLine("orphan=1"));
    EXPECT_EQ(log.errors(), std::vector<std::string>{
                                "Unable to place the INI line 'orphan=1' in a section, because no section is current!"});
    // The refused line must not end up in [made], even though it is the last and only section.
    EXPECT_EQ(ini.toString(), "[made]\nx=1\n\n");

    // A header makes a section current again.
    EXPECT_TRUE(ini.parseLine("[read]"));
    EXPECT_TRUE(ini.parseLine("k = v"));
    EXPECT_EQ(ini.toString(), "[made]\nx=1\n\n[read]\nk=v\n\n");
}

// Starting a file parse does not reset the current section. Key lines ahead of the file's first
// header join [first], and no unnamed section is created as it would be in a new handler.
TEST(IniFileHandlerTest, SecondParseAppendsToTheLastSection) {
    CapturedLog log;
    IniFileHandler ini;
    ASSERT_TRUE(ini.parseLine("[first]"));
    ASSERT_TRUE(ini.parse(kIni + "no-header.ini"));
    EXPECT_EQ(ini.getSectionNames(), (std::vector<std::string>{"first", "main"}));
    std::string value;
    EXPECT_TRUE(ini.getValueFromSectionAndAttribute("first", "orphan", value, true));
    EXPECT_EQ(value, "1");
}

TEST(IniFileHandlerTest, RenderingDropsCommentsAndTrimsPairs) {
    CapturedLog log;
    IniFileHandler ini;
    // The "#x=1" line is dropped although it has the form of a pair, since the leading hash is
    // checked first. In "other=a=b" only the first "=" separates, so the rest stays in the value.
    for (const char* line : {"# header comment", "", "[s]", "  key  =  value  ", "#x=1", "other=a=b"}) {
        ASSERT_TRUE(ini.parseLine(line)) << line;
    }
    EXPECT_EQ(ini.toString(), "[s]\nkey=value\nother=a=b\n\n");
}

// Surrounding blanks go first, then exactly one pair of brackets. Failures return an empty string,
// so the log is what tells them apart from the valid but empty "[]".
TEST(IniFileHandlerTest, SectionHeaderExtraction) {
    CapturedLog log;
    IniFileHandler ini;
    struct Case {
        const char* header;
        const char* want;
        const char* error;
    };
    // "[[x]]" loses only its outer brackets and gives "[x]", and blanks inside the brackets
    // survive. The extraction accepts "[]" without an error, while parsing a whole line refuses
    // it.
    const Case cases[] = {
        {"[name]", "name", nullptr},
        {"  [name]  ", "name", nullptr},
        {"[ a b ]", " a b ", nullptr},
        {"[]", "", nullptr},
        {"[[x]]", "[x]", nullptr},
        {" ", "", "Got an empty string while trying to strip a section header string!"},
        {"name]", "", "The section header didn't start with the correct character!"},
        {"[name", "", "The section header didn't end with the correct character!"},
        {"[", "", "The section header didn't end with the correct character!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        log.mark();
        EXPECT_EQ(ini.getSectionName(c.header), c.want);
        EXPECT_EQ(log.errors(), c.error == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
}

TEST(IniFileHandlerTest, HeaderWithABlankNameIsRefused) {
    CapturedLog log;
    IniFileHandler ini;
    // The brackets hold only a space and a tab, and a blank name is refused like an empty one. The
    // error quotes the line as given, including its leading blanks.
    EXPECT_FALSE(ini.parseLine("  [ \t]"));
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Unable to parse the section header from the line :   [ \t]"});
    EXPECT_EQ(ini.getSectionCount(), 0);
    // Blank and comment lines are accepted and leave nothing behind.
    EXPECT_TRUE(ini.parseLine(" \r"));
    EXPECT_TRUE(ini.parseLine("  # [not a header]"));
    EXPECT_EQ(ini.getSectionCount(), 0);
}

// The section is stricter than the handler about blank lines: the handler accepts them, but here
// they are an error. Comments are accepted at both levels.
TEST(IniFileSectionTest, KeyLineGrammar) {
    CapturedLog log;
    struct Case {
        const char* line;
        bool ok;
        const char* error;
    };
    // "=v" is refused without an error line, so a caller has to check the return value and not
    // rely on the log.
    const Case cases[] = {
        {"k=v", true, nullptr},
        {"# comment", true, nullptr},
        {"", false, "The line provided to parse in IniFileSection was empty!"},
        {" \r\n", false, "The line provided to parse in IniFileSection was empty!"},
        {"[x]", false, "The line provided to IniFileSection appears to be the start of a new INI section!"},
        {"word", false, "The line provided to IniFileSection doesn't appear to be an attribute value pair!"},
        {"=v", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.mark();
        IniFileSection section("s");
        EXPECT_EQ(section.parseLine(c.line), c.ok);
        EXPECT_EQ(log.errors(), c.error == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.error});
        // An accepted comment stores nothing, so success alone does not mean that the count went
        // up. A refused line leaves the section empty.
        EXPECT_EQ(section.getContainedCount(), c.ok && c.line[0] != '#' ? 1u : 0u);
    }
}

// Repeated attributes are stored side by side. Reading and writing both stop at the first match,
// so the second "a" can be seen only in the name list and the rendered text.
TEST(IniFileSectionTest, RepeatedNamesAreKeptAndOnlyTheFirstAnswers) {
    IniFileSection section("s");
    ASSERT_TRUE(section.parseLine("a=1"));
    ASSERT_TRUE(section.parseLine("a=2"));
    ASSERT_TRUE(section.parseLine("b=3"));
    EXPECT_EQ(section.getAllAttributeNames(), (std::vector<std::string>{"a", "a", "b"}));
    std::string value;
    ASSERT_TRUE(section.getValueForAttributeName("a", value));
    EXPECT_EQ(value, "1");
    // Only the first "a" changes, and "a=2" keeps its value and position.
    ASSERT_TRUE(section.setValueForAttributeName("a", "x", false));
    EXPECT_EQ(section.toString(), "[s]\na=x\na=2\nb=3\n");
    // A new attribute goes to the end, after the existing pairs.
    ASSERT_TRUE(section.setValueForAttributeName("c", "4", true));
    EXPECT_EQ(section.toString(), "[s]\na=x\na=2\nb=3\nc=4\n");
}

// A pair splits at the first "=" and trims both sides. It must have a name, but may have an empty
// value.
TEST(AttributeValuePairTest, LineGrammar) {
    struct Case {
        const char* line;
        bool ok;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"key = a=b ", true, "key", "a=b"},
        {"key=", true, "key", ""},
        {"key==x", true, "key", "=x"},
        {"\tkey\t=\tvalue\r", true, "key", "value"},
        {"a = b # c", true, "a", "b # c"},
        {"=value", false, "old", "keep"},
        {" = value", false, "old", "keep"},
        {"novalue", false, "old", "keep"},
        {"   ", false, "old", "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Starting with known contents shows that a refused line changes neither half: name and
        // value stay "old" and "keep".
        AttributeValuePair pair("old", "keep");
        EXPECT_EQ(pair.parseLine(c.line), c.ok);
        EXPECT_EQ(pair.getName(), c.name);
        EXPECT_EQ(pair.getValue(), c.value);
    }
    AttributeValuePair pair;
    // The first fragment is taken as the name and dropped, and the others are joined with "=". A
    // lone fragment leaves nothing, while "b", "" and "c" give "b==c", the empty fragment keeping
    // its place between two separators.
    EXPECT_EQ(pair.reassembleLineFragments({"a"}), "");
    EXPECT_EQ(pair.reassembleLineFragments({"a", "b", "", "c"}), "b==c");
    EXPECT_EQ(AttributeValuePair("n", "v").toString(), "n=v\n");
}

} // namespace
} // namespace nrv
