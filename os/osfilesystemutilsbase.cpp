/*
 * Checks, creates, moves, deletes, reads and writes files and directories through POSIX and stdio
 * calls, with failures shown in the return value. Most methods that take a path follow one course:
 * refuse a blank argument, normalize its slashes, refuse again if nothing is left, then make the
 * system call and save errno before logging. Whole-file writes end in AtomicFileWriter::replace.
 * The two temporary-file writers first reserve a name with getTempFilePath and then replace that
 * empty file through the ordinary writers. getTempFilePath takes its first two candidate
 * directories from virtual methods that a derived class supplies, and tests each candidate with
 * isPathWriteable.
 */
#include "os/osfilesystemutilsbase.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log()
{
    return Logger::getInstance();
}

// Copies the message into a string at once, because a later strerror call may overwrite the buffer
// it returns.
std::string errorText(int error)
{
    return strerror(error);
}

// Takes long long so that errno values and byte counts share one conversion; unsigned sizes are
// cast by the caller.
std::string number(long long value)
{
    return std::to_string(value);
}

// Needs no null check: unique_ptr does not call its deleter for a null pointer, so a failed fopen
// never reaches fclose.
struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Memory from malloc or realloc must go back through free; the default deleter of unique_ptr would
// use delete instead.
struct FreeDeleter {
    void operator()(char* buffer) const { free(buffer); }
};

const char kNameAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";

// Draws straight from random_device, so there is no engine to seed and no state kept between
// calls. A count of 0 gives an empty string.
std::string randomCharacters(std::size_t count)
{
    std::random_device device;
    // Both bounds are inclusive and sizeof counts the closing NUL, hence the 2: with 62 characters
    // sizeof is 63 and the highest index is 61. Subtracting only 1 would let the NUL into names.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kNameAlphabet)) - 2);
    std::string result;
    for (std::size_t i = 0; i < count; ++i) {
        result += kNameAlphabet[pick(device)];
    }
    return result;
}

// Splits a name into what goes before and after the unique part of a
// temporary file name ("script.sh" -> "script", ".sh").
void splitExtension(const std::string& name, std::string& stem, std::string& extension)
{
    std::size_t dot = name.rfind('.');
    // A leading dot marks a hidden file, not an extension, so ".profile" stays whole as the stem.
    // Only the last dot splits: "a.tar.gz" gives "a.tar" and ".gz".
    if (dot == std::string::npos || dot == 0) {
        stem = name;
        extension.clear();
    } else {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
}

// An empty name answers false, so callers that must refuse it need a test of their own.
bool onlyDots(const std::string& name)
{
    return !name.empty() && name.find_first_not_of('.') == std::string::npos;
}

}  // namespace

OsFileSystemUtilsBase::OsFileSystemUtilsBase() = default;

OsFileSystemUtilsBase::~OsFileSystemUtilsBase() = default;

std::string OsFileSystemUtilsBase::getCurrentDirectory()
{
    // A path that does not fit in 1024 bytes with its NUL makes getcwd fail, which gives the same
    // "" as any other failure.
    char buffer[1024];
    if (getcwd(buffer, sizeof(buffer)) == nullptr) {
        log()->logError("Unable to get the current directory!");
        return "";
    }
    return StringTools::terminatePath(buffer);
}

// Opens the directory rather than calling stat, so a yes also means that it can be listed. Only
// ENOENT counts as a plain no; a directory without read permission, or a path that names a file,
// gives -1. Callers must compare with 1, since -1 also converts to true.
int OsFileSystemUtilsBase::checkDirectoryExists(std::string path)
{
    if (StringTools::stringIsEmpty(path)) {
        log()->logError("An empty string was provided to check if a path exists!");
        return -1;
    }
    std::string fixed = StringTools::normalizeSlashes(path);
    if (StringTools::stringIsEmpty(fixed)) {
        log()->logError("Fixing the slashes for this platform resulted in an empty string!?!");
        return -1;
    }
    DIR* directory = opendir(fixed.c_str());
    if (directory != nullptr) {
        closedir(directory);
        log()->logDebug("The directory '" + fixed + "' exists.");
        return 1;
    }
    // Saved before any logging, because the logger's own work may change errno. The other methods
    // save it for the same reason.
    int error = errno;
    if (error == ENOENT) {
        log()->logDebug("The directory '" + fixed + "' does *NOT* exist.");
        return 0;
    }
    log()->logDebug("Error while trying to determine if the directory '" + fixed + "' exists.  Error : " +
                    number(error));
    log()->logDebug("   Error string : " + errorText(error));
    return -1;
}

// Has no answer for "already there": mkdir fails with EEXIST and the result is false. The parent
// must exist too, which is why directoryExists calls this once per level, from the top down.
bool OsFileSystemUtilsBase::createDirectory(std::string path)
{
    if (StringTools::stringIsEmpty(path)) {
        log()->logError("Cannot create a directory because the value provided was empty!");
        return false;
    }
    std::string fixed = StringTools::normalizeSlashes(path);
    if (StringTools::stringIsEmpty(fixed)) {
        log()->logError("Fixing the path to use the correct slashes on this OS resulted in an empty string!?!");
        return false;
    }
    // The process umask can still take bits away from 0770; with a umask of 022 the directory ends
    // up as 0750.
    if (mkdir(fixed.c_str(), 0770) == 0) {
        log()->logDebug("Created directory '" + fixed + "'.");
        return true;
    }
    int error = errno;
    log()->logError("Got an error while trying to create the directory '" + fixed + "'.  Error : " +
                    number(error));
    log()->logError("   Error string : " + errorText(error));
    return false;
}

// Tests by opening the file, which is closed again when FilePtr goes out of scope. A file that
// exists but may not be read therefore gives false, with the errno in the debug log telling the
// cases apart.
bool OsFileSystemUtilsBase::fileExists(std::string path)
{
    if (StringTools::stringIsEmpty(path)) {
        log()->logError("An empty string was provided while checking if a file exists!");
        return false;
    }
    std::string fixed = StringTools::normalizeSlashes(path);
    if (StringTools::stringIsEmpty(fixed)) {
        log()->logError("The file path was empty after fixing the slashes for this OS!?");
        return false;
    }
    // The "e" flag sets close-on-exec, so a program started from another thread meanwhile does not
    // inherit the descriptor.
    FilePtr file(fopen(fixed.c_str(), "re"));
    if (file) {
        log()->logDebugEncoded("File '" + fixed + "' exists!");
        return true;
    }
    int error = errno;
    log()->logDebugEncoded("File '" + fixed + "' does *NOT* exist.");
    log()->logDebugEncoded("Error (" + number(error) + ") : " + errorText(error));
    return false;
}

// Asks for the full path first and walks it piece by piece only when that check says it is
// missing. With create set, the walk makes each missing level after its parent; without it, the
// walk stops at the first missing level. Levels already made stay in place if a later one fails.
bool OsFileSystemUtilsBase::directoryExists(std::string path, bool create)
{
    if (StringTools::stringIsEmpty(path)) {
        log()->logError("The path that we were requested to check was empty!  Returning false!");
        return false;
    }
    std::string fixed = StringTools::normalizeSlashes(path);
    if (StringTools::stringIsEmpty(fixed)) {
        log()->logError("Changing the slashes for this OS resulted in an empty string!?!");
        return false;
    }
    if (fixed.back() == '/') {
        fixed.pop_back();
    }
    log()->logDebug("Checking to see if the path '" + fixed + "' exists.");
    // An error is kept apart from "missing", so that nothing is created under a path whose state
    // could not be determined.
    int found = checkDirectoryExists(fixed);
    if (found == -1) {
        log()->logError("Error checking if the path '" + fixed + "' exists.");
        return false;
    }
    if (found == 1) {
        return true;
    }

    std::string accumulated;
    std::size_t start = 0;
    // For an absolute path the root is put in by hand and the walk starts at piece 1, counting on
    // split to give an empty piece before the leading slash. Piece 0 would otherwise be checked as
    // a directory of its own. Relative paths start at piece 0.
    if (!fixed.empty() && fixed.front() == '/') {
        accumulated = "/";
        start = 1;
    }
    std::vector<std::string> pieces = StringTools::split(fixed, "/");
    log()->logDebug("Path split to " + number(static_cast<long long>(pieces.size())) + " piece(s).");
    if (start >= pieces.size()) {
        log()->logDebug("The path '" + path + "' was *NOT* found.");
        return false;
    }
    // For "/a/b" with only "/a" present, accumulated goes from "/" to "/a", which is found, then
    // "/a/", then "/a/b", which is created when create is set.
    for (std::size_t i = start; i < pieces.size(); ++i) {
        accumulated += pieces[i];
        log()->logDebug("Checking if (subvalue) '" + accumulated + "' exists.");
        found = checkDirectoryExists(accumulated);
        if (found == 0 && !create) {
            log()->logDebug("Desired path was NOT found.");
            return false;
        }
        if (found == 0) {
            if (!createDirectory(accumulated)) {
                log()->logError("Failed to create the directory '" + accumulated + "'.");
                return false;
            }
            // Looks again after mkdir, since the new directory must also be one that opendir can
            // open; a umask that removes the owner's read bit would fail here.
            if (checkDirectoryExists(accumulated) != 1) {
                log()->logError("Failed to verify newly created directory at : " + accumulated);
                return false;
            }
            found = 1;
        } else if (found == 1) {
            log()->logDebug("Sub-path '" + accumulated + "' appears to exist..");
        } else {
            log()->logError("Got an error while trying to check the path '" + accumulated +
                            "'.  Returning that the path does NOT exist.");
            return false;
        }
        // Added after the check, so the next piece joins on directly and each check sees the path
        // without a trailing slash.
        accumulated += "/";
    }
    if (found == 1) {
        log()->logDebug("The path '" + path + "' was found!");
        return true;
    }
    log()->logDebug("The path '" + path + "' was *NOT* found.");
    return false;
}

// Clears the way for a new file at path by a rename within the same directory, so no contents are
// copied. A missing file counts as success, and a caller can go on to create its own.
bool OsFileSystemUtilsBase::createOldFile(std::string path, bool failuresAreErrors)
{
    if (StringTools::stringIsEmpty(path)) {
        log()->logError("The original file path provided to createOldFile() was empty!");
        return false;
    }
    // The flag picks only the log level; the return value is the same either way. The blank-path
    // error above is logged as an error regardless.
    auto report = [failuresAreErrors](const std::string& line) {
        if (failuresAreErrors) {
            log()->logError(line);
        } else {
            log()->logDebug(line);
        }
    };
    // lstat, not open: a link (dangling or not) is moved aside itself and
    // never followed, and an unreadable file still counts as in the way.
    std::string old = path + ".old";
    struct stat info;
    // Nothing to move ends here with true, before any ".old" file is touched, so the earlier
    // backup survives when there is no newer file to take its place.
    if (lstat(StringTools::normalizeSlashes(path).c_str(), &info) != 0) {
        return true;
    }
    // Only files and links are rolled: renaming a device node, a directory or a
    // socket that a path happens to name would break whatever else uses it.
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        report("Unable to 'roll' '" + path + "', because it is not a regular file!");
        return false;
    }
    // Here info is only scratch space; the call just asks whether the name is taken. A directory
    // at the ".old" name makes unlink fail, and the method then stops with the file at path still
    // in place.
    if (lstat(StringTools::normalizeSlashes(old).c_str(), &info) == 0 && unlink(old.c_str()) != 0) {
        report("Unable to delete the file '" + old + "' while 'rolling' the file!");
        return false;
    }
    int result = rename(path.c_str(), old.c_str());
    if (result != 0) {
        report("Unable to rename '" + path + "' to '" + old + "'!  (Error : " + number(result) + ")");
        return false;
    }
    return true;
}

// rmdir refuses a directory that still has entries, so contents must be removed first. A directory
// that is already gone is a failure here, not a success.
bool OsFileSystemUtilsBase::deleteDirectory(std::string path)
{
    if (StringTools::stringIsEmpty(path)) {
        log()->logError("No directory was provided while trying to remove a directory!");
        return false;
    }
    std::string fixed = StringTools::normalizeSlashes(path);
    if (StringTools::stringIsEmpty(fixed)) {
        log()->logError(
            "Fixing the slashes for this OS resulted in an empty string while trying to delete a directory!");
        return false;
    }
    log()->logDebug("Attempting to remove the directory : " + fixed);
    if (rmdir(fixed.c_str()) == 0) {
        log()->logDebug("Directory '" + fixed + "' was removed.");
        return true;
    }
    int error = errno;
    log()->logError("Unable to remove the directory : " + fixed);
    log()->logError("   OS error string : " + errorText(error));
    return false;
}

// unlink removes a symbolic link itself and leaves its target alone. A missing file gives false
// and error lines, so callers that do not care should check first.
bool OsFileSystemUtilsBase::deleteFile(std::string path)
{
    if (StringTools::stringIsEmpty(path)) {
        log()->logError("No file name was provided while attempting to delete a file!");
        return false;
    }
    std::string fixed = StringTools::normalizeSlashes(path);
    if (StringTools::stringIsEmpty(fixed)) {
        log()->logError(
            "Fixing the slashes for this OS resulted in an empty string while trying to delete a file!?");
        return false;
    }
    log()->logDebug("Attempting to delete the file : " + fixed);
    if (unlink(fixed.c_str()) == 0) {
        log()->logDebug("The file '" + fixed + "' was removed.");
        return true;
    }
    int error = errno;
    log()->logError("Unable to delete the file : " + fixed);
    log()->logError("   OS error string : " + errorText(error));
    return false;
}

// Adds the line feed without looking for one, so text "a\n" is stored with two line feeds and
// empty text becomes a file of one byte.
bool OsFileSystemUtilsBase::writeStringToFile(std::string path, std::string text, int mode)
{
    if (StringTools::stringIsEmpty(path)) {
        log()->logError("The path to write a string to was empty!");
        return false;
    }
    std::string fixed = StringTools::normalizeSlashes(path);
    if (StringTools::stringIsEmpty(fixed)) {
        log()->logError("After fixing the slashes for this OS, the string was empty!?");
        return false;
    }
    // Stripping comes after the slashes are normalized, and the stripped name is the one that is
    // written and logged; it may differ from the path passed in.
    std::string cleaned = StringTools::stripInvalidPathnameCharacters(fixed);
    // The text ends at its first NUL byte, as C text does.
    std::string content = std::string(text.c_str()) + "\n";
    int error = 0;
    // Starts false so that a failure before the file could be opened picks the "create" message
    // and a later one picks the "write" message.
    bool opened = false;
    if (AtomicFileWriter::replace(cleaned, content.data(), content.size(), mode, error, &opened)) {
        log()->logDebugEncoded("Wrote the desired value to the file at : " + cleaned);
        return true;
    }
    log()->logDebugEncoded(std::string(!opened ? "Unable to create a text file."
                                                                 : "Unable to write the whole text file.") +
                           " (errno = " + number(error) + "  string = " + errorText(error) + ")");
    log()->logDebugEncoded("Failed to write file to temporary file path : " + cleaned);
    return false;
}

// Stores the bytes as given, including NUL bytes and with no line feed added, unlike
// writeStringToFile.
bool OsFileSystemUtilsBase::writeBinaryToFile(std::string path, const char* data, std::size_t length, int mode)
{
    if (StringTools::stringIsEmpty(path)) {
        log()->logError("The string provided to writeBinaryToFile() was empty!");
        return false;
    }
    std::string fixed = StringTools::normalizeSlashes(path);
    if (StringTools::stringIsEmpty(fixed)) {
        log()->logError("Fixing the slashes for this OS resulted in an empty string while trying to write binary "
                        "data to a file!?");
        return false;
    }
    // A null pointer is accepted only with length 0, which asks for an empty file.
    if (data == nullptr && length > 0) {
        log()->logError("Unable to write binary data to a file!  No data was provided!");
        return false;
    }
    std::string cleaned = StringTools::stripInvalidPathnameCharacters(fixed);
    int error = 0;
    bool opened = false;
    if (AtomicFileWriter::replace(cleaned, data, length, mode, error, &opened)) {
        log()->logDebugEncoded("Wrote the desired data to the temporary file at : " + cleaned);
        return true;
    }
    log()->logDebugEncoded(std::string(!opened ? "Unable to create a binary file."
                                                                 : "Unable to write the whole binary file.") +
                           " (errno = " + number(error) + "  string = " + errorText(error) + ")");
    log()->logDebugEncoded("Failed to write file to temporary file path : " + cleaned);
    return false;
}

// Reads all the bytes first and shapes the lines afterwards, so a line that crosses two 4096-byte
// chunks needs no special handling. An empty result does not tell a failure from an empty file;
// callers that need to know must check separately.
std::string OsFileSystemUtilsBase::readFileToString(std::string path)
{
    if (StringTools::stringIsEmpty(path)) {
        log()->logError("An empty string was provided to readFileToString()!");
        return "";
    }
    std::string fixed = StringTools::normalizeSlashes(path);
    if (StringTools::stringIsEmpty(fixed)) {
        log()->logError("Fixing the slashes for this OS resulted in an empty string while trying to read a file to "
                        "a string!");
        return "";
    }
    std::string cleaned = StringTools::stripInvalidPathnameCharacters(fixed);
    FilePtr file(fopen(cleaned.c_str(), "re"));
    if (!file) {
        int error = errno;
        log()->logError("Unable to open the file '" + cleaned + "' for reading!  Error : " + number(error));
        log()->logError("   Error string : " + errorText(error));
        return "";
    }
    std::string raw;
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), file.get())) > 0) {
        raw.append(buffer, got);
    }
    // fread returns 0 at the end of the file and on an error alike, so this test tells them apart.
    // What was read before an error is dropped rather than returned as if complete.
    if (ferror(file.get())) {
        int error = errno;
        log()->logError("Error reading the file : " + path);
        log()->logError("    OS Error (" + number(error) + ") : " + errorText(error));
        return "";
    }
    // Line by line, however long: each line ends at a NUL byte as C text
    // would, and every line of the result ends with a line feed.
    std::string text;
    // One spare byte is enough: a line cut at a NUL loses at least the byte that its added line
    // feed takes, and only an unfinished last line makes the text longer.
    text.reserve(raw.size() + 1);
    std::size_t start = 0;
    // For "ab", NUL, "cd\nef", the first pass has next 6 and nul 2, so keep is 2 and "ab\n" is
    // stored. The second pass runs from 6 to the end at 8 and adds "ef\n".
    while (start < raw.size()) {
        std::size_t end = raw.find('\n', start);
        std::size_t next = end == std::string::npos ? raw.size() : end + 1;
        std::size_t nul = raw.find('\0', start);
        // A NUL found beyond this line belongs to a later one and must not shorten it, hence the
        // comparison with next.
        std::size_t keep = (nul != std::string::npos && nul < next) ? nul : next;
        text.append(raw, start, keep - start);
        if (text.empty() || text.back() != '\n') {
            text += '\n';
        }
        start = next;
    }
    return text;
}

// Reads until the end of the file into a buffer that grows as needed, then hands ownership to the
// caller. length is set only on success, so it must not be used after a null result. An empty file
// gives a non-null buffer with length 0, which still has to be freed.
char* OsFileSystemUtilsBase::readBinaryFileToPointer(std::string path, std::size_t& length)
{
    if (StringTools::stringIsEmpty(path)) {
        log()->logError("No filename was given to read, while reading a binary file from the filesystem!");
        return nullptr;
    }
    FilePtr file(fopen(path.c_str(), "rbe"));
    if (!file) {
        int error = errno;
        log()->logError("Unable to read the binary file at : " + path);
        log()->logError("    OS Error (" + number(error) + ") : " + errorText(error));
        return nullptr;
    }
    auto tooLarge = [&path]() {
        log()->logError("Unable to read the binary file at '" + path + "'.  It is larger than " +
                        number(static_cast<long long>(kMaxBinaryFileSize)) + " bytes!");
        return nullptr;
    };
    // A regular file's size is known up front; anything else (a pipe, a
    // growing file) is held to the cap while it is read.
    struct stat info;
    std::size_t capacity = 4096;
    if (fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode)) {
        // Tested before the allocation, so an oversized regular file is refused without reserving
        // memory or reading it.
        if (static_cast<unsigned long long>(info.st_size) > kMaxBinaryFileSize) {
            return tooLarge();
        }
        // The extra byte lets the first fread come up short and meet the end of the file. A
        // 10-byte file gets 11 bytes, reads 10 and finishes without growing; a buffer of exactly
        // 10 would fill up and be enlarged just to find the end.
        capacity = static_cast<std::size_t>(info.st_size) + 1;
    }
    std::unique_ptr<char, FreeDeleter> buffer(static_cast<char*>(malloc(capacity)));
    if (!buffer) {
        log()->logError("Unable to allocate memory to store the secondary configuration file data!");
        return nullptr;
    }
    std::size_t used = 0;
    for (;;) {
        if (used == capacity) {
            // The buffer may reach one byte past the cap, never more. Filling that last byte
            // proves that the input is too large, while an input of exactly the cap still fits.
            if (capacity > kMaxBinaryFileSize) {
                return tooLarge();
            }
            // Doubles from the current size, so 4096 becomes 8192, and stops at the cap plus one.
            std::size_t grownCapacity = capacity * 2 > kMaxBinaryFileSize + 1 ? kMaxBinaryFileSize + 1 : capacity * 2;
            char* grown = static_cast<char*>(realloc(buffer.get(), grownCapacity));
            if (grown == nullptr) {
                log()->logError("Unable to realloc the memory buffer for our secondary configuration!");
                // A failed realloc leaves the old block valid and still owned by buffer, which
                // frees it on return.
                return nullptr;
            }
            // realloc has already freed or reused the old block, so it must be released without a
            // free before the new pointer is taken over; reset alone would free it a second time.
            buffer.release();
            buffer.reset(grown);
            capacity = grownCapacity;
        }
        // fread returns less than asked only at the end or on an error, and both are handled
        // below, so the loop comes round again only with a full buffer.
        used += fread(buffer.get() + used, 1, capacity - used, file.get());
        if (ferror(file.get())) {
            int error = errno;
            log()->logError("Error reading the secondary configuration file!");
            log()->logError("   Error (" + number(error) + ") : " + errorText(error));
            return nullptr;
        }
        if (feof(file.get())) {
            if (used > kMaxBinaryFileSize) {
                return tooLarge();
            }
            length = used;
            return buffer.release();
        }
    }
}

// Really creates and writes a file instead of asking for permission bits, so a full disk or a
// read-only mount also counts as not writeable. The answer holds only for that moment; later
// writes can still fail and must be checked.
bool OsFileSystemUtilsBase::isPathWriteable(std::string directory)
{
    if (StringTools::stringIsEmpty(directory)) {
        log()->logError("Got an empty string while checking if a path can be written to!");
        return false;
    }
    std::string probe = StringTools::concatenateFileAndPath(directory, "testfile");
    if (StringTools::stringIsEmpty(probe)) {
        log()->logError(
            "Unable to determine the file name and path to use for testing path write capabilities!");
        return false;
    }
    // A fresh, exclusively created name that is dropped again: the probe
    // never truncates or follows anything that is already there.
    static const char kProbeText[] = "This is a temp file.  If found, please delete.\n";
    AtomicFileWriter writer(probe);
    // The size leaves out the closing NUL of the literal.
    if (!writer.open() || !writer.write(kProbeText, sizeof(kProbeText) - 1)) {
        log()->logDebug("Failed to write our test file.  The path '" + directory + "' cannot be written to!");
        return false;
    }
    writer.discard();
    return true;
}
// Reduces the name to one path piece, then tries the candidate directories in turn until one
// yields a file. The file exists on return and belongs to the caller, who must delete it when
// done.
std::string OsFileSystemUtilsBase::getTempFilePath(std::string name)
{
    if (StringTools::stringIsEmpty(name)) {
        log()->logError("The filename provided to write temporary data to was empty!");
        return "";
    }
    std::string fixed = StringTools::normalizeSlashes(name);
    if (StringTools::stringIsEmpty(fixed)) {
        log()->logError("Fixing the slashes in a path for this OS resulted in an empty string while trying to write "
                        "a temporary file!?");
        return "";
    }
    std::string cleaned = StringTools::stripInvalidPathnameCharacters(fixed);
    // Slashes are normalized before this test, so "a\b" is refused just like "a/b". The empty test
    // comes on top because stripping may leave nothing and onlyDots is false for an empty name.
    if (StringTools::findNextStringMatch(cleaned, "/") != std::string::npos || onlyDots(cleaned) ||
        StringTools::stringIsEmpty(cleaned)) {
        log()->logError("Unable to write data to a temporary file!  The filename passed in appears to include some "
                        "path componenets, which is not allowed!");
        return "";
    }
    std::string stem;
    std::string extension;
    // Must come before the first call of reserve, which reads both parts by reference.
    splitExtension(cleaned, stem, extension);

    // Creates the file under a unique name (0600, exclusive, no link
    // followed), so that nobody can have planted it or share it.
    auto reserve = [&](const std::string& directory) -> std::string {
        // An unusable directory gives "", which sends the caller on to the next candidate instead
        // of ending the search.
        if (!isPathWriteable(directory)) {
            return "";
        }
        // mkostemps needs the six X characters directly before the suffix. "script.sh" gives the
        // pattern "script.XXXXXX.sh" with a suffix length of 3, so the extension survives for
        // programs that go by it.
        std::string pattern = StringTools::concatenateFileAndPath(directory, stem + ".XXXXXX" + extension);
        // mkostemps writes the chosen name into its argument, so it gets a writable copy with its
        // own NUL.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        int fd = mkostemps(buffer.data(), static_cast<int>(extension.size()), O_CLOEXEC);
        if (fd < 0) {
            int error = errno;
            log()->logDebug("Unable to create a temporary file in '" + directory + "'.  Error (" + number(error) +
                            ") : " + errorText(error));
            return "";
        }
        // Only the name is kept; the empty file stays on disk to hold it, and the contents are
        // written later by path.
        close(fd);
        // The declared std::string return type copies the name out before buffer is destroyed.
        return buffer.data();
    };

    std::string directory = getTemporaryDirectory();
    if (StringTools::stringIsEmpty(directory)) {
        log()->logDebug("The temporary directory returned was empty.. Will try the user path as the temporary "
                        "directory..");
    } else {
        std::string path = reserve(directory);
        if (!path.empty()) {
            log()->logDebug("Temp file to write : " + path);
            return path;
        }
    }
    directory = getHomeDirectory();
    if (StringTools::stringIsEmpty(directory)) {
        log()->logDebug("The user's home directory returned was empty... Will try the current directory as the "
                        "temporary directory..");
    } else {
        std::string path = reserve(directory);
        if (!path.empty()) {
            return path;
        }
    }
    directory = getCurrentDirectory();
    if (StringTools::stringIsEmpty(directory)) {
        log()->logDebug("The current directory returned was empty.. No temporary directory is available!");
    } else {
        std::string path = reserve(directory);
        if (!path.empty()) {
            return path;
        }
    }
    log()->logError("Unable to find a directory to write a temporary file to!");
    return "";
}

// Reserves the name, then replaces the empty file with the text. The mode is handed to the writer,
// because the 0600 of the reserved file does not settle the mode of the file that replaces it.
std::string OsFileSystemUtilsBase::writeStringToTempFile(std::string name, std::string text, int mode)
{
    if (StringTools::stringIsEmpty(name)) {
        log()->logError("The file name provided to write a temporary string to was empty!");
        return "";
    }
    std::string path = getTempFilePath(name);
    if (StringTools::stringIsEmpty(path)) {
        return "";
    }
    if (!writeStringToFile(path, text, mode)) {
        // The reserved file already exists, so a failed write must remove it or an empty file
        // would be left behind. Its own result is ignored, since the call has failed already.
        unlink(path.c_str());
        log()->logError("Unable to write data to a temporary file!");
        return "";
    }
    return path;
}

// Works as writeStringToTempFile does, but keeps the bytes exact. Null data with a positive length
// is refused only after the name was reserved, so the cleanup below covers that case too.
std::string OsFileSystemUtilsBase::writeBinaryToTempFile(std::string name, const char* data, std::size_t length,
                                                         int mode)
{
    if (StringTools::stringIsEmpty(name)) {
        log()->logError("The filename provided to write temporary data to was empty!");
        return "";
    }
    std::string path = getTempFilePath(name);
    if (StringTools::stringIsEmpty(path)) {
        return "";
    }
    if (!writeBinaryToFile(path, data, length, mode)) {
        unlink(path.c_str());
        log()->logError("Unable to write data to a temporary file!  No temporary locations appear to be writeable!");
        return "";
    }
    return path;
}

// Builds a name only: nothing is created and no directory is checked, so use getTempFilePath where
// the name must be reserved. The extension is passed without its dot, as "txt".
std::string OsFileSystemUtilsBase::getRandomFilename(std::string extension)
{
    std::string name = randomCharacters(8);
    if (!StringTools::stringIsEmpty(extension)) {
        name += "." + extension;
    }
    return name;
}

std::string OsFileSystemUtilsBase::makeSafeFileName(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        return "";
    }
    std::string name;
    name.reserve(text.size());
    for (char c : text) {
        // A NUL is replaced as well, because it would end the name early once it is passed as a C
        // string. Each character gives exactly one, so different texts can meet in one name: "a/b"
        // and "a_b" both give "a_b".
        name += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    }
    // Runs after the replacement, on the final name: ".." becomes "_..", while "../x" is already
    // the harmless single piece ".._x" and gets no prefix.
    if (onlyDots(name)) {
        name = "_" + name;
    }
    return name;
}

}  // namespace nrv
