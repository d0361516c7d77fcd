/*
 * Turns lines of key, separator and value into a map and serves lookups from it. A path goes
 * through parse(), which joins the file's pieces into whole lines, while parseString splits a text
 * in memory; both feed parseSingleLine, which strips comments, splits and stores. parseFile starts
 * from an empty map, whereas parseString adds to what is there. A lookup that finds nothing
 * returns an empty string, so parsed is what tells an unread file from a missing key.
 */
#include "config/resourceparser.h"

#include "util/logger.h"
#include "util/stringtools.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace nrv {

namespace {

constexpr std::size_t kLineBufferSize = 1024;
// If the working directory does not fit, getcwd fails and parse() retries with the relative path
// unchanged.
constexpr std::size_t kCwdBufferSize = 1024;

// Lets FilePtr close the file on each way out of parse(), early returns included.
struct FileCloser {
    void operator()(FILE* file) const {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Takes the error number as an argument because calls made since the failure, such as logging, may
// have changed errno. The text is copied into the returned string before the buffer goes away.
std::string errorText(int error) {
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not live in the buffer.
    return strerror_r(error, buffer, sizeof(buffer));
}

// A file that cannot be opened or read: an error where the caller needs the file, otherwise
// only information.
void logFileFailure(Logger* log, bool asError, const std::string& failure, const std::string& path, int error) {
    // The failure text passed in ends with an opening quote, which is closed here after the path.
    const std::string line = failure + path + "'  (errno = " + StringTools::fromInt(error) +
                             "  --   error string : '" + errorText(error) + "').";
    if (asError) {
        log->logError(line);
    } else {
        log->logInfo(line);
    }
}

} // namespace

ResourceParser::ResourceParser(std::string path, bool logMissingFileAsError, std::string separator)
    : mPath(StringTools::normalizeSlashes(path)),
      parsed(false),
      mLogMissingFileAsError(logMissingFileAsError),
      mSeparator(separator) {
    // A blank path leaves the object empty, ready for parseFile or parseString.
    if (!StringTools::stringIsEmpty(path)) {
        parse();
    }
}

void ResourceParser::parseFile(std::string path) {
    // This return comes before the reset below, so a blank name leaves earlier entries and the
    // parsed flag as they were.
    if (StringTools::stringIsEmpty(path)) {
        Logger::getInstance()->logError("The resource file name to parse was empty!");
        return;
    }
    mPath = StringTools::normalizeSlashes(path);
    // Clearing matters because the first value stored for a key wins; otherwise the old file's
    // values would hide the new ones.
    mEntries.clear();
    // Reset before reading, so a failed parse does not keep the success of an earlier one.
    parsed = false;
    parse();
}

void ResourceParser::parseString(std::string text) {
    if (StringTools::stringIsEmpty(text)) {
        return;
    }
    // Line numbers restart with each text, although entries from earlier calls stay and take
    // precedence.
    mLineNumber = 0;
    for (const std::string& line : StringTools::split(text, std::string("\n"))) {
        parseSingleLine(line);
    }
    parsed = true;
}

// Empty values are never stored, so an empty result always means that nothing was found.
std::string ResourceParser::getByName(std::string key) {
    Logger::getInstance()->logDebug("Looking for resource with key of '" + key + "'.");
    if (StringTools::stringIsEmpty(key)) {
        Logger::getInstance()->logError("Attempted to get a resource using an empty name!");
        return "";
    }
    if (mEntries.empty()) {
        Logger::getInstance()->logDebug("Unable to get resource because there are no resources in memory!");
        return "";
    }
    // Stored keys had their surrounding spaces stripped but this one has not, so a padded key
    // finds nothing.
    const auto found = mEntries.find(key);
    return found == mEntries.end() ? std::string() : found->second;
}

// Ids are ordinary text keys: 12 looks up "12".
std::string ResourceParser::getById(int id) { return getByName(StringTools::fromInt(id)); }

void ResourceParser::parse() {
    Logger* log = Logger::getInstance();
    if (StringTools::stringIsEmpty(mPath)) {
        log->logError("The reasource file name to parse is empty!");
        return;
    }

    // Remembers which path actually opened, so that a later read error names the right file.
    std::string openedPath = mPath;
    FilePtr file(std::fopen(mPath.c_str(), "r"));
    if (!file) {
        // Saved at once, since the logging calls that follow may change errno.
        const int openError = errno;
        log->logDebug("Failed to open the resource file to parse.  Will make additional attempts.  (Error : " +
                      StringTools::fromInt(openError) + ")");
        log->logDebug("    OS error string : " + errorText(openError));

        // Stays equal to mPath for an absolute path or when getcwd fails, so the second attempt
        // then tries the same name again.
        std::string fullPath = mPath;
        if (StringTools::startsWith(mPath, "/")) {
            log->logDebug("The path '" + mPath + "' appears to be an absolute path.  Will use it how it is.");
        } else {
            log->logDebug("The path '" + mPath + "' appears to be relative.  Will prepend our cwd.");
            char cwd[kCwdBufferSize];
            if (getcwd(cwd, sizeof(cwd)) == nullptr) {
                log->logError("Unable to get the current working directory!  Won't be able to determine the full "
                              "path to the file name!");
            } else {
                // With a working directory of /opt/app, "conf/a.txt" becomes
                // "/opt/app/conf/a.txt".
                fullPath = std::string(cwd) + "/" + mPath;
            }
        }
        fullPath = StringTools::normalizeSlashes(fullPath);
        if (StringTools::stringIsEmpty(fullPath)) {
            log->logError("Unable to parse a resource file.  Fixing the slashes for this OS resulted in an empty path!?!");
            return;
        }

        file.reset(std::fopen(fullPath.c_str(), "r"));
        if (!file) {
            logFileFailure(log, mLogMissingFileAsError, "Unable to open resources file '", fullPath, errno);
            return;
        }
        openedPath = fullPath;
    }

    // fgets hands lines over in pieces of at most 1023 bytes; join them until the line feed so
    // long lines arrive whole.
    char buffer[kLineBufferSize];
    std::string line;
    mLineNumber = 0;
    while (std::fgets(buffer, sizeof(buffer), file.get()) != nullptr) {
        // A line of 1500 bytes including its line feed arrives as 1023 and then 477 bytes, and is
        // parsed only after the second piece.
        line += buffer;
        // The emptiness test protects back(), which is undefined on an empty string; a piece that
        // begins with a null byte appends nothing.
        if (!line.empty() && line.back() == '\n') {
            parseSingleLine(line);
            line.clear();
        }
    }
    // A read that fails (a directory opens for reading, too) is not a parsed file: callers
    // would otherwise take an empty or cut-off map for the file's content.
    if (std::ferror(file.get()) != 0) {
        logFileFailure(log, mLogMissingFileAsError, "Unable to read the resource file '", openedPath, errno);
        // Drops the lines stored before the read failed, along with entries already in the map.
        mEntries.clear();
        return;
    }
    // The last line may lack a line feed and would otherwise be lost.
    if (!line.empty()) {
        parseSingleLine(line);
    }
    file.reset();

    parsed = true;
    log->logDebug("File '" + mPath + "' was parsed successfully.");
}

void ResourceParser::parseSingleLine(std::string line) {
    Logger* log = Logger::getInstance();
    // Counted before any early return, so blank and comment lines keep the logged numbers in step
    // with the file.
    ++mLineNumber;
    const std::string stripped = StringTools::stripBeginningEndingSpaces(line);
    if (StringTools::stringIsEmpty(stripped)) {
        return;
    }
    // Comments go before the split, so a separator inside a comment cannot add pieces.
    const std::string content = removeComments(stripped);
    if (StringTools::stringIsEmpty(content)) {
        return;
    }

    const std::vector<std::string> pieces = StringTools::split(content, mSeparator);
    if (pieces.size() == 2) {
        const std::string key = StringTools::stripBeginningEndingSpaces(pieces[0]);
        const std::string value = StringTools::stripBeginningEndingSpaces(pieces[1]);
        if (key.empty()) {
            log->logDebug("Resource portion of the KVP was empty.  Discarding data..");
            return;
        }
        if (value.empty()) {
            log->logExcessive("Resource : " + key + " didn't have a data component.  Skipping..");
            return;
        }
        log->logExcessive("Resource : " + key + " read from line " + StringTools::fromInt(mLineNumber) + ".");
        // emplace does nothing when the key exists, which is what keeps the first value; assigning
        // by index would let later lines win.
        mEntries.emplace(key, value);
        return;
    }
    if (pieces.size() > 2) {
        // The value itself contains the separator, so it is taken from the whole content instead
        // of the pieces: with "=", "a=b=c" yields "b=c".
        const std::string value = StringTools::stripBeginningEndingSpaces(handleMultipleSplitChar(content));
        if (value.empty()) {
            return;
        }
        const std::string key = StringTools::stripBeginningEndingSpaces(pieces[0]);
        log->logExcessive("Resource : " + key + " read from line " + StringTools::fromInt(mLineNumber) + ".");
        mEntries.emplace(key, value);
        return;
    }
    // Reached when the split gave fewer than two pieces.
    log->logDebug("Invalid string (nothing after the = sign?) on line " + StringTools::fromInt(mLineNumber) + ".");
}

std::string ResourceParser::removeComments(std::string line) {
    std::string text = StringTools::stripBeginningEndingSpaces(line);
    // Only an unescaped leading "#" blanks the line here; one written as "\#" starts with the
    // backslash and goes on to the loop.
    if (StringTools::stringIsEmpty(text) || StringTools::startsWith(text, "#")) {
        return "";
    }
    std::size_t hash = text.find('#');
    while (hash != std::string::npos) {
        // For "a\#b#c" the first hash is at 2 with a backslash before it, leaving "a#b#c"; the
        // next is at 3 after "b", so the text is cut to "a#b". Testing hash > 0 first keeps the
        // unsigned index from wrapping.
        if (hash > 0 && text[hash - 1] == '\\') {
            text.erase(hash - 1, 1);
            Logger::getInstance()->logDebug("Unescaped a hash on line " + StringTools::fromInt(mLineNumber) + ".");
            // The "#" moved one place left; go on behind it.
            hash = text.find('#', hash);
        } else {
            text.erase(hash);
            break;
        }
    }
    // Removes the spaces that stood between the value and a trailing comment.
    return StringTools::stripBeginningEndingSpaces(text);
}

std::string ResourceParser::handleMultipleSplitChar(std::string line) {
    // Searching for an empty separator would match at 0 and return the whole line as the value, so
    // that case is treated as not found.
    const std::size_t found = mSeparator.empty() ? std::string::npos : line.find(mSeparator);
    if (found == std::string::npos) {
        Logger::getInstance()->logError("Called ResourceParser::handleMultipleSplitChar(), but *NO* '" + mSeparator +
                                        "' were found in the string!?");
        return "";
    }
    // Cuts after the first separator at its full length: for "k::v::w" and "::", the match at 1
    // gives "v::w".
    return line.substr(found + mSeparator.size());
}

} // namespace nrv
