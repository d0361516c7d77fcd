/*
 * Gathers the platform sections of the support file as one masked text in memory and lists the
 * same sections in the table of contents. One table drives both, so its row order sets the
 * numbers, the listing and the gathering. The contents must be generated first, because that call
 * stores the number from which the section headers count. The gather methods here write a header
 * and nothing else; overrides add the data. Their output ends up in writeText, which masks it and
 * appends it to the shared text, and which drops it outside a gathering.
 */
#include "settings/generatesupportfilebase.h"

#include "settings/supportfilecommon.h"
#include "util/logger.h"
#include "util/stoprequest.h"
#include "util/stringtools.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// The locator goes into both the contents entry and the section header, so a reader can search
// from one to the other. The two titles may differ, as they do for "otherdata".
struct Section {
    const char* locator;
    const char* tocTitle;
    const char* headerTitle;
    int status;
};

// In the order they are numbered, listed and gathered. The statuses keep the numbers the user
// interface knows, which do not follow this order.
constexpr Section kSections[] = {
    {"osintfdata", "Interface Information", "Interface Information", 1504},
    {"osnetdata", "Network Information", "Network Information", 1505},
    {"oslogdata", "OS Log Information", "OS Log Information", 1506},
    {"wrlessdata", "Wireless Information", "Wireless Information", 1508},
    {"webdata", "Web Browser Information", "Web Browser Information", 1509},
    {"otherdata", "Other OS Specific Data", "Other OS Specific Information", 1510},
    {"osprocdata", "Processes and Services", "Processes and Services", 1507},
};
constexpr int kSectionCount = sizeof(kSections) / sizeof(kSections[0]);

}  // namespace

GenerateSupportFileBase::GenerateSupportFileBase(RuntimeData* runtimeData)
    : executeCommand(runtimeData), runtimeData(runtimeData)
{
}

GenerateSupportFileBase::~GenerateSupportFileBase() = default;

std::string GenerateSupportFileBase::createSupportSections()
{
    Logger::getInstance()->logInfo("--->  Started generating a support file.");
    using Gather = void (GenerateSupportFileBase::*)();
    // Entry i here must belong to row i of kSections, since the loop takes the status from one and
    // the method from the other. A row added to the table alone would leave a null pointer at the
    // end of this array. The calls are virtual, so a platform's override runs.
    const Gather gathers[kSectionCount] = {
        &GenerateSupportFileBase::gatherInterfaceData,   &GenerateSupportFileBase::gatherNetworkData,
        &GenerateSupportFileBase::gatherOsLogData,       &GenerateSupportFileBase::gatherOsWirelessData,
        &GenerateSupportFileBase::gatherOsWebBrowserData, &GenerateSupportFileBase::gatherOsOtherData,
        &GenerateSupportFileBase::gatherOsProcessData,
    };
    sections.clear();
    gathering = true;
    for (int i = 0; i < kSectionCount; ++i) {
        // Checked between sections only: one already begun runs to its end. Text gathered so far
        // is thrown away, so the caller gets all sections or an empty string.
        if (StopRequest::raised()) {
            Logger::getInstance()->logWarning(
                "Stopped gathering the OS specific sections of the support file, because the program is stopping.");
            gathering = false;
            sections.clear();
            return "";
        }
        // Sent before the work, so the user interface shows the section being gathered. The last
        // status is 1507, after 1510.
        sendNotification(kSections[i].status);
        (this->*gathers[i])();
    }
    gathering = false;
    std::string text;
    // The swap hands the text over without a copy and leaves the member empty.
    text.swap(sections);
    return text;
}

std::string GenerateSupportFileBase::getSupportFileStoragePath()
{
    return fileSystemUtils.getDesktopDirectory();
}

int GenerateSupportFileBase::generateOsSpecificToC(FILE* file, int first)
{
    // Remembered for the headers. With first = 4 the entries are numbered 4 to 10, "osprocdata"
    // gets 10, and 11 is returned for the next section. A null file skips the writing but still
    // sets the numbering.
    firstSectionNumber = first;
    for (int i = 0; i < kSectionCount; ++i) {
        std::string line = SupportFileCommon::getFormattedToc(first + i, kSections[i].locator, kSections[i].tocTitle);
        if (file != nullptr) {
            std::fputs(line.c_str(), file);
        }
    }
    return first + kSectionCount;
}

std::string GenerateSupportFileBase::getAdditionalVersionData()
{
    return "";
}

void GenerateSupportFileBase::gatherInterfaceData()
{
    // The offset and the row index must stay equal, here and in the other gather methods, or the
    // header's number would differ from its contents entry.
    writeSectionHeader(firstSectionNumber + 0, kSections[0].locator, kSections[0].headerTitle);
}

void GenerateSupportFileBase::gatherNetworkData()
{
    writeSectionHeader(firstSectionNumber + 1, kSections[1].locator, kSections[1].headerTitle);
}

void GenerateSupportFileBase::gatherOsLogData()
{
    writeSectionHeader(firstSectionNumber + 2, kSections[2].locator, kSections[2].headerTitle);
}

void GenerateSupportFileBase::gatherOsWirelessData()
{
    writeSectionHeader(firstSectionNumber + 3, kSections[3].locator, kSections[3].headerTitle);
}

void GenerateSupportFileBase::gatherOsWebBrowserData()
{
    writeSectionHeader(firstSectionNumber + 4, kSections[4].locator, kSections[4].headerTitle);
}

void GenerateSupportFileBase::gatherOsOtherData()
{
    writeSectionHeader(firstSectionNumber + 5, kSections[5].locator, kSections[5].headerTitle);
}

void GenerateSupportFileBase::gatherOsProcessData()
{
    writeSectionHeader(firstSectionNumber + 6, kSections[6].locator, kSections[6].headerTitle);
}

void GenerateSupportFileBase::sendNotification(int code)
{
    if (runtimeData != nullptr && runtimeData->getCallbacks() != nullptr) {
        runtimeData->getCallbacks()->statusUpdate(code);
    }
}

void GenerateSupportFileBase::writeText(std::string text)
{
    if (!gathering || text.empty()) {
        return;
    }
    // Masking sees the text of one call at a time, so a value to be masked should arrive whole.
    std::string safe = Logger::getInstance()->maskSensitive(text);
    sections += safe;
}

void GenerateSupportFileBase::writeLine(std::string text)
{
    if (!gathering) {
        return;
    }
    // A text that already ends in a line feed gets no second one, which lets callers pass either
    // form.
    if (!StringTools::endsWith(text, "\n")) {
        text += "\n";
    }
    writeText(text);
}

void GenerateSupportFileBase::writeTabbedGeneralResult(std::string text)
{
    for (const std::string& piece : StringTools::split(text, std::string("\n"))) {
        if (StringTools::stringIsEmpty(piece)) {
            writeLine("\n");
        } else {
            writeLine("\t\t" + StringTools::stripBeginningEndingSpaces(piece) + "\n");
        }
    }
}

void GenerateSupportFileBase::writeTabbedMultiLineResult(unsigned int extraTabs, std::string text)
{
    // With extraTabs = 1 each line starts with three tabs. An empty piece gives a line of tabs,
    // where writeTabbedGeneralResult writes a bare line feed.
    std::string indent = "\t\t" + std::string(extraTabs, '\t');
    for (const std::string& piece : StringTools::split(text, std::string("\n"))) {
        writeLine(indent + StringTools::stripBeginningEndingSpaces(piece) + "\n");
    }
    writeText("\n\n\n");
}

void GenerateSupportFileBase::emptyLines(unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) {
        writeLine("\n");
    }
}

void GenerateSupportFileBase::writeSectionHeader(int number, std::string locator, std::string title)
{
    std::string header = SupportFileCommon::getSectionHeader(number, locator, title);
    // A header that can't be built is logged and left out; the section's data still follows.
    if (StringTools::stringIsEmpty(header)) {
        Logger::getInstance()->logError("Unable to create section header for '" + locator + "' with a title of '" +
                                        title + "'.");
        return;
    }
    writeLine(header);
}

}  // namespace nrv
