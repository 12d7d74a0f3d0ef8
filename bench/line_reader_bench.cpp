// Micro-benchmarks of the line reader over a warm file of log-like lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/line_reader.h"

namespace {

const std::string& sampleFile() {
    static const std::string path = [] {
        std::string p = "/tmp/kestral_microbench_" + std::to_string(::getpid()) + ".log";
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::string line;
        for (int i = 0; i < 1000000; ++i) {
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
        std::size_t count = 0;
        while (kestral::platform::nextLine(reader, line)) count += line.size() + 2;
        kestral::platform::closeLines(reader);
        bytes += static_cast<std::int64_t>(count);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_NextLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
