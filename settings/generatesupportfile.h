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
// The file is assembled in memory and written with the file utilities' one whole-file write, so a
// reader never sees half a file and an earlier file is rolled to ".old" only when a new one comes.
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
    void copyOsSpecificData(std::string path);
    void copyConfigurationFile();
    void writeCurrentLogData();
    void copyFromOtherFile(std::string path, std::string errorText, bool tabbed, bool redact = false);
    void deleteFile(std::string path);
    void closeOutputFile();
    // Writes what was assembled to the support file's path; false when it could not be written.
    bool commitOutputFile();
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
