/*
 * Turns a comma-separated list of conference numbers and ranges into a set, working through the
 * items from left to right. The first unusable item ends the work and is named in the result,
 * while the conferences of the items before it stay in the set. An item understood only in part
 * does not end it: its conferences are added, and the first such item is noted beside the set.
 */
#include <string>

#include "driver/configuration/conference_list.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {

constexpr int kHighestListedConference = 32760;

// One bound of a list item, rounded; Overflow when it does not fit 16 bits,
// BadItem when it lies outside the conference numbers.
ListParse conferenceBound(std::string_view text, std::int32_t& bound) {
    bound = roundedValue(text);
    // The wider range is tested first, as 70000 fails both tests and must count as an overflow;
    // 32765 passes this one and is a bad item.
    if (bound < -32768 || bound > 32767) return ListParse::Overflow;
    if (bound < 0 || bound > kHighestListedConference) return ListParse::BadItem;
    return ListParse::Complete;
}

// The part of a bound the number was not read from: what follows its digits.
std::string_view passedOver(std::string_view bound) {
    std::size_t digits = 0;
    while (digits < bound.size() && isDigit(bound[digits])) ++digits;
    return bound.substr(digits);
}

// Notes the first item whose bounds hold more than their digits.
void notePartRead(ConferenceList& list, std::string_view item, std::size_t dash, std::int32_t low,
                  std::int32_t high) {
    if (!list.partItem.empty()) return;
    const std::string_view lowText = item.substr(0, dash);
    const std::string_view lowRest = passedOver(lowText);
    std::string_view highRest;
    if (dash != std::string_view::npos) highRest = passedOver(item.substr(dash + 1));
    // An empty low text here means an empty item, which reads as 0 and passes nothing over.
    if (lowText.empty() || (lowRest.empty() && highRest.empty())) return;
    list.partItem = std::string(item);
    list.partRead = std::to_string(low);
    if (dash != std::string_view::npos) list.partRead += "-" + std::to_string(high);
    // For "2;3-5x" read as 2-5, this builds ";3 and x".
    list.partPassedOver = std::string(lowRest);
    if (!lowRest.empty() && !highRest.empty()) list.partPassedOver += " and ";
    list.partPassedOver += std::string(highRest);
}

}  // namespace

ConferenceList parseConferenceList(std::string_view text) {
    ConferenceList list;
    // Blanks are dropped even inside numbers, so "1 2" becomes 12, and the item texts in the
    // result hold none.
    std::string rest;
    for (char c : text)
        if (c != ' ') rest += c;

    std::size_t pos = 0;
    while (pos < rest.size()) {
        if (rest[pos] == ',') {
            // Without this stop, "5," would go on to an empty item and add conference 0.
            if (pos + 1 == rest.size()) break;  // a comma at the very end
            ++pos;
        }
        std::size_t comma = rest.find(',', pos);
        if (comma == std::string::npos) comma = rest.size();
        std::string_view item = std::string_view(rest).substr(pos, comma - pos);
        // The next round steps over just this one comma. In "1,,2" it then stands on the second
        // comma, finds an empty item and adds 0 before reaching 2.
        pos = comma;  // the remainder keeps its leading comma

        // With these refused, a dash found below has text on both sides.
        if (!item.empty() && (item.front() == '-' || item.back() == '-')) {
            list.outcome = ListParse::BadItem;
            list.badItem = std::string(item);
            return list;
        }
        std::int32_t low = 0, high = 0;
        std::size_t dash = item.find('-');
        if (dash != std::string_view::npos) {
            ListParse bound = conferenceBound(item.substr(0, dash), low);
            if (bound == ListParse::Complete) bound = conferenceBound(item.substr(dash + 1), high);
            // Both bounds are sound by now, so only their order is left to test: "9-5" is a bad
            // item, "5-5" is one conference.
            if (bound == ListParse::Complete && high < low) bound = ListParse::BadItem;
            if (bound != ListParse::Complete) {
                list.outcome = bound;
                list.badItem = std::string(item);
                return list;
            }
        } else {
            ListParse bound = conferenceBound(item, low);
            if (bound != ListParse::Complete) {
                list.outcome = bound;
                list.badItem = std::string(item);
                return list;
            }
            high = low;
        }
        notePartRead(list, item, dash, low, high);
        // Reached only once the whole item has passed, so a refused range adds none of its
        // conferences.
        for (std::int32_t conference = low; conference <= high; ++conference)
            insert(list.set, conference);
    }
    return list;
}

}  // namespace kestral::driver
