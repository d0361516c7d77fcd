#ifndef NRV_CONFIG_RESOURCEPARSER_H
#define NRV_CONFIG_RESOURCEPARSER_H

#include <map>
#include <string>

namespace nrv {

// Reads lines of "key" separator "value" (from a file or a text) into a map. "#" starts a
// comment unless escaped as "\#"; the first value read for a key stays.
class ResourceParser {
public:
    // Parses the file at once when the path is not blank.
    ResourceParser(std::string path, bool logMissingFileAsError, std::string separator);

    ResourceParser(const ResourceParser&) = delete;
    ResourceParser& operator=(const ResourceParser&) = delete;

    void parseFile(std::string path);
    void parseString(std::string text);

    std::string getByName(std::string key);
    std::string getById(int id);

    void parse();
    void parseSingleLine(std::string line);
    std::string removeComments(std::string line);
    std::string handleMultipleSplitChar(std::string line);

private:
    std::string mPath;
    std::map<std::string, std::string> mEntries;

public:
    // Set once a file was read to its end or a non-blank text was parsed.
    bool parsed;

private:
    bool mLogMissingFileAsError;
    std::string mSeparator;
    // Of the line being read: the log names lines and keys, never a value, as
    // the values may be secrets the log cannot mask yet.
    int mLineNumber = 0;
};

} // namespace nrv

#endif
