// The platform sections of the support file.
#pragma once

#include <cstdio>
#include <string>

#include "linux/osexecutecommand.h"
#include "linux/osfilesystemutils.h"

namespace nrv {

class RuntimeData;

// Numbers the seven platform sections, lists them in the table of contents and gathers them as
// text in memory: no temporary file, so a full temporary directory cannot leave them out of the
// support file. A platform derives from it and overrides the gather operations it has data for;
// an override calls the base first (the section header) and then writes through the line writers
// only.
//
// Everything written here passes through the logger's masking: the sections copy the output of
// system tools (the process list shows the program's own command line, which may hold a token).
class GenerateSupportFileBase {
public:
    explicit GenerateSupportFileBase(RuntimeData* runtimeData);
    virtual ~GenerateSupportFileBase();

    // The text of the seven sections; "" when a stop request ended the gathering (no section
    // is begun once the program is stopping, as each runs the system's tools).
    virtual std::string createSupportSections();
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

    // The line writers write only while the sections are gathered.
    bool gathering = false;
    std::string sections;
    int firstSectionNumber = 0;
    OsFileSystemUtils fileSystemUtils;
    OsExecuteCommand executeCommand;
    RuntimeData* runtimeData;  // not owned
};

}  // namespace nrv
