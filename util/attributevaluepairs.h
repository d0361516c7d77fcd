#ifndef NRV_UTIL_ATTRIBUTEVALUEPAIRS_H
#define NRV_UTIL_ATTRIBUTEVALUEPAIRS_H

#include <map>
#include <string>
#include <vector>

namespace nrv {

// An ordered key -> value map in which the first value added for a key stays.
class AttributeValuePairs {
public:
    AttributeValuePairs();

    void addPair(std::string key, std::string value);
    std::string valueForKey(std::string key);
    void clear();
    std::vector<std::string> keys();
    std::vector<std::string> values();

private:
    std::map<std::string, std::string> mPairs;
};

} // namespace nrv

#endif
