/*
 * Replaces a file in one step by filling a hidden temporary file in the same directory and
 * renaming it over the target. The calls go open(), write() as often as needed, then commit();
 * replace() runs all three. mFd and mTemporary record what is still pending, and discard() cleans
 * up by them after an error, on reopening and on destruction.
 */
#include "os/atomicfilewriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "os/osfilesystemutilsbase.h"

namespace nrv {

namespace {

// umask() can only be read by setting it, which races with other threads
// creating files; the kernel shows it in the process status instead.
mode_t currentUmask()
{
    FILE* status = fopen("/proc/self/status", "re");
    // The fallback when no Umask line can be read; it makes a new file 0644.
    unsigned int mask = 022;
    if (status != nullptr) {
        char line[256];
        while (fgets(line, sizeof(line), status) != nullptr) {
            if (sscanf(line, "Umask: %o", &mask) == 1) {
                break;
            }
        }
        fclose(status);
    }
    return static_cast<mode_t>(mask & 0777);
}

// Keeps the slash with the directory: "/etc/a.conf" gives "/etc/" and "a.conf", while "a.conf"
// gives an empty directory.
void splitPath(const std::string& path, std::string& directory, std::string& name)
{
    std::size_t slash = path.rfind('/');
    directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path, int mode)
    : mPath(std::move(path)), mMode(mode), mFd(-1), mError(0)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

// Takes the error by value, so the close and unlink in discard() cannot overwrite it through
// errno.
bool AtomicFileWriter::fail(int error)
{
    mError = error;
    discard();
    return false;
}

bool AtomicFileWriter::open()
{
    discard();
    mError = 0;
    std::string directory;
    std::string name;
    splitPath(mPath, directory, name);
    if (name.empty() || name == "." || name == "..") {
        mError = EISDIR;
        return false;
    }
    for (int attempt = 0; attempt < 100 && mFd < 0; ++attempt) {
        // Cutting the name at 200 bytes leaves room for the dots and the random part within the
        // usual 255-byte limit.
        mTemporary = directory + "." + name.substr(0, 200) + "." + OsFileSystemUtilsBase::getRandomFilename("new");
        mFd = ::open(mTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name collision is worth another try with a new random name.
        if (mFd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (mFd < 0) {
        mError = errno;
        mTemporary.clear();
        return false;
    }
    return true;
}

bool AtomicFileWriter::write(const char* data, std::size_t length)
{
    // After a failed write the descriptor is gone, so a further call reports EBADF in place of the
    // first error.
    if (mFd < 0) {
        mError = EBADF;
        return false;
    }
    return writeAll(mFd, data, length) || fail(errno);
}

bool AtomicFileWriter::writeAll(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A short write moves on: 4 of 10 bytes written leaves 6 to go.
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool AtomicFileWriter::commit()
{
    if (mFd < 0) {
        mError = EBADF;
        return false;
    }
    mode_t mode;
    struct stat existing;
    if (mMode != kKeepMode) {
        // The mask keeps the set-id and sticky bits along with the permissions.
        mode = static_cast<mode_t>(mMode) & 07777;
    } else if (lstat(mPath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    } else {
        mode = 0666 & ~currentUmask();
    }
    if (fsync(mFd) != 0 || fchmod(mFd, mode) != 0) {
        return fail(errno);
    }
    int fd = mFd;
    // Cleared before close(), so that discard() cannot close the same descriptor twice if close()
    // fails.
    mFd = -1;
    if (close(fd) != 0) {
        return fail(errno);
    }
    if (rename(mTemporary.c_str(), mPath.c_str()) != 0) {
        return fail(errno);
    }
    // The temporary name no longer exists, so discard() must not try to unlink it. From here on a
    // false result means the target is already replaced but the directory sync is not confirmed.
    mTemporary.clear();

    // The rename itself is only durable once the directory is synced. Some
    // file systems cannot sync a directory (EINVAL); their rename stands as is.
    std::string directory;
    std::string name;
    splitPath(mPath, directory, name);
    int dirFd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        mError = errno;
        return false;
    }
    bool synced = fsync(dirFd) == 0 || errno == EINVAL;
    // Saved before close() can change errno.
    mError = synced ? 0 : errno;
    close(dirFd);
    return synced;
}

void AtomicFileWriter::discard()
{
    if (mFd >= 0) {
        close(mFd);
        mFd = -1;
    }
    if (!mTemporary.empty()) {
        unlink(mTemporary.c_str());
        mTemporary.clear();
    }
}

bool AtomicFileWriter::replace(const std::string& path, const char* data, std::size_t length, int mode, int& error,
                               bool* opened)
{
    AtomicFileWriter writer(path, mode);
    bool created = writer.open();
    if (opened != nullptr) {
        *opened = created;
    }
    bool ok = created && writer.write(data, length) && writer.commit();
    error = writer.error();
    return ok;
}

}  // namespace nrv
