// The one log of the process.
#pragma once

#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "util/banishedwords.h"

namespace nrv {

class PlatformMutex;
class RuntimeData;
class TextCodec;

// Every thread logs through getInstance(). Lines are stamped with the whole
// seconds since the logger was made, masked (banish), written and flushed to
// the log file, and handed to the user interface through the session's
// callbacks. Lines logged before create() opened the file are held in memory
// and written right after the file's two banner lines.
class Logger {
public:
    // Levels of a line. Only the operations below produce them; 100 and
    // unknown levels exist for completeness of the file format.
    static constexpr unsigned char LEVEL_INFO = 1;
    static constexpr unsigned char LEVEL_WARNING = 3;
    static constexpr unsigned char LEVEL_ERROR = 4;
    static constexpr unsigned char LEVEL_DEBUG = 5;
    static constexpr unsigned char LEVEL_DEBUG_ENCODED = 6;
    static constexpr unsigned char LEVEL_EXCESSIVE = 7;
    static constexpr unsigned char LEVEL_TEST = 100;

    static Logger* getInstance();

    // Opens the log file at path (falling back to appName + ".log" and then
    // "VoruzezOzidez.log" in the working directory), writes the two banner
    // lines and the prebuffered lines. True when a file was opened.
    bool create(std::string path, std::string appName, std::string version);
    // Both take the logger's lock, so they return only once no line is being
    // handed to the session or callbacks they replace: the caller may delete
    // those right after.
    void setRuntimeData(RuntimeData* runtimeData);
    void changeCallbacks(const std::function<void()>& change);

    // Each text may hold several lines; blank texts and blank lines are dropped.
    void logInfo(std::string text);
    void logWarning(std::string text);
    void logError(std::string text);
    void logDebug(std::string text);
    void logDebugEncoded(std::string text);  // written scrambled
    void logExcessive(std::string text);     // only while excessive logging is on

    void addLine(unsigned char level, std::string text);
    void addSingleLine(unsigned char level, std::string line);

    void setDebugLogging(bool on);
    void setExcessiveLogging(bool on);
    bool getDebugLogging();
    bool getExcessiveLogging();

    // The lines of the log file now; debug and scrambled lines are left out
    // unless debug logging is on.
    std::vector<std::string> getLogLines();

    // Masks word (and its URL-encoded form) by marker in every later line.
    void banish(std::string word, std::string marker);
    // The same for an identity name (the user's, the computer's), masked only where it stands as a
    // whole name: a short name must not garble the words that hold its letters.
    void banishName(std::string name, std::string marker);
    // The network login (typed, pre-set, given on the command line or in a URL) is an identity
    // like the user's and the computer's names: masked as a whole name, under its own marker.
    static constexpr const char* kLoginMarker = "[NetworkIdentity]";
    void banishLogin(std::string name);
    // The text with every banished word masked, as a log line would carry it. For text that
    // leaves the process by another road than the log (the support file).
    std::string maskSensitive(std::string text);
    // The same with the secrets only: for the organisation's own text (the configuration), whose
    // words (an OS name, a condition value) may equal a person's name without naming anyone.
    std::string maskSecrets(std::string text);

    bool openLogFile();
    void checkDirectoryStructure();
    void writeLogPrebuffer();

    // Closes the file and forgets the banished words.
    bool close();

    std::string getLogPath();
    std::string getStartupDate();  // "%m/%d/%Y", local time
    std::string getStartupTime();  // "%H:%M:%S", local time
    time_t getStartupTimestamp();
    int getRuntimeInSeconds();

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    Logger();
    ~Logger();

    // Writes one finished line to the file or the prebuffer and forwards it.
    void emitLocked(unsigned char level, const std::string& finished);
    std::string formatStartup(const char* format);
    void banishForms(const std::string& word, const std::string& marker, bool wholeNameOnly);
    std::string maskWith(const std::string& text, bool names);

    FILE* logFile = nullptr;
    BanishedWords banishedWords;
    std::string logPath;
    time_t startTime;
    // The switches are set without the lock; the session pointer is set under it.
    std::atomic<bool> debugLogging{false};
    std::atomic<bool> excessiveLogging{false};
    std::vector<std::string> prebuffer;
    std::unique_ptr<PlatformMutex> mutex;
    std::unique_ptr<TextCodec> textCodec;
    std::atomic<RuntimeData*> runtimeData{nullptr};  // not owned
};

}  // namespace nrv
