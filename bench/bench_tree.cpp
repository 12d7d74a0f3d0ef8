/*
 * Builds a synthetic BBS directory for benchmarks: two data files, a configuration and one log per
 * hub. generateTree writes the shared files first, then gives each hub its own LogJob and thread,
 * in which writeLog estimates the size of a day and writes consecutive days up to the newest date.
 * writeDay picks the writer for the hub's log format, and that writer mixes lines carrying
 * conference numbers or names with chatter. The random choices come from an Rng seeded per job, so
 * the threads share only read-only data and their own error slots. listTree derives the same paths
 * from the spec and reports the sizes found on disk.
 */
#include "bench_tree.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "bbsdata/makewild_layout.h"
#include "scan/mail_tools.h"
#include "shared/log_type.h"

namespace kestral::bench {

namespace {

// ---- Deterministic randomness (the same tree on every machine) -------------

struct Rng {
    // The whole generator is this one counter, so a copied Rng repeats the sequence of the one it
    // was copied from.
    std::uint64_t state;
    // The multiply and add spread small neighbouring seeds far apart. That matters because
    // generateTree hands out seeds that differ by only 1 from hub to hub.
    explicit Rng(std::uint64_t seed)
        : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t next() {
        // This is the SplitMix64 step: the counter advances by a fixed odd constant and the shifts
        // and multiplications below scramble a copy of it. Overflow of the unsigned arithmetic
        // wraps and is part of the method.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Returns 0 to n - 1. n must be positive, since zero would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: between(0, 4) draws below(5) and gives 0, 1, 2, 3 or 4. hi must not
    // be less than lo.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // chance(0) is never true and chance(100) always is, because below(100) runs from 0 to 99. A
    // number is drawn in either case, so the percentage does not change how far the sequence moves
    // on.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(static_cast<int>(N))];
    }
};

// ---- Calendar ---------------------------------------------------------------

struct Date {
    // The month counts from 1, so a lookup in kMonths has to subtract one.
    int year, month, day;
};

// Days since 1970-01-01 and back (the proleptic Gregorian calendar).
long daysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // leaves the other month lengths fixed. For 1970-01-01 y becomes 1969.
    y -= m <= 2;
    // Eras are blocks of 400 years. Integer division rounds toward zero, so negative years are
    // shifted by 399 first to round down instead.
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    // Five months from March on have 153 days, so this formula gives the days before a month
    // counted from March. April has index 1: (153 + 2) / 5 = 31, the length of March.
    long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, by the same eras and years that start in March. writeLog counts
// its days as plain numbers and calls this for each, so month ends and leap years need no handling
// there.
Date civilFromDays(long z) {
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // The three corrections take out the leap days before the division by 365. For doe = 135080
    // they are 92, 3 and 0, which leaves 134991 / 365 = 369, the year within the era.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted in the year before, so the calendar year gets its one back
    // here.
    return {static_cast<int>(y + (m <= 2)), m, d};
}

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Starts with Thursday because day 0, 1970-01-01, was a Thursday. The index is the day number
// modulo 7.
const char* const kWeekdays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};

// The newest log date of every tree; the logs run back from it.
constexpr int kLastYear = 2026, kLastMonth = 12, kLastDay = 23;

// ---- Buffered output with CR LF line ends -----------------------------------

struct Out {
    std::FILE* file = nullptr;  // null: count bytes only (calibration)
    std::string buf;
    std::uint64_t written = 0;

    // The attribute lets the compiler check the arguments against the format; the format is
    // parameter 2 because the hidden this pointer is parameter 1. Callers pass no line end, as CR
    // LF is added here.
    void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char text[512];
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        // vsnprintf returns the length the text would have had, which can exceed the buffer. The
        // limit of 511 keeps the append within what was really stored, so an overlong line is cut
        // and still gets its line end.
        buf.append(text, static_cast<std::size_t>(std::min<int>(n, sizeof text - 1)));
        buf += "\r\n";
        // Writing in pieces of about 1 MiB keeps memory small however long the log is, and saves a
        // library call per line.
        if (buf.size() >= (1u << 20)) flush();
    }
    // There is no destructor that does this, so the owner must call it after the last line.
    // Otherwise the tail of the text is neither written nor counted.
    void flush() {
        if (file && !buf.empty() && std::fwrite(buf.data(), 1, buf.size(), file) != buf.size())
            throw std::runtime_error("write failed");
        // Counted with or without a file, which is what lets the calibration run measure a day
        // without touching the disk.
        written += buf.size();
        buf.clear();
    }
};

// ---- Words for the lines the scanners pass over -----------------------------

const char* const kPeople[] = {"John Smith", "Mary Jones", "Bob Miller",   "Sue Parker",
                               "Tom Baker",  "Ann Carter", "Pat Wilson",   "Gary Lee",
                               "Lisa Moore", "Walt Kovac", "Rita Hampton", "Sysop"};
const char* const kSubjects[] = {"Re: modem settings", "Re: hello all", "For sale: 386SX",
                                 "Re: new BBS list",   "QWK readers",   "Re: weekend net",
                                 "Help with config",   "Re: ANSI art",  "Looking for files",
                                 "Re: Re: politics",   "Virus warning", "Re: echo rules"};
const char* const kWords[] = {"General", "Chat",    "Ham",    "Radio",   "Programming", "Games",
                              "Amiga",   "Atari",   "Unix",   "Windows", "Music",       "Movies",
                              "Sports",  "Fishing", "Writer", "Science", "Politics",    "Humor",
                              "Trading", "Modems",  "Pascal", "Basic",   "Netmail",     "Sysops"};
const char* const kNodes[] = {"1:234/5",   "1:100/200",  "2:250/12", "1:3603/140",
                              "3:712/505", "1:261/1000", "4:900/1",  "1:124/6308"};

struct Clock {
    int minutes = 0;  // minutes since midnight
    int seconds = 0;
    // Moves on by 0 to 4 seconds, so neighbouring lines may carry the same time. One subtraction
    // is enough, as the seconds reach at most 63.
    void tick(Rng& rng) {
        seconds += rng.between(0, 4);
        if (seconds >= 60) {
            seconds -= 60;
            // The clock stops at minute 23:59 instead of passing midnight, because the day writers
            // take the date as fixed for the whole session.
            if (minutes < 23 * 60 + 59) ++minutes;
        }
    }
    int h() const { return minutes / 60; }
    int m() const { return minutes % 60; }
};

// ---- The BBS's conference names --------------------------------------------

std::string conferenceNameFor(int n) {
    // The same number gives the same name on each call, so the logs, which name conferences in
    // several places, agree with CONFDESC.DAT. Below 576 the remainder and the quotient by 24
    // select the two words, so no pair repeats: 1 gives "Chat Atari".
    if (n == 0) return "Main Board";
    // Names never begin with a letter that a number reader takes as an exponent.
    std::string name = std::string(kWords[n % 24]) + " " + kWords[(n / 24 + 7) % 24];
    // From 576 on the word pairs would start over, so the number itself takes the place of the
    // second word: 600 becomes "General 600".
    if (n >= 24 * 24) name = std::string(kWords[n % 24]) + " " + std::to_string(n);
    if (name[0] == 'D' || name[0] == 'E') name = "The " + name;
    // The longest pair, "Programming Programming" for 508, has 23 characters and so stays whole.
    return name.substr(0, 25);
}

// ---- Everything a log writer needs -----------------------------------------

// A tool of the mail-tool table, by the name it calls itself.
const scan::MailTool* tool(std::string_view name) {
    // The returned pointer refers to the entry in the scanner's own table. An unknown name throws,
    // so the entries of hubsFor never hold a null tool.
    for (const scan::MailTool& each : scan::mailTools())
        if (each.name == name) return &each;
    throw std::runtime_error("no mail tool named " + std::string(name));
}

// One hub as both the configuration and its log see it. The strings are literals, so copies of a
// HubSpec can share the pointers freely.
struct HubSpec {
    const scan::MailTool* tool;
    const char* logType;
    // Goes into the HUBID line of the configuration and into the log itself, where it marks the
    // sections that belong to this hub.
    const char* hubId;  // empty where none is needed
    const char* netName;
    // Must differ between hubs, since the logs are written at the same time and each is opened for
    // overwriting.
    const char* fileName;
};

// All that one worker thread needs to write its log. It is read only once the threads run.
struct LogJob {
    HubSpec hub;
    std::uint64_t seed;
    int maxConference;
    // Not owned: the vector lives in generateTree, which joins the workers before it goes away.
    const std::vector<std::string>* uucpNames;  // names as the wcUUCP tool sees them
    std::vector<int> sweep;                     // conferences all listed on the newest date
};

// The range includes both 0 and maxConference. With 500 as the highest number, conferences 0 to 20
// receive about 62 percent of the picks: the 60 percent drawn here and a small part of the rest.
int pickConference(Rng& rng, int maxConference) {
    // A few busy conferences and a long tail.
    if (rng.chance(60)) return rng.below(std::min(maxConference, 20) + 1);
    return rng.below(maxConference + 1);
}

// Draws again while the record has no name, as the log refers to conferences by name. The tries
// are limited so that a mostly empty list cannot hold the loop, and conference 0 is the fallback.
// The list needs at least one entry.
int pickUucpConference(Rng& rng, const LogJob& job) {
    const auto& names = *job.uucpNames;
    for (int tries = 0; tries < 50; ++tries) {
        int c = pickConference(rng, static_cast<int>(names.size()) - 1);
        if (!names[static_cast<std::size_t>(c)].empty()) return c;
    }
    return 0;
}

// One busy line of a mail session that no scanner looks at.
void sessionNoise(Out& out, Rng& rng, const char* prefix, const Clock& t) {
    // The eight kinds are equally likely. The clock is only read here; callers tick it before each
    // line to make time pass.
    switch (rng.below(8)) {
        case 0:
            out.line("%s%02d:%02d:%02d Dialing %s (555-%04d)", prefix, t.h(), t.m(), t.seconds,
                     rng.pick(kNodes), rng.below(10000));
            break;
        case 1:
            out.line("%s%02d:%02d:%02d CONNECT %d/ARQ/V42BIS", prefix, t.h(), t.m(), t.seconds,
                     rng.chance(50) ? 14400 : 28800);
            break;
        case 2:
            out.line("%s%02d:%02d:%02d Received %08X.PKT (%d bytes) %d cps", prefix, t.h(), t.m(),
                     t.seconds, static_cast<unsigned>(rng.next()), rng.between(200, 90000),
                     rng.between(900, 3400));
            break;
        case 3:
            out.line("%s%02d:%02d:%02d Sent %08X.MO%d (%d bytes)", prefix, t.h(), t.m(), t.seconds,
                     static_cast<unsigned>(rng.next()), rng.below(10), rng.between(200, 90000));
            break;
        case 4:
            out.line("%s%02d:%02d:%02d Msg #%d from %s to %s: %s", prefix, t.h(), t.m(), t.seconds,
                     rng.between(1, 65000), rng.pick(kPeople), rng.pick(kPeople),
                     rng.pick(kSubjects));
            break;
        case 5:
            out.line("%s%02d:%02d:%02d Duplicate check: %d of %d msgs already seen", prefix, t.h(),
                     t.m(), t.seconds, rng.below(5), rng.between(5, 400));
            break;
        case 6:
            out.line("%s%02d:%02d:%02d Unpacking %08X.SU%d with PKUNZIP", prefix, t.h(), t.m(),
                     t.seconds, static_cast<unsigned>(rng.next()), rng.below(10));
            break;
        default:
            out.line("%s%02d:%02d:%02d Routing netmail for %s via %s", prefix, t.h(), t.m(),
                     t.seconds, rng.pick(kPeople), rng.pick(kNodes));
            break;
    }
}

// A busy session writes far more chatter than the lines the scanners count.
constexpr int kChatter = 4;

// Writes count times kChatter lines and leaves the caller's clock advanced, so the lines after the
// chatter carry later times. A count of 20 gives 80 lines, about 160 seconds on average.
void noiseLines(Out& out, Rng& rng, const char* prefix, Clock& t, int count) {
    for (int i = 0; i < count * kChatter; ++i) {
        t.tick(rng);
        sessionNoise(out, rng, prefix, t);
    }
}

// The conferences of one section: random ones, or the whole sweep on the newest date.
std::vector<int> sectionConferences(Rng& rng, const LogJob& job, bool newest, int count) {
    // The sweep replaces the random list whatever the count is. A hub whose sweep is empty falls
    // through to random picks, even on the newest date.
    if (newest && !job.sweep.empty()) return job.sweep;
    // Picks are independent, so one conference may appear more than once in a section.
    std::vector<int> list;
    for (int i = 0; i < count; ++i)
        list.push_back(job.hub.tool->type == LogType::Wcuucp
                           ? pickUucpConference(rng, job)
                           : pickConference(rng, job.maxConference));
    return list;
}

// ---- One day of each tool's log --------------------------------------------

void tnetDay(Out& out, Rng& rng, const LogJob& job, Date d, bool newest, int runs) {
    for (int r = 0; r < runs; ++r) {
        // The runs divide the day evenly and start up to 29 minutes late. With four runs they lie
        // 360 minutes apart, so r = 2 starts between 12:00 and 12:29.
        Clock t{r * (1440 / runs) + rng.below(30), rng.below(60)};
        bool own = rng.chance(75);
        bool exportOnly = rng.chance(30);
        bool last = newest && r == runs - 1;
        // The sweep must stand under this hub's own name and in an import. Both draws above are
        // made anyway and only their results are replaced.
        if (last) own = true, exportOnly = false;
        out.line("Hub name: %s", own ? job.hub.hubId : (rng.chance(50) ? "zone9net" : "LOCALNET"));
        noiseLines(out, rng, "  ", t, rng.between(20, 40));
        out.line("TNET started %02d-%02d-%04d %02d:%02d:%02d", d.month, d.day, d.year, t.h(), t.m(),
                 t.seconds);
        const char* kind = exportOnly ? "EXPORT" : "IMPORT";
        out.line("%s started %02d:%02d:%02d", kind, t.h(), t.m(), t.seconds);
        auto confs = sectionConferences(rng, job, last, rng.between(2, 6));
        for (int c : confs) {
            if (rng.chance(40)) {
                t.tick(rng);
                out.line(" Unpacking %08X.SU%d (%d bytes)", static_cast<unsigned>(rng.next()),
                         rng.below(10), rng.between(500, 60000));
            }
            // Conferences 0 to 25 are sometimes written as a letter instead of a number, 0 as #A
            // and 25 as #Z, so both notations occur in the log.
            if (c < 26 && rng.chance(20))
                out.line("%6d %s #%c %s", rng.between(1, 90), exportOnly ? "from" : "into", 'A' + c,
                         conferenceNameFor(c).c_str());
            else
                out.line("%6d %s #%03d %s", rng.between(1, 90), exportOnly ? "from" : "into", c,
                         conferenceNameFor(c).c_str());
        }
        out.line("%s completed successfully", kind);
        // Hours 0 and 12 both show as 12 and are told apart by am and pm; 13 shows as 1pm.
        int hour12 = t.h() % 12 == 0 ? 12 : t.h() % 12;
        // The order here is year, month, day with a two-digit year, unlike the month, day, year of
        // the start line.
        out.line("  Completed on %02d-%02d-%02d at %2d:%02d%s", d.year % 100, d.month, d.day,
                 hour12, t.m(), t.h() >= 12 ? "pm" : "am");
        noiseLines(out, rng, "  ", t, rng.between(15, 30));
        out.line("TNET Version 3.10 finished, %d files processed", rng.between(1, 20));
    }
}

// A run has one to three inbound blocks, each with its own sender and table, and then one outbound
// section. The date stands only on the start and stop lines.
void wildmailDay(Out& out, Rng& rng, const LogJob& job, Date d, bool newest, int runs) {
    for (int r = 0; r < runs; ++r) {
        Clock t{r * (1440 / runs) + rng.below(30), rng.below(60)};
        bool last = newest && r == runs - 1;
        out.line(" Start Time: %02d:%02d:%02d, %02d/%02d/%04d", t.h(), t.m(), t.seconds, d.month,
                 d.day, d.year);
        out.line("    Version 4.12 WILDMail! mail processor");
        noiseLines(out, rng, " ", t, rng.between(15, 30));
        int blocks = rng.between(1, 3);
        for (int b = 0; b < blocks; ++b) {
            // The first block of the last run is always the hub's own, because that block carries
            // the sweep. Later blocks are mostly from another network.
            bool own = b == 0 ? (last || rng.chance(80)) : rng.chance(30);
            out.line("@  From: %s  %s  %08X.PKT", own ? job.hub.hubId : "ZZNET", rng.pick(kNodes),
                     static_cast<unsigned>(rng.next()));
            out.line("#  Conf# Conference name                   Msgs   Bytes");
            auto confs = sectionConferences(rng, job, last && b == 0, rng.between(2, 6));
            for (int c : confs)
                out.line("#  %5d %-34s %7d %7d", c, conferenceNameFor(c).c_str(),
                         rng.between(1, 60), rng.between(500, 90000));
            out.line(" Packet tossed: %d messages", rng.between(2, 300));
            noiseLines(out, rng, " ", t, rng.between(5, 15));
        }
        out.line(" Scanning for outbound mail");
        // Passing false keeps the sweep out of the outbound part; it is listed once, on the
        // inbound side.
        auto outConfs = sectionConferences(rng, job, false, rng.between(1, 4));
        for (int c : outConfs)
            out.line("#  Conf:%7d %-36s%7d msgs", c, conferenceNameFor(c).c_str(),
                     rng.between(1, 40));
        noiseLines(out, rng, " ", t, rng.between(5, 15));
        out.line(" Stop Time: %02d:%02d:%02d, %02d/%02d/%04d", t.h(), t.m(), t.seconds, d.month,
                 d.day, d.year);
    }
}

// Selects between two sets of line formats and the version number that goes with them. The choice
// is fixed at compile time, so a log never mixes the two.
constexpr bool kPlatinumNewLayout = true;

// Opens both the tosser and the scanner part of a run. It is the only place where this log carries
// the date, so the lines after it show just the time.
void platinumHeader(Out& out, Date d, const Clock& t) {
    out.line(
        "----------------------------------------------------------------------"
        " %02d/%02d/%02d %02d:%02d",
        d.month, d.day, d.year % 100, t.h(), t.m());
}

void platinumDay(Out& out, Rng& rng, const LogJob& job, Date d, bool newest, int runs) {
    const char* version = kPlatinumNewLayout ? "1.30" : "1.10";
    for (int r = 0; r < runs; ++r) {
        Clock t{r * (1440 / runs) + rng.below(30), rng.below(60)};
        bool last = newest && r == runs - 1;
        platinumHeader(out, d, t);
        out.line("%02d:%02d BEGIN TOSSER Platinum Xpress Tosser v%s", t.h(), t.m(), version);
        auto confs = sectionConferences(rng, job, last, rng.between(3, 8));
        for (int c : confs) {
            // One tick per message, so its packet, conference and subject lines share the same
            // time.
            t.tick(rng);
            out.line("%02d:%02d:%02d Tossing packet %08X.PKT from %s", t.h(), t.m(), t.seconds,
                     static_cast<unsigned>(rng.next()), rng.pick(kNodes));
            if (kPlatinumNewLayout)
                out.line("%02d:%02d:%02d + Conf# %05d From: %s", t.h(), t.m(), t.seconds, c,
                         rng.pick(kPeople));
            else
                out.line("%02d:%02d:%02d \xFE (%05d) From: %s", t.h(), t.m(), t.seconds, c,
                         rng.pick(kPeople));
            out.line("%02d:%02d:%02d   Subj: %s", t.h(), t.m(), t.seconds, rng.pick(kSubjects));
            noiseLines(out, rng, "", t, rng.between(1, 5));
        }
        // The total is the length of the list because the loop above writes exactly one message
        // per conference.
        out.line("TOSSER STATISTICS: %d tossed, %d duplicates", static_cast<int>(confs.size()),
                 rng.below(3));
        out.line("END TOSSER");
        t.tick(rng);
        platinumHeader(out, d, t);
        out.line("%02d:%02d BEGIN SCANNER Platinum Xpress Scanner v%s", t.h(), t.m(), version);
        auto outConfs = sectionConferences(rng, job, false, rng.between(1, 4));
        for (int c : outConfs) {
            t.tick(rng);
            if (kPlatinumNewLayout) {
                out.line("%02d:%02d:%02d - (%05d) %s", t.h(), t.m(), t.seconds, c,
                         conferenceNameFor(c).c_str());
                out.line("%02d:%02d:%02d > Exported to %-22s msgs: %5d", t.h(), t.m(), t.seconds,
                         rng.pick(kNodes), rng.between(1, 40));
            } else {
                out.line("%02d:%02d:%02d ! (%05d) %s", t.h(), t.m(), t.seconds, c,
                         conferenceNameFor(c).c_str());
                out.line("%02d:%02d:%02d   -> %-20s # of msgs: %d", t.h(), t.m(), t.seconds,
                         rng.pick(kNodes), rng.between(1, 40));
            }
            noiseLines(out, rng, "", t, rng.between(1, 4));
        }
        out.line("SCANNER STATISTICS: %d areas scanned", rng.between(10, 200));
        out.line("END SCANNER");
        noiseLines(out, rng, "", t, rng.between(10, 30));
    }
}

void viaMailDay(Out& out, Rng& rng, const LogJob& job, Date d, bool newest, int runs) {
    long days = daysFromCivil(d.year, d.month, d.day);
    // Adding 7 makes the remainder non-negative for dates before 1970 as well. 2026-12-23 is day
    // 20810, remainder 6, and so "Wed".
    const char* weekday = kWeekdays[((days % 7) + 7) % 7];
    for (int r = 0; r < runs; ++r) {
        Clock t{r * (1440 / runs) + rng.below(30), rng.below(60)};
        bool last = newest && r == runs - 1;
        out.line("----------  %s %02d %s %04d", weekday, d.day, kMonths[d.month - 1], d.year);
        out.line("  %02d:%02d:%02d  ViaMail! v1.20 mail session begins", t.h(), t.m(), t.seconds);
        noiseLines(out, rng, "  ", t, rng.between(15, 30));
        // On the last run of the newest date the sender must be the hub itself, since the sweep
        // follows under this line.
        bool own = last || rng.chance(80);
        out.line("  %02d:%02d:%02d  From: %s (%s) (Qualified)", t.h(), t.m(), t.seconds,
                 own ? job.hub.hubId : "XNET", rng.pick(kNodes));
        auto confs = sectionConferences(rng, job, last, rng.between(3, 8));
        for (int c : confs) {
            t.tick(rng);
            out.line("  %02d:%02d:%02d  Added msg #%05d (%5d bytes) to %05d %s", t.h(), t.m(),
                     t.seconds, rng.between(1, 65000), rng.between(300, 20000), c,
                     conferenceNameFor(c).c_str());
        }
        out.line("  %02d:%02d:%02d  Session complete, %d msgs received", t.h(), t.m(), t.seconds,
                 static_cast<int>(confs.size()));
        noiseLines(out, rng, "  ", t, rng.between(10, 20));
        out.line("  %02d:%02d:%02d  Scanning Echomail", t.h(), t.m(), t.seconds);
        auto outConfs = sectionConferences(rng, job, false, rng.between(1, 3));
        for (int c : outConfs) {
            // Kept in a variable because the announced number has to match the count of extracted
            // lines that follow.
            int n = rng.between(1, 5);
            out.line("  %02d:%02d:%02d  Synchronizing %2d msg(s) for %05d %s", t.h(), t.m(),
                     t.seconds, n, c, conferenceNameFor(c).c_str());
            for (int i = 0; i < n; ++i)
                out.line("  %02d:%02d:%02d  Extracted msg #%d", t.h(), t.m(), t.seconds,
                         rng.between(1, 65000));
        }
        out.line("  ------ session ends %02d:%02d ------", t.h(), t.m());
        noiseLines(out, rng, "  ", t, rng.between(5, 10));
    }
}

void goMailDay(Out& out, Rng& rng, const LogJob& job, Date d, bool newest, int runs) {
    for (int r = 0; r < runs; ++r) {
        Clock t{r * (1440 / runs) + rng.below(30), rng.below(60)};
        bool last = newest && r == runs - 1;
        out.line("GOMail v1.1  Copyright (C) 92-94 GOMail Software");
        out.line("Started %02d/%02d/%02d at %02d:%02d", d.month, d.day, d.year % 100, t.h(), t.m());
        out.line("Processing Inbound mail");
        noiseLines(out, rng, " ", t, rng.between(10, 25));
        int blocks = rng.between(1, 2);
        for (int b = 0; b < blocks; ++b) {
            // The same rule as for WILDMail: the block that holds the sweep carries the hub's own
            // id.
            bool own = b == 0 ? (last || rng.chance(80)) : rng.chance(30);
            out.line("From - %s (%s)", own ? job.hub.hubId : "QNET", rng.pick(kNodes));
            auto confs = sectionConferences(rng, job, last && b == 0, rng.between(2, 6));
            for (int c : confs)
                out.line("CONF %5d: %-22s Toss : %5d  Dupe : %d", c, conferenceNameFor(c).c_str(),
                         rng.between(1, 60), rng.below(3));
            noiseLines(out, rng, " ", t, rng.between(3, 10));
        }
        out.line("Creating outbound packets");
        noiseLines(out, rng, " ", t, rng.between(5, 10));
        out.line("Scanned %d messages in %d areas", rng.between(10, 900), rng.between(5, 80));
        auto outConfs = sectionConferences(rng, job, false, rng.between(1, 4));
        for (int c : outConfs)
            out.line("CONF %5d: %-22s Fwrd : %5d", c, conferenceNameFor(c).c_str(),
                     rng.between(1, 40));
        out.line("Finished %02d/%02d/%02d at %02d:%02d", d.month, d.day, d.year % 100, t.h(),
                 t.m());
    }
}

void wcUucpDay(Out& out, Rng& rng, const LogJob& job, Date d, bool newest, int runs) {
    const auto& names = *job.uucpNames;
    // One buffer for all time stamps of this day. The lambda below returns a pointer into it, so a
    // line can use only one stamp: a second call would overwrite the first.
    char stamp[80];
    for (int r = 0; r < runs; ++r) {
        Clock t{r * (1440 / runs) + rng.below(30), rng.below(60)};
        bool last = newest && r == runs - 1;
        // Ticks the clock and then formats it, so time moves on with each stamped line without
        // separate calls to tick.
        auto now = [&] {
            t.tick(rng);
            std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d", d.month, d.day,
                          d.year % 100, t.h(), t.m(), t.seconds);
            return stamp;
        };
        int hour12 = t.h() % 12 == 0 ? 12 : t.h() % 12;
        out.line("%s wcUUCP v1.3 Starting Import of news on %02d/%02d/%02d at %02d:%02d%s", now(),
                 d.month, d.day, d.year % 100, hour12, t.m(), t.h() >= 12 ? "pm" : "am");
        auto confs = sectionConferences(rng, job, last, rng.between(2, 6));
        for (int c : confs) {
            for (int i = rng.between(2, 8); i > 0; --i)
                out.line("%s Article <%u@%s> %d bytes", now(), static_cast<unsigned>(rng.next()),
                         rng.chance(50) ? "news.uu.net" : "ftp.demon.co.uk",
                         rng.between(400, 9000));
            // This log names its conferences instead of numbering them. The text comes from the
            // names stored in CONFDESC.DAT, so a reader can match the two.
            out.line("%s * Imported %d messages into conference %s", now(), rng.between(1, 60),
                     names[static_cast<std::size_t>(c)].c_str());
        }
        out.line("%s wcUUCP Ending import", now());
        for (int i = rng.between(5, 15) * kChatter; i > 0; --i) {
            t.tick(rng);
            sessionNoise(out, rng, "", t);
        }
        out.line("%s wcUUCP v1.3 Starting Export of mail on %02d/%02d/%02d", now(), d.month, d.day,
                 d.year % 100);
        auto outConfs = sectionConferences(rng, job, false, rng.between(1, 4));
        for (int c : outConfs) {
            out.line("%s Batching replies for %s", now(), rng.pick(kPeople));
            out.line("%s - Exported: %d messages from conference %s", now(), rng.between(1, 40),
                     names[static_cast<std::size_t>(c)].c_str());
        }
        out.line("%s wcUUCP Ending export", now());
    }
}

void wcGateDay(Out& out, Rng& rng, const LogJob& job, Date d, bool newest, int runs) {
    // A terminated copy for the %s formats. The program name comes from the tool entry, so tools
    // that share this layout can share this writer. Inside this function the variable hides the
    // tool() lookup.
    const std::string tool(job.hub.tool->name);
    for (int r = 0; r < runs; ++r) {
        Clock t{r * (1440 / runs) + rng.below(30), rng.below(60)};
        bool last = newest && r == runs - 1;
        out.line(
            "%02d/%02d/%02d %02d:%02d:%02d %s v4.10 starting (IMPORT) %02d/%02d/%02d "
            "%02d:%02d:%02d",
            d.month, d.day, d.year % 100, t.h(), t.m(), t.seconds, tool.c_str(), d.month, d.day,
            d.year % 100, t.h(), t.m(), t.seconds);
        auto confs = sectionConferences(rng, job, last, rng.between(2, 6));
        for (int c : confs) {
            // The chatter comes before the import line, within the section that the starting and
            // ending lines enclose.
            noiseLines(out, rng, "  ", t, rng.between(2, 8));
            out.line("  - Imported %5d into %5d (%s)", rng.between(1, 60), c,
                     conferenceNameFor(c).c_str());
            if (rng.chance(10)) out.line("  > Sent auto response to %s", rng.pick(kPeople));
            if (rng.chance(10)) out.line("  > Exporting message to: %s.1", rng.pick(kNodes));
        }
        out.line("%02d/%02d/%02d %02d:%02d:%02d %s Ending (IMPORT)", d.month, d.day, d.year % 100,
                 t.h(), t.m(), t.seconds, tool.c_str());
        // Lets the export start up to four seconds after the import ended.
        t.tick(rng);
        out.line(
            "%02d/%02d/%02d %02d:%02d:%02d %s v4.10 starting (EXPORT) %02d/%02d/%02d "
            "%02d:%02d:%02d",
            d.month, d.day, d.year % 100, t.h(), t.m(), t.seconds, tool.c_str(), d.month, d.day,
            d.year % 100, t.h(), t.m(), t.seconds);
        auto outConfs = sectionConferences(rng, job, false, rng.between(1, 4));
        for (int c : outConfs) {
            noiseLines(out, rng, "  ", t, rng.between(1, 5));
            out.line("  - Exported %6d msgs from conference %6d", rng.between(1, 40), c);
        }
        out.line("%02d/%02d/%02d %02d:%02d:%02d %s Ending (EXPORT)", d.month, d.day, d.year % 100,
                 t.h(), t.m(), t.seconds, tool.c_str());
    }
}

// The last argument, four runs a day, is the same in the calibration and in the real log; the size
// estimate depends on that. A None type writes nothing.
void writeDay(Out& out, Rng& rng, const LogJob& job, Date d, bool newest) {
    switch (job.hub.tool->type) {
        case LogType::Tnet:
            tnetDay(out, rng, job, d, newest, 4);
            break;
        case LogType::Wildmail:
            wildmailDay(out, rng, job, d, newest, 4);
            break;
        case LogType::Platinum:
            platinumDay(out, rng, job, d, newest, 4);
            break;
        case LogType::Viamail:
            viaMailDay(out, rng, job, d, newest, 4);
            break;
        case LogType::Gomail:
            goMailDay(out, rng, job, d, newest, 4);
            break;
        case LogType::Wcuucp:
            wcUucpDay(out, rng, job, d, newest, 4);
            break;
        case LogType::Wcgate:
            wcGateDay(out, rng, job, d, newest, 4);
            break;
        case LogType::None:
            break;
    }
}

// Writes a log of about `bytes`: as many days as fit, ending on the newest date.
void writeLog(const LogJob& job, const std::string& path, std::uint64_t bytes) {
    // Calibrate the size of a day with a throwaway stream of the same kind.
    Out probe;
    // A different seed from the real log's, so the sample does not simply replay its opening days.
    Rng probeRng(job.seed ^ 0x5A5A5A5Aull);
    LogJob plain = job;
    plain.sweep.clear();
    constexpr int kProbeDays = 16;
    for (int i = 0; i < kProbeDays; ++i) writeDay(probe, probeRng, plain, {2020, 1, 1 + i}, false);
    probe.flush();
    // An average over the sample days. The lower limit of 1 prevents a division by zero when
    // nothing was written.
    std::uint64_t perDay = std::max<std::uint64_t>(probe.written / kProbeDays, 1);
    // Whole days only, so the result is near the requested size and not equal to it. With
    // 10,000,000 bytes wanted and 80,000 a day, 125 days are written. Four days is the minimum,
    // even if that exceeds the request.
    long dayCount = std::max<long>(static_cast<long>(bytes / perDay), 4);

    Out out;
    // Binary mode, so the CR LF pairs reach the disk exactly as Out built them.
    out.file = std::fopen(path.c_str(), "wb");
    if (!out.file) throw std::runtime_error("cannot create " + path);
    Rng rng(job.seed);
    long last = daysFromCivil(kLastYear, kLastMonth, kLastDay);
    // Both ends count, hence the + 1: four days run from December 20 to December 23. Oldest first,
    // and only the final day is marked as newest, which makes the sweep appear once.
    for (long day = last - dayCount + 1; day <= last; ++day)
        writeDay(out, rng, job, civilFromDays(day), day == last);
    out.flush();
    // The C library may still hold data when fwrite returns, so a full disk can show up only at
    // the close.
    if (std::fclose(out.file) != 0) throw std::runtime_error("cannot write " + path);
}

// ---- The BBS package's files and the configuration ---------------------------

void writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        throw std::runtime_error("cannot write " + path);
}

void putCounted(std::string& bytes, std::size_t at, const std::string& text) {
    // Length byte first, then the characters without a terminator: "4.10" is stored as 4 and its
    // four characters. The text may have at most 255 characters and must fit in the buffer, which
    // does not grow.
    bytes[at] = static_cast<char>(text.size());
    std::memcpy(&bytes[at + 1], text.data(), text.size());
}

// Low byte first: 999 is 0x03E7 and is stored as E7 03. Only the lower 16 bits are kept.
void putWord(std::string& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Used both in the MAKEWILD.DAT header and in the record size of CONFDESC.DAT. The two must agree,
// so change the number only here.
constexpr int kFileAreas = 40;

std::string makewildBytes(int maxConference) {
    using namespace kestral::bbsdata;
    // Starts as all zero bytes, so fields not set below read as zero. The version text and the
    // version 4 field offsets belong together and must change together.
    std::string bytes(kMakewildHeaderBytes, '\0');
    putCounted(bytes, kMakewildVersionAt, "4.10");
    putCounted(bytes, kMakewildVersion4.bbsName, "Kestral Benchmark BBS");
    putWord(bytes, kMakewildVersion4.maxFileAreas, kFileAreas);
    putWord(bytes, kMakewildVersion4.maxConference, maxConference);
    return bytes;
}

// CONFDESC.DAT in the package's own record size. Returns the names as the
// wcUUCP scan finds them, record by record.
std::vector<std::string> confdescBytes(int maxConference, std::string& bytes) {
    // The division drops its remainder: 39 / 8 = 4, so a record has 733 bytes.
    const std::size_t record = static_cast<std::size_t>((kFileAreas - 1) / 8 + 729);
    // Conferences run from 0 to maxConference, so there is one more record than the highest
    // number: 500 gives 501 records.
    const std::size_t count = static_cast<std::size_t>(maxConference) + 1;
    bytes.assign(count * record, '\0');
    std::vector<std::string> names(count);
    for (std::size_t n = 0; n < count; ++n) {
        names[n] = conferenceNameFor(static_cast<int>(n));
        // Only the name at the start of a record is filled in; the rest stays zero.
        putCounted(bytes, n * record, names[n]);
    }
    return names;
}

std::vector<HubSpec> hubsFor(const TreeSpec& spec) {
    // The position in this list matters: generateTree derives the seed and the sweep from it, and
    // the first entry is the one that can get the larger share. Reordering the hubs changes the
    // generated logs.
    std::vector<HubSpec> hubs = {
        {tool("TNET"), "TNET", "FIDONET", "FidoNet Zone 1", "TNET1.LOG"},
        {tool("WILDMail"), "WILDMAIL", "WNET1", "WildNet", "WILDM1.LOG"},
        {tool("Platinum Xpress"), "PLATINUM", "", "PlatNet East", "PLAT1.LOG"},
        {tool("ViaMail"), "VIAMAIL", "VNET1", "ViaNet", "VIAMAIL1.LOG"},
        {tool("GOMail"), "GOMAIL", "GNET1", "GoNet", "GOMAIL1.LOG"},
        {tool("wcUUCP"), "WCUUCP", "", "Usenet News", "WCUUCP1.LOG"},
        {tool("wcGATE"), "WCGATE", "", "Internet Gateway", "WCGATE1.LOG"},
        {tool("wcECHO"), "WCECHO", "", "EchoNet", "WCECHO1.LOG"},
        {tool("TNET"), "TNET", "RIMENET", "RIME Network", "TNET2.LOG"},
        {tool("WILDMail"), "WILDMAIL", "WNET2", "WildNet West", "WILDM2.LOG"},
        {tool("Platinum Xpress"), "PLATINUM", "", "PlatNet West", "PLAT2.LOG"},
        {tool("ViaMail"), "VIAMAIL", "VNET2", "ViaNet South", "VIAMAIL2.LOG"},
        {tool("GOMail"), "GOMAIL", "GNET2", "GoNet North", "GOMAIL2.LOG"},
        {tool("wcUUCP"), "WCUUCP", "", "Usenet Mail", "WCUUCP2.LOG"},
        {tool("wcGATE"), "WCGATE", "", "Internet Mail", "WCGATE2.LOG"},
    };
    // wcUUCP handles at most 998 conferences: a bigger BBS carries no wcUUCP hub.
    if (spec.maxConference >= 999) {
        // Replaces the two wcUUCP entries in place instead of removing them, so the count stays 15
        // and the other hubs keep their positions. The new file names do not clash with
        // WCECHO1.LOG.
        hubs[5] = {tool("wcECHO"), "WCECHO", "", "EchoNet Two", "WCECHO2.LOG"};
        hubs[13] = {tool("wcECHO"), "WCECHO", "", "EchoNet Three", "WCECHO3.LOG"};
    }
    return hubs;
}

std::string configurationText(const std::vector<HubSpec>& hubs) {
    std::string cfg =
        "; KESTRAL.CFG of the benchmark BBS\r\n"
        "BBSNAME=Kestral Benchmark BBS\r\n"
        "BULLETIN=C:\\WC\\DISP\\BULL5.BBS CLS\r\n"
        "HELLO=C:\\WC\\DISP\\HELLO.BBS\r\n"
        "TOMCAT=C:\\WC\\DISP\\TOMCAT.BBS\r\n"
        "WCMAIL=C:\\WC\\DISP\\WCMAIL.BBS\r\n"
        "HIGHLIGHT=1-10\r\n";
    // One group of lines per hub, opened by LOGFILE. Only the file name ties the DOS path here to
    // the log that generateTree writes under LOGS.
    for (const auto& hub : hubs) {
        cfg += std::string("LOGFILE=C:\\LOGS\\") + hub.fileName + "\r\n";
        cfg += std::string("LOGTYPE=") + hub.logType + "\r\n";
        // Hubs with an empty id get no HUBID line at all, rather than one without a value.
        if (*hub.hubId) cfg += std::string("HUBID=") + hub.hubId + "\r\n";
        cfg += std::string("NETNAME=") + hub.netName + "\r\n";
    }
    return cfg;
}

void makeFolder(const std::string& path) {
    // An existing folder is accepted, so a tree can be generated again in the same place. mkdir
    // creates a single level, which is why generateTree goes from the root downwards; the parent
    // of the root must already exist.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create " + path);
}

}  // namespace

TreeInfo listTree(const TreeSpec& spec) {
    TreeInfo info;
    for (const auto& hub : hubsFor(spec)) {
        std::string path = spec.root + "/LOGS/" + hub.fileName;
        struct stat st {};
        // A log that does not exist adds no bytes, yet its path is still listed below. The files
        // are not opened.
        if (::stat(path.c_str(), &st) == 0) info.logBytes += static_cast<std::uint64_t>(st.st_size);
        info.logPaths.push_back(path);
    }
    return info;
}

TreeInfo generateTree(const TreeSpec& spec) {
    makeFolder(spec.root);
    makeFolder(spec.root + "/WC");
    makeFolder(spec.root + "/WC/DISP");
    makeFolder(spec.root + "/LOGS");
    writeFile(spec.root + "/WC/MAKEWILD.DAT", makewildBytes(spec.maxConference));
    std::string confdesc;
    // Fills confdesc with the file's bytes and returns the names. They are kept until the end of
    // this function because all jobs point to them.
    auto uucpNames = confdescBytes(spec.maxConference, confdesc);
    writeFile(spec.root + "/WC/CONFDESC.DAT", confdesc);
    auto hubs = hubsFor(spec);
    writeFile(spec.root + "/WC/KESTRAL.CFG", configurationText(hubs));

    std::vector<LogJob> jobs;
    for (std::size_t i = 0; i < hubs.size(); ++i) {
        // Seeds are spaced 1000 apart per tree seed, so the 15 hubs of neighbouring seeds do not
        // overlap: seed 7 uses 7000 to 7014.
        LogJob job{hubs[i], spec.seed * 1000 + i, spec.maxConference, &uucpNames, {}};
        if (spec.everyConference) {
            // Hub i lists every conference whose number leaves remainder i.
            for (int c = static_cast<int>(i); c <= spec.maxConference;
                 c += static_cast<int>(hubs.size()))
                job.sweep.push_back(c);
        }
        jobs.push_back(std::move(job));
    }
    // Equal shares, or the first hub's share given and the rest split evenly.
    std::vector<std::uint64_t> logBytes(hubs.size(), spec.totalBytes / hubs.size());
    if (spec.largestSharePercent > 0) {
        // Dividing first keeps the product small at the cost of up to 99 bytes before scaling. A
        // share of 40 percent of 1,000,000,000 gives the first hub 400,000,000 and the other 14
        // hubs 42,857,142 each. The share must not exceed 100, as the subtraction below is
        // unsigned.
        logBytes[0] = spec.totalBytes / 100 * static_cast<std::uint64_t>(spec.largestSharePercent);
        for (std::size_t i = 1; i < hubs.size(); ++i)
            logBytes[i] = (spec.totalBytes - logBytes[0]) / (hubs.size() - 1);
    }
    std::vector<std::thread> workers;
    // Sized before the threads start, so the vector never moves and each worker writes only its
    // own element. No lock is needed.
    std::vector<std::string> errors(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // The index is copied because the loop changes it while the threads run. The rest is
        // captured by reference and stays valid until the joins below.
        workers.emplace_back([&, i] {
            try {
                writeLog(jobs[i], spec.root + "/LOGS/" + jobs[i].hub.fileName, logBytes[i]);
            } catch (const std::exception& e) {
                // An exception that left the thread function would end the program, so its text is
                // kept and thrown again on the calling thread.
                errors[i] = e.what();
            }
        });
    }
    // All threads are joined before an error is thrown, since destroying a thread that is still
    // joinable ends the program. If several logs failed, the first in hub order is reported.
    for (auto& w : workers) w.join();
    for (const auto& e : errors)
        if (!e.empty()) throw std::runtime_error(e);
    // Measures the finished files, so the caller gets their real sizes rather than the requested
    // ones.
    return listTree(spec);
}

}  // namespace kestral::bench
