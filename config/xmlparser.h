#ifndef NRV_CONFIG_XMLPARSER_H
#define NRV_CONFIG_XMLPARSER_H

#include "config/xmldata.h"

#include <string>
#include <vector>

namespace nrv {

// Builds an XmlData tree from an XML text or file by driving the byte-at-a-time tokenizer.
// The parser owns the tree; the pointers it returns are borrowed.
class XmlParser {
public:
    XmlParser();
    ~XmlParser();

    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    XmlData* parseString(std::string text);
    XmlData* parseFile(std::string path);

    // Code of the last failed parse: 0 none, 2 start tag, 3 end tag, 4 attribute, 5 to 9 the
    // tokenizer's errors (end of input, reference, close tag, stack, syntax), 10 unknown result.
    int failureReason();
    void freeRootElementTree();

    bool startElement(std::vector<std::string>& tags);
    bool endElement(std::vector<std::string>& tags);
    bool handleAttribute(std::vector<std::string>& tags, std::string name, std::string value);
    void characters(std::string text);
    XmlData* findCurrentElement(std::vector<std::string>& tags);

private:
    XmlData* mRoot;
    XmlData* mCurrent;
    std::string mText;
    int mFailureReason;
};

} // namespace nrv

#endif
