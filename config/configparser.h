// Reads network_config.xml into the configuration tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nrv {

class NetworkElement;
class RuntimeData;

// Made as a local object by the start-up phase, parsed once, destroyed. On
// success the caller takes mConfigurationData; after a failure it is null.
class ConfigParser {
public:
    // Failure codes left in mErrorCode.
    static constexpr int kErrorOpenFile = 1;
    static constexpr int kErrorStartHandler = 2;
    static constexpr int kErrorEndHandler = 3;
    static constexpr int kErrorAttributeHandler = 4;
    static constexpr int kErrorTokenizerBase = 10;  // 10 plus the tokenizer's negative result

    // Statuses sent to the user interface.
    static constexpr int kStatusParseFailed = 104;
    static constexpr int kStatusOpenFailed = 108;

    ConfigParser(RuntimeData* runtimeData, std::string path, std::string text);
    ~ConfigParser();
    ConfigParser(const ConfigParser&) = delete;
    ConfigParser& operator=(const ConfigParser&) = delete;

    bool parseConfiguration();
    // Parses a document already in memory with the same rules as the file
    // (no runtime data needed; statuses go out only when one is set).
    bool parseBuffer(const char* data, std::size_t length);

    void sendNotification(int status);
    void parseFailedCleanup(int code);

    // An unsigned 32-bit id of the file: decimal as the C library's unsigned
    // conversion, a leading "-" wrapping ("-1" gives 4294967295), too large a
    // number giving 4294967295.
    static uint32_t idFromString(std::string text);

    std::string mConfigFilePath;
    std::string mConfigText;
    int mErrorCode = 0;
    RuntimeData* mRuntimeData = nullptr;             // not owned
    NetworkElement* mConfigurationData = nullptr;    // taken by the caller on success

private:
    class Feeder;
    // The end of a parse that the tokenizer took whole: a document with elements still open
    // was cut off, and its tree is released.
    bool finishParse(Feeder& feeder);
};

}  // namespace nrv
