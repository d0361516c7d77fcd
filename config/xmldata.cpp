/*
 * Stores an element's name, text, attributes and children, and gives access to them by name or
 * position. Children are owned, while the parent link is a plain pointer that the code attaching a
 * node sets separately.
 */
#include "config/xmldata.h"

namespace nrv {

XmlData::XmlData() : mParent(nullptr) {}

XmlData::~XmlData() = default;

std::string XmlData::name() { return mName; }

void XmlData::setName(std::string name) { mName = std::move(name); }

std::string XmlData::value() { return mValue; }

void XmlData::setValue(std::string value) { mValue = std::move(value); }

// A repeated name overwrites: adding "a" as 1 and then as 2 leaves 2.
void XmlData::addAttribute(std::string name, std::string value) { mAttributes[name] = std::move(value); }

// An absent attribute and one with an empty value both give an empty string.
std::string XmlData::attributeByName(std::string name) {
    const auto found = mAttributes.find(name);
    return found == mAttributes.end() ? std::string() : found->second;
}

bool XmlData::getAttributesAsVectors(std::vector<std::string>& names, std::vector<std::string>& values) {
    names.clear();
    values.clear();
    // The two lists run in parallel, sorted by name because the map is, not in the order of
    // adding.
    for (const auto& attribute : mAttributes) {
        names.push_back(attribute.first);
        values.push_back(attribute.second);
    }
    return true;
}

void XmlData::addChildNode(XmlData* child) {
    if (child != nullptr) {
        mChildren.emplace_back(child);
    }
}

void XmlData::setParentNode(XmlData* parent) { mParent = parent; }

XmlData* XmlData::parentNode() { return mParent; }

unsigned int XmlData::childCount() { return static_cast<unsigned int>(mChildren.size()); }

XmlData* XmlData::childAt(unsigned int index) { return index < mChildren.size() ? mChildren[index].get() : nullptr; }

// Looks at direct children only and returns the first match.
XmlData* XmlData::childByName(std::string name) {
    for (const auto& child : mChildren) {
        if (child->mName == name) {
            return child.get();
        }
    }
    return nullptr;
}

} // namespace nrv
