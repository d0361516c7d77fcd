/*
 * Assembles a plain text report for the help desk: program and OS facts, OS specific sections, the
 * configuration file with its secrets masked, and the log. generateSupportFile() drives it; the
 * parts append to one in-memory stream, and commitOutputFile() then puts the finished text on disk
 * under its final name. The introduction has to be written first, because it fixes the section
 * numbers that the configuration and log headers use later. Callbacks report progress by number
 * and the end as either generated or failed.
 */
#include "settings/generatesupportfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "linux/osfilesystemutils.h"
#include "linux/osgeneratesupportfile.h"
#include "linux/ossystemhardware.h"
#include "os/atomicfilewriter.h"
#include "os/oscommoncode.h"
#include "os/osversionbase.h"
#include "os/osversiondata.h"
#include "settings/supportfilecommon.h"
#include "util/logger.h"
#include "util/stoprequest.h"
#include "util/stringtools.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

constexpr const char* kRemovedMarker = "[Removed]";
constexpr const char* kPskSettingId = "40019";
constexpr std::size_t kLinePiece = 1023;

// The GNU strerror_r() may return a pointer to a fixed message and leave the buffer untouched, so
// its return value is used and the buffer is only the fallback.
std::string errnoText(int error)
{
    char text[1024];
    text[0] = '\0';
    const char* answer = strerror_r(error, text, sizeof(text));
    return answer != nullptr ? answer : text;
}

// "Mar  7 2018" and "10:05:34": the compiler's own date and time of this file's build.
constexpr const char* kBuildDate = __DATE__;
constexpr const char* kBuildTime = __TIME__;

bool isNameChar(char c)
{
    return c != '\0' && !StringTools::charIsWhitespace(c) && c != '>' && c != '/' && c != '=';
}

// The value of attribute name in the attribute text of a start tag; "" when absent.
std::string attributeValue(const std::string& attributes, const std::string& name)
{
    std::size_t i = 0;
    while (i < attributes.size()) {
        while (i < attributes.size() && !isNameChar(attributes[i])) {
            ++i;
        }
        std::size_t start = i;
        while (i < attributes.size() && isNameChar(attributes[i])) {
            ++i;
        }
        std::string attribute = attributes.substr(start, i - start);
        while (i < attributes.size() && StringTools::charIsWhitespace(attributes[i])) {
            ++i;
        }
        if (i >= attributes.size() || attributes[i] != '=') {
            continue;
        }
        ++i;
        while (i < attributes.size() && StringTools::charIsWhitespace(attributes[i])) {
            ++i;
        }
        if (i >= attributes.size() || (attributes[i] != '"' && attributes[i] != '\'')) {
            continue;
        }
        char quote = attributes[i++];
        std::size_t end = attributes.find(quote, i);
        if (end == std::string::npos) {
            return "";
        }
        if (attribute == name) {
            return attributes.substr(i, end - i);
        }
        // Jumps past the closing quote so that the text of a value is never read as a name: in
        // name="id" id="7" the first id is skipped and 7 is found.
        i = end + 1;
    }
    return "";
}

}  // namespace

// Copies the XML in one pass and replaces the text inside secret elements with the marker. Secret
// are the element default_password and a setting whose id is 40019; their tags are kept, so the
// reader still sees that a value was present. The text abc inside such a setting comes out as
// [Removed] between unchanged tags. Markup that is never closed runs to the end of the text.
std::string GenerateSupportFile::redactConfiguration(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    std::string secretElement;  // the element whose content is hidden, "" outside one
    int secretDepth = 0;        // nesting of that element's name inside itself
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            std::size_t end = text.find('<', i);
            if (end == std::string::npos) {
                end = text.size();
            }
            std::string run = text.substr(i, end - i);
            // The marker stands for the whole run, so the length of the hidden text does not show
            // either.
            out += (!secretElement.empty() && !StringTools::stringIsEmpty(run)) ? kRemovedMarker : run;
            i = end;
            continue;
        }
        // Markup that is not an element: copied, except hidden text inside a secret element.
        struct Skip { const char* open; const char* close; bool isText; };
        // The order matters: the short declaration opening must come last, because comments and
        // CDATA sections begin with the same two characters and would otherwise end at the first
        // closing bracket inside them.
        const Skip skips[] = {{"<!--", "-->", false}, {"<![CDATA[", "]]>", true}, {"<?", "?>", false},
                              {"<!", ">", false}};
        bool skipped = false;
        for (const Skip& skip : skips) {
            if (text.compare(i, std::strlen(skip.open), skip.open) == 0) {
                std::size_t end = text.find(skip.close, i + std::strlen(skip.open));
                end = (end == std::string::npos) ? text.size() : end + std::strlen(skip.close);
                out += !secretElement.empty() ? std::string(kRemovedMarker) : text.substr(i, end - i);
                i = end;
                skipped = true;
                break;
            }
        }
        if (skipped) {
            continue;
        }
        // A tag: quoted attribute values may hold '>', so the end is found outside quotes.
        std::size_t end = i + 1;
        char quote = '\0';
        while (end < text.size() && (quote != '\0' || text[end] != '>')) {
            if (quote == '\0' && (text[end] == '"' || text[end] == '\'')) {
                quote = text[end];
            } else if (quote != '\0' && text[end] == quote) {
                quote = '\0';
            }
            ++end;
        }
        end = (end < text.size()) ? end + 1 : text.size();
        std::string tag = text.substr(i, end - i);
        out += tag;
        i = end;

        bool closing = tag.size() > 1 && tag[1] == '/';
        std::size_t nameStart = closing ? 2 : 1;
        std::size_t nameEnd = nameStart;
        while (nameEnd < tag.size() && isNameChar(tag[nameEnd])) {
            ++nameEnd;
        }
        std::string name = tag.substr(nameStart, nameEnd - nameStart);
        bool selfClosing = tag.size() >= 2 && tag[tag.size() - 2] == '/';
        if (!secretElement.empty()) {
            if (name == secretElement) {
                // Counts only tags named like the secret element, since an inner element of the
                // same name would otherwise end the hiding at its closing tag. An outer setting
                // holding one self-closing and one ordinary setting goes through depths 1, 1, 2,
                // 1, 0, and hiding stops at 0.
                secretDepth += closing ? -1 : (selfClosing ? 0 : 1);
                if (secretDepth == 0) {
                    secretElement.clear();
                }
            }
            continue;
        }
        if (closing || selfClosing) {
            continue;
        }
        // The id is compared without surrounding spaces, so " 40019 " counts too. Only these two
        // cases start hiding; another secret setting has to be added here.
        bool secret = name == "default_password" ||
                      (name == "setting" &&
                       StringTools::stripBeginningEndingSpaces(attributeValue(tag.substr(nameEnd), "id")) ==
                           kPskSettingId);
        if (secret) {
            secretElement = name;
            secretDepth = 1;
        }
    }
    return out;
}

GenerateSupportFile::GenerateSupportFile(RuntimeData* runtimeData)
    : osSpecificPart(new OsGenerateSupportFile(runtimeData)), runtimeData(runtimeData)
{
}

// The stream is closed before its buffer is freed, because closing flushes into that buffer and
// may move it. The buffer of open_memstream() comes from malloc and belongs to the caller, hence
// free() and not delete.
GenerateSupportFile::~GenerateSupportFile()
{
    closeOutputFile();
    std::free(buffer);
    buffer = nullptr;
    delete osSpecificPart;
}

void GenerateSupportFile::sendNotification(int code)
{
    if (runtimeData != nullptr && runtimeData->getCallbacks() != nullptr) {
        runtimeData->getCallbacks()->statusUpdate(code);
    }
}

void GenerateSupportFile::sendFailureNotification()
{
    if (runtimeData != nullptr && runtimeData->getCallbacks() != nullptr) {
        runtimeData->getCallbacks()->supportFileGenerationFailed();
    }
}

// Write errors are not looked at here: the stream remembers them and commitOutputFile() asks for
// them once. Without an open stream the text is dropped.
void GenerateSupportFile::write(const std::string& text)
{
    if (outputFile != nullptr) {
        std::fwrite(text.data(), 1, text.size(), outputFile);
    }
}

// Runs the whole job; each way out reports, where callbacks are set, either failure or, once the
// file is in place, its path. For the directory /tmp/out and the app name App the target is
// /tmp/out/App-Support.txt.
void GenerateSupportFile::generateSupportFile(std::string directory)
{
    if (runtimeData == nullptr || runtimeData->getOsVersionData() == nullptr ||
        runtimeData->getOsVersionObject() == nullptr) {
        Logger::getInstance()->logError("In memory runtime data is invalid!  Cannot generate the support file!!");
        sendFailureNotification();
        return;
    }
    sendNotification(1503);

    if (!StringTools::endsWith(directory, "/")) {
        directory += "/";
    }
    desktopDirectory = StringTools::normalizeSlashes(directory);
    Logger::getInstance()->logInfo("Path to user desktop : " + desktopDirectory);
    outputPath = desktopDirectory + runtimeData->getAppName() + "-Support.txt";

    // The file is assembled in memory and written whole at the end.
    outputFile = open_memstream(&buffer, &bufferSize);
    if (outputFile == nullptr) {
        // Saved at once, since logging and callbacks can change errno.
        int error = errno;
        Logger::getInstance()->logError("Unable to create the support file at " + outputPath);
        sendFailureNotification();
        Logger::getInstance()->logError("    OS error result : " + errnoText(error) + "  (errno = " +
                                        std::to_string(error) + ")");
        return;
    }

    writeIntroBannerAndInternalOsData();
    std::string sections = osSpecificPart->createSupportSections();
    if (stopRequested()) {
        sendFailureNotification();
        return;
    }
    copyOsSpecificData(sections);
    copyConfigurationFile();
    writeCurrentLogData();
    if (!commitOutputFile()) {
        sendFailureNotification();
        return;
    }
    if (runtimeData->getCallbacks() != nullptr) {
        runtimeData->getCallbacks()->supportFileGenerated(outputPath);
    }
}

bool GenerateSupportFile::stopRequested()
{
    if (!StopRequest::raised()) {
        return false;
    }
    Logger::getInstance()->logWarning("The support file was not written, because the program is stopping.");
    return true;
}

void GenerateSupportFile::logCreateFailure(int error)
{
    Logger::getInstance()->logError("Unable to create the support file at " + outputPath);
    Logger::getInstance()->logError("    OS error result : " + errnoText(error) + "  (errno = " +
                                    std::to_string(error) + ")");
}

// Works in an order that keeps an earlier report until a new one is complete: close the memory
// stream, write the new file, roll the earlier one to the .old name, then let the new file take
// the target name. A failure or a stop request before the roll leaves the earlier report
// untouched.
bool GenerateSupportFile::commitOutputFile()
{
    // The in-memory stream fails a write only when memory runs out; a file missing part of its
    // text is not handed out.
    bool assembled = outputFile != nullptr && std::fflush(outputFile) == 0 && std::ferror(outputFile) == 0;
    int error = errno;
    // The call to fclose() stands before the test of assembled so that the stream is closed in
    // both cases; its error is recorded only when none came earlier. Closing also makes buffer and
    // bufferSize final for the write below.
    if (outputFile != nullptr && std::fclose(outputFile) != 0 && assembled) {
        assembled = false;
        error = errno;
    }
    outputFile = nullptr;
    if (!assembled) {
        Logger::getInstance()->logError("Unable to assemble the support file in memory!");
        logCreateFailure(error);
        return false;
    }

    // Private to the user: it holds the log and the configuration, which the user chooses to share.
    AtomicFileWriter writer(outputPath, 0600);
    if (!writer.open() || !writer.write(buffer != nullptr ? buffer : "", bufferSize)) {
        logCreateFailure(writer.error());
        return false;
    }
    if (stopRequested()) {
        return false;  // the writer drops the new file
    }
    struct stat info;
    // lstat() looks at the name itself, so a symbolic link counts as an earlier file even when its
    // target is gone. It is asked before the roll, which moves the file away.
    bool hadEarlier = lstat(outputPath.c_str(), &info) == 0;
    OsFileSystemUtils fileSystemUtils;
    bool rolled = fileSystemUtils.createOldFile(outputPath, true);
    if (!rolled) {
        Logger::getInstance()->logError("Unable to roll the old support file to a new file name!  (Will continue anyway.)");
    }
    if (!writer.commit()) {
        error = writer.error();
        // The new file did not take the target's place: the earlier one goes back to it.
        if (hadEarlier && rolled && lstat(outputPath.c_str(), &info) != 0 && errno == ENOENT) {
            // Runs only when an earlier file was rolled away and nothing has the target name now,
            // so the rename overwrites nothing.
            std::rename((outputPath + ".old").c_str(), outputPath.c_str());
        }
        logCreateFailure(error);
        return false;
    }
    return true;
}

// Besides writing, this sets configurationSectionNumber and logSectionNumber, so it runs before
// the methods that print those sections.
void GenerateSupportFile::writeIntroBannerAndInternalOsData()
{
    sendNotification(1511);
    write(" ----- Basic Information and Table of Contents -----\n");
    write("\n");
    Logger* logger = Logger::getInstance();
    writeOsEntry("App Name", runtimeData->getAppName());
    writeOsEntry("Version", runtimeData->getAppVersion());
    writeOsEntry("Library Ver.", runtimeData->getLibraryVersion());
    writeOsEntry("Start Up Date", logger->getStartupDate());
    writeOsEntry("Start Up Time", logger->getStartupTime());
    writeOsEntry("Start Up Tmstmp", std::to_string(static_cast<long long>(logger->getStartupTimestamp())));
    writeOsEntry("Build Date", kBuildDate);
    writeOsEntry("Build Time", kBuildTime);

    write("\n\n\n");
    write(" ----- Table of Contents -----\n\n");
    write("NOTE : Each entry in this table of contents contains a unique string at the beginning that can\n");
    write("       be used to quickly search in this document.   The search string is located directly after the\n");
    write("       number that is used to identify a new section.  For example, if you want to find where the log\n");
    write("       file data started, you would use \"(logdata)\" as the search string in your text editor to jump\n");
    write("       directly to the top of that section.\n\n\n");

    writeFormattedToc(1, "osverdata", "OS Version and Basic Hardware Information");
    // The OS part writes its own entries from number 2 on and returns the number for the entry
    // after them. If it returned 5, the configuration would be section 5 and the log section 6.
    configurationSectionNumber = osSpecificPart->generateOsSpecificToC(outputFile, 2);
    logSectionNumber = configurationSectionNumber + 1;
    writeFormattedToc(configurationSectionNumber, "conffiledata", "Configuration File Used");
    writeFormattedToc(logSectionNumber, "logdata", "Log Data So Far");
    write("\n\n\n");

    // The locator must equal the one in the table of contents, or the search described there finds
    // no section; the same holds for conffiledata and logdata.
    write(SupportFileCommon::getSectionHeader(1, "osverdata", "OS Version and Basic Hardware Data"));
    OsVersionData* data = runtimeData->getOsVersionData();
    OsVersionBase* version = runtimeData->getOsVersionObject();
    OsSystemHardware hardware(runtimeData);
    writeOsEntry("OS Name", data->osName);
    writeOsEntry("Family", version->getFamily());
    writeOsEntry("Codename", data->osCodename);
    writeOsEntry("Version", data->osVersion);
    writeOsEntry("CPU Type", hardware.getCpuNameAndType());
    writeOsEntry("Megs of RAM", hardware.getTotalMemoryInMegabytes());
    writeOsEntry("Bit Depth", version->getBitDepth());
    writeOsEntry("NT Domain", version->getNtDomainName());
    writeOsEntry("Language 2", version->getLocaleLaungage2());
    writeOsEntry("Language 3", version->getLocaleLanguage3());
    writeOsEntry("Country 2", version->getCountry2());
    writeOsEntry("Country 3", version->getCountry3());
    // The machine's name identifies a person's computer: the help desk only learns whether it is set.
    writeOsEntry("Computer Name",
                 StringTools::stringIsEmpty(version->getComputerName()) ? "<Not Set>" : "<Set, but filtered>");
    writeOsEntry("Computer Model", version->getComputerModel());
    writeOsEntry("Computer Manuf.", version->getComputerManufacturer());
    writeOsEntry("Architecture", version->getOsArch());
    if (runtimeData->getOsConfigurationObject() != nullptr) {
        OsCommonCode common(runtimeData);
        writeOsEntry("Hardware Type",
                     common.getStringFromDeviceType(static_cast<unsigned long>(hardware.getHardwareType())));
    }
    std::string additional = osSpecificPart->getAdditionalVersionData();
    if (!StringTools::stringIsEmpty(additional)) {
        write(additional);
    }
    write("\n\n\n");
}

// A label that does not fit gives an empty line; the entry is then logged and left out. The
// masking covers the finished line, label and value together.
void GenerateSupportFile::writeOsEntry(std::string label, std::string value)
{
    std::string line = SupportFileCommon::getOsEntry(label, value);
    if (line.empty()) {
        Logger::getInstance()->logError("OS entry label is too long in writeOsEntry()!  Label : " + label);
        return;
    }
    write(Logger::getInstance()->maskSensitive(line));
}

void GenerateSupportFile::writeFormattedToc(int number, std::string locator, std::string title)
{
    std::string line = SupportFileCommon::getFormattedToc(number, locator, title);
    if (StringTools::stringIsEmpty(line)) {
        Logger::getInstance()->logError(
            "There was an error generating a ToC entry! (The locator string is probably too long.)");
        return;
    }
    write(line);
}

// Copies a file into the report. One that can't be opened puts its path and the error into the
// report instead, and the other sections still follow, so an unreadable file does not cost the
// whole report.
void GenerateSupportFile::copyFromOtherFile(std::string path, std::string errorText, bool tabbed, bool redact)
{
    FILE* source = std::fopen(path.c_str(), "r");
    if (source == nullptr) {
        int error = errno;
        char line[2048];
        std::snprintf(line, sizeof(line), "    !!!!!  %s   File path : %s   (Error %d : %s)\n", errorText.c_str(),
                      path.c_str(), error, errnoText(error).c_str());
        write(line);
        write("\n\n\n");
        return;
    }
    std::string content;
    char chunk[65536];
    size_t got;
    // The whole file is read before redaction, because a tag or a secret may lie across the border
    // of two chunks.
    while ((got = std::fread(chunk, 1, sizeof(chunk), source)) > 0) {
        content.append(chunk, got);
    }
    std::fclose(source);
    // The log was masked as it was written, and each text is masked once: a second pass would find
    // a name beside a marker put in by the first. The configuration
    // is the organisation's text: its words (an OS name, a condition value) may equal a person's
    // name without naming anyone, so only secrets are masked there.
    if (redact) {
        // The elements are redacted first, while the markup is as it stands in the file; the
        // logger then masks secrets in what is left.
        content = Logger::getInstance()->maskSecrets(redactConfiguration(content));
    }
    // Pieces as a line read of 1023 bytes gives them: a longer line arrives in several pieces, each
    // with its own tab.
    std::size_t i = 0;
    while (i < content.size()) {
        std::size_t lineEnd = content.find('\n', i);
        std::size_t end = (lineEnd == std::string::npos) ? content.size() : lineEnd + 1;
        // A line of 2500 bytes, newline included, becomes pieces of 1023, 1023 and 454 bytes. Each
        // piece holds at least one byte, so the loop moves on every time.
        if (end - i > kLinePiece) {
            end = i + kLinePiece;
        }
        if (tabbed) {
            write("\t");
        }
        write(content.substr(i, end - i));
        i = end;
    }
}

void GenerateSupportFile::copyOsSpecificData(const std::string& sections)
{
    sendNotification(1512);
    write(sections);
    write("\n\n\n");
}

// The header is written in each case; an empty path or an unreadable file shows as a line in the
// section, so the table of contents stays right.
void GenerateSupportFile::copyConfigurationFile()
{
    sendNotification(1513);
    write(SupportFileCommon::getSectionHeader(configurationSectionNumber, "conffiledata", "Configuration File Used"));
    write("\n");
    std::string path = runtimeData->getConfigurationFilePath();
    if (StringTools::stringIsEmpty(path)) {
        write("   !!!!!  Configuration file path was EMPTY!  File path : " + path + "\n");
    } else {
        copyFromOtherFile(path, "Configuration file couldn't be opened for reading!", true, true);
    }
    write("\n\n\n");
}

// Comes last so that messages logged while the other sections were made precede this copy. No
// redaction is asked for, and the log is tabbed like the configuration.
void GenerateSupportFile::writeCurrentLogData()
{
    sendNotification(1514);
    write(SupportFileCommon::getSectionHeader(logSectionNumber, "logdata", "Log Data So Far"));
    write("\n");
    std::string path = Logger::getInstance()->getLogPath();
    if (StringTools::stringIsEmpty(path)) {
        write("     !!!!! Log path was empty!!  No log data could be copied!!!\n");
    } else {
        copyFromOtherFile(path, "Log file data couldn't be read!", true);
    }
    write("\n\n\n");
}

// Cleans up after the ways out that never reach commitOutputFile(); with the stream already closed
// it does nothing.
void GenerateSupportFile::closeOutputFile()
{
    if (outputFile != nullptr) {
        std::fflush(outputFile);
        std::fclose(outputFile);
        outputFile = nullptr;
    }
}

}  // namespace nrv
