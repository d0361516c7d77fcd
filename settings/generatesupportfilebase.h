// The platform sections of the support file.
#pragma once

#include <cstdio>
#include <string>

#include "linux/osexecutecommand.h"
#include "linux/osfilesystemutils.h"

namespace nrv {

class RuntimeData;

// Numbers the seven platform sections, lists them in the table of contents and writes them into
// a private temporary file whose path it hands back. A platform derives from it and overrides the
// gather operations it has data for; an override calls the base first (the section header) and
// then writes through the line writers only.
//
// Everything written here passes through the logger's masking: the sections copy the output of
// system tools (the process list shows the program's own command line, which may hold a token).
class GenerateSupportFileBase {
public:
    explicit GenerateSupportFileBase(RuntimeData* runtimeData);
    virtual ~GenerateSupportFileBase();

    // The seven sections in a new private temporary file; its path, or "" on failure.
    virtual std::string createSupportFile();
    virtual std::string getSupportFileStoragePath();
    // Writes the seven table-of-contents entries numbered from first; returns first + 7.
    virtual int generateOsSpecificToC(FILE* file, int first);
    virtual std::string getAdditionalVersionData();
    virtual void gatherInterfaceData();
    virtual void gatherNetworkData();
    virtual void gatherOsLogData();
    virtual void gatherOsProcessData();
    virtual void gatherOsWirelessData();
    virtual void gatherOsWebBrowserData();
    virtual void gatherOsOtherData();

    GenerateSupportFileBase(const GenerateSupportFileBase&) = delete;
    GenerateSupportFileBase& operator=(const GenerateSupportFileBase&) = delete;

protected:
    void sendNotification(int code);
    void writeLine(std::string text);
    // Text exactly as given (no line feed added), masked like every other line.
    void writeText(std::string text);
    void writeTabbedGeneralResult(std::string text);
    void writeTabbedMultiLineResult(unsigned int extraTabs, std::string text);
    void emptyLines(unsigned int count);
    void writeSectionHeader(int number, std::string locator, std::string title);

    FILE* temporaryFile = nullptr;
    std::string temporaryFileName;
    int firstSectionNumber = 0;
    OsFileSystemUtils fileSystemUtils;
    OsExecuteCommand executeCommand;
    RuntimeData* runtimeData;  // not owned

private:
    // A new private file (0600, exclusive, no link followed) in directory; "" on failure.
    std::string createPrivateFile(const std::string& directory);
};

}  // namespace nrv
