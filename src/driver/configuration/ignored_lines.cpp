/*
 * Reads the configuration file a second time, apart from the real parsing, to find lines that have
 * no effect but resemble a key. Each line is upper-cased and given to ignoredReason, which tries
 * its tests from exact to loose and stops at the first that fits. The one thing carried from line
 * to line is whether a hub has been opened, since hub keys count only after that. whyIgnored
 * offers the same test for a single line, and there the caller has to track the hub state.
 */
#include "driver/configuration/ignored_lines.h"

#include <algorithm>

#include "bulletin/output_kinds.h"
#include "driver/configuration/configuration_reader.h"
#include "platform/dos/host_state.h"
#include "platform/dos/text_file.h"
#include "platform/text/line_reader.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {

// Letters to insert, drop or change to turn one word into the other.
std::size_t editDistance(std::string_view a, std::string_view b) {
    // Keeps one row of the usual distance table instead of the whole of it: row[j] is the cost of
    // turning the letters of a taken so far into the first j letters of b. "BULETIN" to "BULLETIN"
    // costs 1, while two swapped letters cost 2.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool counts(std::string_view upper, std::string_view key) {
    // A key with nothing after it does not count, so the size must be strictly greater.
    return upper.size() > key.size() && upper.starts_with(key);
}

bool isHubKey(std::string_view key) {
    return key == keyOf(Setting::LogType) || key == keyOf(Setting::HubId) ||
           key == keyOf(Setting::NetName);
}

bool isLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// Every key a line may begin with: the output kinds' and the settings'.
std::vector<std::string_view> configurationKeys() {
    std::vector<std::string_view> keys;
    for (const bulletin::OutputKind& kind : bulletin::outputKinds()) keys.push_back(kind.key);
    keys.insert(keys.end(), kSettingKeys.begin(), kSettingKeys.end());
    return keys;
}

struct Ignored {
    std::string why;
    std::string fix;
};

Ignored ignoredReason(std::string_view upper, HubBlock hub) {
    // Built on the first call and kept for the later ones. It holds views, so the key texts of the
    // output kinds must stay in place for the whole program.
    static const std::vector<std::string_view> kConfigurationKeys = configurationKeys();
    for (std::string_view key : kConfigurationKeys) {
        if (counts(upper, key)) {
            if (isHubKey(key) && hub == HubBlock::NotYet)
                return {std::string(key) + " before the first LOGFILE= line",
                        "move the line below its hub's LOGFILE= line"};
            // An empty reason means there is nothing to report. Here the line counts as a setting
            // or an output, and the looser tests below must not see it.
            return {};
        }
    }
    for (std::string_view key : kConfigurationKeys)
        if (upper == key)
            return {std::string(key) + " with nothing after it",
                    "give the key its value, or remove the line"};

    const std::size_t indent = upper.find_first_not_of(" \t");
    if (indent != 0 && indent != std::string_view::npos) {
        for (std::string_view key : kConfigurationKeys)
            if (counts(upper.substr(indent), key))
                return {std::string(key) + " indented by blanks",
                        "remove the blanks before the key"};
    }

    // A word before an "=" that is nearly a key: a letter wrong, missing or
    // doubled, or a blank inside.
    const std::size_t equals = upper.find('=');
    // The word must start in the first column with a letter, so lines that open with a punctuation
    // mark or a digit are left alone.
    if (equals == std::string_view::npos || equals == 0 || !isLetter(upper[0])) return {};
    std::string word;
    for (char c : upper.substr(0, equals))
        if (c != ' ' && c != '\t') word += c;
    if (word.size() > 12) return {};
    for (std::string_view key : kConfigurationKeys) {
        // The key's closing "=" is dropped, as word stops before it. Names of seven letters or
        // more may differ by two, shorter ones by one: "HUBDI" is 2 away from "HUBID" and is not
        // taken for it.
        const std::string_view name = key.substr(0, key.size() - 1);
        const std::size_t allowed = name.size() >= 7 ? 2 : 1;
        // Equality here means that a blank was taken out above, because the same word without one
        // would have matched the key in an earlier test.
        if (word == name) return {"looks like " + std::string(key), "remove the blank in the key"};
        if (editDistance(word, name) <= allowed)
            return {"looks like " + std::string(key), "write the key as " + std::string(key)};
    }
    return {};
}

}  // namespace

std::string whyIgnored(std::string_view upper, HubBlock hub) {
    return ignoredReason(upper, hub).why;
}

IgnoredLines linesLikeMistypedKeys(const platform::DriveMap& drives, std::string_view dosName) {
    IgnoredLines found;
    platform::LineReader reader;
    platform::openText(drives, dosName, reader);
    std::string_view line;
    HubBlock hub = HubBlock::NotYet;
    int number = 0;
    while (platform::nextLine(reader, line)) {
        ++number;
        const std::string upper = upperAscii(line);
        Ignored ignored = ignoredReason(upper, hub);
        // The state changes only after the line itself has been judged, and only when a value
        // follows. After a bare "LOGFILE=" the hub stays NotYet, so a "HUBID=1" below it is still
        // reported.
        if (counts(upper, "LOGFILE=")) hub = HubBlock::Open;
        if (ignored.why.empty()) continue;
        // A file of any size is read in bounded memory: the rest are counted.
        if (found.count++ < kNotesKept)
            found.first.push_back(
                {number, std::string(line), std::move(ignored.why), std::move(ignored.fix)});
    }
    // The reader closes its file however the reading ends.
    struct Closer {
        platform::LineReader& reader;
        ~Closer() { platform::closeLines(reader); }
    } closer{reader};
    if (reader.readErrno != 0) platform::stopWithReadFailure(reader);
    return found;
}

}  // namespace kestral::driver
