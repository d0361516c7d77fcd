// The help-desk <contact> block.
#pragma once

#include <string>

namespace nrv {

// Keeps the texts of one contact block in public strings, which endElement fills through
// parseValue as the end tags of the block arrive.
class ContactElement {
public:
    ContactElement();
    ~ContactElement();

    bool startElement(std::string name);
    bool endElement(std::string name, std::string text);
    bool parseValue(std::string name, std::string text);

    std::string mMessage;
    std::string mName;
    std::string mEmail;
    std::string mPhone;
    std::string mUrl;
    std::string mIm;
};

}  // namespace nrv
