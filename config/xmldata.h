#ifndef NRV_CONFIG_XMLDATA_H
#define NRV_CONFIG_XMLDATA_H

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nrv {

// One element node of an XML document tree. A node owns its children: destroying the root
// destroys the whole tree.
class XmlData {
public:
    XmlData();
    virtual ~XmlData();

    XmlData(const XmlData&) = delete;
    XmlData& operator=(const XmlData&) = delete;

    std::string name();
    void setName(std::string name);
    std::string value();
    void setValue(std::string value);

    void addAttribute(std::string name, std::string value);
    std::string attributeByName(std::string name);
    bool getAttributesAsVectors(std::vector<std::string>& names, std::vector<std::string>& values);

    // Takes ownership of the child (null is ignored); the child's parent is not set here.
    void addChildNode(XmlData* child);
    void setParentNode(XmlData* parent);
    XmlData* parentNode();

    unsigned int childCount();
    XmlData* childAt(unsigned int index);
    XmlData* childByName(std::string name);

private:
    std::map<std::string, std::string> mAttributes;
    std::string mName;
    std::string mValue;
    XmlData* mParent;
    std::vector<std::unique_ptr<XmlData>> mChildren;
};

} // namespace nrv

#endif
