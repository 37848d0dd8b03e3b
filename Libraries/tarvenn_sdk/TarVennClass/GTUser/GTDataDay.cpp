/*
 * Turns one day's counters into a compact text and back, and counts ad placements. The text has 14
 * comma-separated fields; a list field holds entries split by '|', whose parts are split by '*'.
 * Reading and writing walk the fields in the same order, so a change to one needs the same change
 * in the other.
 */
#include "tarvenn_sdk/TarVennClass/GTUser/GTDataDay.h"

#include <fmt/format.h>

#include "base/Strings.h"

using base::toInt;

namespace gtuser2 {
namespace {

constexpr size_t kFieldCount = 14;
constexpr const char* kEmptyList = "N";

using Parts = std::vector<std::string>;

/// The entries of a list field that have at least that many parts.
std::vector<Parts> readList(const std::string& field, size_t leastParts) {
    std::vector<Parts> entries;
    for (const std::string& piece : base::split(field, "|")) {
        // An entry with too few parts is dropped, which is also how "N" reads back as an empty
        // list: it gives one part, and every list asks for at least two.
        if (Parts parts = base::split(piece, "*"); parts.size() >= leastParts) entries.push_back(std::move(parts));
    }
    return entries;
}

std::string writeList(const auto& entries, auto textOf) {
    if (entries.empty()) return kEmptyList;
    std::string text;
    for (const auto& entry : entries) (text += textOf(entry)) += '|';
    // Drops the last '|', so two runs give "5*1*40|6*2*15". The early return above keeps this off
    // an empty string.
    text.pop_back();
    return text;
}

}  // namespace

GTDataDay GTDataDay::create(const std::string& text) {
    GTDataDay day;
    const Parts fields = base::split(text, ",");
    if (fields.size() != kFieldCount) return day;

    auto field = fields.begin();
    day.isActive = toInt(*field++) == 1;
    for (int* counter : {&day.gameTime, &day.gameCount, &day.startLevelCount, &day.winLevelCount, &day.failLevelCount,
                         &day.replayLevelCount, &day.quitLevelCount}) {
        *counter = toInt(*field++);
    }
    day.paySum = base::toFloat(*field++);
    day.payCount = toInt(*field++);
    day.costGem = toInt(*field++);
    for (const Parts& run : readList(*field++, 2))
        day.levelList.push_back({toInt(run[0]), toInt(run[1]), run.size() == 3 ? toInt(run[2]) : 0});
    for (Parts& ad : readList(*field++, 5)) {
        // Entries of five parts are accepted, so the resize makes index 5 exist before it is read.
        ad.resize(6);
        day.placements[ad[0]] = {toInt(ad[1]), toInt(ad[2]), toInt(ad[3]), toInt(ad[4]), toInt(ad[5])};
    }
    for (const Parts& use : readList(*field, 2)) day.interruptedLevels.push_back({toInt(use[0]), toInt(use[1])});
    return day;
}

std::string GTDataDay::toJsonString() const {
    if (!isActive) return {};
    const auto run = [](const LevelEntry& entry) {
        return fmt::format("{}*{}*{}", entry.level, entry.finishState, entry.seconds);
    };
    const auto ad = [](const auto& entry) {
        const auto& [name, counts] = entry;
        return fmt::format("{}*{}*{}*{}*{}*{}", name, counts.shouldDisplayCount, counts.netShouldDisplayCount,
                           counts.displayCount, counts.clickCount, counts.tarvennDisplayCount);
    };
    const auto use = [](const InterruptedEntry& entry) { return fmt::format("{}*{}", entry.level, entry.finishState); };
    // The pay sum keeps three decimals; anything finer is lost at the next load.
    return fmt::format("1,{},{},{},{},{},{},{},{:.3f},{},{},{},{},{}", gameTime, gameCount, startLevelCount,
                       winLevelCount, failLevelCount, replayLevelCount, quitLevelCount, double{paySum}, payCount,
                       costGem, writeList(levelList, run), writeList(placements, ad),
                       writeList(interruptedLevels, use));
}

void GTDataDay::cancelDisplayPlacement(const std::string& name) {
    if (int& count = _placement(name).shouldDisplayCount; count > 0) --count;
}

GTDataDay::AdPlacement& GTDataDay::_placement(std::string name) {
    // Names that differ only in separators share one entry: "a*b" counts under "ab".
    std::erase_if(name, [](char c) { return c == '*' || c == '|' || c == ','; });
    // An inactive day is written as empty text, so without this the count would not be stored.
    isActive = true;
    return placements[name];
}

}  // namespace gtuser2
