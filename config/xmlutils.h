// The few XML entity spellings that configuration texts may still carry.
#pragma once

#include <string>

namespace nrv {

// Maps "&lt;", "&gt;", "&amp;" and "&agrave;" to their characters and back.
// The tokenizer has already resolved one level of references; display texts
// of the configuration go through fromXmlSafe once more, so that a file can
// carry "&amp;lt;" to obtain "<" there.
class XmlUtils {
public:
    XmlUtils();
    ~XmlUtils();

    // One pass per entity, in table order: "&lt;", "&gt;", "&amp;", "&agrave;".
    static std::string fromXmlSafe(std::string text);
    // Undoes fromXmlSafe first, so text that is already escaped is not escaped twice.
    static std::string toXmlSafe(std::string text);
};

}  // namespace nrv
