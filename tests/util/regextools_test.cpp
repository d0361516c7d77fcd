/*
 * Pins down a PCRE2 wrapper that matches, replaces and applies rules written like s/a/b/g. A rule
 * is split at its slashes, its flags end up in an option group around the pattern, and the
 * replacement runs on that wrapped pattern; the splitting and flag helpers are also tested alone.
 * Failures come back as false, an empty text or a negative code, so the tests read the captured
 * log to tell the causes apart. Calling mark() before a step keeps earlier lines out of the next
 * comparison.
 */
#include "util/regextools.h"

#include "tests/util/capturedlog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nrv {
namespace {

using test::CapturedLog;

// Start-up optimisations off, so the missing "c" is found by backtracking into the limit.
constexpr const char* kLimitedPattern = "(*NO_START_OPT)(*LIMIT_MATCH=10)(a+)+c";

TEST(RegexToolsTest, MatchAnswersOnlyForRealMatches) {
    CapturedLog log;
    struct Case {
        const char* source;
        const char* pattern;
        bool want;
    };
    const Case cases[] = {
        {"abc", "", true},       // an empty pattern matches anything
        {"abc", "b", true},      {"abc", "^b", false},      {"ABC", "(?i)abc", true},
        {"user.name", "^[a-z]+\\.[a-z]+$", true},           {"", "^$", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " ~ " + c.pattern);
        RegexTools tools;
        EXPECT_EQ(tools.regexMatch(c.source, c.pattern), c.want);
    }
    // A plain non-match, which the table includes, must not be logged as an error.
    EXPECT_TRUE(log.errors().empty());
}

TEST(RegexToolsTest, NoMatchLogsTheDebugLineNamingThePattern) {
    CapturedLog log;
    RegexTools tools;
    EXPECT_FALSE(tools.regexMatch("abc", "x"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "*DEBUG* The source string did not contain any values that matched the regex of 'x'."});
}

TEST(RegexToolsTest, PatternThatDoesNotCompileRefusesWithTwoErrors) {
    CapturedLog log;
    RegexTools tools;
    // Asking the tools for the message keeps the test independent of the wording in the installed
    // PCRE2 library.
    const std::string compileMessage = tools.pcre2ErrorToString(PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS);
    // A pattern that does not compile gives -1000. regexMatch() below turns the same value into
    // its second error line.
    EXPECT_EQ(tools.regexMatchIntResult("abc", "("), -1000);
    // The call above has already logged its own compile error, which would otherwise add a third
    // line to the exact comparison.
    log.mark();
    EXPECT_FALSE(tools.regexMatch("abc", "("));
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Unable to compile pre-credential regex!  Error " + compileMessage,
                                                      "Error running regex match.  Error code : -1000"}));
}

TEST(RegexToolsTest, IntResultIsPcre2sOwn) {
    CapturedLog log;
    RegexTools tools;
    // PCRE2 returns the highest matched group number plus one: 1 for a match without groups, 3
    // when both groups of "(a)(b)" take part.
    EXPECT_EQ(tools.regexMatchIntResult("abc", "b"), 1);
    EXPECT_EQ(tools.regexMatchIntResult("abc", "(a)(b)"), 3);
    EXPECT_EQ(tools.regexMatchIntResult("abc", "x"), PCRE2_ERROR_NOMATCH);
    // A pattern that compiles but fails while matching: backtracking over a tiny match limit.
    EXPECT_EQ(tools.regexMatchIntResult("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", kLimitedPattern),
              PCRE2_ERROR_MATCHLIMIT);
    // The handles are reused and released call after call; nothing leaks (checked under ASan).
    tools.freePcrePointers();
    // The second release finds nothing left to free and must do no harm.
    tools.freePcrePointers();
}

TEST(RegexToolsTest, MatchingErrorIsLoggedWithItsCode) {
    CapturedLog log;
    RegexTools tools;
    EXPECT_FALSE(tools.regexMatch("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", kLimitedPattern));
    // -47 is the value of PCRE2_ERROR_MATCHLIMIT.
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Error running regex match.  Error code : -47"});
}

TEST(RegexToolsTest, ReplacementRulesRewriteAndLogTheWrappedPattern) {
    CapturedLog log;
    struct Case {
        const char* source;
        const char* rule;
        const char* want;
        const char* wrapped;
    };
    // Flags before the first slash and after the last one are merged in the fixed order s, x, m,
    // i, and those not given follow the minus sign: "sxm/a/c/gi" becomes (?sxmi-:a). The leading
    // "s" is thus also the option that lets a dot match a newline, and "/a/b/" goes without it.
    // The "g" stays out of the group and decides whether one match or all are replaced.
    const Case cases[] = {
        {"john.smith", "s/\\./_/g", "john_smith", "(?s-xmi:\\.)"},
        {"Alice", "s/alice/bob/i", "bob", "(?si-xm:alice)"},
        {"Alice", "s/alice/bob/", "Alice", "(?s-xmi:alice)"},
        {"a/b", "s/a\\/b/c/", "c", "(?s-xmi:a\\/b)"},
        {"abc", "/a/b/", "bbc", "(?-sxmi:a)"},
        {"aaa", "s/a/b/", "baa", "(?s-xmi:a)"},
        {"aaa", "s/a/b/g", "bbb", "(?s-xmi:a)"},
        {"aaa", "s/a/b/gs", "bbb", "(?s-xmi:a)"},  // a trailing "s" changes nothing
        {"ab", "s/a b/X/x", "X", "(?sx-mi:a b)"},
        {"ab", "sx/a b/X/", "X", "(?sx-mi:a b)"},
        {"a\nb", "s/^b/X/m", "a\nX", "(?sm-xi:^b)"},
        {"a\nb", "s/^b/X/", "a\nb", "(?s-xmi:^b)"},
        {"AB", "sxm/a/c/gi", "cB", "(?sxmi-:a)"},
        {"john.smith@realm", "s/@.*$//", "john.smith", "(?s-xmi:@.*$)"},
        {"ab", "s/(a)(b)/$2$1/", "ba", "(?s-xmi:(a)(b))"},
        {"a", "s/a/x\\\\y/", "x\\y", "(?s-xmi:a)"},  // the doubled backslash of the output collapses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " with " + c.rule);
        log.mark();
        RegexTools tools;
        EXPECT_EQ(tools.parsedReplacementRegex(c.source, c.rule), c.want);
        EXPECT_TRUE(log.contains(std::string("*DEBUG* Remapped regex to match on : ") + c.wrapped));
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST(RegexToolsTest, MalformedRulesGiveAnEmptyTextWithTheirPartCount) {
    CapturedLog log;
    struct Case {
        const char* rule;
        const char* count;
    };
    // A full rule has exactly four parts, the last one possibly empty: "s/a/b/" gives s, a, b and
    // "". Without the final slash there are three, and escaped slashes do not split, so the last
    // entry counts as one part.
    const Case cases[] = {{"s/a/b", "3"}, {"s/a/b/c/d", "5"}, {"sab", "1"}, {"s\\/a\\/b\\/", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        log.mark();
        RegexTools tools;
        EXPECT_EQ(tools.parsedReplacementRegex("abc", c.rule), "");
        EXPECT_EQ(log.errors(), std::vector<std::string>{
                                    std::string("Regex '") + c.rule +
                                    "' doesn't appear to have enough parts to make up a fully formed replacement "
                                    "regex!  (Expected 4, got " +
                                    c.count + ")"});
    }
}

TEST(RegexToolsTest, BlankSourceOrRuleReturnsTheSourceUnchanged) {
    CapturedLog log;
    RegexTools tools;
    EXPECT_EQ(tools.parsedReplacementRegex("", "s/a/b/"), "");
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "<WARNING> No source string was specified in the call to parsedReplacementRegex()!"});
    log.mark();
    // A blank source comes back before the rule is applied, although the pattern " " would match
    // in it.
    EXPECT_EQ(tools.parsedReplacementRegex(" \t", "s/ /b/"), " \t");
    log.mark();
    EXPECT_EQ(tools.parsedReplacementRegex("abc", "  "), "abc");
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"*DEBUG* No regex provided for replacement.  Returning original string."});
}

TEST(RegexToolsTest, RuleWithBrokenPatternGivesAnEmptyText) {
    CapturedLog log;
    RegexTools tools;
    // The rule splits into four good parts, so the failure comes from compiling "(" and not from
    // the part count.
    EXPECT_EQ(tools.parsedReplacementRegex("abc", "s/(/x/"), "");
    const std::vector<std::string> errors = log.errors();
    // The checks below index the list, so a wrong size has to end the test here.
    ASSERT_EQ(errors.size(), 2u);
    // rfind() with position 0 can match only at the start, which makes it a prefix test. The rest
    // of the line is PCRE2's own wording.
    EXPECT_EQ(errors[0].rfind("Unable to compile pre-credential regex!  Error ", 0), 0u);
    // The -1000 for the failed compile is passed on as if it were a PCRE2 code, and PCRE2 has no
    // text for it.
    EXPECT_EQ(errors[1], "PCRE2 error : Unknown error -1000");
}

TEST(RegexToolsTest, ReplaceCollapsesDoubledBackslashesOfTheOutput) {
    CapturedLog log;
    struct Case {
        const char* replacement;
        const char* want;
    };
    // The literals double each backslash, so "x\\\\y" holds two. Pairs collapse from the left and
    // an odd one stays: three are one pair and a single, which leaves two.
    const Case cases[] = {
        {"x\\y", "x\\y"},          // one stays one
        {"x\\\\y", "x\\y"},        // two become one
        {"x\\\\\\y", "x\\\\y"},    // three become two
        {"x\\\\\\\\y", "x\\\\y"},  // four become two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        RegexTools tools;
        EXPECT_EQ(tools.regexReplace("-a-", "a", c.replacement, false), std::string("-") + c.want + "-");
    }
}

TEST(RegexToolsTest, ReplaceErrorsGiveAnEmptyText) {
    CapturedLog log;
    RegexTools tools;
    // No match: the source exactly as given, without a line from the replacement.
    EXPECT_EQ(tools.regexReplace("abc", "x", "y", true), "abc");
    EXPECT_TRUE(log.errors().empty());

    // An output over 1023 characters does not fit the buffer.
    log.mark();
    // The last argument asks for all matches to be replaced: 600 characters become 1200. With a
    // single replacement the result would be 601 characters and would fit.
    EXPECT_EQ(tools.regexReplace(std::string(600, 'a'), "a", "bb", true), "");
    EXPECT_EQ(log.errors(), std::vector<std::string>{"PCRE substitute error : " +
                                                     tools.pcre2ErrorToString(PCRE2_ERROR_NOMEMORY)});

    // Exactly 1023 characters still fit.
    EXPECT_EQ(tools.regexReplace(std::string(1022, 'a'), "^a", "bb", false), "bb" + std::string(1021, 'a'));

    // A replacement that PCRE2 refuses.
    log.mark();
    // $9 refers to a group that the pattern "b" does not have.
    EXPECT_EQ(tools.regexReplace("abc", "b", "$9", false), "");
    // errors()[0] below needs at least one entry to exist.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0].rfind("PCRE substitute error : ", 0), 0u);
}

TEST(RegexToolsTest, EscapeAwareSplit) {
    struct Case {
        const char* text;
        std::vector<std::string> want;
    };
    // A slash splits unless the character before it is a backslash and the one before that is not.
    // The backslash stays in the part, so the pattern still holds its escape. Separators at either
    // end give empty parts, and an empty text gives one empty part rather than none.
    const Case cases[] = {
        {"", {""}},
        {"a//b", {"a", "", "b"}},
        {"/a", {"", "a"}},
        {"a/", {"a", ""}},
        {"s/a/b/g", {"s", "a", "b", "g"}},
        {"a\\/b", {"a\\/b"}},                  // one backslash escapes
        {"a\\\\/b", {"a\\\\", "b"}},           // two do not
        {"a\\\\\\/b", {"a\\\\\\", "b"}},       // only two characters are looked at: three do not either
        {"\\/a", {"\\/a"}},
    };
    RegexTools tools;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tools.regexAwareSplitString(c.text, '/'), c.want);
    }
}

TEST(RegexToolsTest, FlagPartsAndFlagSearch) {
    RegexTools tools;
    EXPECT_EQ(tools.getFlagsStringPart({"s", "a", "b", "g"}, true), "s");
    // false asks for the flags that are missing, in the same fixed order. "g" is not one of the
    // four letters and appears in neither answer.
    EXPECT_EQ(tools.getFlagsStringPart({"s", "a", "b", "g"}, false), "xmi");
    EXPECT_EQ(tools.getFlagsStringPart({"S", "a", "b", "I"}, true), "");  // letters are case-sensitive
    // The first and fourth parts are searched, and the order of the result does not follow the
    // input: "ixm" gives "xmi".
    EXPECT_EQ(tools.getFlagsStringPart({"", "a", "b", "ixm"}, true), "xmi");
    // With fewer than four parts there is no trailing flag part to read, so the answer is empty
    // even though "s" is present.
    EXPECT_EQ(tools.getFlagsStringPart({"s", "a"}, true), "");
    EXPECT_TRUE(tools.stringContainsFlag("gi", 'i'));
    EXPECT_FALSE(tools.stringContainsFlag("", 'g'));
}

TEST(RegexToolsTest, ErrorTexts) {
    RegexTools tools;
    PCRE2_UCHAR buffer[256];
    ASSERT_GT(pcre2_get_error_message(PCRE2_ERROR_NOMATCH, buffer, sizeof(buffer)), 0);
    // -1 is the value of PCRE2_ERROR_NOMATCH.
    EXPECT_EQ(tools.pcre2ErrorToString(-1), reinterpret_cast<const char*>(buffer));
    ASSERT_GT(pcre2_get_error_message(PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(tools.pcre2ErrorToString(PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS),
              reinterpret_cast<const char*>(buffer));

    struct Case {
        int code;
        const char* want;
    };
    // PCRE2 numbers its compile errors from 100 upwards and its matching errors from -1 downwards.
    // 5 and 99 fall in the gap between them, while -1000 and 100000 lie beyond both ranges, so
    // these get the fallback text with the number.
    const Case cases[] = {
        {0, "No error"}, {5, "Unknown error 5"}, {99, "Unknown error 99"}, {-1000, "Unknown error -1000"},
        {100000, "Unknown error 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(tools.pcre2ErrorToString(c.code), c.want);
    }
}

} // namespace
} // namespace nrv
