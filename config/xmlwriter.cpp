/*
 * Renders a node tree as XML text and can save it to a file. A node is written as its opening tag
 * with attributes, its escaped value, its children by recursion and its closing tag. A depth
 * counter shared by the tag builders sets the number of leading tabs, and the indent and
 * single-line switches decide whether tabs and line breaks appear at all. Set the switches before
 * writing, since they are read during the rendering.
 */
#include "config/xmlwriter.h"

#include "linux/osfilesystemutils.h"
#include "util/logger.h"
#include "util/stringtools.h"

#include <vector>

namespace nrv {

namespace {

constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Nodes hold decoded text (the parser resolves references, and value nodes hold whatever their
// caller gave), so markup characters are escaped on the way out to keep the document
// well-formed. Only the five predefined entities and character references are written: they
// are all any XML reader, ours included, is guaranteed to know.
std::string escapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            // Other bytes pass unchanged, so multi-byte UTF-8 characters stay whole and match the
            // declared encoding.
            out += c;
            break;
        }
    }
    return out;
}

// Attribute values are delimited by apostrophes, and readers turn raw tabs and line breaks in
// them into blanks; writing those as references keeps the value as it was.
std::string escapeAttributeValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\'':
            out += "&apos;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            // The markup characters are left to escapeText, so it's <b becomes it&apos;s &lt;b.
            out += escapeText(std::string(1, c));
            break;
        }
    }
    return out;
}

} // namespace

XmlWriter::XmlWriter() : mIndent(true), mIncludeHeader(true), mSingleLine(false), mDepth(0) {}

void XmlWriter::setIndent(bool indent) { mIndent = indent; }

void XmlWriter::setIncludeHeader(bool includeHeader) { mIncludeHeader = includeHeader; }

void XmlWriter::setSingleLine(bool singleLine) { mSingleLine = singleLine; }

// Single-line mode wins over the indent switch, whichever was set last.
bool XmlWriter::shouldIndent() { return !mSingleLine && mIndent; }

std::string XmlWriter::getXmlHeader() {
    std::string header = kXmlDeclaration;
    if (shouldIndent()) {
        // With indenting off, the root tag follows the declaration directly on the same line.
        header += "\n\n";
    }
    return header;
}

std::string XmlWriter::getAttributesString(XmlData* node) {
    if (node == nullptr) {
        Logger::getInstance()->logError("The XML data node provided is NULL while getting the attributes as a string!");
        return "";
    }
    std::vector<std::string> names;
    std::vector<std::string> values;
    node->getAttributesAsVectors(names, values);
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        // The leading blank separates the first attribute from the element name, so a node without
        // attributes gives <a> with no stray space. Names are written as they are; only values are
        // escaped.
        text += " " + names[i] + "='" + escapeAttributeValue(values[i]) + "'";
    }
    return text;
}

std::string XmlWriter::createOpeningTag(XmlData* node) {
    if (node == nullptr) {
        Logger::getInstance()->logError("Unable to create opening XML tag!  The XML data node is NULL!");
        return "";
    }
    std::string tag;
    // The root is at depth 0 and gets no tab.
    if (shouldIndent() && mDepth > 0) {
        tag.append(static_cast<std::size_t>(mDepth), '\t');
    }
    return tag + "<" + node->name() + getAttributesString(node) + ">";
}

std::string XmlWriter::createClosingTag(XmlData* node) {
    if (node == nullptr) {
        Logger::getInstance()->logError("Unable to create the closing XML tag!  The XML data node is NULL!");
        return "";
    }
    std::string tag;
    // A node without children closes on the line it opened, as in <b>x</b>, and tabs there would
    // become part of its text. With children, the closing tag stands on its own line and needs
    // them.
    if (shouldIndent() && node->childCount() > 0 && mDepth > 0) {
        tag.append(static_cast<std::size_t>(mDepth), '\t');
    }
    return tag + "</" + node->name() + ">";
}

std::string XmlWriter::buildXmlNodeString(XmlData* node) {
    if (node == nullptr) {
        Logger::getInstance()->logError("A NULL pointer was provided while rendering an XML data node to text!");
        return "";
    }
    std::string text = createOpeningTag(node);
    const std::string value = node->value();
    if (!StringTools::stringIsEmpty(value)) {
        // A node's own text comes before its children, wherever it stood in a parsed source.
        text += escapeText(value);
    }
    const unsigned int children = node->childCount();
    if (children > 0) {
        if (shouldIndent()) {
            text += "\n";
        }
        // Raised around the children only, so the closing tag is back at the opening tag's depth.
        // For a with a child b of value x, the lines are <a>, then a tab and <b>x</b>, then </a>.
        ++mDepth;
        for (unsigned int i = 0; i < children; ++i) {
            text += buildXmlNodeString(node->childAt(i));
            if (shouldIndent()) {
                text += "\n";
            }
        }
        --mDepth;
    }
    return text + createClosingTag(node);
}

std::string XmlWriter::buildXmlBody(XmlData* node) {
    if (node == nullptr) {
        Logger::getInstance()->logError("No XML data provided when trying to build the body of the XML document!");
        return "";
    }
    // Starts each document at the left margin; buildXmlNodeString itself relies on the depth it
    // finds.
    mDepth = 0;
    return buildXmlNodeString(node);
}

std::string XmlWriter::writeToString(XmlData* node) {
    if (node == nullptr) {
        Logger::getInstance()->logError("No XML data was provided while attempting to write XML data to a string!");
        return "";
    }
    std::string text;
    if (mIncludeHeader) {
        text = getXmlHeader();
    }
    return text + buildXmlBody(node);
}

// Both arguments are checked before any rendering, so a blank path or null node leaves the file
// system untouched.
bool XmlWriter::write(XmlData* node, std::string path) {
    if (StringTools::stringIsEmpty(path)) {
        Logger::getInstance()->logError("No filename was provided to write the XML data to!");
        return false;
    }
    if (node == nullptr) {
        Logger::getInstance()->logError("No XML data object was provided while attempting to write an XML file!");
        return false;
    }
    const std::string text = writeToString(node);
    OsFileSystemUtils fileSystem;
    const bool written = fileSystem.writeStringToFile(path, text);
    if (!written) {
        Logger::getInstance()->logError("Unable to write the XML data to a file!");
    }
    // A failed write is logged and also reported to the caller as false.
    return written;
}

} // namespace nrv
