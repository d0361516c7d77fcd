#ifndef NRV_CONFIG_XMLWRITER_H
#define NRV_CONFIG_XMLWRITER_H

#include "config/xmldata.h"

#include <string>

namespace nrv {

// Renders an XmlData tree as XML text (optionally behind a declaration and indented with tabs)
// and writes it to a file. Text and attribute values are escaped so the output stays
// well-formed whatever the nodes hold.
class XmlWriter {
public:
    XmlWriter();

    void setIndent(bool indent);
    void setIncludeHeader(bool includeHeader);
    void setSingleLine(bool singleLine);
    bool shouldIndent();

    std::string getXmlHeader();
    std::string getAttributesString(XmlData* node);
    std::string createOpeningTag(XmlData* node);
    std::string createClosingTag(XmlData* node);
    std::string buildXmlNodeString(XmlData* node);
    std::string buildXmlBody(XmlData* node);
    std::string writeToString(XmlData* node);
    bool write(XmlData* node, std::string path);

private:
    bool mIndent;
    bool mIncludeHeader;
    bool mSingleLine;
    int mDepth;
};

} // namespace nrv

#endif
