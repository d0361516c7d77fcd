// A private directory for one test, made under the test's own build folder (a home, below, under
// /tmp) and removed with everything in it when the object goes, so that nothing is left behind
// and tests running in parallel never share a file.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nrvtest {

class ScratchDir {
public:
    // The prefix only makes a leftover directory easier to trace back to its test.
    explicit ScratchDir(const std::string& prefix = "scratch", const std::string& parent = NRV_TEST_BINARY_DIR)
    {
        std::string pattern = parent + "/" + prefix + "XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr) {
            path_ = buffer.data();
        } else {
            ADD_FAILURE() << "Unable to make a scratch directory from " << pattern;
        }
    }
    ~ScratchDir()
    {
        // Depth first and without following links: a link a test made never leads the removal
        // out of the directory.
        if (!path_.empty()) {
            nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string operator/(const std::string& name) const { return file(name); }

    // Writes the text (bytes as they are) to a file of the directory; returns its path.
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string target = file(name);
        std::ofstream out(target, std::ios::binary);
        out << text;
        return target;
    }

private:
    static int removeEntry(const char* entry, const struct stat*, int, struct FTW*)
    {
        std::remove(entry);
        return 0;  // go on with the rest even where one entry would not go
    }

    std::string path_;
};

// A home directory for a test, to put in $HOME. The wizard takes the third part of the home's
// path as the user's name and masks it in every log line, so a home under the build tree would
// mask whatever folder the checkout sits in (a checkout under /x/work/ turns "network" into
// "net<OSUsernameRemoved>"). Directly under /tmp the user's name is this directory's own
// unique name, which no line logs by chance.
class ScratchHome : public ScratchDir {
public:
    explicit ScratchHome(const std::string& prefix = "home") : ScratchDir("vantrel-" + prefix + "-", "/tmp") {}
};

// The whole file as bytes; "" where it cannot be read.
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file once a program started without waiting has written it: its bytes as soon as they end
// in a line feed, or what it holds after ten seconds.
inline std::string awaitLines(const std::string& path)
{
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text = readFile(path);
        if (!text.empty() && text.back() == '\n') {
            break;
        }
        usleep(10 * 1000);
    }
    return text;
}

inline bool pathExists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// The names in a directory (hidden ones too), sorted; empty where it cannot be read.
inline std::vector<std::string> entries(const std::string& directory)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace nrvtest
