// Platform-neutral file-system helper; the platform leaf is nrv::OsFileSystemUtils.
#pragma once

#include <string>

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
    // Replace the whole file. The data goes to a new file beside the target,
    // which is renamed over it only once every byte is written and closed, so
    // a failure leaves the earlier file as it was. False on any short write.
    bool writeStringToFile(std::string path, std::string text);  // text + "\n"
    bool writeBinaryToFile(std::string path, const char* data, unsigned int length);
    // Every line of the result ends with "\n"; "" on failure or for an empty file.
    std::string readFileToString(std::string path);
    // A buffer from calloc/realloc that the caller frees; null on failure.
    char* readBinaryFileToPointer(std::string path, unsigned int& length);
    // Probes with a file of a fresh name, so no existing file is touched.
    bool isPathWriteable(std::string directory);
    // Creates an empty file of a unique name built from name (which may not
    // hold a directory) in the first writeable of the temporary, home and
    // current directories, mode 0600; its full path, or "".
    std::string getTempFilePath(std::string name);
    std::string writeStringToTempFile(std::string name, std::string text);
    std::string writeBinaryToTempFile(std::string name, const char* data, unsigned int length);
    // Eight random letters or digits, then "." + extension when one is given.
    std::string getRandomFilename(std::string extension);

    // Turns text from outside (a network name, an SSID) into one file-name
    // piece that cannot leave its directory: "/" and "\" become "_", and a
    // piece of only dots (".", "..") gets "_" in front. Blank text gives "".
    static std::string makeSafeFileName(std::string text);
};

}  // namespace nrv
