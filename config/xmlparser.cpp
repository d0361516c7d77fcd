/*
 * Feeds a text byte by byte to the yxml tokenizer and turns its events into a tree of nodes. A
 * list of open tag names and a pointer to the current node move in step: a start tag goes one
 * level down, an end tag one level up, and attributes and text belong to the node in between. Any
 * refusal by a handler or error from the tokenizer stops the loop, records a reason and frees the
 * tree.
 */
#include "config/xmlparser.h"

#include "config/xmldatautils.h"
#include "config/xmlutils.h"
#include "config/yxml.h"
#include "linux/osfilesystemutils.h"
#include "util/logger.h"
#include "util/stringtools.h"

#include <memory>
#include <vector>

namespace nrv {

namespace {

// Failure reasons of a parse, one per refusing handler or tokenizer error.
constexpr int kNoFailure = 0;
constexpr int kStartElementFailed = 2;
constexpr int kEndElementFailed = 3;
constexpr int kAttributeFailed = 4;
constexpr int kUnexpectedEof = 5;
constexpr int kInvalidReference = 6;
constexpr int kCloseTagMismatch = 7;
constexpr int kStackExhausted = 8;
constexpr int kSyntaxError = 9;
constexpr int kUnknownResult = 10;

int failureForTokenizerError(int result) {
    switch (result) {
    case yxml_error_eof:
        return kUnexpectedEof;
    case yxml_error_reference:
        return kInvalidReference;
    case yxml_error_close:
        return kCloseTagMismatch;
    case yxml_error_stack:
        return kStackExhausted;
    case yxml_error_syntax:
        return kSyntaxError;
    default:
        return kUnknownResult;
    }
}

} // namespace

XmlParser::XmlParser() : mRoot(nullptr), mCurrent(nullptr), mFailureReason(kNoFailure) {}

XmlParser::~XmlParser() { freeRootElementTree(); }

XmlData* XmlParser::parseString(std::string text) {
    // The tokenizer keeps the names of open elements in this buffer, so it must live as long as
    // the tokenizer does. Nesting or names too long for it end in reason 8.
    std::vector<unsigned char> stack(YXML_DEFAULT_STACK_SIZE);
    yxml_parser tokenizer;
    yxml_init(&tokenizer, stack.data(), stack.size());
    std::vector<std::string> tags;
    std::string attributeValue;

    // Nothing is parsed, so the result is whatever tree the parser already holds, or null for a
    // fresh one.
    if (text.empty()) {
        return mRoot;
    }

    int failure = kNoFailure;
    for (std::size_t i = 0; i < text.size() && failure == kNoFailure; ++i) {
        // The cast keeps bytes above 127, as in UTF-8 text, from becoming negative numbers.
        const int result = yxml_parse(&tokenizer, static_cast<unsigned char>(text[i]));
        switch (result) {
        case yxml_none:
        case yxml_attribute_start:
        case yxml_pi_start:
        case yxml_pi_content:
        case yxml_pi_end:
            break;
        case yxml_element_start:
            // The name is pushed first because startElement names the new node after the last
            // entry.
            tags.push_back(XmlUtils::fromXmlSafe(tokenizer.element_name));
            if (!startElement(tags)) {
                failure = kStartElementFailed;
            }
            break;
        case yxml_content:
            characters(tokenizer.token_data);
            break;
        case yxml_element_end:
            if (!endElement(tags)) {
                failure = kEndElementFailed;
            } else {
                // Popped only after endElement, which compares the last entry with the current
                // node.
                tags.pop_back();
            }
            break;
        case yxml_attribute_value:
            // The tokenizer hands a value over in small pieces, so it is gathered until the
            // attribute ends.
            attributeValue += tokenizer.token_data;
            break;
        case yxml_attribute_end:
            if (!handleAttribute(tags, tokenizer.attribute_name, attributeValue)) {
                failure = kAttributeFailed;
            } else {
                // Without this, a='1' b='2' would give b the value 12.
                attributeValue.clear();
            }
            break;
        default:
            failure = failureForTokenizerError(result);
            break;
        }
    }

    if (failure != kNoFailure) {
        mFailureReason = failure;
        // Pointers returned by earlier calls on this parser become invalid here, since the whole
        // tree goes.
        freeRootElementTree();
        return nullptr;
    }
    return mRoot;
}

// The null results for a blank path or a file without data come before any parsing, so they leave
// failureReason and the existing tree unchanged.
XmlData* XmlParser::parseFile(std::string path) {
    OsFileSystemUtils fileSystem;
    if (StringTools::stringIsEmpty(path)) {
        Logger::getInstance()->logError("Unable to parse an XML file!  The file name was empty!");
        return nullptr;
    }
    const std::string text = fileSystem.readFileToString(path);
    if (StringTools::stringIsEmpty(text)) {
        Logger::getInstance()->logError("The file '" + path + "' doesn't appear to contain any data!");
        return nullptr;
    }
    return parseString(text);
}

// A later successful parse doesn't reset this to 0, so it is meaningful right after a parse that
// returned null.
int XmlParser::failureReason() { return mFailureReason; }

void XmlParser::freeRootElementTree() {
    delete mRoot;
    mRoot = nullptr;
    // The current node lies inside the deleted tree, so its pointer has to be cleared along with
    // the root.
    mCurrent = nullptr;
}

bool XmlParser::startElement(std::vector<std::string>& tags) {
    Logger* log = Logger::getInstance();
    if (tags.empty()) {
        log->logError("No element tags were provided in the call to startElement()!");
        return false;
    }
    if (mRoot != nullptr && mCurrent == nullptr) {
        mCurrent = findCurrentElement(tags);
        if (mCurrent == nullptr) {
            log->logError("Unable to locate the current element at : " + tags.back());
            return false;
        }
    }

    // Held by a smart pointer so that the refusal at the end of the method frees it; the other
    // paths release it to the tree.
    std::unique_ptr<XmlData> node(new XmlData());
    node->setName(tags.back());

    if (mRoot != nullptr) {
        XmlData* child = node.release();
        mCurrent->addChildNode(child);
        // addChildNode doesn't set the parent, and without it endElement couldn't climb back up.
        child->setParentNode(mCurrent);
        mCurrent = child;
        return true;
    }
    // With no tree yet, only a single open tag can be the root.
    if (tags.size() == 1) {
        mRoot = node.release();
        mCurrent = mRoot;
        return true;
    }
    log->logError("There is no root element in memory, but the tags list contained more than one entry!  Cannot "
                  "continue!");
    return false;
}

bool XmlParser::endElement(std::vector<std::string>& tags) {
    const std::string lastTag = tags.empty() ? std::string() : tags.back();
    // A missing current element or tag cannot be closed; refuse instead of dereferencing null.
    if (mCurrent == nullptr || tags.empty() || mCurrent->name() != lastTag) {
        Logger::getInstance()->logError(
            "The element name in our stack doesn't match the element name from our current pointer!  Stack : '" +
            lastTag + "'   Pointer : '" + (mCurrent == nullptr ? std::string() : mCurrent->name()) + "'");
        return false;
    }
    if (!StringTools::stringIsEmpty(mText)) {
        // Decodes once more after the tokenizer: &amp;amp; in the file reaches mText as &amp; and
        // is stored as a plain ampersand.
        mCurrent->setValue(XmlUtils::fromXmlSafe(mText));
        mText.clear();
    }
    // Closing the root makes this null, as the root has no parent.
    mCurrent = mCurrent->parentNode();
    return true;
}

bool XmlParser::handleAttribute(std::vector<std::string>& tags, std::string name, std::string value) {
    const std::string lastTag = tags.empty() ? std::string() : tags.back();
    if (mCurrent == nullptr || tags.empty() || mCurrent->name() != lastTag) {
        Logger::getInstance()->logError("Unable to add an attribute!  The element '" + lastTag +
                                        "' doesn't match our current element of '" +
                                        (mCurrent == nullptr ? std::string() : mCurrent->name()) + "'!");
        return false;
    }
    mCurrent->addAttribute(XmlUtils::fromXmlSafe(name), XmlUtils::fromXmlSafe(value));
    return true;
}

// Only collects; the text becomes a node's value when endElement runs.
void XmlParser::characters(std::string text) { mText += text; }

XmlData* XmlParser::findCurrentElement(std::vector<std::string>& tags) {
    return XmlDataUtils::findByStack(mRoot, tags);
}

} // namespace nrv
