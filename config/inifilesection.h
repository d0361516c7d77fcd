#ifndef NRV_CONFIG_INIFILESECTION_H
#define NRV_CONFIG_INIFILESECTION_H

#include "config/attributevaluepair.h"

#include <string>
#include <vector>

namespace nrv {

// One [section] of an INI file with its name=value pairs in file order (repeats kept).
class IniFileSection {
public:
    explicit IniFileSection(std::string name);

    std::string getName();
    unsigned int getContainedCount();
    std::vector<std::string> getAllAttributeNames();

    bool getValueForAttributeName(std::string name, std::string& value);
    bool setValueForAttributeName(std::string name, std::string value, bool addIfMissing);

    bool parseLine(std::string line);
    std::string toString();

private:
    std::string mName;
    std::vector<AttributeValuePair> mPairs;
};

} // namespace nrv

#endif
