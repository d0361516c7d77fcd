#ifndef NRV_CONFIG_XMLDATAUTILS_H
#define NRV_CONFIG_XMLDATAUTILS_H

#include "config/xmldata.h"

#include <string>
#include <vector>

namespace nrv {

// Finding nodes of an XmlData tree by a list or a "/" path of element names (the first name is
// the root's), and making free-standing value nodes.
class XmlDataUtils {
public:
    XmlDataUtils();

    static XmlData* findByStack(XmlData* root, std::vector<std::string>& names);
    static XmlData* findByPath(XmlData* root, std::string path);
    // A new node owned by the caller; null for a blank name.
    static XmlData* createValueNode(std::string name, std::string value);
};

} // namespace nrv

#endif
