/*
 * Reads an INI file into a list of sections and lets callers look up, change and render the
 * values. parse splits the content and hands the lines to parseLine, which opens a section at a
 * header and gives key lines to the section mCurrentSection points to, so lines must arrive in
 * file order. Lookups go by section name and don't use mCurrentSection. Changes are made in
 * memory, and toString only returns the text, so writing it out is left to the caller.
 */
#include "config/inifilehandler.h"

#include "linux/osfilesystemutils.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

// Serves both as the start value of mCurrentSection and as the not-found result of
// getSectionIndexByName; being negative, it can't clash with a real index.
constexpr int kNoSection = -1;

} // namespace

IniFileHandler::IniFileHandler() : mCurrentSection(kNoSection) {}

// Sections read before a failing line stay in mSections, so after false the contents must not be
// taken as complete.
bool IniFileHandler::parse(std::string path) {
    OsFileSystemUtils fileSystem;
    Logger* log = Logger::getInstance();
    if (StringTools::stringIsEmpty(path)) {
        log->logError("No INI file name was provided to parse!");
        return false;
    }
    if (!fileSystem.fileExists(path)) {
        log->logError("The file '" + path + "' doesn't exist!");
        return false;
    }
    const std::string content = fileSystem.readFileToString(path);
    if (StringTools::stringIsEmpty(content)) {
        log->logError("The INI file '" + path + "' was an empty file!");
        return false;
    }

    const std::vector<std::string> lines = StringTools::split(content, std::string("\n"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!parseLine(lines[i])) {
            log->logError("Failed to parse the INI file.");
            log->logError("   Line " + StringTools::fromSizet(i) + " : " + lines[i]);
            return false;
        }
    }
    log->logDebug("INI file was parsed.  Line count : " + StringTools::fromSizet(lines.size()));
    return true;
}

bool IniFileHandler::parseLine(std::string line) {
    if (StringTools::stringIsEmpty(line)) {
        return true;
    }
    const std::string trimmed = StringTools::stripBeginningEndingSpaces(line);
    if (StringTools::startsWith(trimmed, "#")) {
        return true;
    }
    if (StringTools::startsWith(trimmed, "[")) {
        const std::string name = getSectionName(trimmed);
        if (StringTools::stringIsEmpty(name)) {
            Logger::getInstance()->logError("Unable to parse the section header from the line : " + line);
            return false;
        }
        // A header opens a new section even when the name is already there. If this is the third
        // section, mSections grows to 3 and mCurrentSection becomes 2.
        mSections.emplace_back(name);
        mCurrentSection = static_cast<int>(mSections.size()) - 1;
        return true;
    }

    if (mCurrentSection == kNoSection && mSections.empty()) {
        // Key lines before the first header belong to a section without a name.
        mSections.emplace_back("");
        mCurrentSection = 0;
    }
    if (mCurrentSection < 0 || static_cast<std::size_t>(mCurrentSection) >= mSections.size()) {
        // Only sections added in memory exist and none was read from a file: there is no
        // section this line could belong to.
        Logger::getInstance()->logError("Unable to place the INI line '" + trimmed +
                                        "' in a section, because no section is current!");
        return false;
    }
    return mSections[static_cast<std::size_t>(mCurrentSection)].parseLine(trimmed);
}

std::string IniFileHandler::getSectionName(std::string header) {
    Logger* log = Logger::getInstance();
    const std::string trimmed = StringTools::stripBeginningEndingSpaces(header);
    if (StringTools::stringIsEmpty(trimmed)) {
        log->logError("Got an empty string while trying to strip a section header string!");
        return "";
    }
    if (!StringTools::startsWith(trimmed, "[")) {
        log->logError("The section header didn't start with the correct character!");
        return "";
    }
    if (!StringTools::endsWith(trimmed, "]")) {
        log->logError("The section header didn't end with the correct character!");
        return "";
    }
    // Both brackets were checked, so the size is at least 2 and the subtraction can't wrap.
    // "[main]" has 6 characters, which gives substr(1, 4), "main"; "[]" gives an empty name, which
    // parseLine rejects. Spaces inside the brackets stay part of the name.
    return trimmed.substr(1, trimmed.size() - 2);
}

int IniFileHandler::getSectionCount() { return static_cast<int>(mSections.size()); }

std::vector<std::string> IniFileHandler::getSectionNames() {
    std::vector<std::string> names;
    names.reserve(mSections.size());
    for (IniFileSection& section : mSections) {
        names.push_back(section.getName());
    }
    return names;
}

// The comparison is exact, including case, and the first match wins, so later sections with the
// same name are not reached this way.
int IniFileHandler::getSectionIndexByName(std::string name) {
    for (std::size_t i = 0; i < mSections.size(); ++i) {
        if (mSections[i].getName() == name) {
            return static_cast<int>(i);
        }
    }
    Logger::getInstance()->logDebug("The INI file section named '" + name + "' was not found!");
    return kNoSection;
}

// The value is written only when the attribute is found; on false the caller's string keeps what
// it held. missingSectionIsError changes just the log level for a missing section, not the result.
bool IniFileHandler::getValueFromSectionAndAttribute(std::string section, std::string attribute, std::string& value,
                                                     bool missingSectionIsError) {
    Logger* log = Logger::getInstance();
    if (StringTools::stringIsEmpty(attribute)) {
        log->logError("No attribute name was provided while trying to locate a value by section and attribute!");
        return false;
    }
    const int index = getSectionIndexByName(section);
    if (index == kNoSection) {
        const std::string line =
            "Unable to locate the section '" + section + "' while trying to get a value by section and attribute!";
        if (missingSectionIsError) {
            log->logError(line);
        } else {
            log->logDebug(line);
        }
        return false;
    }
    return mSections[static_cast<std::size_t>(index)].getValueForAttributeName(attribute, value);
}

// The names and the value are checked before a section is created, so a refused call leaves no
// empty section behind. createIfMissing covers the section as well as the attribute.
bool IniFileHandler::setValueToSectionAndAttribute(std::string section, std::string attribute, std::string value,
                                                   bool createIfMissing) {
    Logger* log = Logger::getInstance();
    if (StringTools::stringIsEmpty(attribute)) {
        log->logError("No attribute name was provided while trying to set a value by section and attribute!");
        return false;
    }
    // Text that renders as a line of its own would add sections or keys the
    // caller never set ("no\n[main]\ndns=none").
    if (section.find_first_of("\r\n[]") != std::string::npos ||
        attribute.find_first_of("\r\n[]") != std::string::npos) {
        log->logError("Unable to set a value by section and attribute!  The section or attribute name holds a line "
                      "break or a bracket.");
        return false;
    }
    // Brackets are allowed here, unlike in the names, because the value follows the name on its
    // line and can't be read as a header.
    if (value.find_first_of("\r\n") != std::string::npos) {
        log->logError("Unable to set the value of '" + attribute + "' in the section '" + section +
                      "'!  The value holds a line break.");
        return false;
    }
    int index = getSectionIndexByName(section);
    if (index == kNoSection) {
        if (!createIfMissing) {
            log->logError("The section '" + section + "' was not found, and we were told not to create a new section!");
            return false;
        }
        // mCurrentSection stays where it was, so later calls of parseLine don't put their keys in
        // this new section.
        mSections.emplace_back(section);
        index = static_cast<int>(mSections.size()) - 1;
    }
    return mSections[static_cast<std::size_t>(index)].setValueForAttributeName(attribute, value, createIfMissing);
}

// Comment lines don't come back, because parsing doesn't store them. A blank line separates two
// sections, and one more newline ends the text; parseLine skips such blank lines when the text is
// read again.
std::string IniFileHandler::toString() {
    std::string text;
    for (std::size_t i = 0; i < mSections.size(); ++i) {
        if (i > 0) {
            text += "\n";
        }
        text += mSections[i].toString();
    }
    return text + "\n";
}

} // namespace nrv
