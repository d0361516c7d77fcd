#ifndef NRV_CONFIG_INIFILEHANDLER_H
#define NRV_CONFIG_INIFILEHANDLER_H

#include "config/inifilesection.h"

#include <string>
#include <vector>

namespace nrv {

// An INI file: bracketed section headers, name=value lines and "#" comment lines. Parsed from
// a file, queried by section and attribute, changed in memory and rendered back to text.
class IniFileHandler {
public:
    IniFileHandler();

    bool parse(std::string path);
    bool parseLine(std::string line);
    std::string getSectionName(std::string header);

    int getSectionCount();
    std::vector<std::string> getSectionNames();
    int getSectionIndexByName(std::string name);

    bool getValueFromSectionAndAttribute(std::string section, std::string attribute, std::string& value,
                                         bool missingSectionIsError);
    bool setValueToSectionAndAttribute(std::string section, std::string attribute, std::string value,
                                       bool createIfMissing);

    std::string toString();

private:
    std::vector<IniFileSection> mSections;
    int mCurrentSection;
};

} // namespace nrv

#endif
