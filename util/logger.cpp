/*
 * Writes time-stamped, masked log lines to a file and passes suitable ones to the user interface.
 * The log methods go through addLine, which splits the text, and addSingleLine, which masks,
 * optionally scrambles and stamps each piece before emitLocked delivers it. Until create opens a
 * file, lines collect in a capped prebuffer, which create then writes after its banner. One mutex
 * guards file, prebuffer, callbacks and banished words, and a per-thread depth lets methods
 * holding it call each other. After close, lines go to the prebuffer again.
 */
#include "util/logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "linux/osfilesystemutils.h"
#include "os/urlencoding.h"
#include "util/consoleoutput.h"
#include "util/platformmutex.h"
#include "util/stringtools.h"
#include "util/textcodec.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// Depth of this thread's hold on the logger mutex. A thread that already
// holds it (a line logged from inside create, close, or a helper called
// under the lock) carries on under its one hold instead of failing the
// error-checking lock and releasing the outer hold early.
thread_local int tlsLockDepth = 0;
// Set while this thread is inside the user interface's logLineAdded: lines
// logged from there are written but not handed back to the callback.
thread_local bool tlsInCallback = false;

// Scoped hold on the logger mutex that may be nested within a thread. Only the outermost hold
// locks and unlocks; inner ones just change the depth. The depth is shared by all holds of a
// thread, so this class fits only a single mutex.
class LockHold {
public:
    // A null failure text means that nothing is printed when locking fails; the caller can ask
    // failed() instead.
    LockHold(PlatformMutex& mutex, const char* failure) : mutex(mutex)
    {
        if (tlsLockDepth == 0) {
            locked = mutex.lock();
            if (!locked && failure != nullptr) {
                ConsoleOutput::errorOut(failure);
            }
        }
        // Counted even when locking failed, so that the destructor's decrement always has its
        // match.
        ++tlsLockDepth;
    }
    ~LockHold()
    {
        --tlsLockDepth;
        if (locked && !mutex.unlock()) {
            ConsoleOutput::errorOut("Failed to unlock the logging mutex!  Will attempt to continue anyway...");
        }
    }
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;

    // True only in the outermost hold. An inner hold has locked == false as well, but its depth is
    // above 1, so it is not mistaken for a failure.
    bool failed() const { return !locked && tlsLockDepth == 1; }

private:
    PlatformMutex& mutex;
    bool locked = false;
};

// Governs delivery to the user interface only; emitLocked writes to the file or prebuffer whatever
// the value.
enum class Forward { Always, WhenDebug, Never };

// How one level is presented. scrambleFailure is read only when scrambled is set, so the other
// levels can leave it null.
struct LevelRule {
    unsigned char level;
    const char* prefix;
    bool scrambled;
    Forward forward;
    const char* scrambleFailure;
};

constexpr LevelRule kLevels[] = {
    {Logger::LEVEL_INFO, "", false, Forward::Always, nullptr},
    {Logger::LEVEL_WARNING, "<WARNING> ", false, Forward::Always, nullptr},
    {Logger::LEVEL_ERROR, "[!!! ERROR !!!] ", false, Forward::Always, nullptr},
    {Logger::LEVEL_DEBUG, "*DEBUG* ", false, Forward::WhenDebug, nullptr},
    {Logger::LEVEL_DEBUG_ENCODED, "*DEBUG* ", true, Forward::WhenDebug,
     "[!!! ERROR !!!] Unable to encode an encoded debug log line!!"},
    {Logger::LEVEL_EXCESSIVE, "[EXCESSIVE] ", false, Forward::Never, nullptr},
    {Logger::LEVEL_TEST, "TEST LOG -- ", false, Forward::Always, nullptr},
};

constexpr LevelRule kUnknownLevel = {0, "(UNKNOWN) ", true, Forward::Always,
                                     "[!!! ERROR !!!] Unable to encode an encoded UNKNOWN log line!!"};

// An unlisted level gets kUnknownLevel, which scrambles the line, so a new level needs its own row
// in kLevels to appear as readable text.
const LevelRule& ruleFor(unsigned char level)
{
    for (const LevelRule& rule : kLevels) {
        if (rule.level == level) {
            return rule;
        }
    }
    return kUnknownLevel;
}

// Lines kept in memory while no file is open. Start-up lines matter most, so
// once the cap is reached later lines only reach the user interface.
constexpr std::size_t kPrebufferCap = 50000;

const char* const kFallbackLogName = "VoruzezOzidez.log";

}  // namespace

Logger* Logger::getInstance()
{
    // A function-local static is built on first use, and the language makes that initialisation
    // thread-safe.
    static Logger instance;
    return &instance;
}

Logger::Logger()
    : startTime(time(nullptr)), mutex(new PlatformMutex("Logger Mutex")), textCodec(new TextCodec())
{
}

Logger::~Logger()
{
    // close() takes its own hold, which nests inside this one.
    LockHold hold(*mutex, nullptr);
    close();
}

void Logger::setRuntimeData(RuntimeData* data)
{
    LockHold hold(*mutex, "Unable to lock the logging mutex!");
    runtimeData = data;
}

void Logger::changeCallbacks(const std::function<void()>& change)
{
    // Callbacks are invoked under the same mutex, so they are not exchanged in the middle of a
    // delivery. The change itself may log, as that only nests the hold.
    LockHold hold(*mutex, "Unable to lock the logging mutex!");
    change();
}

void Logger::logInfo(std::string text)
{
    addLine(LEVEL_INFO, std::move(text));
}

void Logger::logWarning(std::string text)
{
    addLine(LEVEL_WARNING, std::move(text));
}

void Logger::logError(std::string text)
{
    addLine(LEVEL_ERROR, std::move(text));
}

void Logger::logDebug(std::string text)
{
    addLine(LEVEL_DEBUG, std::move(text));
}

void Logger::logDebugEncoded(std::string text)
{
    addLine(LEVEL_DEBUG_ENCODED, std::move(text));
}

void Logger::logExcessive(std::string text)
{
    addLine(LEVEL_EXCESSIVE, std::move(text));
}

void Logger::addLine(unsigned char level, std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        return;
    }
    // Each piece gets its own prefix and stamp. getLogLines depends on this, because it decides by
    // marker and stamp where a skipped line ends.
    for (std::string& piece : StringTools::split(text, '\n')) {
        addSingleLine(level, std::move(piece));
    }
}

void Logger::addSingleLine(unsigned char level, std::string line)
{
    if (StringTools::stringIsEmpty(line)) {
        return;
    }
    const LevelRule& rule = ruleFor(level);
    // Checked before the lock and the masking, so disabled excessive lines cost little.
    if (level == LEVEL_EXCESSIVE && !excessiveLogging) {
        return;
    }
    LockHold hold(*mutex, "Unable to lock the logging mutex!");
    long long seconds = static_cast<long long>(time(nullptr)) - static_cast<long long>(startTime);
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    // A URL's user name and password never reach a line, whoever logs it.
    std::string text =
        std::string(rule.prefix) + banishedWords.makeSafeForOutput(UrlEncoding::withoutUserInfo(std::move(line)));
    if (rule.scrambled) {
        std::string scrambled;
        // The "*DEBUG*" prefix is encoded along with the text, so "[*]" is the mark by which
        // getLogLines recognises such lines. If encoding fails, a fixed message replaces the line
        // and the plain text is not written.
        text = textCodec->encode(text, scrambled) ? "[*] " + scrambled : rule.scrambleFailure;
    }
    // The stamp counts seconds since startTime and stays readable even on scrambled lines, for
    // example "[12s] <WARNING> disk full".
    emitLocked(level, "[" + std::to_string(seconds) + "s] " + text);
}

// Expects the caller to hold the mutex and the line to be masked and stamped already.
void Logger::emitLocked(unsigned char level, const std::string& finished)
{
    if (logFile != nullptr) {
        fprintf(logFile, "%s\n", finished.c_str());
        // Flushed per line, so lines already logged are not left in the stream buffer if the
        // process dies, and getLogLines can read them through its own stream.
        fflush(logFile);
    } else if (prebuffer.size() < kPrebufferCap) {
        prebuffer.push_back(finished);
    }

    Forward forward = ruleFor(level).forward;
    bool toUi = forward == Forward::Always || (forward == Forward::WhenDebug && debugLogging);
    RuntimeData* data = runtimeData;
    // With no runtime data set, lines are still stored but not forwarded.
    if (!toUi || data == nullptr || tlsInCallback) {
        return;
    }
    LibNrvWorkerCallbacks* callbacks = data->getCallbacks();
    if (callbacks != nullptr) {
        tlsInCallback = true;
        // Runs with the logger mutex held, so a slow callback holds up other threads that log.
        callbacks->logLineAdded(finished);
        tlsInCallback = false;
    }
}

void Logger::setDebugLogging(bool on)
{
    // The flag is set before the first message and cleared after the last one, so that both
    // announcements still pass the debug filter and reach the user interface.
    if (on) {
        debugLogging = true;
        addLine(LEVEL_DEBUG, "Debug level logging has been enabled!!");
    } else {
        addLine(LEVEL_DEBUG, "Debug logging has been disabled.");
        debugLogging = false;
    }
}

void Logger::setExcessiveLogging(bool on)
{
    // Same order as for debug logging, but here addSingleLine would drop the message altogether if
    // the flag were off.
    if (on) {
        excessiveLogging = true;
        addLine(LEVEL_EXCESSIVE, "Excessive level logging has been enabled!");
    } else {
        addLine(LEVEL_EXCESSIVE, "Excessive level logging has been disabled!");
        excessiveLogging = false;
    }
}

bool Logger::getDebugLogging()
{
    return debugLogging;
}

bool Logger::getExcessiveLogging()
{
    return excessiveLogging;
}

// Reads the current log file back. With debug logging off, debug and scrambled lines are left out
// together with their continuation pieces. A line longer than 1023 bytes comes back as several
// entries.
std::vector<std::string> Logger::getLogLines()
{
    std::vector<std::string> lines;
    std::string path;
    int error = 0;
    {
        LockHold hold(*mutex, nullptr);
        if (hold.failed()) {
            addLine(LEVEL_ERROR, "Unable to acquire the logging mutex!");
            return lines;
        }
        path = logPath;
        FILE* file = fopen(path.c_str(), "re");
        if (file != nullptr) {
            // Pieces of at most 1023 bytes: a skipped line's continuation
            // pieces carry no stamp and are skipped with it.
            char buffer[1024];
            bool skipping = false;
            bool debug = debugLogging;
            while (fgets(buffer, sizeof(buffer), file) != nullptr) {
                std::string piece(buffer);
                if (!piece.empty() && piece.back() == '\n') {
                    piece.pop_back();
                }
                if (debug) {
                    lines.push_back(piece);
                } else if (piece.find("*DEBUG*") != std::string::npos ||
                           piece.find("[*]") != std::string::npos) {
                    // After "[12s] *DEBUG* ..." pieces are dropped until one contains "s]", as
                    // "[13s] ready" does; that piece is kept and ends the skipping.
                    skipping = true;
                } else if (skipping) {
                    if (piece.find("s]") != std::string::npos) {
                        skipping = false;
                        lines.push_back(piece);
                    }
                } else {
                    lines.push_back(piece);
                }
            }
            fclose(file);
            return lines;
        }
        // errno is saved at once, because later calls may overwrite it. The messages are logged
        // after the block, when the hold has been released.
        error = errno;
    }
    addLine(LEVEL_ERROR, "Unable to open the log file for reading!?  Path was : " + path);
    addLine(LEVEL_ERROR, "    OS error " + std::to_string(error) + " : " + strerror(error));
    return lines;
}

void Logger::banish(std::string word, std::string marker)
{
    banishForms(word, marker, false);
}

void Logger::banishName(std::string name, std::string marker)
{
    banishForms(name, marker, true);
}

void Logger::banishForms(const std::string& word, const std::string& marker, bool wholeNameOnly)
{
    // Encoded before the lock is taken: the conversion may log its own failure.
    // The program's own encoding escapes more than anyone else's, so the
    // standard form others echo back (in either case of hex) is masked too.
    const std::string forms[] = {word, UrlEncoding::encode(word), UrlEncoding::encodeStandard(word, false),
                                 UrlEncoding::encodeStandard(word, true)};
    LockHold hold(*mutex, nullptr);
    if (hold.failed()) {
        ConsoleOutput::errorOut("Unable to lock the mutex needed to banish words from the logger!!");
        return;
    }
    for (const std::string& form : forms) {
        // The whole-name choice applies to all four forms, so the encoded spellings follow the
        // same matching rule as the word itself.
        if (wholeNameOnly) {
            banishedWords.addNameToBanished(form, marker);
        } else {
            banishedWords.addToBanished(form, marker);
        }
    }
}

void Logger::banishLogin(std::string name)
{
    banishForms(name, kLoginMarker, true);
}

std::string Logger::maskSensitive(std::string text)
{
    return maskWith(text, true);
}

std::string Logger::maskSecrets(std::string text)
{
    return maskWith(text, false);
}

// Shared by maskSensitive and maskSecrets; names selects the same masking that log lines get.
// Unlike addSingleLine, it does not remove user information from URLs.
std::string Logger::maskWith(const std::string& text, bool names)
{
    LockHold hold(*mutex, nullptr);
    if (hold.failed()) {
        // Without the list nothing can be shown safely.
        ConsoleOutput::errorOut("Unable to lock the mutex needed to mask sensitive words!!");
        return "";
    }
    return names ? banishedWords.makeSafeForOutput(text) : banishedWords.maskSecrets(text);
}

// Opens the log at path, then at appName + ".log", then at the fallback name; the last two are
// relative to the working directory. An empty path goes straight to the fallback. On false,
// logPath keeps the last name tried.
bool Logger::create(std::string path, std::string appName, std::string version)
{
    {
        // One hold for the whole opening, so that the banner and the
        // prebuffered lines come first in the new file.
        LockHold hold(*mutex, "Unable to lock the logging mutex!");
        // openLogFile takes its target from logPath, so this must be set before each attempt.
        logPath = path;
        if (StringTools::stringIsEmpty(path)) {
            logPath = kFallbackLogName;
            if (!openLogFile()) {
                logError("Unable to create the log file : " + path);
                return false;
            }
        } else if (!openLogFile()) {
            logPath = appName + ".log";
            if (!openLogFile()) {
                logPath = kFallbackLogName;
                if (!openLogFile()) {
                    logError("Unable to create the log file.  (Tried multiple locations.)");
                    return false;
                }
            }
        }
        // Lines logged during the first opening went to the prebuffer, as no file was open yet.
        // They therefore follow this banner although their stamps may be earlier.
        logInfo("I am " + appName + " version " + version + ".");
        logInfo("Starting up on " + getStartupDate() + " at " + getStartupTime() + ".");
        if (!prebuffer.empty()) {
            writeLogPrebuffer();
        }
    }
    return true;
}

bool Logger::openLogFile()
{
    LockHold hold(*mutex, "Unable to lock the logging mutex!");
    OsFileSystemUtils fileSystem;
    // Comes before rolling and opening. It reports a missing directory but does not stop the
    // opening, which then fails by itself.
    checkDirectoryStructure();

    if (fileSystem.createOldFile(logPath, false)) {
        logDebug("'Rolled' the old log file.");
    } else {
        logDebug("Failed to 'roll' the old log file!");
    }

    // Whatever is still at the path (a file that could not be rolled, a
    // dangling link) goes; the new file is only ever created afresh, never
    // opened through a link or a file someone else planted there.
    // Anything else found there (a device, a directory) is left alone and the
    // open below fails on it.
    struct stat info;
    // lstat looks at a link itself, not its target, so a link is removed while the file it points
    // to stays.
    if (lstat(logPath.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) {
        unlink(logPath.c_str());
    }
    // O_EXCL makes the open fail if something is still at the path, and mode 0600 limits the file
    // to its owner.
    int fd = open(logPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    FILE* file = fd >= 0 ? fdopen(fd, "w+") : nullptr;
    if (file == nullptr) {
        // Saved before close and the log calls, which may change errno. If fdopen failed, the
        // descriptor has no stream to close it and is closed here.
        int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        logDebug("Failed to open the log file at : " + logPath);
        logDebug("     - Error " + std::to_string(error) + " : " + strerror(error));
        return false;
    }
    // The earlier file is closed only once the new one is open, so a failed attempt leaves the
    // current log in use.
    if (logFile != nullptr) {
        fclose(logFile);
    }
    logFile = file;
    return true;
}

void Logger::checkDirectoryStructure()
{
    std::size_t slash = logPath.rfind('/');
    if (slash == std::string::npos) {
        return;
    }
    // The trailing slash is kept: "/var/log/app.log" gives "/var/log/". A bare file name has
    // returned above, as it needs no directory.
    std::string directory = logPath.substr(0, slash + 1);
    OsFileSystemUtils fileSystem;
    if (!fileSystem.directoryExists(directory, true)) {
        fprintf(stderr, "%s\n",
                ("Unable to create the path '" + directory + "'.  Won't be able to write the logs to the filesystem!")
                    .c_str());
    }
}

void Logger::writeLogPrebuffer()
{
    LockHold hold(*mutex, "Unable to lock the logging mutex!");
    if (logFile == nullptr) {
        logError("Attempt to write log prebuffer to the log file failed!  The log file isn't open!");
        return;
    }
    for (const std::string& line : prebuffer) {
        // Written directly rather than through addLine, because these lines were finished when
        // logged; they keep their original stamps and are not forwarded a second time.
        fprintf(logFile, "%s  -- (Prebuffered)\n", line.c_str());
        fflush(logFile);
    }
    // Emptied so that a later create does not write the same lines again.
    prebuffer.clear();
}

bool Logger::close()
{
    LockHold hold(*mutex, nullptr);
    if (logFile != nullptr) {
        fclose(logFile);
        logFile = nullptr;
    }
    // Banished words are forgotten on closing, so they must be registered again before further
    // logging.
    banishedWords.clearList();
    return true;
}

std::string Logger::getLogPath()
{
    LockHold hold(*mutex, nullptr);
    return logPath;
}

std::string Logger::formatStartup(const char* format)
{
    struct tm local;
    char buffer[512];
    // strftime returns 0 when the result does not fit, leaving the buffer unspecified, so an empty
    // string is returned instead. The time is local time.
    if (localtime_r(&startTime, &local) == nullptr || strftime(buffer, sizeof(buffer), format, &local) == 0) {
        return "";
    }
    return buffer;
}

std::string Logger::getStartupDate()
{
    return formatStartup("%m/%d/%Y");
}

std::string Logger::getStartupTime()
{
    return formatStartup("%H:%M:%S");
}

time_t Logger::getStartupTimestamp()
{
    return startTime;
}

int Logger::getRuntimeInSeconds()
{
    // Uses the same wall clock and start as the line stamps, so the two can be compared.
    return static_cast<int>(time(nullptr) - startTime);
}

}  // namespace nrv
