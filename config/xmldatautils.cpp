/*
 * Walks a node tree by element names, either given as a list or split from a path, and creates
 * detached nodes with a name and a value.
 */
#include "config/xmldatautils.h"

#include "util/stringtools.h"

#include <new>

namespace nrv {

XmlDataUtils::XmlDataUtils() = default;

XmlData* XmlDataUtils::findByStack(XmlData* root, std::vector<std::string>& names) {
    if (root == nullptr || names.empty() || root->name() != names[0]) {
        return nullptr;
    }
    XmlData* node = root;
    // Takes the first matching child at each level without backtracking: for a, b, c it returns
    // null if the first b has no c, even if a second b has one.
    for (std::size_t i = 1; i < names.size() && node != nullptr; ++i) {
        node = node->childByName(names[i]);
    }
    return node;
}

XmlData* XmlDataUtils::findByPath(XmlData* root, std::string path) {
    std::string rest = path;
    if (StringTools::startsWith(rest, "/")) {
        rest.erase(0, 1);
    }
    std::vector<std::string> names = StringTools::split(rest, std::string("/"));
    return findByStack(root, names);
}

XmlData* XmlDataUtils::createValueNode(std::string name, std::string value) {
    if (StringTools::stringIsEmpty(name)) {
        return nullptr;
    }
    XmlData* node = new (std::nothrow) XmlData();
    if (node != nullptr) {
        node->setName(name);
        node->setValue(value);
    }
    // Null also when the allocation failed, so callers must check before using it.
    return node;
}

} // namespace nrv
