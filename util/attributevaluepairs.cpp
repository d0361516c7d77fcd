/*
 * Keeps text values under text keys in a std::map, so both listings come out in the byte order of
 * the keys, not in the order of adding.
 */
#include "util/attributevaluepairs.h"

namespace nrv {

AttributeValuePairs::AttributeValuePairs() = default;

void AttributeValuePairs::addPair(std::string key, std::string value) {
    // emplace keeps an existing entry: the first value added for a key stays.
    mPairs.emplace(std::move(key), std::move(value));
}

// An unknown key and a key stored with an empty value give the same empty string.
std::string AttributeValuePairs::valueForKey(std::string key) {
    const auto found = mPairs.find(key);
    return found == mPairs.end() ? std::string() : found->second;
}

void AttributeValuePairs::clear() { mPairs.clear(); }

std::vector<std::string> AttributeValuePairs::keys() {
    std::vector<std::string> result;
    result.reserve(mPairs.size());
    for (const auto& pair : mPairs) {
        result.push_back(pair.first);
    }
    return result;
}

// Walks the map as keys() does, so entry i here belongs to entry i there.
std::vector<std::string> AttributeValuePairs::values() {
    std::vector<std::string> result;
    result.reserve(mPairs.size());
    for (const auto& pair : mPairs) {
        result.push_back(pair.second);
    }
    return result;
}

} // namespace nrv
