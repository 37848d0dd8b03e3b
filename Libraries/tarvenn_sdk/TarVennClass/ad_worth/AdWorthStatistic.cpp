/*
 * Answers questions about the registered ad units by joining their configured attributes to the
 * user's running show counts and value totals, which stay in AdWorthDataUtils. The filtered
 * figures take one path: the registry is narrowed to a smaller copy by show type, platform or rank
 * band, and the units left are summed or the top one is picked. The registry has to be filled
 * through insertValueToMap first, as an id it lacks adds nothing to those figures. statisticMap
 * and reportFigures gather the answers into integers for reporting.
 */
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Numbers.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthDataUtils.h"

namespace ad {
namespace {

/// Positions first to last in the list sorted by priority, largest first; first > last is an empty band.
struct Band {
    // With the defaults 0 and -1 a loop from first to last runs zero times, so a Band left unset
    // selects no unit.
    int first = 0;
    int last = -1;
};

// kBands has one row for each count from 0 to 20. A larger limit needs further rows, since rows
// not written out hold empty bands and would put their units in no level.
constexpr int kMaxRankedUnits = 20;
constexpr Band kNone{};

/// By the number of units (at most 20), the bands of the levels 0, 1 and 2.
constexpr std::array<std::array<Band, 3>, kMaxRankedUnits + 1> kBands{{
    {kNone, kNone, kNone},
    {kNone, Band{0, 0}, kNone},
    {Band{1, 1}, Band{0, 0}, kNone},
    {Band{2, 2}, Band{1, 1}, Band{0, 0}},
    {Band{2, 3}, Band{1, 1}, Band{0, 0}},
    {Band{4, 4}, Band{2, 3}, Band{0, 1}},
    {Band{4, 5}, Band{2, 3}, Band{0, 1}},
    {Band{4, 6}, Band{2, 3}, Band{0, 1}},
    {Band{5, 7}, Band{3, 4}, Band{0, 2}},
    {Band{5, 8}, Band{2, 4}, Band{0, 1}},
    {Band{6, 9}, Band{2, 5}, Band{0, 1}},
    {Band{7, 10}, Band{3, 6}, Band{0, 2}},
    {Band{8, 11}, Band{4, 7}, Band{0, 3}},
    {Band{8, 12}, Band{4, 7}, Band{0, 3}},
    {Band{9, 13}, Band{5, 8}, Band{0, 4}},
    {Band{10, 14}, Band{5, 9}, Band{0, 4}},
    {Band{10, 15}, Band{5, 9}, Band{0, 4}},
    {Band{11, 16}, Band{5, 10}, Band{0, 4}},
    {Band{12, 17}, Band{6, 11}, Band{0, 5}},
    {Band{12, 18}, Band{6, 11}, Band{0, 5}},
    {Band{13, 19}, Band{6, 12}, Band{0, 5}},
}};

// An "admob" interstitial unit of priority 5 has the base 1000 + 200 + 5 = 1205, so its shows go
// under 11205 and its value under 21205.
constexpr int kShowsKeyBase = 10000;
constexpr int kWorthKeyBase = 20000;
constexpr float kWorthKeyScale = 1000;

int platformBase(const std::string& platform) {
    if (platform == "admob") return 1000;
    if (platform == "facebook" || platform == "tarvenn") return 2000;
    return 0;
}

int showTypeBase(int showType) {
    switch (showType) {
        case BANNER: return 100;
        case INTERSTITIAL: return 200;
        case VIDEO: return 300;
        default: return 0;
    }
}

AdWorthDataUtils& totals() {
    return *AdWorthDataUtils::getInstance();
}

// Copies the matching records, so a result can itself be filtered again, as the questions on both
// show type and platform do.
template <typename Keep>
AdWorthStatistic::Registry select(const AdWorthStatistic::Registry& registry, Keep keep) {
    AdWorthStatistic::Registry result;
    for (const auto& [adId, info] : registry) {
        if (keep(info)) result.emplace(adId, info);
    }
    return result;
}

}  // namespace

AdWorthStatistic* AdWorthStatistic::getInstance() {
    static auto* instance = new AdWorthStatistic;
    return instance;
}

std::optional<AdIdInfo> AdWorthStatistic::getAdIdInfo(const std::string& adId) const {
    const auto found = _registry.find(adId);
    if (found == _registry.end()) return std::nullopt;
    return found->second;
}

int AdWorthStatistic::getPriority(const std::string& adId) const {
    const auto found = _registry.find(adId);
    return found == _registry.end() ? -1 : found->second.priority;
}

AdType AdWorthStatistic::getAdTypeByAdKey(const std::string& adId) const {
    const auto found = _registry.find(adId);
    return found == _registry.end() ? AdType_Unknown : found->second.adType;
}

// An id has one record and so one show type: at most one test holds, and their order does not
// matter. getAdShowTimingString compares the result with BANNER, INTERSTITIAL and VIDEO, so 0, 1
// and 2 must stay equal to those constants.
int AdWorthStatistic::adInterstitialAdWorthType(const std::string& adId, bool exceptHouseAds) const {
    const auto units = [&](AdShowType showType) {
        return exceptHouseAds ? _filteExceptTarvenn(_registry, showType) : _filte(_registry, showType);
    };
    if (units(INTERSTITIAL).contains(adId)) return 1;
    if (units(BANNER).contains(adId)) return 0;
    if (units(VIDEO).contains(adId)) return 2;
    return Unknown;
}

// A 0 has several meanings: the lowest band, an id not registered, a unit of another show type, a
// house ad, or a unit ranked past the twentieth.
int AdWorthStatistic::adInterstitialAdWorthLevel(const std::string& adId) const {
    if (_filte(_registry, INTERSTITIAL, kWorthLevel1).contains(adId)) return 1;
    if (_filte(_registry, INTERSTITIAL, kWorthLevel2).contains(adId)) return 2;
    return 0;
}

int AdWorthStatistic::adInterstitialShowNum(AdWorthLevel level) const {
    return _sumAdShowFromMap(_filte(_registry, INTERSTITIAL, level));
}

// Read straight from the running totals and not through the registry, so it need not equal the sum
// over the show types.
int AdWorthStatistic::adShow_All() const {
    return totals().getUserTotalAdShow();
}
float AdWorthStatistic::adWorth_All() const {
    return totals().getUserTotalAdWorth();
}

int AdWorthStatistic::adShow(AdShowType showType) const {
    return _sumAdShowFromMap(_filte(_registry, showType));
}
float AdWorthStatistic::adWorth(AdShowType showType) const {
    return _sumAdWorthFromMap(_filte(_registry, showType));
}

// House ads are told by their ad type here, whereas adShow("tarvenn") goes by the platform string.
int AdWorthStatistic::adShowExceptTarvenn(AdShowType showType) const {
    return _sumAdShowFromMap(_filteExceptTarvenn(_registry, showType));
}

int AdWorthStatistic::adShow(const std::string& platform) const {
    return _sumAdShowFromMap(_filte(_registry, platform));
}

float AdWorthStatistic::adWorth(const std::string& platform) const {
    return _sumAdWorthFromMap(_filte(_registry, platform));
}

int AdWorthStatistic::adShow(AdShowType showType, const std::string& platform) const {
    return _sumAdShowFromMap(_filte(_filte(_registry, showType), platform));
}

float AdWorthStatistic::adWorth(AdShowType showType, const std::string& platform) const {
    return _sumAdWorthFromMap(_filte(_filte(_registry, showType), platform));
}

int AdWorthStatistic::adShow_Max(AdShowType showType, const std::string& platform) const {
    const std::string adId = _maxPrioritySdkId(_filte(_filte(_registry, showType), platform));
    return adId.empty() ? 0 : totals().getUserTotalAdShowForKey(adId);
}

float AdWorthStatistic::adWorth_Max(AdShowType showType, const std::string& platform) const {
    const std::string adId = _maxPrioritySdkId(_filte(_filte(_registry, showType), platform));
    return adId.empty() ? 0 : totals().getUserTotalAdWorthForAdKey(adId);
}

std::map<int, int> AdWorthStatistic::statisticMap() const {
    std::map<int, int> result;
    for (const auto& [adId, info] : _registry) {
        // The priority comes from the ad configuration: one that puts a key beyond an int leaves its unit out.
        const int64_t base = int64_t{platformBase(info.platform)} + showTypeBase(info.showType) + info.priority;
        // The sum is made in 64 bits, so a priority near the limits of an int cannot overflow it
        // before this test. A very low priority takes the shows key out of range first, a very
        // high one the worth key, hence two checks.
        if (!std::in_range<int>(kShowsKeyBase + base) || !std::in_range<int>(kWorthKeyBase + base)) {
            static bool told = false;
            if (!std::exchange(told, true)) {
                ::base::logWarning(
                    "The ad unit {} has the priority {}, which gives no key of the statistics; they "
                    "leave it out",
                    adId, info.priority);
            }
            continue;
        }
        // Plain assignment: where two units share a key, the figures of the one later in ad id
        // order stay.
        result[static_cast<int>(kShowsKeyBase + base)] = totals().getUserTotalAdShowForKey(adId);
        result[static_cast<int>(kWorthKeyBase + base)] =
            ::base::truncate(totals().getUserTotalAdWorthForAdKey(adId) * kWorthKeyScale);
    }
    return result;
}

std::vector<int> AdWorthStatistic::reportFigures() const {
    // Values come from the ad networks: one beyond what thousandths in an int hold saturates.
    const auto thousandths = [](float worth) { return base::truncate(worth * kWorthKeyScale); };
    const std::string own = "tarvenn";
    // The figures carry no names, so position alone identifies them; one inserted in the middle
    // would shift the meaning of those behind it.
    return {
        adShow(own),
        thousandths(adWorth(own)),
        adShow_Max(INTERSTITIAL, "admob"),
        adShow_Max(VIDEO, "admob"),
        adShow_Max(INTERSTITIAL, "facebook"),
        adShow_Max(VIDEO, "facebook"),
        adShow(INTERSTITIAL, "facebook"),
        thousandths(adWorth(INTERSTITIAL, "facebook")),
        adShow(VIDEO, "facebook"),
        thousandths(adWorth(VIDEO, "facebook")),
        adShow(BANNER, "admob"),
        thousandths(adWorth(BANNER, "admob")),
        adShow(INTERSTITIAL, "admob"),
        thousandths(adWorth(INTERSTITIAL, "admob")),
        adShow(VIDEO, "admob"),
        thousandths(adWorth(VIDEO, "admob")),
        adShow(BANNER),
        thousandths(adWorth(BANNER)),
        adShow(INTERSTITIAL),
        thousandths(adWorth(INTERSTITIAL)),
        adShow(VIDEO),
        thousandths(adWorth(VIDEO)),
        adShow_All(),
        thousandths(adWorth_All()),
    };
}

AdWorthStatistic::Registry AdWorthStatistic::_filte(const Registry& registry, AdShowType showType) {
    return select(registry, [&](const AdIdInfo& info) { return info.showType == showType; });
}

AdWorthStatistic::Registry AdWorthStatistic::_filteExceptTarvenn(const Registry& registry, AdShowType showType) {
    return select(registry, [&](const AdIdInfo& info) {
        return info.showType == showType && info.adType != AdType_Native_Tarvenn;
    });
}

AdWorthStatistic::Registry AdWorthStatistic::_filte(const Registry& registry, const std::string& platform) {
    return select(registry, [&](const AdIdInfo& info) { return info.platform == platform; });
}

// Ranks the show type's units without house ads and keeps those at the level's positions. For the
// priorities 50, 40, 30, 20 and 10, row 5 gives level 2 positions 0 to 1 (50 and 40), level 1
// positions 2 to 3 (30 and 20) and level 0 position 4 (10).
AdWorthStatistic::Registry AdWorthStatistic::_filte(const Registry& registry, AdShowType showType, AdWorthLevel level) {
    std::vector<std::pair<std::string, int>> ranked;
    for (const auto& [adId, info] : _filteExceptTarvenn(registry, showType)) ranked.emplace_back(adId, info.priority);
    // Equal priorities have no set order among themselves, so the ids do not settle which of two
    // such units falls on which side of a band's edge.
    std::ranges::sort(ranked, [](const auto& a, const auto& b) { return a.second > b.second; });

    Registry result;
    // The enum rests on an int and can carry other numbers; this keeps one from indexing past the
    // three columns of kBands.
    if (level < kWorthLevel0 || level > kWorthLevel2) return result;
    // With 25 units the row for 20 applies, and positions 20 to 24 belong to no band. In each row
    // the positions stay below its count, so the loop cannot run past the end of ranked.
    const int count = std::min(static_cast<int>(ranked.size()), kMaxRankedUnits);
    const Band band = kBands[count][level];
    for (int position = band.first; position <= band.last; ++position) {
        const std::string& adId = ranked[position].first;
        result.emplace(adId, registry.at(adId));
    }
    return result;
}

// The pointer refers into the caller's map, often a temporary, so the id is returned as a copy.
std::string AdWorthStatistic::_maxPrioritySdkId(const Registry& registry) {
    const Registry::value_type* best = nullptr;
    for (const auto& entry : registry) {
        if (!best || entry.second.priority > best->second.priority) best = &entry;
    }
    return best ? best->first : std::string();
}

int AdWorthStatistic::_sumAdShowFromMap(const Registry& registry) {
    int sum = 0;
    for (const auto& [adId, info] : registry)
        base::addToCount(sum, totals().getUserTotalAdShowForKey(adId), "ads shown");
    return sum;
}

float AdWorthStatistic::_sumAdWorthFromMap(const Registry& registry) {
    float sum = 0;
    for (const auto& [adId, info] : registry) sum += totals().getUserTotalAdWorthForAdKey(adId);
    return sum;
}

}  // namespace ad
