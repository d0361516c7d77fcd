/*
 * Checks how XML text becomes a tree of XmlData nodes and how such a tree is searched. XmlParser
 * takes a string or a file and returns the root; its handlers can also be called directly with the
 * list of open tag names. The parser keeps its tree between calls: a later document is added to
 * it, a failed one frees it, and an empty text hands back the current root, which the tests use as
 * a probe. Unrelated cases therefore need a parser of their own.
 */
#include "config/xmlparser.h"

#include "config/xmldata.h"
#include "config/xmldatautils.h"
#include "tests/util/capturedlog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nrv {
namespace {

using test::CapturedLog;

const std::string kXml = std::string(NRV_TEST_SOURCE_DIR) + "/data/xml/";

std::vector<std::string> attributeNames(XmlData* node) {
    std::vector<std::string> names;
    std::vector<std::string> values;
    EXPECT_TRUE(node->getAttributesAsVectors(names, values));
    return names;
}

// Attributes come back sorted by name, not in document order: b stands first in the text, yet the
// result is a, b with 1, 2.
TEST(XmlParserTest, ReadsElementsTextAndAttributes) {
    CapturedLog log;
    XmlParser parser;
    XmlData* root = parser.parseString("<r b=\"2\" a='1'>text</r>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "r");
    EXPECT_EQ(root->value(), "text");
    EXPECT_EQ(root->parentNode(), nullptr);
    // The stale entries must be gone afterwards, which shows that the call replaces the contents
    // of both vectors instead of appending.
    std::vector<std::string> names{"stale"};
    std::vector<std::string> values{"stale"};
    EXPECT_TRUE(root->getAttributesAsVectors(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(parser.failureReason(), 0);
    EXPECT_TRUE(log.errors().empty());
}

TEST(XmlParserTest, DocumentFileBuildsTheTree) {
    CapturedLog log;
    XmlParser parser;
    XmlData* root = parser.parseFile(kXml + "document.xml");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->childCount(), 3u);
    EXPECT_EQ(root->attributeByName("version"), "2");
    // The tokenizer resolves one level of references and the model one more.
    EXPECT_EQ(root->attributeByName("name"), "r &lt; x");

    // The one text buffer gives each element the indentation in front of its start tag, and
    // whitespace that no element took moves on to the next stored text.
    XmlData* first = XmlDataUtils::findByPath(root, "root/item");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->attributeByName("id"), "1");
    EXPECT_EQ(first->value(), "\n\tfirst");
    EXPECT_EQ(first->parentNode(), root);
    ASSERT_NE(root->childAt(1), nullptr);
    EXPECT_EQ(root->childAt(1)->value(), "\n\tsecond <b>");
    XmlData* leaf = XmlDataUtils::findByPath(root, "/root/group/leaf");
    ASSERT_NE(leaf, nullptr);
    // Three pieces meet here: \n\t in front of group, \n\t\t in front of leaf, and the text x. The
    // group stored no text, so its indentation was still waiting.
    EXPECT_EQ(leaf->value(), "\n\t\n\t\tx");
    XmlData* empty = XmlDataUtils::findByPath(root, "root/group/empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->value(), "");
    EXPECT_EQ(XmlDataUtils::findByPath(root, "root/group")->value(), "");
    EXPECT_EQ(root->value(), "\n\t\t\n\t\n\ttail\n");
    EXPECT_TRUE(log.errors().empty());
}

TEST(XmlParserTest, IndentedChildTakesTheLineBreakAndTab) {
    CapturedLog log;
    XmlParser parser;
    XmlData* root = parser.parseString("<r>\n\t<c>x</c>\n</r>");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 1u);
    EXPECT_EQ(root->childAt(0)->value(), "\n\tx");
    EXPECT_EQ(root->value(), "");
}

TEST(XmlParserTest, DocumentThatStopsEarlyKeepsTheOpenElements) {
    CapturedLog log;
    XmlParser parser;
    // Running out of input is no failure, so the tree stays. The attribute is set once it is
    // complete, but the text still waits for an end tag, so c has an empty value.
    XmlData* root = parser.parseString("<r><c a='1'>text");
    ASSERT_NE(root, nullptr);
    XmlData* child = root->childByName("c");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->attributeByName("a"), "1");
    EXPECT_EQ(child->value(), "");
    EXPECT_EQ(root->value(), "");
}

// A text with no element neither fails nor changes the parser. The result is the current root:
// null for a new parser, the r node later on.
TEST(XmlParserTest, TextsWithoutElementsLeaveEverythingAsItWas) {
    CapturedLog log;
    XmlParser parser;
    EXPECT_EQ(parser.parseString(""), nullptr);
    EXPECT_EQ(parser.parseFile(kXml + "no-element.xml"), nullptr);
    EXPECT_EQ(parser.failureReason(), 0);
    EXPECT_TRUE(log.errors().empty());

    XmlData* root = parser.parseString("<r/>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(parser.parseString(""), root);  // the current root comes back
}

TEST(XmlParserTest, TokenizerErrorsFreeTheTreeWithTheirCode) {
    CapturedLog log;
    struct Case {
        const char* name;
        std::string text;
        int reason;
    };
    // Reason 7 is a wrong end tag, 6 a bad reference, 9 a syntax error and 8 a full name stack.
    // The NUL case passes its length of 8, because a string built from the literal alone would
    // stop at the NUL and leave an unfinished element, which is no error.
    const Case cases[] = {
        {"close tag mismatch", "<a><b>text</c></a>", 7},
        {"unknown entity", "<a>&nbsp;</a>", 6},
        {"bad character reference", "<a>&#xD800;</a>", 6},
        {"syntax", "<a><</a>", 9},
        {"second root", "<a/><b/>", 9},
        {"less-than in attribute", "<a x='<'/>", 9},
        {"NUL byte", std::string("<a>\0</a>", 8), 9},
        {"name stack exhausted", "<" + std::string(8191, 'n') + "/>", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failure reason outlives later successes, so a shared parser could still show the code
        // of the previous case.
        XmlParser parser;
        EXPECT_EQ(parser.parseString(c.text), nullptr);
        EXPECT_EQ(parser.failureReason(), c.reason);
        // The tree was freed: an empty text now gives no root.
        EXPECT_EQ(parser.parseString(""), nullptr);
    }
    // The model logs nothing of its own for tokenizer errors.
    EXPECT_TRUE(log.errors().empty());

    XmlParser parser;
    EXPECT_EQ(parser.parseFile(kXml + "mismatch.xml"), nullptr);
    EXPECT_EQ(parser.failureReason(), 7);
    // The reason stays until the next failure.
    ASSERT_NE(parser.parseString("<ok/>"), nullptr);
    EXPECT_EQ(parser.failureReason(), 7);
}

TEST(XmlParserTest, LongestNameThatFits) {
    CapturedLog log;
    XmlParser parser;
    // 8190 name bytes and one terminator fill the 8191 bytes available for names; one more letter
    // gives reason 8, as tested above.
    XmlData* root = parser.parseString("<" + std::string(8190, 'n') + "/>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name().size(), 8190u);
}

TEST(XmlParserTest, KeptTreeIsContinuedByTheNextDocument) {
    CapturedLog log;
    {
        // A closed root of the same name receives the next document below itself.
        XmlParser parser;
        ASSERT_NE(parser.parseString("<r/>"), nullptr);
        // A second document does not replace the first. Its root element is looked up by name in
        // the kept tree and added below the match, so the old r now holds a new r, which holds c.
        XmlData* root = parser.parseString("<r><c/></r>");
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->childCount(), 1u);
        EXPECT_EQ(root->childAt(0)->name(), "r");
        EXPECT_EQ(root->childAt(0)->parentNode(), root);
        ASSERT_EQ(root->childAt(0)->childCount(), 1u);
        EXPECT_EQ(root->childAt(0)->childAt(0)->name(), "c");
    }
    {
        // Another root name finds no place and frees the kept tree.
        XmlParser parser;
        ASSERT_NE(parser.parseString("<r/>"), nullptr);
        log.mark();
        // The kept root is r, so s has no place: the call logs one line, sets reason 2 and drops
        // the old tree. The same text then succeeds, as nothing is left to match.
        EXPECT_EQ(parser.parseString("<s/>"), nullptr);
        EXPECT_EQ(parser.failureReason(), 2);
        EXPECT_EQ(log.errors(), std::vector<std::string>{"Unable to locate the current element at : s"});
        EXPECT_EQ(parser.parseString(""), nullptr);

        XmlData* fresh = parser.parseString("<s/>");
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->name(), "s");
        parser.freeRootElementTree();
        EXPECT_EQ(parser.parseString(""), nullptr);
    }
}

TEST(XmlParserTest, LaterDuplicateAttributeWins) {
    CapturedLog log;
    XmlParser parser;
    // A repeated attribute is no error; the second a overwrites the first. The tab in b survives
    // because it is written as a reference, while the tokenizer turns a literal tab into a space.
    XmlData* root = parser.parseString("<r a='1' a='2' b='x&#9;y'/>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->attributeByName("a"), "2");
    EXPECT_EQ(root->attributeByName("b"), "x\ty");
}

// The handlers take the names of the open elements, outermost first, and the last name says which
// element is meant. Each refusal returns false and logs one line, so the messages follow the call
// order.
TEST(XmlParserTest, HandlersRefuseWhatDoesNotFitTheTree) {
    CapturedLog log;
    XmlParser parser;
    std::vector<std::string> none;
    EXPECT_FALSE(parser.startElement(none));
    std::vector<std::string> two{"a", "b"};
    EXPECT_FALSE(parser.startElement(two));
    std::vector<std::string> one{"a"};
    EXPECT_FALSE(parser.endElement(one));  // nothing is open
    EXPECT_FALSE(parser.handleAttribute(one, "x", "1"));
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{
                  "No element tags were provided in the call to startElement()!",
                  "There is no root element in memory, but the tags list contained more than one entry!  Cannot "
                  "continue!",
                  "The element name in our stack doesn't match the element name from our current pointer!  Stack : "
                  "'a'   Pointer : ''",
                  "Unable to add an attribute!  The element 'a' doesn't match our current element of ''!"}));

    ASSERT_NE(parser.parseString("<r><c>"), nullptr);
    log.mark();
    std::vector<std::string> wrong{"r", "x"};
    EXPECT_FALSE(parser.endElement(wrong));
    EXPECT_FALSE(parser.handleAttribute(wrong, "k", "v"));
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{
                  "The element name in our stack doesn't match the element name from our current pointer!  Stack : "
                  "'x'   Pointer : 'c'",
                  "Unable to add an attribute!  The element 'x' doesn't match our current element of 'c'!"}));
    // The last name now matches the open c. The handler itself turns the entity into a plain
    // ampersand, the second decoding after the tokenizer's.
    std::vector<std::string> right{"r", "c"};
    EXPECT_TRUE(parser.handleAttribute(right, "k", "&amp;"));
    EXPECT_EQ(parser.findCurrentElement(right)->attributeByName("k"), "&");
}

TEST(XmlParserTest, FileErrors) {
    CapturedLog log;
    XmlParser parser;
    EXPECT_EQ(parser.parseFile(" "), nullptr);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Unable to parse an XML file!  The file name was empty!"});
    log.mark();
    EXPECT_EQ(parser.parseFile(kXml + "missing.xml"), nullptr);
    ASSERT_FALSE(log.errors().empty());
    // Only the last line is compared, since lines from reading the file may come first. An
    // unreadable file leaves the failure reason at 0, so callers must check for null.
    EXPECT_EQ(log.errors().back(), "The file '" + kXml + "missing.xml' doesn't appear to contain any data!");
    EXPECT_EQ(parser.failureReason(), 0);
}

TEST(XmlDataUtilsTest, FindByPathAndStack) {
    CapturedLog log;
    XmlParser parser;
    XmlData* root = parser.parseString("<r><a>1</a><a>2</a><b><c>3</c></b></r>");
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* path;
        const char* want;  // the found node's value, or null for no node
    };
    // The first part must name the root. One leading slash is optional, but an empty part
    // elsewhere, as in r//a or r/b/c/, finds nothing. Among equal names the first wins, so r/a
    // gives 1, and case counts.
    const Case cases[] = {
        {"r", ""}, {"/r", ""}, {"r/a", "1"}, {"/r/b/c", "3"}, {"r/b/c/", nullptr}, {"r//a", nullptr},
        {"", nullptr}, {"/", nullptr}, {"x", nullptr}, {"r/x", nullptr}, {"//r", nullptr}, {"R", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        XmlData* found = XmlDataUtils::findByPath(root, c.path);
        // A null want must not reach the string comparison, which would read through it.
        if (c.want == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->value(), c.want);
        }
    }
    std::vector<std::string> names{"r", "b", "c"};
    EXPECT_EQ(XmlDataUtils::findByStack(root, names)->value(), "3");
    EXPECT_EQ(XmlDataUtils::findByStack(nullptr, names), nullptr);
    std::vector<std::string> none;
    EXPECT_EQ(XmlDataUtils::findByStack(root, none), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST(XmlDataUtilsTest, ValueNodesNeedAName) {
    EXPECT_EQ(XmlDataUtils::createValueNode("  ", "v"), nullptr);
    // The node comes back without a parent and belongs to the caller, hence the unique_ptr.
    std::unique_ptr<XmlData> node(XmlDataUtils::createValueNode("n", "v"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->name(), "n");
    EXPECT_EQ(node->value(), "v");
    EXPECT_EQ(node->parentNode(), nullptr);
}

TEST(XmlDataTest, AttributesAndChildren) {
    XmlData node;
    node.addAttribute("b", "1");
    node.addAttribute("a", "2");
    node.addAttribute("b", "3");
    EXPECT_EQ(node.attributeByName("missing"), "");
    EXPECT_EQ(attributeNames(&node), (std::vector<std::string>{"a", "b"}));  // the look-up added nothing
    EXPECT_EQ(node.attributeByName("b"), "3");

    node.addChildNode(nullptr);
    EXPECT_EQ(node.childCount(), 0u);
    XmlData* first = new XmlData();
    first->setName("x");
    XmlData* second = new XmlData();
    second->setName("x");
    node.addChildNode(first);
    node.addChildNode(second);
    EXPECT_EQ(first->parentNode(), nullptr);  // adding does not set the parent
    // Both children are called x; the name look-up returns the earlier one, and the other is
    // reached by index.
    EXPECT_EQ(node.childByName("x"), first);
    EXPECT_EQ(node.childAt(1), second);
    EXPECT_EQ(node.childAt(2), nullptr);
    EXPECT_EQ(node.childByName("X"), nullptr);
}

} // namespace
} // namespace nrv
