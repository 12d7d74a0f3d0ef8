#include "bulletin/night_json.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "bulletin/traffic_summary.h"
#include "platform/dos/file_probe.h"
#include "scan/mail_tools.h"
#include "scan/traffic_table.h"
#include "shared/cp437.h"
#include "shared/dates.h"
#include "shared/text.h"
#include "shared/traffic_history.h"
#include "shared/version.h"

namespace kestral::bulletin {

namespace {

using scan::appendTwoDigits;

// Keys stay in the order they are set, the order the manual shows.
using Json = nlohmann::ordered_json;

// Host names are the host's bytes: a byte that is no UTF-8 becomes U+FFFD
// rather than ending the run.
std::string dumped(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// "2026-12-20T02:49:00+01:00".
std::string isoRunTime(const platform::WallClock& time) {
    std::string text = isoDate(time.year * 10000 + time.month * 100 + time.day) + "T";
    appendTwoDigits(text, time.hour);
    text += ':';
    appendTwoDigits(text, time.minute);
    text += ':';
    appendTwoDigits(text, time.second);
    const int offset = time.utcOffsetMinutes;
    text += offset < 0 ? '-' : '+';
    appendTwoDigits(text, (offset < 0 ? -offset : offset) / 60);
    text += ':';
    appendTwoDigits(text, (offset < 0 ? -offset : offset) % 60);
    return text;
}

// A yymmdd date as "2026-12-20"; null for a placeholder column.
Json isoDateOrNull(std::int32_t yymmdd) {
    if (yymmdd == 0 || !isRealYymmdd(yymmdd)) return nullptr;
    return isoDate(centuryOrdered(yymmdd));
}

// A last transfer yymmddhh:mm as "2026-12-14T02:49", its date alone when the
// time is no hh:mm; null without a real date.
Json lastTransferOrNull(std::string_view lastTransfer) {
    const std::optional<std::int32_t> date = leadingYymmdd(lastTransfer);
    if (!date) return nullptr;
    Json day = isoDateOrNull(*date);
    const std::string_view time = lastTransfer.substr(6);
    const bool clock = time.size() >= 5 && isDigit(time[0]) && isDigit(time[1]) && time[2] == ':' &&
                       isDigit(time[3]) && isDigit(time[4]);
    if (!clock) return day;
    return day.get<std::string>() + "T" + std::string(time.substr(0, 5));
}

std::string_view stateName(LinkState state) {
    switch (state) {
        case LinkState::LogMissing:
            return "log-missing";
        case LinkState::NoBlock:
            return "no-block";
        case LinkState::NoTransfer:
            return "no-transfer";
        case LinkState::Stale:
            return "stale";
        case LinkState::Healthy:
            break;
    }
    return "healthy";
}

Json hubJson(const BulletinSources& sources, std::size_t index) {
    const HubEntry& hub = sources.config.hubs[index];
    const HubHealth health = index < sources.health.size() ? sources.health[index] : HubHealth{};
    const std::string hostName = index < sources.health.size()
                                     ? health.logHostName
                                     : platform::hostNameOf(sources.host.drives, hub.logFileName);
    Json json;
    json["number"] = index + 1;
    json["tool"] = std::string(scan::toolNameOf(hub));
    json["hubId"] = hub.hubId.empty() ? Json(nullptr) : Json(cp437TextUtf8(trimBlanks(hub.hubId)));
    json["network"] = cp437TextUtf8(hub.networkName);
    json["log"] = {
        {"dos", cp437TextUtf8(hub.logFileName)}, {"host", hostName}, {"found", health.logFound}};
    json["lastTransfer"] = lastTransferOrNull(hub.lastTransfer);
    json["health"] = stateName(health.state);
    json["stale"] = health.state == LinkState::Stale;
    json["daysSince"] = health.daysSince ? Json(*health.daysSince) : Json(nullptr);
    return json;
}

std::string_view warningKindName(WarningKind kind) {
    return kind == WarningKind::HeldCount ? "held-count" : "link-health";
}

// Everything but the conferences, which are written one at a time after it.
Json nightHead(const BulletinSources& sources) {
    const ScanResults& results = sources.results;
    Json night;
    night["format"] = kNightFormat;
    night["version"] = kVersionText;
    night["bbsName"] = cp437TextUtf8(sources.config.bbsName);
    night["runTime"] = isoRunTime(sources.runTime);
    night["staleDays"] = sources.config.staleDays;
    Json columns = Json::array();
    for (const std::int32_t date : results.latestDates) columns.push_back(isoDateOrNull(date));
    night["columns"] = columns;

    Json hubs = Json::array();
    for (std::size_t index = 0; index < sources.config.hubs.size(); ++index)
        hubs.push_back(hubJson(sources, index));
    night["hubs"] = hubs;

    Json in = Json::array(), out = Json::array();
    for (const DailyTotal& total : results.dailyTotals) {
        in.push_back(total.in);
        out.push_back(total.out);
    }
    night["totals"] = {{"in", in},
                       {"out", out},
                       {"autoResponses", results.autoResponseCounts},
                       {"forwarded", results.forwardedCounts}};

    Json warnings = Json::array();
    for (const RunWarning& warning : sources.runWarnings)
        warnings.push_back({{"kind", warningKindName(warning.kind)},
                            {"file", cp437TextUtf8(warning.file)},
                            {"text", cp437TextUtf8(warning.text)}});
    night["warnings"] = warnings;
    return night;
}

// A JSON text of a name in code page 437, quoted, as the dump of its UTF-8
// text gives it: every byte's glyph is a printable character, so only the
// quote and the backslash are escaped.
void appendJsonName(std::string& out, std::string_view name) {
    out += '"';
    for (const char byte : name) {
        if (byte == '"' || byte == '\\') out += '\\';
        out += cp437Utf8(static_cast<unsigned char>(byte));
    }
    out += '"';
}

void appendJsonNumber(std::string& out, std::int32_t value) {
    char digits[12];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void appendJsonCounts(std::string& out, const std::array<TrafficCell, 4>& cells,
                      std::int32_t TrafficCell::*count) {
    out += '[';
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) out += ',';
        appendJsonNumber(out, cells[c].*count);
    }
    out += ']';
}

// One conference of the list on one line, as a compact dump of
// {"number", "name", "highlighted", "in", "out"} gives it, made in text
// (emptied first) so that writing 32,760 of them allocates next to nothing.
void makeConferenceEntry(const BulletinSources& sources, int conference,
                         const std::array<TrafficCell, 4>& cells, std::string& text) {
    const std::string_view name = listedConferenceName(sources, conference);
    text.clear();
    text += "{\"number\":";
    appendJsonNumber(text, conference);
    text += ",\"name\":";
    appendJsonName(text, name);
    text += isHighlighted(sources.config, conference) ? ",\"highlighted\":true"
                                                      : ",\"highlighted\":false";
    text += ",\"in\":";
    appendJsonCounts(text, cells, &TrafficCell::in);
    text += ",\"out\":";
    appendJsonCounts(text, cells, &TrafficCell::out);
    text += '}';
}

}  // namespace

// The head is one indented object; the conferences, as many as the BBS has,
// follow it one a line, each made and written on its own so that memory stays
// that of one conference whatever their number.
void writeNightJsonBody(const BulletinSources& sources, const OutputRequest&,
                        platform::OutputFile& file) {
    std::string head = dumped(nightHead(sources), 2);
    head.resize(head.size() - 2);  // the closing "\n}"
    platform::writeOutputBytes(file, head);
    platform::writeOutputBytes(file, ",\n  \"conferences\": [");

    const auto& rows = sources.results.traffic.rows;
    std::string entry;
    bool first = true;
    for (std::size_t c = 0; c < rows.size(); ++c) {
        if (!hasTraffic(rows[c])) continue;
        platform::writeOutputBytes(file, first ? "\n    " : ",\n    ");
        makeConferenceEntry(sources, static_cast<int>(c), rows[c], entry);
        platform::writeOutputBytes(file, entry);
        first = false;
    }
    platform::writeOutputBytes(file, first ? "]\n}\n" : "\n  ]\n}\n");
}

}  // namespace kestral::bulletin
