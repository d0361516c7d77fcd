/*
 * Checks the page-to-megabyte arithmetic on fixed numbers, then the hardware facts of the running
 * machine, and last the CPU name read from a fixture through a SystemPaths override.
 */
#include "linux/ossystemhardware.h"
#include "linux/systempaths.h"

#include <gtest/gtest.h>

#include <string>

namespace nrv {
namespace {

TEST(OsSystemHardwareTest, MemoryIsWholeMegabytesOfAnySize) {
    struct Case {
        unsigned long long pages;
        unsigned long long pageSize;
        const char* megabytes;
    };
    // Division rounds down: 257 pages of 4096 bytes are 1052672 bytes, a little over 1048576,
    // giving "1", while a single page gives "0".
    const Case cases[] = {
        {524288, 4096, "2048"},
        {2097152, 4096, "8192"},
        {4194304, 4096, "16384"},
        {1, 4096, "0"},
        {257, 4096, "1"},
        // 64 TiB in 2 MiB pages: a product far beyond 32 bits.
        {33554432, 2097152, "67108864"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.megabytes);
        EXPECT_EQ(OsSystemHardware::megabytesFromPages(c.pages, c.pageSize), c.megabytes);
    }
}

TEST(OsSystemHardwareTest, FactsOfThisMachine) {
    OsSystemHardware hardware(nullptr);
    EXPECT_EQ(hardware.getHardwareType(), 2);
    const std::string memory = hardware.getTotalMemoryInMegabytes();
    ASSERT_FALSE(memory.empty());
    // No character outside the digits may occur, so stoull below can parse the whole text.
    EXPECT_EQ(memory.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_GT(std::stoull(memory), 0u);
    EXPECT_EQ(hardware.getTotalMemoryInMegabytes(), memory);

}

TEST(OsSystemHardwareTest, CpuNameIsTheFirstModelName) {
    OsSystemHardware hardware(nullptr);
    SystemPaths::set(SystemPaths::File::CpuInfo, std::string(NRV_TEST_SOURCE_DIR) + "/data/cpuinfo");
    EXPECT_EQ(hardware.getCpuNameAndType(), "Vendor CPU 2.40GHz");
    // The same object follows the changed path, so the file is looked up on each call; a missing
    // file gives "".
    SystemPaths::set(SystemPaths::File::CpuInfo, std::string(NRV_TEST_SOURCE_DIR) + "/data/no-such-cpuinfo");
    EXPECT_EQ(hardware.getCpuNameAndType(), "");
    // The override is shared by the process and would otherwise reach later tests.
    SystemPaths::reset();
}

}  // namespace
}  // namespace nrv
