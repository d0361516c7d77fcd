// Test helper: points the process logger at a file of its own and reads back the lines logged
// after a mark, without their time stamps. Each test runs in a process of its own, so one
// capture per test owns the logger.
#ifndef NRV_TESTS_UTIL_CAPTUREDLOG_H
#define NRV_TESTS_UTIL_CAPTUREDLOG_H

#include "util/logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace nrv {
namespace test {

constexpr const char* kErrorPrefix = "[!!! ERROR !!!] ";
constexpr const char* kWarningPrefix = "<WARNING> ";
constexpr const char* kDebugPrefix = "*DEBUG* ";
constexpr const char* kExcessivePrefix = "[EXCESSIVE] ";

class CapturedLog {
public:
    CapturedLog() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info == nullptr ? std::string("log") : std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        mPath = std::string(NRV_TEST_BINARY_DIR) + "/" + name + "-" + std::to_string(getpid()) + ".log";
        Logger::getInstance()->create(mPath, "capture", "1");
        Logger::getInstance()->setExcessiveLogging(true);
        mark();
    }

    ~CapturedLog() {
        std::remove(mPath.c_str());
        std::remove((mPath + ".old").c_str());
    }

    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Forget everything logged so far.
    void mark() { mSeen = allLines().size(); }

    // Lines logged since the last mark, stamp removed, level prefix kept.
    std::vector<std::string> lines() {
        std::vector<std::string> all = allLines();
        if (mSeen >= all.size()) {
            return {};
        }
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(mSeen), all.end());
    }

    // Lines since the mark that carry the given prefix, prefix removed.
    std::vector<std::string> linesWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& line : lines()) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                out.push_back(line.substr(prefix.size()));
            }
        }
        return out;
    }

    std::vector<std::string> errors() { return linesWith(kErrorPrefix); }

    bool contains(const std::string& line) {
        const std::vector<std::string> got = lines();
        return std::find(got.begin(), got.end(), line) != got.end();
    }

    std::string path() const { return mPath; }

private:
    std::vector<std::string> allLines() {
        std::ifstream in(mPath);
        std::vector<std::string> out;
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t stampEnd = line.find("s] ");
            if (!line.empty() && line[0] == '[' && stampEnd != std::string::npos) {
                line = line.substr(stampEnd + 3);
            }
            out.push_back(line);
        }
        return out;
    }

    std::string mPath;
    std::size_t mSeen = 0;
};

} // namespace test
} // namespace nrv

#endif
