/*
 * Keeps the pairs of one section in the order they were read or added. parseLine and
 * setValueForAttributeName put pairs in, getValueForAttributeName searches them from the front,
 * and toString renders the header followed by the pairs in the same order.
 */
#include "config/inifilesection.h"

#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

IniFileSection::IniFileSection(std::string name) : mName(std::move(name)) {}

std::string IniFileSection::getName() { return mName; }

unsigned int IniFileSection::getContainedCount() { return static_cast<unsigned int>(mPairs.size()); }

std::vector<std::string> IniFileSection::getAllAttributeNames() {
    std::vector<std::string> names;
    names.reserve(mPairs.size());
    for (AttributeValuePair& pair : mPairs) {
        names.push_back(pair.getName());
    }
    return names;
}

// With dns=a followed by dns=b this gives a, since the first match wins. Without a match the value
// isn't touched.
bool IniFileSection::getValueForAttributeName(std::string name, std::string& value) {
    for (AttributeValuePair& pair : mPairs) {
        if (pair.getName() == name) {
            value = pair.getValue();
            return true;
        }
    }
    return false;
}

// Changes the first pair of that name, the same one getValueForAttributeName reads; later repeats
// keep their values.
bool IniFileSection::setValueForAttributeName(std::string name, std::string value, bool addIfMissing) {
    for (AttributeValuePair& pair : mPairs) {
        if (pair.getName() == name) {
            pair.setValue(value);
            return true;
        }
    }
    if (!addIfMissing) {
        Logger::getInstance()->logError("The attribute '" + name +
                                        "' doesn't exist, and we were told not to add it to our INI file!");
        return false;
    }
    mPairs.emplace_back(name, value);
    return true;
}

// False means a line that can't be a pair of this section, and nothing is stored for it. A comment
// gives true but isn't stored either.
bool IniFileSection::parseLine(std::string line) {
    Logger* log = Logger::getInstance();
    if (StringTools::stringIsEmpty(line)) {
        log->logError("The line provided to parse in IniFileSection was empty!");
        return false;
    }
    const std::string trimmed = StringTools::stripBeginningEndingSpaces(line);
    if (StringTools::stringIsEmpty(trimmed)) {
        log->logError("The stripped line to parse in IniFileSection was empty!");
        return false;
    }
    if (StringTools::startsWith(trimmed, "#")) {
        return true;
    }
    if (StringTools::startsWith(trimmed, "[")) {
        log->logError("The line provided to IniFileSection appears to be the start of a new INI section!");
        return false;
    }
    if (trimmed.find('=') == std::string::npos) {
        log->logError("The line provided to IniFileSection doesn't appear to be an attribute value pair!");
        return false;
    }
    // The pair joins the list only after it has parsed, so a failed line leaves mPairs unchanged.
    // Repeated names are appended, not merged.
    AttributeValuePair pair;
    if (!pair.parseLine(line)) {
        return false;
    }
    mPairs.push_back(pair);
    return true;
}

std::string IniFileSection::toString() {
    std::string text = "[" + mName + "]\n";
    for (AttributeValuePair& pair : mPairs) {
        text += pair.toString();
    }
    return text;
}

} // namespace nrv
