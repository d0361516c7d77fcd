/*
 * Checks how XmlWriter turns a tree of XmlData nodes into text or a file. A document is the
 * declaration, if wanted, followed by the body, which renders nodes from the root down with their
 * attributes, value and children. The indent, header and single-line flags live in the writer and
 * apply to later calls, so they must be set before rendering. Trees are built by hand or parsed,
 * and one rendered text is parsed again to compare its values.
 */
#include "config/xmlwriter.h"

#include "config/xmldata.h"
#include "config/xmldatautils.h"
#include "config/xmlparser.h"
#include "tests/support/scratchdir.h"
#include "tests/util/capturedlog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace nrv {
namespace {

using test::CapturedLog;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The parent has to be set separately, because addChildNode() only appends. The returned pointer
// is for further building; the child is left to its parent.
XmlData* addChild(XmlData* parent, const std::string& name, const std::string& value) {
    XmlData* child = XmlDataUtils::createValueNode(name, value);
    parent->addChildNode(child);
    child->setParentNode(parent);
    return child;
}

// r (a='1') holding c with the text x.
std::unique_ptr<XmlData> smallTree() {
    std::unique_ptr<XmlData> root(XmlDataUtils::createValueNode("r", ""));
    root->addAttribute("a", "1");
    addChild(root.get(), "c", "x");
    return root;
}

TEST(XmlWriterTest, DefaultFlagsIndentWithTabsBehindTheDeclaration) {
    CapturedLog log;
    XmlWriter writer;
    EXPECT_TRUE(writer.shouldIndent());
    std::unique_ptr<XmlData> root = smallTree();
    EXPECT_EQ(writer.writeToString(root.get()), kDeclaration + "\n\n<r a='1'>\n\t<c>x</c>\n</r>");

    XmlData* group = addChild(root.get(), "g", "");
    addChild(group, "l", "y");
    addChild(group, "e", "   ");
    // Each level adds one tab. A node without children stays on one line, while g puts its end tag
    // on its own line. The three blanks in e are not written.
    EXPECT_EQ(writer.writeToString(root.get()),
              kDeclaration + "\n\n<r a='1'>\n\t<c>x</c>\n\t<g>\n\t\t<l>y</l>\n\t\t<e></e>\n\t</g>\n</r>");
    EXPECT_TRUE(log.errors().empty());
}

TEST(XmlWriterTest, FlagCombinations) {
    std::unique_ptr<XmlData> root = smallTree();
    struct Case {
        const char* name;
        bool indent, header, singleLine;
        std::string want;
    };
    // Single line wins over indent: with both set, shouldIndent() is false. The two line breaks
    // behind the declaration depend on the same answer, so they vanish in the no-indent row too.
    const Case cases[] = {
        {"no header", true, false, false, "<r a='1'>\n\t<c>x</c>\n</r>"},
        {"single line", true, true, true, kDeclaration + "<r a='1'><c>x</c></r>"},
        {"no indent", false, true, false, kDeclaration + "<r a='1'><c>x</c></r>"},
        {"bare", false, false, true, "<r a='1'><c>x</c></r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlWriter writer;
        writer.setIndent(c.indent);
        writer.setIncludeHeader(c.header);
        writer.setSingleLine(c.singleLine);
        EXPECT_EQ(writer.shouldIndent(), c.indent && !c.singleLine);
        EXPECT_EQ(writer.writeToString(root.get()), c.want);
    }
}

TEST(XmlWriterTest, NodePieces) {
    XmlWriter writer;
    XmlData node;
    node.setName("n");
    node.addAttribute("b", "2");
    node.addAttribute("a", "1");
    EXPECT_EQ(writer.getAttributesString(&node), " a='1' b='2'");
    EXPECT_EQ(writer.createOpeningTag(&node), "<n a='1' b='2'>");
    EXPECT_EQ(writer.createClosingTag(&node), "</n>");
    // The body leaves out the declaration, and an empty node still gets a separate end tag.
    EXPECT_EQ(writer.buildXmlBody(&node), "<n a='1' b='2'></n>");
    EXPECT_EQ(writer.getXmlHeader(), kDeclaration + "\n\n");
    writer.setSingleLine(true);
    EXPECT_EQ(writer.getXmlHeader(), kDeclaration);

    // A value and children together: the value right after the start tag.
    XmlWriter indented;
    std::unique_ptr<XmlData> mixed(XmlDataUtils::createValueNode("m", "v"));
    addChild(mixed.get(), "k", "");
    EXPECT_EQ(indented.buildXmlBody(mixed.get()), "<m>v\n\t<k></k>\n</m>");
}

TEST(XmlWriterTest, TextAndAttributeValuesAreEscaped) {
    CapturedLog log;
    XmlWriter writer;
    writer.setIncludeHeader(false);
    writer.setSingleLine(true);
    std::unique_ptr<XmlData> root(XmlDataUtils::createValueNode("r", "a<b && c>d"));
    // Attribute values are written between apostrophes, so an apostrophe must be escaped and a
    // double quote need not be. Tab and line break become references, because a literal one would
    // be read back as a space.
    root->addAttribute("q", "it's \"<&>\"\tx\ny");
    const std::string text = writer.writeToString(root.get());
    EXPECT_EQ(text, "<r q='it&apos;s \"&lt;&amp;&gt;\"&#9;x&#10;y'>a&lt;b &amp;&amp; c&gt;d</r>");

    // What the writer produced reads back to the same values.
    XmlParser parser;
    // The parser decodes once more after the tokenizer. These values hold no spelled-out entity,
    // so that second pass leaves them as they are.
    XmlData* back = parser.parseString(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->value(), "a<b && c>d");
    EXPECT_EQ(back->attributeByName("q"), "it's \"<&>\"\tx\ny");
    EXPECT_TRUE(log.errors().empty());
}

TEST(XmlWriterTest, ParsedTreeRendersBackToTheSameTree) {
    CapturedLog log;
    XmlParser parser;
    // The input has no whitespace between tags, which would otherwise end up in the values. The
    // tree survives, the spelling need not: d returns with a separate end tag.
    XmlData* root = parser.parseString("<r v='1'><a>x</a><b w='2'><c>y</c><d/></b></r>");
    ASSERT_NE(root, nullptr);
    XmlWriter writer;
    writer.setSingleLine(true);
    writer.setIncludeHeader(false);
    EXPECT_EQ(writer.writeToString(root), "<r v='1'><a>x</a><b w='2'><c>y</c><d></d></b></r>");
}

TEST(XmlWriterTest, NullNodesAreRefusedWithTheirLine) {
    CapturedLog log;
    XmlWriter writer;
    struct Case {
        const char* name;
        std::string (XmlWriter::*render)(XmlData*);
        const char* error;
    };
    const Case cases[] = {
        {"attributes", &XmlWriter::getAttributesString,
         "The XML data node provided is NULL while getting the attributes as a string!"},
        {"opening", &XmlWriter::createOpeningTag, "Unable to create opening XML tag!  The XML data node is NULL!"},
        {"closing", &XmlWriter::createClosingTag, "Unable to create the closing XML tag!  The XML data node is NULL!"},
        {"node", &XmlWriter::buildXmlNodeString,
         "A NULL pointer was provided while rendering an XML data node to text!"},
        {"body", &XmlWriter::buildXmlBody, "No XML data provided when trying to build the body of the XML document!"},
        {"document", &XmlWriter::writeToString,
         "No XML data was provided while attempting to write XML data to a string!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.mark();
        // The outer parentheses are required, since a call binds tighter than the member pointer
        // operator. Each renderer returns an empty string for null and logs one line.
        EXPECT_EQ((writer.*c.render)(nullptr), "");
        EXPECT_EQ(log.errors(), std::vector<std::string>{c.error});
    }
}

TEST(XmlWriterTest, WritesFiles) {
    CapturedLog log;
    XmlWriter writer;
    std::unique_ptr<XmlData> root = smallTree();
    nrvtest::ScratchDir dir("xmlwriter");
    const std::string path = dir / "written.xml";
    ASSERT_TRUE(writer.write(root.get(), path));
    // The file gets the same text as the string plus one closing line break.
    EXPECT_EQ(nrvtest::readFile(path), writer.writeToString(root.get()) + "\n");

    log.mark();
    EXPECT_FALSE(writer.write(root.get(), " "));
    EXPECT_EQ(log.errors(), std::vector<std::string>{"No filename was provided to write the XML data to!"});
    log.mark();
    EXPECT_FALSE(writer.write(nullptr, path));
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{"No XML data object was provided while attempting to write an XML file!"});
    log.mark();
    EXPECT_FALSE(writer.write(root.get(), "/nonexistent-dir/out.xml"));
    ASSERT_FALSE(log.errors().empty());
    // Lines from opening the file may come first, so only the last one is compared.
    EXPECT_EQ(log.errors().back(), "Unable to write the XML data to a file!");
}

} // namespace
} // namespace nrv
