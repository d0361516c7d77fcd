/*
 * Builds the lines of the support file from patterns with padded columns. The table and header
 * functions refuse a label or locator that is too long before they format, then share one fixed
 * buffer, so a cut falls on the end of the line, newline included. The text block instead grows a
 * string piece by piece, without that buffer.
 */
#include "settings/supportfilecommon.h"

#include <cstdio>

#include "util/stringtools.h"

namespace nrv {

namespace {

constexpr std::size_t kLineBuffer = 1024;
constexpr std::size_t kLongestLocator = 15;

// snprintf cuts at the buffer; a negative answer (an encoding error) gives "".
template <typename... Args>
std::string formatLine(const char* format, Args... args)
{
    char buffer[kLineBuffer];
    int written = std::snprintf(buffer, sizeof(buffer), format, args...);
    if (written < 0) {
        return "";
    }
    return std::string(buffer);
}

std::string parenthesised(const std::string& locator)
{
    // The longest locator, 15 characters, needs 18 bytes with its parentheses and the terminator.
    // The 17 visible ones fill the %-17s column exactly.
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), "(%s)", locator.c_str());
    return buffer;
}

}  // namespace

std::string SupportFileCommon::getOsEntry(std::string label, std::string value)
{
    // The limit equals the padding width, so the colons of all entries line up.
    if (label.size() > kLongestLocator) {
        return "";
    }
    return formatLine("\t%-15s : %s\n", label.c_str(), value.c_str());
}

std::string SupportFileCommon::getFormattedToc(int number, std::string locator, std::string title)
{
    if (locator.size() > kLongestLocator) {
        return "";
    }
    return formatLine("\t\t%2d.   %-17s  %s\n", number, parenthesised(locator).c_str(), title.c_str());
}

std::string SupportFileCommon::getFormattedToc(int number, int subNumber, std::string locator, std::string title)
{
    if (locator.size() > kLongestLocator) {
        return "";
    }
    // Number and subnumber take six characters up to the locator, as in the other overload, so
    // both kinds of line align.
    return formatLine("\t\t%2d.%-2d %-17s  %s\n", number, subNumber, parenthesised(locator).c_str(), title.c_str());
}

std::string SupportFileCommon::getSectionHeader(int number, std::string locator, std::string title)
{
    if (locator.size() > kLongestLocator) {
        return "";
    }
    return formatLine(" ----- %-17s   %d. %-50s ----- \n\n", parenthesised(locator).c_str(), number, title.c_str());
}

std::string SupportFileCommon::getOsEntryTextBlock(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        return "";
    }
    std::string block;
    for (const std::string& piece : StringTools::split(text, std::string("\n"))) {
        block += "\t" + piece + "\n";
    }
    return block;
}

}  // namespace nrv
