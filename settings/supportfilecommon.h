// Fixed-width lines of the support file.
#pragma once

#include <string>

namespace nrv {

// Formatters shared by the support file and its platform sections. A locator (the short search
// string that opens each section) longer than 15 characters gives "", as does a label of an OS
// entry longer than 15 characters; every line is cut at 1023 bytes.
class SupportFileCommon {
public:
    SupportFileCommon() = default;
    ~SupportFileCommon() = default;

    static std::string getOsEntry(std::string label, std::string value);
    static std::string getFormattedToc(int number, std::string locator, std::string title);
    static std::string getFormattedToc(int number, int subNumber, std::string locator, std::string title);
    static std::string getSectionHeader(int number, std::string locator, std::string title);
    static std::string getOsEntryTextBlock(std::string text);
};

}  // namespace nrv
