// Cost of one log line against the number of masked words.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "util/banishedwords.h"
#include "util/logger.h"

namespace {

std::string word(int i)
{
    return "secret" + std::to_string(i * 7919) + "pw";
}

const std::string kLine =
    "Connecting to https://config.example.org/enroll?user=alice&id=42 from interface wlan0 with profile Office";

// Whole lines through the logger: masking, stamp, prefix, write and flush.
void BM_LogLine(benchmark::State& state)
{
    char pattern[] = "/tmp/nrvbenchXXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string path = dir + "/bench.log";
    nrv::Logger* logger = nrv::Logger::getInstance();
    logger->close();  // also forgets the words of an earlier run
    logger->create(path, "Bench", "1");
    for (int i = 0; i < state.range(0); ++i) {
        logger->banish(word(i), "[Removed]");
    }
    for (auto _ : state) {
        logger->logInfo(kLine);
    }
    state.SetItemsProcessed(state.iterations());
    logger->close();
    unlink(path.c_str());
    unlink((path + ".old").c_str());
    rmdir(dir.c_str());
}
BENCHMARK(BM_LogLine)->Arg(0)->Arg(10)->Arg(100);

// Masking alone, the part that grows with the number of words; one word in
// the line so that the replacement path is taken too.
void BM_Masking(benchmark::State& state)
{
    nrv::BanishedWords words;
    for (int i = 0; i < state.range(0); ++i) {
        words.addToBanished(word(i), "[Removed]");
    }
    std::string line = kLine + (state.range(0) > 0 ? " " + word(0) : std::string());
    for (auto _ : state) {
        benchmark::DoNotOptimize(words.makeSafeForOutput(line));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Masking)->Arg(0)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
