// Reads and writes single keys of the desktop's dconf database through the dconf tool.
#pragma once

#include <string>
#include <vector>

#include "linux/osexecutecommand.h"

namespace nrv {

class RuntimeData;

// Runs "dconf read|write|reset" on one key at a time and converts between plain values and the
// GVariant text the tool prints and accepts. Every key and value reaches the tool as one
// single-quoted shell word; inside that word, values are escaped for GVariant text, so a quote,
// apostrophe or backslash in a value is stored as it is instead of making dconf refuse the write
// or change the value.
class DConfHelper {
public:
    explicit DConfHelper(RuntimeData* runtimeData);

    // Finds the tool once and keeps its path. reportMissing false: a missing tool is only a debug
    // line (used to ask whether the store exists at all).
    bool findDConfExe(bool reportMissing = true);
    // The tool's exit code; -1 when nothing was run.
    int executeDConf(std::string parameters, std::string& output, std::string& errorOutput);

    bool resetKey(std::string key);
    bool readRawKey(std::string key, std::string& value);
    bool readIntKeyAsString(std::string key, std::string& value);
    bool readStringKey(std::string key, std::string& value);
    bool readStringArray(std::string key, std::vector<std::string>& values);
    bool writeRawKey(std::string key, std::string value);
    bool writeStringKey(std::string key, std::string value);
    bool writeIntKeyAsString(std::string key, std::string value);
    bool writeStringArray(std::string key, std::vector<std::string> values);

    // A string value as the tool prints it (single or double quotes, backslash escapes) turned
    // into the plain string; text without quotes comes back unchanged.
    static std::string stripResult(std::string text);
    // A list of strings as the tool prints it ("['a', \"b'c\"]", "@as []") into its items.
    static std::vector<std::string> parseStringArray(std::string text);
    // The GVariant text of a string and of a list of strings, as the tool takes them.
    static std::string quoteString(const std::string& value);
    static std::string quoteStringArray(const std::vector<std::string>& values);

private:
    // The shared steps of read, write and reset; texts are the three error lines of the operation.
    struct OperationTexts;
    bool runOnKey(const char* operation, const std::string& key, const std::string* value,
                  const OperationTexts& texts, std::string& output);

    std::string mToolPath;
    OsExecuteCommand mCommand;
    [[maybe_unused]] RuntimeData* mRuntimeData;  // not owned
};

}  // namespace nrv
