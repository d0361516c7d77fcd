// Platform-neutral file-system helper; the platform leaf is nrv::OsFileSystemUtils.
#pragma once

#include <cstddef>
#include <string>

#include "os/atomicfilewriter.h"

namespace nrv {

// Stateless: every user makes a local OsFileSystemUtils for one task. Paths
// have their backslashes turned into "/" first; blank paths are refused with
// one error line. Failures are logged and answered with false, "" or null.
class OsFileSystemUtilsBase {
public:
    OsFileSystemUtilsBase();
    virtual ~OsFileSystemUtilsBase();

    virtual std::string getTemporaryDirectory() = 0;
    virtual std::string getCurrentDirectory();  // ends with "/"; "" on failure
    virtual std::string getHomeDirectory() = 0;
    virtual std::string getLogFileDirectory(std::string appName) = 0;
    virtual std::string getDesktopDirectory() = 0;
    virtual std::string getAbsolutePath(std::string path) = 0;
    // Does the directory exist; with create, makes every missing piece (mode 0770).
    virtual bool directoryExists(std::string path, bool create);
    virtual bool deleteDirectory(std::string path);  // one empty directory
    virtual int checkDirectoryExists(std::string path);  // 1 yes, 0 no, -1 error

    bool createDirectory(std::string path);  // one level, mode 0770
    bool fileExists(std::string path);       // can be opened for reading
    // Moves an existing file to path + ".old", replacing an older one. True
    // when nothing is left in the way of a new file at path. Symbolic links are
    // moved or removed, never followed.
    bool createOldFile(std::string path, bool failuresAreErrors);

    bool deleteFile(std::string path);
    // Replace the whole file through AtomicFileWriter: a failure leaves the
    // earlier file as it was, a link at path is replaced and never followed.
    // mode as AtomicFileWriter takes it (kKeepMode, or e.g. 0600 for a key).
    // False on any short write.
    bool writeStringToFile(std::string path, std::string text,
                           int mode = AtomicFileWriter::kKeepMode);  // text + "\n"
    bool writeBinaryToFile(std::string path, const char* data, std::size_t length,
                           int mode = AtomicFileWriter::kKeepMode);
    // Every line of the result ends with "\n"; "" on failure or for an empty file.
    std::string readFileToString(std::string path);
    // Largest file readBinaryFileToPointer hands out.
    static constexpr std::size_t kMaxBinaryFileSize = 256u * 1024u * 1024u;
    // A buffer from malloc/realloc that the caller frees; null on failure or
    // for a file larger than kMaxBinaryFileSize.
    char* readBinaryFileToPointer(std::string path, std::size_t& length);
    // Probes with a file of a fresh name, so no existing file is touched.
    bool isPathWriteable(std::string directory);
    // Creates an empty file of a unique name built from name (which may not
    // hold a directory) in the first writeable of the temporary, home and
    // current directories, mode 0600; its full path, or "".
    std::string getTempFilePath(std::string name);
    // The same, then written with mode (private unless asked otherwise).
    std::string writeStringToTempFile(std::string name, std::string text, int mode = 0600);
    std::string writeBinaryToTempFile(std::string name, const char* data, std::size_t length, int mode = 0600);
    // Eight random letters or digits, then "." + extension when one is given.
    static std::string getRandomFilename(std::string extension);

    // Turns text from outside (a network name, an SSID) into one file-name
    // piece that cannot leave its directory: "/" and "\" become "_", and a
    // piece of only dots (".", "..") gets "_" in front. Blank text gives "".
    static std::string makeSafeFileName(std::string text);
};

}  // namespace nrv
