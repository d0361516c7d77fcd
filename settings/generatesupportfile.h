// The support file a user hands to the help desk.
#pragma once

#include <cstdio>
#include <string>

namespace nrv {

class GenerateSupportFileBase;
class RuntimeData;

// Writes "<application>-Support.txt" into a directory: basic facts, a table of contents, the OS and
// hardware facts, the platform sections, the configuration file in use and the log so far. The
// outcome reaches the user interface only through the callbacks supportFileGenerated and
// supportFileGenerationFailed, exactly one of them per call.
//
// The file is assembled in memory, the platform sections too, and written whole beside the target
// before it takes the target's place: a reader never sees half a file, and an earlier file is
// rolled to ".old" only once the new one is on the disk. A failed write, or a stop request raised
// during the generation, writes nothing and leaves the earlier file as it was.
// The configuration copy has its pre-shared keys and default passwords replaced and the logger's
// secrets masked; the log and the platform sections arrive masked as they were written.
class GenerateSupportFile {
public:
    explicit GenerateSupportFile(RuntimeData* runtimeData);
    ~GenerateSupportFile();

    void generateSupportFile(std::string directory);

    // The configuration text with the values of pre-shared-key settings and of default passwords
    // replaced by a marker; everything else byte for byte.
    static std::string redactConfiguration(const std::string& text);

    GenerateSupportFile(const GenerateSupportFile&) = delete;
    GenerateSupportFile& operator=(const GenerateSupportFile&) = delete;

private:
    void writeIntroBannerAndInternalOsData();
    void writeOsEntry(std::string label, std::string value);
    void writeFormattedToc(int number, std::string locator, std::string title);
    void copyOsSpecificData(const std::string& sections);
    void copyConfigurationFile();
    void writeCurrentLogData();
    void copyFromOtherFile(std::string path, std::string errorText, bool tabbed, bool redact = false);
    void closeOutputFile();
    // Writes what was assembled to the support file's path; false when it could not be written
    // or the program is stopping.
    bool commitOutputFile();
    // True, with a log line, when a stop was requested: what is cut short is not written.
    bool stopRequested();
    void logCreateFailure(int error);
    void write(const std::string& text);
    void sendNotification(int code);
    void sendFailureNotification();

    int configurationSectionNumber = 0;
    int logSectionNumber = 0;
    FILE* outputFile = nullptr;  // an in-memory stream over buffer
    GenerateSupportFileBase* osSpecificPart;
    RuntimeData* runtimeData;  // not owned
    std::string desktopDirectory;

    char* buffer = nullptr;
    size_t bufferSize = 0;
    std::string outputPath;
};

}  // namespace nrv
