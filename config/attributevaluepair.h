#ifndef NRV_CONFIG_ATTRIBUTEVALUEPAIR_H
#define NRV_CONFIG_ATTRIBUTEVALUEPAIR_H

#include <string>
#include <vector>

namespace nrv {

// One name=value line of an INI file.
class AttributeValuePair {
public:
    AttributeValuePair();
    AttributeValuePair(std::string name, std::string value);

    std::string getName();
    void setName(std::string name);
    std::string getValue();
    void setValue(std::string value);

    // Fills name and value (both trimmed) from one line; false leaves the pair unchanged.
    bool parseLine(std::string line);
    // The fragments from the second one on, joined with "="; "" for fewer than two.
    std::string reassembleLineFragments(std::vector<std::string> fragments);
    std::string toString();

private:
    std::string mName;
    std::string mValue;
};

} // namespace nrv

#endif
