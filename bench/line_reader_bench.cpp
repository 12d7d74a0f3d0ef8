// Micro-benchmarks of the line reader over a warm file of log-like lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/text/line_reader.h"

namespace {

// The static's initialiser runs a single time, so the first call writes the file and later calls
// only return its path. The process number in the name keeps two runs at once from sharing a file.
const std::string& sampleFile() {
    static const std::string path = [] {
        std::string p = "/tmp/kestral_microbench_" + std::to_string(::getpid()) + ".log";
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::string line;
        for (int i = 0; i < 1000000; ++i) {
            // The remainder plus 10 stays between 10 and 59, so the seconds have two digits
            // without padding: i = 49 gives 59 and i = 50 gives 10 again.
            line = "  21:05:" + std::to_string(10 + i % 50) + " Msg #" + std::to_string(i) +
                   " from John Smith to All: Re: modem settings\r\n";
            std::fwrite(line.data(), 1, line.size(), f);
        }
        std::fclose(f);
        std::atexit([] { std::remove(path.c_str()); });
        return p;
    }();
    return path;
}

void BM_NextLine(benchmark::State& state) {
    const std::string& path = sampleFile();
    kestral::platform::LineReader reader;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        kestral::platform::openLines(reader, path);
        std::string_view line;
        // Counts bytes, not lines: the 2 added for each line stands for its CR LF.
        std::size_t count = 0;
        while (kestral::platform::nextLine(reader, line)) count += line.size() + 2;
        kestral::platform::closeLines(reader);
        bytes += static_cast<std::int64_t>(count);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_NextLine)->Unit(benchmark::kMillisecond);

// Passing over every line but the rare ones that hold a scanner's texts.
void BM_NextLineWith(benchmark::State& state) {
    const std::string& path = sampleFile();
    kestral::platform::LineReader reader;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        kestral::platform::openLines(reader, path);
        // Neither text occurs in the sample lines, so the loop measures passing over the whole
        // file. Building the filter is part of the timed work.
        kestral::platform::LineFilter filter = kestral::platform::lineFilter(
            {{" Start Time", kestral::platform::TextPlace::LineStart}, {"#  Conf:"}});
        std::string_view line;
        std::size_t count = 0;
        while (kestral::platform::nextLineWith(reader, filter, line)) ++count;
        // No line lengths are summed here, so the bytes come from the reader's own position, taken
        // before it is closed.
        bytes += static_cast<std::int64_t>(reader.bufferOffset + reader.end);
        kestral::platform::closeLines(reader);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_NextLineWith)->Unit(benchmark::kMillisecond);

// One text searched for through a warm block of log lines.
void BM_FindText(benchmark::State& state) {
    std::string block;
    // A line is 65 bytes, so the block stops growing at 4033 lines, 262145 bytes, one past 256
    // KiB.
    while (block.size() < (256u << 10))
        block += "  21:05:33 Msg #1234 from John Smith to All: Re: modem settings\r\n";
    // The block does not hold this text, so a search has to go through to its end.
    kestral::platform::TextFinder finder = kestral::platform::makeFinder(" Start Time");
    for (auto _ : state) {
        const char* hit =
            kestral::platform::findText(finder, block.data(), block.data() + block.size());
        benchmark::DoNotOptimize(hit);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(block.size()));
}
BENCHMARK(BM_FindText);

}  // namespace

BENCHMARK_MAIN();
