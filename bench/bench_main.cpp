// kestral_bench: times a whole kestral run against the machine's reading
// limit on trees of several shapes (the logs' bytes read from the page cache
// once and twice, on the same threads, by a read tool of the benchmark's
// own), against `wc -l` reading the same files in the same order at a
// quarter, a half and the full size, times the traffic summary of a BBS with
// 32,760 conferences, and the merge of the night into ten years of traffic
// history.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_tree.h"
#include "shared/traffic_history.h"

namespace {

using kestral::bench::TreeInfo;
using kestral::bench::TreeSpec;

// The settings of one benchmark run, with the defaults used for every option left off the command
// line. The three paths are relative to the folder the benchmark is started in; the tree root and
// the program path are made absolute before a child changes its folder.
struct Options {
    std::string kestral = "build/kestral";
    std::string out = "build/bench";
    std::string results = "bench/results.md";
    // Bytes of logs in the full-size tree, 1 GiB by default; the paired runs against wc also use a
    // quarter and a half of it.
    std::uint64_t size = 1ull << 30;
    std::uint64_t seed = 1;
    int repeat = 5;
    int threads = 0;  // KESTRAL_THREADS for the runs; 0 leaves the choice to the program
    bool conferenceBench = true;
    bool shapesOnly = false;  // only the shapes against the reading limit
};

// Turns a size such as "512M" into bytes. strtod reads the number and leaves rest at the first
// character after it, which is compared whole with the known units. "1.5G" gives 1.5 * 1073741824
// = 1610612736; a bare number keeps the scale of 1 and so counts bytes.
std::uint64_t parseSize(const std::string& text) {
    char* rest = nullptr;
    double value = std::strtod(text.c_str(), &rest);
    std::string unit = rest ? rest : "";
    double scale = 1;
    if (unit == "K" || unit == "KiB") scale = 1024.0;
    if (unit == "M" || unit == "MiB") scale = 1024.0 * 1024;
    if (unit == "G" || unit == "GiB") scale = 1024.0 * 1024 * 1024;
    return static_cast<std::uint64_t>(value * scale);
}

// Reads the arguments as pairs of key and value, so even the switches take a value: "0" turns one
// off and any other text turns it on. A later pair overrides an earlier one, and an unknown key
// throws. The repeat count is held at 1 or more because median() and best() need at least one
// sample.
Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--kestral")
            o.kestral = value;
        else if (key == "--out")
            o.out = value;
        else if (key == "--results")
            o.results = value;
        else if (key == "--size")
            o.size = parseSize(value);
        else if (key == "--seed")
            o.seed = std::stoull(value);
        else if (key == "--repeat")
            o.repeat = std::max(1, std::stoi(value));
        else if (key == "--threads")
            o.threads = std::max(0, std::stoi(value));
        else if (key == "--conference-bench")
            o.conferenceBench = value != "0";
        else if (key == "--shapes-only")
            o.shapesOnly = value != "0";
        else
            throw std::runtime_error("unknown option " + key);
    }
    return o;
}

// Resolves a path through realpath, which also follows symbolic links and needs the path to exist,
// so a tree must be generated before its root is resolved. Callers need the absolute form because
// the measured programs run inside the tree's WC folder, where a relative path would point
// elsewhere. The buffer realpath allocates is freed here.
std::string absolute(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) throw std::runtime_error("no such path: " + path);
    std::string result = real;
    std::free(real);
    return result;
}

// A tree cached under out/ by its size, seed and conference count.
TreeInfo cachedTree(const TreeSpec& spec) {
    // The marker is written only after generation has ended. A tree whose generation was cut short
    // therefore has none, and the next run clears the folder and builds it again instead of
    // measuring half a tree.
    std::string marker = spec.root + "/.complete";
    if (::access(marker.c_str(), F_OK) == 0) return kestral::bench::listTree(spec);
    std::cout << "generating " << spec.root << " ..." << std::flush;
    auto start = std::chrono::steady_clock::now();
    std::string wipe = "rm -rf '" + spec.root + "'";
    if (std::system(wipe.c_str()) != 0) throw std::runtime_error("cannot clear " + spec.root);
    TreeInfo info = kestral::bench::generateTree(spec);
    std::ofstream(marker) << "done\n";
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << " " << info.logBytes / (1 << 20) << " MiB in " << took.count() << " s\n";
    return info;
}

// What one run of a child yields. The peak is in KiB, the unit Linux gives ru_maxrss in, and the
// status is the exit code, or 128 plus the signal number if a signal ended the child.
struct Timing {
    double seconds = 0;
    long peakKiB = 0;
    int status = 0;
};

// Runs a program to its end; stdout goes to outPath. Wall time and the child's
// peak resident memory. Called in a freshly started spawner process (see
// main), so the peak of the child before its exec is small and never the
// benchmark's own.
Timing runDirect(const std::vector<std::string>& args, const std::string& cwd,
                 const std::vector<std::string>& env, const std::string& outPath) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    // The child leaves only through exec or _exit. A plain exit or an exception would run the
    // copied parent's cleanup and could write its buffered output a second time.
    if (pid == 0) {
        // The folder is changed before the files are opened, so a relative outPath would be looked
        // up inside cwd; callers that give a cwd pass an absolute outPath. Status 126 marks a
        // failure of the setup before exec.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        // putenv keeps the pointer itself instead of copying the text. That holds here because env
        // outlives the loop and exec copies the environment into the new program.
        for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
        // Input comes from /dev/null, so a program that reads it sees the end at once instead of
        // waiting. Standard error goes to the same file as standard output, which lets
        // checkedRun() and best() show a failed run's messages.
        int in = ::open("/dev/null", O_RDONLY);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // The pointers borrow the strings in args, which stay alive until exec replaces the
        // process.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execvp needs the closing null pointer. It looks a name without a slash up in PATH, which
        // is how plain "wc" is found, and it returns only when it fails; the child then ends with
        // 127.
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 hands back the resource usage of this child, including descendants it has waited for,
    // so the peak belongs to this run and is not a maximum over earlier children.
    if (::wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("wait failed");
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Timing t;
    t.seconds = took.count();
    t.peakKiB = usage.ru_maxrss;
    // A program that returns 2 gives 2; one killed by signal 9 gives 128 + 9 = 137. Zero is thus
    // left for a normal exit with success.
    t.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return t;
}

// The spawner: this program started again as
//   kestral_bench --spawn OUT CWD N ENV... -- ARGS...
// runs ARGS once and prints "seconds peakKiB status".
int spawnMain(int argc, char** argv) {
    std::string outPath = argv[2], cwd = argv[3];
    int envCount = std::atoi(argv[4]);
    std::vector<std::string> env(argv + 5, argv + 5 + envCount);
    std::vector<std::string> args(argv + 6 + envCount, argv + argc);
    Timing t = runDirect(args, cwd, env, outPath);
    std::printf("%.6f %ld %d\n", t.seconds, t.peakKiB, t.status);
    // The measured program's own status travels in the printed line, so the spawner ends with 0
    // even when that program failed. runChild() can then tell a failed spawner from a failed
    // program.
    return 0;
}

// The read tool: this program started again as
//   kestral_bench --read THREADS PASSES FILE...
// reads every file PASSES times on THREADS threads, each with a 256 KiB
// buffer filled by pread and nothing else done with the bytes: the reading
// limit of the machine. The jobs are the files in order, a file larger than
// 64 MiB cut into ranges of that size, so that one large log does not leave
// the other threads idle; a pass ends when every job of it has.
constexpr std::size_t kReadBuffer = 256 * 1024;
// A log of 150 MiB becomes three jobs of 64, 64 and 22 MiB.
constexpr std::uint64_t kReadRange = 64ull << 20;

// Opens all files and cuts them into jobs once, then lets the threads draw jobs from a shared
// counter in each pass. The job list is only read after that, so it needs no lock. The opening is
// part of the measured time, as the whole process is timed from outside.
int readMain(int argc, char** argv) {
    const int threads = std::max(1, std::atoi(argv[2]));
    const int passes = std::max(1, std::atoi(argv[3]));
    // A job covers the bytes from `from` up to but not including `to`.
    struct Range {
        int fd;
        std::uint64_t from, to;
    };
    std::vector<Range> ranges;
    for (int i = 4; i < argc; ++i) {
        // One descriptor serves every job and pass of a file. Threads can share it because pread
        // takes its own offset and leaves the file position alone; the descriptors stay open until
        // the process ends.
        const int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // The exit status of 1 reaches checkedRun(), which stops the benchmark, so a log that
        // cannot be opened never yields a time.
        if (fd < 0 || ::fstat(fd, &st) != 0) return 1;
        const auto size = static_cast<std::uint64_t>(st.st_size);
        // An empty file adds no job. The last range is cut at the file's size, so no job reaches
        // past the end as it was when the file was opened.
        for (std::uint64_t from = 0; from < size; from += kReadRange)
            ranges.push_back({fd, from, std::min(size, from + kReadRange)});
    }
    std::atomic<std::uint64_t> total{0};
    for (int pass = 0; pass < passes; ++pass) {
        // A fresh counter for each pass hands out all jobs again. The workers hold it by
        // reference, so they must be joined before the loop body ends and it goes out of scope.
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            // Page-aligned, as the kernel copies fastest into it.
            std::unique_ptr<char, decltype(&std::free)> buffer(
                static_cast<char*>(std::aligned_alloc(4096, kReadBuffer)), &std::free);
            // Bytes are summed per thread and added to the shared total once at the end, which
            // keeps the threads from contending for one atomic in the read loop.
            std::uint64_t got = 0;
            // The postfix increment returns the old value in one atomic step, so each job goes to
            // exactly one thread. When the jobs run out every thread still takes one number past
            // the end, which only ends its loop.
            for (std::size_t job = next++; job < ranges.size(); job = next++) {
                const Range& range = ranges[job];
                for (std::uint64_t at = range.from; at < range.to;) {
                    const std::size_t want = static_cast<std::size_t>(
                        std::min<std::uint64_t>(kReadBuffer, range.to - at));
                    // pread may return fewer bytes than asked for. The position moves on by what
                    // was really read, and the next turn asks for what is left of the range.
                    const ssize_t n = ::pread(range.fd, buffer.get(), want, static_cast<off_t>(at));
                    if (n <= 0) break;
                    at += static_cast<std::uint64_t>(n);
                    got += static_cast<std::uint64_t>(n);
                }
            }
            total += got;
        };
        // The calling thread works too, so only threads - 1 are started; with 1 thread the pool
        // stays empty and everything runs here.
        std::vector<std::thread> pool;
        for (int t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (std::thread& thread : pool) thread.join();
    }
    std::printf("%llu\n", static_cast<unsigned long long>(total.load()));
    return 0;
}

// Runs a program through a spawner process. The outer runDirect() starts this binary with --spawn
// and catches its one line of figures in a .timing file beside outPath; the spawner's own
// runDirect() starts the program and sends its output to outPath. The outer time is dropped, so
// starting the spawner does not count towards the result. The program's status is returned
// unchecked.
Timing runChild(const std::vector<std::string>& args, const std::string& cwd,
                const std::vector<std::string>& env, const std::string& outPath) {
    // /proc/self/exe is looked up in the forked child, which is still this binary, so the
    // benchmark finds itself wherever it was started from. The order must match the positions
    // spawnMain() reads, with the count of environment entries ahead of the entries.
    std::vector<std::string> spawn = {"/proc/self/exe", "--spawn", outPath, cwd.empty() ? "." : cwd,
                                      std::to_string(env.size())};
    spawn.insert(spawn.end(), env.begin(), env.end());
    spawn.push_back("--");
    spawn.insert(spawn.end(), args.begin(), args.end());
    std::string report = outPath + ".timing";
    Timing outer = runDirect(spawn, "", {}, report);
    Timing t;
    std::FILE* f = std::fopen(report.c_str(), "r");
    // Only a spawner that ended with 0 and left three readable fields counts as a measurement. A
    // failure of the program itself shows in t.status, not here.
    if (outer.status != 0 || !f ||
        std::fscanf(f, "%lf %ld %d", &t.seconds, &t.peakKiB, &t.status) != 3)
        throw std::runtime_error("spawner failed for " + args[0]);
    std::fclose(f);
    return t;
}

// Reads the stream to its end without asking for a size first, which also suits files under /proc
// that report a size of 0. A file that cannot be opened gives an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes its own copy because it sorts. The list must not be empty. {3, 1, 2} gives 2, and {1, 2,
// 3, 4} gives the mean of the middle two, 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs a program and stops the benchmark when it fails.
Timing checkedRun(const std::vector<std::string>& args, const std::string& cwd,
                  const std::vector<std::string>& env, const std::string& outPath) {
    Timing t = runChild(args, cwd, env, outPath);
    // The program's output is shown before the throw, since it holds the error text and main()
    // prints only the short message of the exception.
    if (t.status != 0) {
        std::cerr << args[0] << " ended with status " << t.status << ":\n" << readText(outPath);
        throw std::runtime_error("benchmark run failed");
    }
    return t;
}

// The fastest of `repeat` runs (the logs are in the page cache after the first).
Timing best(int repeat, const std::vector<std::string>& args, const std::string& cwd,
            const std::vector<std::string>& env, const std::string& outPath) {
    Timing fastest;
    // A start value above any real run, so that the first timed run replaces it.
    fastest.seconds = 1e30;
    // The result of the warm-up is not looked at; a program that keeps failing is caught in the
    // first timed run below.
    runChild(args, cwd, env, outPath);  // warm-up
    for (int i = 0; i < repeat; ++i) {
        Timing t = runChild(args, cwd, env, outPath);
        if (t.status != 0) {
            std::cerr << args[0] << " ended with status " << t.status << ":\n" << readText(outPath);
            throw std::runtime_error("benchmark run failed");
        }
        // Time and memory are kept apart: the least time, since other load on the machine only
        // adds to it, and the largest peak, since that is what a run may need. The two can come
        // from different runs.
        if (t.seconds < fastest.seconds) fastest.seconds = t.seconds;
        fastest.peakKiB = std::max(fastest.peakKiB, t.peakKiB);
    }
    return fastest;
}

// The threads kestral's log passes use: those asked for, or what the program
// chooses when none are (the processors, at most 8).
int runThreads(const Options& o) {
    // The result labels the tables and sets the threads of the address-space search. The timed
    // runs get o.threads itself, so when that is 0 this function has to follow the program's own
    // rule for the label to be true.
    if (o.threads > 0) return o.threads;
    cpu_set_t set;
    CPU_ZERO(&set);
    int processors = static_cast<int>(std::thread::hardware_concurrency());
    // The affinity mask counts the processors this process may use: bound to 4 of 16, it gives 4.
    // The hardware count is only the fallback and may be 0 when unknown, which the clamp below
    // lifts to 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0) processors = CPU_COUNT(&set);
    return std::clamp(processors, 1, 8);
}

// Builds the variables for a kestral run: drive C is the tree's root, so C:\WC is the root's WC
// folder. With threads at 0 the thread variable is left out.
std::vector<std::string> kestralEnvironment(const std::string& root, int threads = 0) {
    std::vector<std::string> env = {"KESTRAL_DRIVES=C=" + root, "WCHOME=C:\\WC", "TERM=dumb"};
    if (threads > 0) env.push_back("KESTRAL_THREADS=" + std::to_string(threads));
    return env;
}

// Medians of paired runs: each round runs wc -l, kestral and kestral on one
// thread one after the other, so that a change of the machine's load falls on
// all three; the ratios are taken per round.
struct Row {
    std::string root;  // the tree's folder
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0;  // lines of one pass
    // The serial figures are those of kestral held to one thread.
    double wcSeconds = 0, kestralSeconds = 0, serialSeconds = 0;
    double ratio = 0, serialRatio = 0;
    long peakKiB = 0, serialPeakKiB = 0;
};

// Measures one tree size: makes or finds the tree, warms the page cache, then runs o.repeat rounds
// of the three programs and reduces them to medians. Any failed run throws, so a returned row
// rests on complete rounds.
Row measure(const Options& o, const std::string& kestral, std::uint64_t size) {
    TreeSpec spec;
    spec.totalBytes = size;
    spec.seed = o.seed;
    // Size, seed and tree version are part of the name, so changing one leads to another folder
    // and not to a stale tree. The name equals what treeRoot() gives for "logs", so the full-size
    // tree is shared with the equal-hubs shape.
    spec.root = o.out + "/logs-" + std::to_string(size) + "-seed" + std::to_string(o.seed) + "-v" +
                std::to_string(kestral::bench::kTreeVersion);
    TreeInfo tree = cachedTree(spec);
    // The root can be resolved only now that the folder exists. The tree is then listed again from
    // the absolute root.
    spec.root = absolute(spec.root);
    tree = kestral::bench::listTree(spec);

    Row row;
    row.root = spec.root;
    row.bytes = tree.logBytes;
    // wc -l over the reads kestral makes: every hub's log once per pass.
    std::vector<std::string> wc = {"wc", "-l"};
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& p : tree.logPaths) wc.push_back(p);
    std::string wcOut = spec.root + "/wc.out";
    const std::string cwd = spec.root + "/WC", out = spec.root + "/kestral.out";
    const auto env = kestralEnvironment(spec.root, o.threads);
    // One thread is asked for explicitly, whatever --threads says.
    const auto serialEnv = kestralEnvironment(spec.root, 1);
    // Warm-up: the logs come into the page cache.
    checkedRun(wc, "", {}, wcOut);
    checkedRun({kestral}, cwd, env, out);
    std::vector<double> wcTimes, kestralTimes, serialTimes, ratios, serialRatios;
    for (int round = 0; round < o.repeat; ++round) {
        const Timing w = checkedRun(wc, "", {}, wcOut);
        const Timing k = checkedRun({kestral}, cwd, env, out);
        const Timing s = checkedRun({kestral}, cwd, serialEnv, out);
        wcTimes.push_back(w.seconds);
        kestralTimes.push_back(k.seconds);
        serialTimes.push_back(s.seconds);
        // The median of the ratios is not the quotient of the medians. With wc at 1, 2 and 4 s and
        // kestral at 2, 2 and 12 s the ratios are 2, 1 and 3, median 2, while both median times
        // are 2 s. The ratio column may therefore differ from what the time columns suggest.
        ratios.push_back(k.seconds / w.seconds);
        serialRatios.push_back(s.seconds / w.seconds);
        row.peakKiB = std::max(row.peakKiB, k.peakKiB);
        row.serialPeakKiB = std::max(row.serialPeakKiB, s.peakKiB);
    }
    row.wcSeconds = median(wcTimes);
    row.kestralSeconds = median(kestralTimes);
    row.serialSeconds = median(serialTimes);
    row.ratio = median(ratios);
    row.serialRatio = median(serialRatios);
    std::string text = readText(wcOut);
    // The last line of wc's output is the total over all files. The search starts just before the
    // closing newline and so finds the one in front of that line. From "20 total" stoull takes 20
    // and stops at the space; halved, because every log was named twice, it gives 10 lines per
    // pass.
    auto at = text.rfind('\n', text.size() - 2);
    row.lines = std::stoull(text.substr(at == std::string::npos ? 0 : at + 1)) / 2;
    return row;
}

// One shape of tree against the reading limit: per round the read tool
// reading every log once, then twice, then kestral, all on the same threads;
// medians of the times and of the per-round ratios, kestral's peak memory.
struct ShapeRow {
    std::string shape;
    std::uint64_t bytes = 0;
    int threads = 1;
    double onceSeconds = 0, twiceSeconds = 0, kestralSeconds = 0;
    double twiceRatio = 0, onceRatio = 0;
    long peakKiB = 0;
};

// Names a tree's folder. Whatever else sets a spec apart, such as a skewed share or the conference
// count, must show in kind: two different specs with one name would share a marker, and the second
// would be measured on the first one's logs.
std::string treeRoot(const Options& o, const std::string& kind, std::uint64_t size) {
    return o.out + "/" + kind + "-" + std::to_string(size) + "-seed" + std::to_string(o.seed) +
           "-v" + std::to_string(kestral::bench::kTreeVersion);
}

// Measures one shape in rounds of three runs, in the manner of measure(), with the read tool in
// place of wc. The spec is taken by value because its root is changed to the absolute path here.
ShapeRow measureShape(const Options& o, const std::string& kestral, const std::string& shape,
                      TreeSpec spec, int threads) {
    cachedTree(spec);
    spec.root = absolute(spec.root);
    const TreeInfo tree = kestral::bench::listTree(spec);
    const std::string self = absolute("/proc/self/exe");
    auto reading = [&](int passes) {
        // The order is the one readMain() expects: threads, passes, then the files. The thread
        // count is the same one given to kestral below, so both sides of the ratio have equal
        // workers.
        std::vector<std::string> args = {self, "--read", std::to_string(threads),
                                         std::to_string(passes)};
        args.insert(args.end(), tree.logPaths.begin(), tree.logPaths.end());
        return args;
    };
    const auto once = reading(1), twice = reading(2);
    const std::string readOut = spec.root + "/read.out", cwd = spec.root + "/WC",
                      out = spec.root + "/kestral.out";
    const auto env = kestralEnvironment(spec.root, threads);
    // The untimed reading and the untimed kestral run bring the files into the page cache, so the
    // first round does not pay for the disk.
    checkedRun(twice, "", {}, readOut);
    checkedRun({kestral}, cwd, env, out);
    std::vector<double> onceTimes, twiceTimes, kestralTimes, twiceRatios, onceRatios;
    ShapeRow row;
    row.shape = shape;
    row.bytes = tree.logBytes;
    row.threads = threads;
    for (int round = 0; round < o.repeat; ++round) {
        const Timing r1 = checkedRun(once, "", {}, readOut);
        const Timing r2 = checkedRun(twice, "", {}, readOut);
        const Timing k = checkedRun({kestral}, cwd, env, out);
        onceTimes.push_back(r1.seconds);
        twiceTimes.push_back(r2.seconds);
        kestralTimes.push_back(k.seconds);
        // Both ratios use the kestral run of this round. With reads of 0.1 s and 0.2 s and kestral
        // at 0.3 s they are 1.5 against reading twice and 3 against reading once.
        twiceRatios.push_back(k.seconds / r2.seconds);
        onceRatios.push_back(k.seconds / r1.seconds);
        row.peakKiB = std::max(row.peakKiB, k.peakKiB);
    }
    row.onceSeconds = median(onceTimes);
    row.twiceSeconds = median(twiceTimes);
    row.kestralSeconds = median(kestralTimes);
    row.twiceRatio = median(twiceRatios);
    row.onceRatio = median(onceRatios);
    return row;
}

// The merge of a night into ten years of the tree's traffic history: the run
// with a HISTORY= line against the same run without it.
struct HistoryRow {
    std::uint64_t historyBytes = 0;
    std::uint64_t records = 0;
    double withSeconds = 0, withoutSeconds = 0;
    long peakKiB = 0;
};

// Builds a long history out of the night's own records, then times the run with and without it.
// The tree of this size must exist already, since absolute() throws otherwise; main() has measured
// the same quarter size before it calls this.
HistoryRow measureHistory(const Options& o, const std::string& kestral, std::uint64_t size) {
    TreeSpec spec;
    spec.totalBytes = size;
    spec.seed = o.seed;
    spec.root =
        absolute(o.out + "/logs-" + std::to_string(size) + "-seed" + std::to_string(o.seed) + "-v" +
                 std::to_string(kestral::bench::kTreeVersion));
    const std::string wc = spec.root + "/WC", his = wc + "/BENCH.HIS";
    // The configuration is the tree's own plus one HISTORY= line, so the two timed runs differ in
    // nothing else. The unnamed stream is closed at the end of the statement, which puts the file
    // on disk before kestral reads it.
    std::ofstream(wc + "/HISTORY.CFG", std::ios::binary)
        << readText(wc + "/KESTRAL.CFG") << "HISTORY=C:\\WC\\BENCH.HIS\r\n";
    const auto env = kestralEnvironment(spec.root, o.threads);

    // The night's own records, then the newest date's repeated on each of
    // the ten years of days before the night's first.
    ::unlink(his.c_str());
    // With the old history removed first, this run leaves a file holding the night's records
    // alone. They serve as the pattern for the made-up days.
    checkedRun({kestral, "HISTORY.CFG"}, wc, env, spec.root + "/history.out");
    std::vector<std::string> night;
    // A zero in oldest means that no record has been seen yet; without that test no date could be
    // less than the start value.
    std::int32_t oldest = 0, newest = 0;
    {
        std::ifstream in(his, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            // getline drops only the newline. The carriage return is removed as well, so that the
            // line can be written back later with a single "\r\n".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Lines that are not records are passed over, so night holds only lines that are known
            // to parse.
            const auto record = kestral::parseHistoryLine(line);
            if (!record) continue;
            if (oldest == 0 || record->date < oldest) oldest = record->date;
            newest = std::max(newest, record->date);
            night.push_back(line);
        }
    }
    HistoryRow row;
    {
        std::ofstream out(his, std::ios::binary);
        out << kestral::kHistoryHeader << "\r\n";
        // The made-up days end just before the night's first. If that is day 20000, they run from
        // 16350 to 19999, so none of them shares a date with the night's own records.
        const std::int64_t first = kestral::dayNumber(oldest) - 3650;
        for (std::int64_t day = first; day < first + 3650; ++day)
            for (const std::string& line : night) {
                // The line is parsed afresh for every day because the record's date is overwritten
                // below. The result is used without a test since lines that do not parse never got
                // into night.
                auto record = kestral::parseHistoryLine(line);
                // Only the records of the newest date are repeated. With 20 of them the loop
                // writes 3650 * 20 = 73,000 records, to which the night's own are added.
                if (record->date != newest) continue;
                record->date = kestral::dateOfDay(day);
                out << kestral::historyLine(*record) << "\r\n";
                ++row.records;
            }
        // The night's real lines come last, after all the earlier days. Each timed run then meets
        // a history that already holds this night.
        for (const std::string& line : night) out << line << "\r\n";
        row.records += night.size();
    }
    // The block above has closed the stream, so its buffer is written out and the size covers the
    // whole file.
    struct stat st {};
    ::stat(his.c_str(), &st);
    row.historyBytes = static_cast<std::uint64_t>(st.st_size);

    const Timing with =
        best(o.repeat, {kestral, "HISTORY.CFG"}, wc, env, spec.root + "/history.out");
    const Timing without = best(o.repeat, {kestral}, wc, env, spec.root + "/kestral.out");
    ::stat(his.c_str(), &st);
    // The same night has been merged repeat + 1 times by now, warm-up included. If a merge added
    // records instead of replacing them, the file would grow from run to run and the times would
    // not be of one history size. Only the size is compared, not the content.
    if (static_cast<std::uint64_t>(st.st_size) != row.historyBytes)
        throw std::runtime_error("a night run again changed the history");
    row.withSeconds = with.seconds;
    row.withoutSeconds = without.seconds;
    row.peakKiB = with.peakKiB;
    return row;
}

// The smallest address space (ulimit -v, in KiB) the run over a tree
// completes in on that many threads, to a mebibyte: a run past it must not
// need more just because it has workers.
long leastAddressSpaceKiB(const std::string& kestral, const std::string& root, int threads) {
    const auto env = kestralEnvironment(root, threads);
    // A run counts as complete when its status is 0. The status is not passed through
    // checkedRun(), because failing is an expected answer in this search.
    const auto completes = [&](long kib) {
        // The shell sets the limit on itself and exec then puts kestral in its place, so the limit
        // and the exit status are kestral's. The argument after the script becomes $0, which
        // carries the path without pasting it into the script text.
        const std::vector<std::string> limited = {
            "/bin/sh", "-c", "ulimit -v " + std::to_string(kib) + " && exec \"$0\"", kestral};
        return runChild(limited, root + "/WC", env, root + "/limited.out").status == 0;
    };
    // The search keeps fails at a limit taken as too small and completesAt at one that was seen to
    // work. The gap of 1,047,552 KiB is halved until it is 1024 KiB or less, which takes ten runs;
    // the first middle is 524,800 KiB.
    long fails = 1024, completesAt = 1024 * 1024;  // 1 MiB is too little, 1 GiB ample
    // Zero stands for no answer: not even 1 GiB was enough, so there is no upper bound to search
    // below.
    if (!completes(completesAt)) return 0;
    while (completesAt - fails > 1024) {
        // The conditional below picks the variable to assign to, so the middle becomes the new
        // upper bound after a complete run and the new lower bound after a failed one.
        const long middle = (fails + completesAt) / 2;
        (completes(middle) ? completesAt : fails) = middle;
    }
    return completesAt;
}

// Takes the first "model name" line and skips the colon and the blank after it. Where
// /proc/cpuinfo has no such line, the report says "unknown".
std::string cpuModel() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    return "unknown";
}

std::string fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

}  // namespace

// The two helper modes are told apart before the options are parsed, because their arguments are
// not pairs. Otherwise main() runs the shapes, the three sizes against wc, the address-space
// search, the conference summary and the history merge one after the other, and writes the results
// at the end. An exception on that path ends the benchmark with status 1.
int main(int argc, char** argv) {
    if (argc > 5 && std::strcmp(argv[1], "--spawn") == 0) return spawnMain(argc, argv);
    if (argc > 4 && std::strcmp(argv[1], "--read") == 0) return readMain(argc, argv);
    try {
        Options o = parseOptions(argc, argv);
        // Resolved at the start, so a wrong path fails before any tree is generated, and the
        // program is still found after a child has moved into the WC folder.
        std::string kestral = absolute(o.kestral);
        ::mkdir(o.out.c_str(), 0755);

        // The shapes: fifteen equal logs, one log holding 90% of the bytes, a
        // BBS of 32,760 conferences all with traffic, and a tiny night of 1.9 MB.
        std::vector<ShapeRow> shapes;
        {
            TreeSpec equal;
            equal.totalBytes = o.size;
            equal.seed = o.seed;
            equal.root = treeRoot(o, "logs", o.size);
            // Each further spec starts as a copy of the equal one and changes only what makes its
            // shape, so size and seed stay the same unless set here.
            TreeSpec skewed = equal;
            skewed.largestSharePercent = 90;
            skewed.root = treeRoot(o, "skew90", o.size);
            TreeSpec conferences = equal;
            conferences.maxConference = 32760;
            conferences.everyConference = true;
            conferences.root = treeRoot(o, "conf32760", o.size);
            TreeSpec tiny = equal;
            // A fixed size that does not follow --size. At this scale starting the processes
            // weighs far more in the times than in the large trees.
            tiny.totalBytes = 1900000;
            tiny.root = treeRoot(o, "logs", tiny.totalBytes);
            const std::string size = fixed(static_cast<double>(o.size) / (1 << 20), 0) + " MiB";
            // The rows with the same spec share one cached tree and differ only in threads, so
            // they can be compared with each other.
            shapes.push_back(measureShape(o, kestral, "15 equal hubs, " + size, equal, 1));
            shapes.push_back(measureShape(o, kestral, "15 equal hubs, " + size, equal, 8));
            shapes.push_back(measureShape(o, kestral, "15 equal hubs, " + size, equal, 15));
            shapes.push_back(measureShape(o, kestral, "one hub holds 90% of " + size, skewed, 8));
            shapes.push_back(
                measureShape(o, kestral, "32,760 conferences, " + size, conferences, 8));
            shapes.push_back(
                measureShape(o, kestral, "32,760 conferences, " + size, conferences, 15));
            shapes.push_back(measureShape(o, kestral, "15 tiny hubs, 1.9 MB", tiny, 8));
        }
        std::ostringstream shapeTable;
        shapeTable << "| shape | logs (MiB) | threads | reading once (s) | reading twice (s) | "
                      "kestral (s) | kestral / reading twice | kestral / reading once | "
                      "peak RSS (MiB) |\n"
                   << "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
        for (const ShapeRow& r : shapes)
            shapeTable << "| " << r.shape << " | "
                       << fixed(static_cast<double>(r.bytes) / (1 << 20), 1) << " | " << r.threads
                       << " | " << fixed(r.onceSeconds, 4) << " | " << fixed(r.twiceSeconds, 4)
                       << " | " << fixed(r.kestralSeconds, 4) << " | " << fixed(r.twiceRatio, 2)
                       << " | " << fixed(r.onceRatio, 2) << " | "
                       << fixed(static_cast<double>(r.peakKiB) / 1024, 1) << " |\n";
        const std::string shapesIntro =
            "Against the machine's reading limit: the benchmark's own read tool reads the "
            "same logs from the page cache with the same threads (pread into a 256 KiB "
            "buffer and nothing else; a log above 64 MiB read in ranges of that size, as "
            "jobs of their own), every byte once and every byte twice. A ratio is "
            "kestral's time over the read tool's in the same round; medians of " +
            std::to_string(o.repeat) + " rounds.\n\n";
        std::cout << "\n" << shapesIntro << shapeTable.str();
        // With --shapes-only the table goes to the console and the results file stays as it was.
        if (o.shapesOnly) return 0;

        std::vector<Row> rows;
        // The sizes must rise from small to large: the growth column divides each time by that of
        // the row before, and rows.front() serves below as the smallest tree. Time in step with
        // size shows as about 2.00x.
        for (std::uint64_t size : {o.size / 4, o.size / 2, o.size})
            rows.push_back(measure(o, kestral, size));

        const int threads = runThreads(o);
        std::ostringstream table;
        table << "| logs (MiB) | lines per pass | wc -l, 2 passes (s) | kestral, " << threads
              << " threads (s) | ratio | kestral lines/s | time growth | peak RSS (MiB) | "
                 "kestral, 1 thread (s) | ratio, 1 thread | peak RSS, 1 thread (MiB) |\n"
              << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            // kestral reads every log twice, so its rate counts both passes: 10 million lines per
            // pass in 2 s give 20 million / 2 = 10.0 M lines/s.
            double lines = 2.0 * static_cast<double>(r.lines);
            std::string growth =
                i == 0 ? "" : fixed(r.kestralSeconds / rows[i - 1].kestralSeconds, 2) + "x";
            table << "| " << fixed(static_cast<double>(r.bytes) / (1 << 20), 0) << " | " << r.lines
                  << " | " << fixed(r.wcSeconds, 3) << " | " << fixed(r.kestralSeconds, 3) << " | "
                  << fixed(r.ratio, 2) << " | " << fixed(lines / r.kestralSeconds / 1e6, 1)
                  << " M | " << growth << " | " << fixed(static_cast<double>(r.peakKiB) / 1024, 1)
                  << " | " << fixed(r.serialSeconds, 3) << " | " << fixed(r.serialRatio, 2) << " | "
                  << fixed(static_cast<double>(r.serialPeakKiB) / 1024, 1) << " |\n";
        }

        // Each search takes up to eleven whole runs, one at 1 GiB and ten halvings.
        const long leastKiB = leastAddressSpaceKiB(kestral, rows.front().root, threads);
        const long serialLeastKiB = leastAddressSpaceKiB(kestral, rows.front().root, 1);
        table << "\nThe smallest address space (`ulimit -v`) the run over the smallest tree "
                 "completes in, to a MiB: "
              << fixed(static_cast<double>(leastKiB) / 1024, 0) << " MiB on " << threads
              << " threads, " << fixed(static_cast<double>(serialLeastKiB) / 1024, 0)
              << " MiB on one (where the system will not give a worker, the run goes on "
                 "without it).\n";

        std::ostringstream summary;
        if (o.conferenceBench) {
            // 32,760 conferences, every one with traffic on the newest date: the
            // run with the traffic summary against the same run without it.
            TreeSpec spec;
            // Size, flags and folder name match the conference shape above, so the tree made there
            // is found by its marker and used again.
            spec.totalBytes = o.size;
            spec.seed = o.seed;
            spec.maxConference = 32760;
            spec.everyConference = true;
            spec.root = o.out + "/conf32760-" + std::to_string(spec.totalBytes) + "-seed" +
                        std::to_string(o.seed) + "-v" +
                        std::to_string(kestral::bench::kTreeVersion);
            TreeInfo tree = cachedTree(spec);
            spec.root = absolute(spec.root);
            std::string cfg = readText(spec.root + "/WC/KESTRAL.CFG");
            std::string bare;
            // Copies the configuration without its BULLETIN= lines. getline leaves the carriage
            // return on each line, so adding "\n" restores the original line ending.
            std::istringstream lines(cfg);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("BULLETIN=", 0) != 0) bare += line + "\n";
            std::ofstream(spec.root + "/WC/NOBULL.CFG", std::ios::binary) << bare;
            // The same night with the JSON output as well, every conference in it.
            std::ofstream(spec.root + "/WC/JSON.CFG", std::ios::binary)
                << cfg << "JSON=C:\\WC\\DISP\\NIGHT.JSN\r\n";
            auto env = kestralEnvironment(spec.root, o.threads);
            // These runs are timed with best(), so each figure is the fastest of its repeats and
            // the differences below are taken between fastest times.
            Timing with =
                best(o.repeat, {kestral}, spec.root + "/WC", env, spec.root + "/kestral.out");
            Timing without = best(o.repeat, {kestral, "NOBULL.CFG"}, spec.root + "/WC", env,
                                  spec.root + "/nobull.out");
            Timing withJson = best(o.repeat, {kestral, "JSON.CFG"}, spec.root + "/WC", env,
                                   spec.root + "/json.out");
            tree = kestral::bench::listTree(spec);
            std::vector<std::string> wc = {"wc", "-l"};
            for (int pass = 0; pass < 2; ++pass)
                for (const auto& p : tree.logPaths) wc.push_back(p);
            // The logs are named twice, as in measure(), so the ratio sets two passes of wc
            // against kestral's two.
            const Timing wcTime = best(o.repeat, wc, "", {}, spec.root + "/wc.out");
            // Both structures start at zero, so a file that is missing shows as 0 KiB in the
            // table.
            struct stat st {};
            ::stat((spec.root + "/WC/DISP/BULL5.BBS").c_str(), &st);
            struct stat json {};
            ::stat((spec.root + "/WC/DISP/NIGHT.JSN").c_str(), &json);
            // If the run takes 1.25 s with the summary and 1.00 s without, the summary costs 0.25
            // s, and its share is 0.25 / 1.25 = 20.0 %.
            double share = (with.seconds - without.seconds) / with.seconds;
            summary << "| conferences | logs (MiB) | run with summary (s) | run without (s) | "
                       "summary (s) | share of run | summary size (KiB) | peak RSS (MiB) |\n"
                    << "|---:|---:|---:|---:|---:|---:|---:|---:|\n"
                    << "| 32760 | " << fixed(static_cast<double>(tree.logBytes) / (1 << 20), 0)
                    << " | " << fixed(with.seconds, 3) << " | " << fixed(without.seconds, 3)
                    << " | " << fixed(with.seconds - without.seconds, 3) << " | "
                    << fixed(100 * share, 1) << " % | " << st.st_size / 1024 << " | "
                    << fixed(static_cast<double>(with.peakKiB) / 1024, 1) << " |\n";
            summary << "\nThe same BBS with the night as JSON too (JSON= beside the "
                       "bulletins; JSON time = run with it minus the run with the summary "
                       "alone); ratios are kestral's time over wc -l's on the same logs:\n\n"
                    << "| run with JSON (s) | JSON (s) | JSON size (KiB) | wc -l, 2 passes (s) | "
                       "ratio with summary | ratio with JSON | peak RSS with JSON (MiB) |\n"
                    << "|---:|---:|---:|---:|---:|---:|---:|\n"
                    << "| " << fixed(withJson.seconds, 3) << " | "
                    << fixed(withJson.seconds - with.seconds, 3) << " | " << json.st_size / 1024
                    << " | " << fixed(wcTime.seconds, 3) << " | "
                    << fixed(with.seconds / wcTime.seconds, 2) << " | "
                    << fixed(withJson.seconds / wcTime.seconds, 2) << " | "
                    << fixed(static_cast<double>(withJson.peakKiB) / 1024, 1) << " |\n";
        }

        // The size must be one that measure() has already run on, because measureHistory() does
        // not generate a tree.
        const HistoryRow history = measureHistory(o, kestral, o.size / 4);
        std::ostringstream historyTable;
        historyTable << "| history (MiB) | records | run with HISTORY= (s) | run without (s) | "
                        "merge (s) | peak RSS (MiB) |\n"
                     << "|---:|---:|---:|---:|---:|---:|\n"
                     << "| " << fixed(static_cast<double>(history.historyBytes) / (1 << 20), 1)
                     << " | " << history.records << " | " << fixed(history.withSeconds, 3) << " | "
                     << fixed(history.withoutSeconds, 3) << " | "
                     << fixed(history.withSeconds - history.withoutSeconds, 3) << " | "
                     << fixed(static_cast<double>(history.peakKiB) / 1024, 1) << " |\n";

        unsigned cores = std::thread::hardware_concurrency();
        std::string load = readText("/proc/loadavg");
        // /proc/loadavg begins with the average of the last minute; the text is cut at the first
        // space to keep that number alone.
        load = load.substr(0, load.find(' '));
        std::ostringstream report;
        report << "# kestral benchmark\n\n"
               << "Machine: " << cores << " cores, " << cpuModel() << ". Logs generated with seed "
               << o.seed << "; medians of " << o.repeat
               << " rounds of paired warm runs (page cache hot); load average " << load
               << " when the benchmark ended.\n\n"
               << shapesIntro << shapeTable.str() << "\n"
               << "kestral runs in plain mode over 15 hubs (all eight mail tools): the "
                  "transfer-date pass and the traffic pass each read every log once, on "
               << threads
               << " threads (KESTRAL_THREADS), and again on one. `wc -l` reads the same files "
                  "in the same order (each log twice). A ratio is kestral's time over wc -l's "
                  "in the same round.\n\n"
               << table.str();
        if (o.conferenceBench)
            report << "\nTraffic summary of a BBS with 32,760 conferences, all with traffic "
                      "(summary time = run with the BULLETIN= line minus the same run "
                      "without it):\n\n"
                   << summary.str();
        report << "\nThe night merged into ten years (3,650 days) of the quarter-size tree's "
                  "traffic history, each day holding the records of the newest log date (the "
                  "total, the 15 hubs, the conferences with traffic); merge time = run with the "
                  "HISTORY= line minus the same run without it:\n\n"
               << historyTable.str();
        // What the shapes mean is written by hand, beside the tables this run rewrites.
        report << "\nWhat these shapes say, and what is still to do: `bench/findings.md`.\n";
        std::cout << "\n" << report.str();
        // The report is built whole in memory and the file replaced only here, after every
        // measurement has succeeded. A benchmark that stops early leaves the previous results in
        // place.
        std::ofstream(o.results) << report.str();
        std::cout << "\nwritten to " << o.results << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "kestral_bench: " << e.what() << "\n";
        return 1;
    }
}
