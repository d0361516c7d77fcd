// The tokenizer byte by byte: tokens, counters, references, stack limit.
#include "config/yxml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds what one run produced. The token strings are copies and stay valid; errorAt is also 0 when
// nothing failed, so error has to be checked first.
struct Tokenized {
    std::vector<std::string> tokens;  // "code:text" per token; text where the token carries one
    int error = 0;                    // first negative result, 0 when none
    size_t errorAt = 0;               // index of the byte that gave it
    yxml_parser parser;
};

// Feeds doc until the first negative result. Text pieces are reported as they come.
Tokenized tokenize(const std::string& doc, size_t stackSize = YXML_DEFAULT_STACK_SIZE)
{
    Tokenized run;
    // The names in the returned parser point into this buffer, so it must outlive the call. The
    // next call overwrites it, so read them before tokenizing again.
    static std::vector<char> stack;
    // The non-zero fill means that names read back correctly only if the tokenizer writes its own
    // terminators.
    stack.assign(stackSize, 'x');
    yxml_init(&run.parser, stack.data(), stackSize);
    for (size_t i = 0; i < doc.size(); ++i) {
        // Without the cast, UTF-8 bytes would be passed as negative numbers where char is signed.
        int r = yxml_parse(&run.parser, static_cast<unsigned char>(doc[i]));
        if (r < 0) {
            run.error = r;
            run.errorAt = i;
            break;
        }
        switch (r) {
        case yxml_none:
            break;
        case yxml_element_start:
            run.tokens.push_back("1:" + std::string(run.parser.element_name));
            break;
        case yxml_element_end:
            // The closed name is already off the stack when the end is reported, so this shows the
            // parent: closing b inside a gives 3:a, and closing the root gives 3: with no name.
            run.tokens.push_back("3:" + std::string(run.parser.element_name));
            break;
        case yxml_attribute_start:
        case yxml_attribute_end:
            run.tokens.push_back(std::to_string(r) + ":" + run.parser.attribute_name);
            break;
        case yxml_pi_start:
            run.tokens.push_back("7:" + std::string(run.parser.pi_target));
            break;
        case yxml_pi_end:
            run.tokens.push_back("9");
            break;
        default:
            // Covers the codes that carry data: 2 for element text, 5 for attribute values and 8
            // for processing instructions. The data changes with later tokens, so it is copied at
            // once.
            run.tokens.push_back(std::to_string(r) + ":" + run.parser.token_data);
            break;
        }
    }
    return run;
}

using Tokens = std::vector<std::string>;

TEST(YxmlTest, InitLeavesEmptyNamesAtLineOne)
{
    yxml_parser p;
    char stack[16];
    yxml_init(&p, stack, sizeof(stack));
    EXPECT_STREQ(p.element_name, "");
    EXPECT_STREQ(p.attribute_name, "");
    EXPECT_STREQ(p.pi_target, "");
    EXPECT_EQ(p.line, 1u);
    EXPECT_EQ(p.column, 0u);
    EXPECT_EQ(p.byte_total, 0u);
    // A document without any element is incomplete, even before the first byte.
    EXPECT_EQ(yxml_eof(&p), yxml_error_eof);
}

TEST(YxmlTest, TokensOfAnElementWithAttributesAndText)
{
    Tokenized run = tokenize("<a x='1' y = \"2\">hi<b/></a>");
    EXPECT_EQ(run.error, 0);
    EXPECT_EQ(run.tokens, (Tokens{"1:a", "4:x", "5:1", "6:x", "4:y", "5:2", "6:y", "2:h", "2:i", "1:b", "3:a",
                                  "3:"}));
    EXPECT_EQ(yxml_eof(&run.parser), 0);
}

TEST(YxmlTest, EndTagClosesAtSpaceAndEpilogAcceptsOnlyMisc)
{
    Tokenized closed = tokenize("<a></a >");
    EXPECT_EQ(closed.error, 0);
    EXPECT_EQ(closed.tokens, (Tokens{"1:a", "3:"}));
    EXPECT_EQ(yxml_eof(&closed.parser), 0);

    Tokenized misc = tokenize("<a/>  <!-- c --> <?pi x?>\n");
    EXPECT_EQ(misc.error, 0);
    EXPECT_EQ(misc.tokens, (Tokens{"1:a", "3:", "7:pi", "8:x", "9"}));

    struct Case { const char* doc; size_t at; };
    // In the second case the opening bracket at index 4 is still allowed, as a comment or
    // processing instruction could follow; only the b at index 5 fails.
    const Case bad[] = {{"<a/>x", 4}, {"<a/><b/>", 5}, {"<a></a > t", 9}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.doc);
        Tokenized r = tokenize(c.doc);
        EXPECT_EQ(r.error, yxml_error_syntax);
        EXPECT_EQ(r.errorAt, c.at);
    }
}

TEST(YxmlTest, MismatchedEndTags)
{
    struct Case { const char* doc; size_t at; };
    // A wrong letter fails where it stands, at 5 or 6. A name that is too short fails only at the
    // closing bracket, at 7, where its end becomes known.
    const Case cases[] = {{"<a></b>", 5}, {"<ab></a>", 7}, {"<a></ab>", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        Tokenized r = tokenize(c.doc);
        EXPECT_EQ(r.error, yxml_error_close);
        EXPECT_EQ(r.errorAt, c.at);
    }
}

TEST(YxmlTest, AttributeValueWhitespaceAndLessThan)
{
    Tokenized r = tokenize("<a v='x\ty\nz w'/>");
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.tokens, (Tokens{"1:a", "4:v", "5:x", "5: ", "5:y", "5: ", "5:z", "5: ", "5:w", "6:v", "3:"}));

    Tokenized crlf = tokenize("<a v='x\r\ny'/>");
    // Carriage return and line feed together give one space, not two.
    EXPECT_EQ(crlf.tokens, (Tokens{"1:a", "4:v", "5:x", "5: ", "5:y", "6:v", "3:"}));

    Tokenized lt = tokenize("<a v='<'/>");
    EXPECT_EQ(lt.error, yxml_error_syntax);
    EXPECT_EQ(lt.errorAt, 6u);
}

TEST(YxmlTest, References)
{
    struct Case { const char* ref; int error; const char* text; };
    // Valid numbers come out as UTF-8: E9 becomes the two bytes C3 A9. Names are limited to seven
    // bytes, so #x10000 just fits, while #1114111 is too long although its number is a valid code
    // point. Surrogates, FFFE and 0 are refused, and named entities are case-sensitive.
    const Case cases[] = {
        {"&#65;", 0, "A"},
        {"&#x41;", 0, "A"},
        {"&#x4a;", 0, "J"},
        {"&lt;", 0, "<"},
        {"&gt;", 0, ">"},
        {"&amp;", 0, "&"},
        {"&apos;", 0, "'"},
        {"&quot;", 0, "\""},
        {"&#xE9;", 0, "\xC3\xA9"},
        {"&#xE000;", 0, "\xEE\x80\x80"},
        {"&#x10000;", 0, "\xF0\x90\x80\x80"},
        {"&#X41;", yxml_error_reference, ""},
        {"&#1114111;", yxml_error_reference, ""},  // eight bytes of name
        {"&#xD800;", yxml_error_reference, ""},
        {"&#xFFFE;", yxml_error_reference, ""},
        {"&#0;", yxml_error_reference, ""},
        {"&#;", yxml_error_reference, ""},
        {"&#x;", yxml_error_reference, ""},
        {"&#12a;", yxml_error_reference, ""},
        {"&nbsp;", yxml_error_reference, ""},
        {"&LT;", yxml_error_reference, ""},
        {"&;", yxml_error_reference, ""},
        {"&a b;", yxml_error_syntax, ""},
    };
    for (const Case& c : cases) {
        for (bool inAttribute : {false, true}) {
            std::string doc = inAttribute ? std::string("<r a='") + c.ref + "'/>" : std::string("<r>") + c.ref + "</r>";
            SCOPED_TRACE(doc);
            Tokenized r = tokenize(doc);
            EXPECT_EQ(r.error, c.error);
            if (c.error == 0) {
                const std::string want = std::string(inAttribute ? "5:" : "2:") + c.text;
                ASSERT_GE(r.tokens.size(), 3u);
                // Inside an attribute the tokens for r and the attribute name come first, so the
                // value is at index 2; in text only r precedes it.
                EXPECT_EQ(r.tokens[inAttribute ? 2 : 1], want);
            }
        }
    }
}

TEST(YxmlTest, CDataSectionsAndBrackets)
{
    Tokenized r = tokenize("<a><![CDATA[x]]]></a>");
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.tokens, (Tokens{"1:a", "2:x", "2:]", "3:"}));

    Tokenized markup = tokenize("<a><![CDATA[<&]x]]y]]></a>");
    // A closing bracket is held back until the next bytes show whether the section ends. If it
    // does not, the held brackets arrive together with the next byte, so one token can carry three
    // bytes.
    EXPECT_EQ(markup.tokens, (Tokens{"1:a", "2:<", "2:&", "2:]x", "2:]]y", "3:"}));

    EXPECT_EQ(tokenize("<a><![CDAT x").error, yxml_error_syntax);
}

TEST(YxmlTest, ProcessingInstructions)
{
    Tokenized r = tokenize("<a><?pi a?" "?></a>");
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.tokens, (Tokens{"1:a", "7:pi", "8:a", "8:?", "9", "3:"}));
    EXPECT_STREQ(r.parser.pi_target, "");

    EXPECT_EQ(tokenize("<a><?p?></a>").tokens, (Tokens{"1:a", "7:p", "9", "3:"}));
    EXPECT_EQ(tokenize("<a><?pi x?y?></a>").tokens, (Tokens{"1:a", "7:pi", "8:x", "8:?y", "9", "3:"}));

    for (const char* doc : {"<a><?xml x?></a>", "<a><?XmL?></a>", "<?xyz?><a/>", "<a/><?xml ?>"}) {
        SCOPED_TRACE(doc);
        EXPECT_EQ(tokenize(doc).error, yxml_error_syntax);
    }
}

TEST(YxmlTest, PrologDeclarationDoctypeAndComments)
{
    // Inside a DOCTYPE, a closing angle bracket within quotes, a comment or a processing
    // instruction does not end the declaration.
    const char* good[] = {
        "<?xml version='1.0'?><a/>",
        "<?xml version=\"1.1\" encoding='UTF-8' standalone='yes'?>\n<a/>",
        "<?xml version='1.0' standalone='no' ?><a/>",
        "\xEF\xBB\xBF<?xml version='1.0'?><a/>",
        "  \n<?xml version='1.0'?><a/>",
        "<!-- c --><!DOCTYPE a [ <!ENTITY x '>'> <!-- > --> <?p >?> ]><!DOCTYPE b><a/>",
        "<!DOCTYPE a SYSTEM \"x>y\"><a/>",
    };
    for (const char* doc : good) {
        SCOPED_TRACE(doc);
        Tokenized r = tokenize(doc);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(yxml_eof(&r.parser), 0);
    }
    // The version is required, must come first and needs a digit after 1. and encoding has to
    // stand before standalone.
    const char* bad[] = {
        "<?xml?><a/>",
        "<?xml version='2.0'?><a/>",
        "<?xml version='1.'?><a/>",
        "<?xml encoding='UTF-8'?><a/>",
        "<?xml version='1.0' standalone='yes' encoding='UTF-8'?><a/>",
        "<?xml version='1.0' encoding='8bit'?><a/>",
        "<?xml version='1.0' standalone='maybe'?><a/>",
        "<a/><?xml version='1.0'?>",
        "<!-- a -- b --><a/>",
        "x<a/>",
        "\xEF\xBB<a/>",
    };
    for (const char* doc : bad) {
        SCOPED_TRACE(doc);
        EXPECT_EQ(tokenize(doc).error, yxml_error_syntax);
    }
}

TEST(YxmlTest, LineColumnAndByteCounters)
{
    struct Case { const char* doc; uint32_t line; uint64_t column; uint64_t total; };
    // CR LF counts as one line break, but two CRs as two. The column starts at 0 on the first line
    // and at 1 after a break, so b in the first row is at column 2; the total still counts both
    // break bytes.
    const Case cases[] = {
        {"a\r\nb", 2, 2, 4},
        {"a\rb", 2, 2, 3},
        {"a\nb", 2, 2, 3},
        {"abcd", 1, 4, 4},
        {"a\n\nb", 3, 2, 4},
        {"a\r\rb", 3, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        yxml_parser p;
        char stack[64];
        yxml_init(&p, stack, sizeof(stack));
        // Results are ignored, as the letters are errors outside an element; the counters advance
        // all the same.
        for (const char* s = c.doc; *s; ++s)
            yxml_parse(&p, static_cast<unsigned char>(*s));
        EXPECT_EQ(p.line, c.line);
        EXPECT_EQ(p.column, c.column);
        EXPECT_EQ(p.byte_total, c.total);
    }
}

TEST(YxmlTest, NulByteIsAnErrorThatCountsNothing)
{
    yxml_parser p;
    char stack[64];
    yxml_init(&p, stack, sizeof(stack));
    for (char c : std::string("<a>x"))
        yxml_parse(&p, static_cast<unsigned char>(c));
    // The four bytes before the NUL remain the total, and the column does not move either.
    EXPECT_EQ(yxml_parse(&p, 0), yxml_error_syntax);
    EXPECT_EQ(p.byte_total, 4u);
    EXPECT_EQ(p.column, 4u);
    EXPECT_EQ(yxml_parse(&p, 256), yxml_error_syntax);  // only the low byte counts
}

TEST(YxmlTest, StackLimitOnNames)
{
    const std::string fits(8190, 'n');
    Tokenized ok = tokenize("<" + fits + "/>");
    EXPECT_EQ(ok.error, 0);
    EXPECT_EQ(ok.tokens.front(), "1:" + fits);

    Tokenized full = tokenize("<" + std::string(8191, 'n') + "/>");
    EXPECT_EQ(full.error, yxml_error_stack);
    EXPECT_EQ(full.errorAt, 8191u);

    // Element names, attribute name and terminators share the 8191 usable bytes.
    Tokenized attribute = tokenize("<" + std::string(8000, 'e') + " " + std::string(190, 'a') + "='v'/>");
    // 8000 and 190 name bytes plus two terminators make 8192, one more than fits.
    EXPECT_EQ(attribute.error, yxml_error_stack);

    // Deep nesting runs out of stack, never of memory.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<e>";
    // Each open e takes two bytes, its letter and a terminator, so the space ends after 4095
    // levels, well before 5000.
    Tokenized nested = tokenize(deep);
    EXPECT_EQ(nested.error, yxml_error_stack);

    // A stack too small for any name refuses the first one.
    EXPECT_EQ(tokenize("<a/>", 2).error, yxml_error_stack);
    EXPECT_EQ(tokenize("<a/>", 0).error, yxml_error_stack);
    // Three bytes are the least for a one-letter name: one is set aside, the others hold the
    // letter and its terminator.
    EXPECT_EQ(tokenize("<a/>", 3).error, 0);
}

TEST(YxmlTest, AttributeNameStaysReadableThroughItsEnd)
{
    Tokenized r = tokenize("<a long_name='v' b='w'>");
    EXPECT_EQ(r.tokens, (Tokens{"1:a", "4:long_name", "5:v", "6:long_name", "4:b", "5:w", "6:b"}));
    EXPECT_STREQ(r.parser.element_name, "a");
}

TEST(YxmlTest, NestedElementNamesFollowTheStack)
{
    Tokenized r = tokenize("<root><child><leaf/></child><other></other></root>");
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.tokens,
              (Tokens{"1:root", "1:child", "1:leaf", "3:child", "3:root", "1:other", "3:root", "3:"}));
}

TEST(YxmlTest, Utf8BytesPassThroughNamesAndText)
{
    Tokenized r = tokenize("<\xC3\xA9l>\xE2\x82\xAC</\xC3\xA9l>");
    EXPECT_EQ(r.error, 0);
    // Text arrives byte by byte, so the three bytes of one character are three tokens that the
    // caller must join; the name comes whole.
    EXPECT_EQ(r.tokens, (Tokens{"1:\xC3\xA9l", "2:\xE2", "2:\x82", "2:\xAC", "3:"}));
}

TEST(YxmlTest, EmptyOrUnfinishedDocumentOnlyFailsAtEof)
{
    for (const char* doc : {"", "<a>", "<a><b>text", "<!-- open"}) {
        SCOPED_TRACE(doc);
        Tokenized r = tokenize(doc);
        EXPECT_EQ(r.error, 0);
        // Missing end tags or an open comment give no error while bytes are fed, so a caller who
        // needs a complete document must ask yxml_eof() afterwards.
        EXPECT_EQ(yxml_eof(&r.parser), yxml_error_eof);
    }
}

}  // namespace
