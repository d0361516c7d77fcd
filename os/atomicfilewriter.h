// The one way a whole file is written: into a private new file beside the
// target, which replaces the target only once every byte is on the disk.
#pragma once

#include <cstddef>
#include <string>

namespace nrv {

// A reader of the target sees the earlier file or the whole new one, never a
// part, also after a crash: the data is synced before the rename and the
// directory after it. A failure (or a writer destroyed before commit())
// leaves the earlier file as it was and removes the new one. A link at the
// target is replaced, never written through. Silent: errors are handed back
// as errno values for the caller to report.
class AtomicFileWriter {
public:
    // With kKeepMode a replaced regular file keeps its mode and a new file
    // gets 0666 less the umask; any other value is set as it is (0600 for a
    // key file), whatever the umask.
    static constexpr int kKeepMode = -1;

    explicit AtomicFileWriter(std::string path, int mode = kKeepMode);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the new file (mode 0600 while it is written). False when the
    // target's directory cannot take it.
    bool open();
    // Every byte or false.
    bool write(const char* data, std::size_t length);
    // Sync, set the mode, rename over the target, sync the directory.
    bool commit();
    // Drops the new file; the target is not touched.
    void discard();

    int error() const { return mError; }
    const std::string& path() const { return mPath; }

    // open + write + commit. False with error set on any failure; opened
    // tells which step failed.
    static bool replace(const std::string& path, const char* data, std::size_t length, int mode, int& error,
                        bool* opened = nullptr);

    // Every byte to fd, retrying short and interrupted writes; false with
    // errno set otherwise.
    static bool writeAll(int fd, const char* data, std::size_t length);

private:
    bool fail(int error);

    std::string mPath;
    std::string mTemporary;
    int mMode;
    int mFd;
    int mError;
};

}  // namespace nrv
