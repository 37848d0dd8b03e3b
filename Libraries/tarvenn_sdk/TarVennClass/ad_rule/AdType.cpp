/*
 * Holds the lookup tables between ad types, their configuration names and their platform words,
 * and the two between show types and names. The three ad type tables are all derived from one
 * constant row list, so a type is added or renamed in a single place. The show type tables are
 * written out by hand as a pair and have to be kept in step. All five are built during static
 * initialization and are const afterwards.
 */
#include "tarvenn_sdk/TarVennClass/ad_rule/AdType.h"

#include <array>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

namespace {

// One source row, from which up to three map entries are made.
struct AdTypeRow {
    AdType type;
    // Serves both as the key that configuration files use and as the text for the type, so
    // changing it breaks files that hold the old name.
    const char* name;
    const char* platform;  // null: the type has no platform word
};

// The array size is deduced from the rows, which is why each one spells out `AdTypeRow`. Being
// constexpr, the list is ready before the maps below are built from it. Every enumerator of
// `AdType` has one row here; a new one without a row would be missing from all three maps.
constexpr std::array kAdTypes = {
    AdTypeRow{AdType_Interstitial_Admob, "AdType_Interstitial_Admob", "admob"},
    AdTypeRow{AdType_Interstitial_Chartboost_Bid, "AdType_Interstitial_Chartboost_Bid", "chartboost"},
    AdTypeRow{AdType_Interstitial_Applovin, "AdType_Interstitial_Applovin", "applovin"},
    AdTypeRow{AdType_Interstitial_Vungle, "AdType_Interstitial_Vungle", "vungle"},
    AdTypeRow{AdType_Interstitial_Unity, "AdType_Interstitial_Unity", "unity"},
    AdTypeRow{AdType_Interstitial_IronSource, "AdType_Interstitial_IronSource", "ironsource"},
    AdTypeRow{AdType_Interstitial_Facebook_Bid, "AdType_Interstitial_Facebook_Bid", "facebook"},
    AdTypeRow{AdType_Interstitial_Pangle, "AdType_Interstitial_Pangle", "pangle"},
    AdTypeRow{AdType_Interstitial_Pangle_Bid, "AdType_Interstitial_Pangle_Bid", "pangle"},
    AdTypeRow{AdType_Interstitial_Amazon_Bid, "AdType_Interstitial_Amazon_Bid", "amazon"},
    AdTypeRow{AdType_Interstitial_Admob_Bid, "AdType_Interstitial_Admob_Bid", "admob"},
    AdTypeRow{AdType_Interstitial_Inmobi_Bid, "AdType_Interstitial_Inmobi_Bid", "inmobi"},
    AdTypeRow{AdType_Interstitial_Fyber, "AdType_Interstitial_Fyber", "fyber"},
    AdTypeRow{AdType_Interstitial_Verve, "AdType_Interstitial_Verve", "verve"},
    AdTypeRow{AdType_Interstitial_Bigo_Bid, "AdType_Interstitial_Bigo_Bid", "bigo"},
    AdTypeRow{AdType_Interstitial_Admob_bidding_bind, "AdType_Interstitial_Admob_bidding_bind", "admob"},
    AdTypeRow{AdType_Interstitial_Applovin_MAX, "AdType_Interstitial_Applovin_MAX", "applovin"},
    AdTypeRow{AdType_Interstitial_Applovin_MAX_Pool, "AdType_Interstitial_Applovin_MAX_Pool", "applovin"},
    AdTypeRow{AdType_Interstitial_Mintegral_Bid, "AdType_Interstitial_Mintegral_Bid", nullptr},
    AdTypeRow{AdType_Native_Tarvenn, "AdType_Native_Tarvenn", "tarvenn"},
    AdTypeRow{AdType_Video_Admob, "AdType_Video_Admob", "admob"},
    AdTypeRow{AdType_Video_Chartboost_Bid, "AdType_Video_Chartboost_Bid", "chartboost"},
    AdTypeRow{AdType_Video_Vungle, "AdType_Video_Vungle", "vungle"},
    AdTypeRow{AdType_Video_Unity, "AdType_Video_Unity", "unity"},
    AdTypeRow{AdType_Video_IronSource, "AdType_Video_IronSource", "ironsource"},
    AdTypeRow{AdType_Video_Facebook_Bid, "AdType_Video_Facebook_Bid", "facebook"},
    AdTypeRow{AdType_Video_Pangle, "AdType_Video_Pangle", "pangle"},
    AdTypeRow{AdType_Video_Pangle_Bid, "AdType_Video_Pangle_Bid", "pangle"},
    AdTypeRow{AdType_Video_Admob_Bid, "AdType_Video_Admob_Bid", "admob"},
    AdTypeRow{AdType_Video_Inmobi_Bid, "AdType_Video_Inmobi_Bid", "inmobi"},
    AdTypeRow{AdType_Video_Fyber, "AdType_Video_Fyber", "fyber"},
    AdTypeRow{AdType_Video_Verve, "AdType_Video_Verve", "verve"},
    AdTypeRow{AdType_Video_Bigo_Bid, "AdType_Video_Bigo_Bid", "bigo"},
    AdTypeRow{AdType_Video_Admob_bidding_bind, "AdType_Video_Admob_bidding_bind", "admob"},
    AdTypeRow{AdType_Video_Applovin_MAX, "AdType_Video_Applovin_MAX", "applovin"},
    AdTypeRow{AdType_Video_Applovin_MAX_Pool, "AdType_Video_Applovin_MAX_Pool", "applovin"},
    AdTypeRow{AdType_Video_Mintegral_Bid, "AdType_Video_Mintegral_Bid", nullptr},
    AdTypeRow{AdType_Banner_Admob, "AdType_Banner_Admob", "admob"},
    AdTypeRow{AdType_Banner_Chartboost_Bid, "AdType_Banner_Chartboost_Bid", "chartboost"},
    AdTypeRow{AdType_Banner_Facebook_Bid, "AdType_Banner_Facebook_Bid", "facebook"},
    AdTypeRow{AdType_Banner_Smaato, "AdType_Banner_Smaato", "smaato"},
    AdTypeRow{AdType_Banner_Pangle, "AdType_Banner_Pangle", "pangle"},
    AdTypeRow{AdType_Banner_Pangle_Bid, "AdType_Banner_Pangle_Bid", "pangle"},
    AdTypeRow{AdType_Banner_Amazon_Bid, "AdType_Banner_Amazon_Bid", "amazon"},
    AdTypeRow{AdType_Banner_Admob_Bid, "AdType_Banner_Admob_Bid", "admob"},
    AdTypeRow{AdType_Banner_Inmobi_Bid, "AdType_Banner_Inmobi_Bid", "inmobi"},
    AdTypeRow{AdType_Banner_Fyber, "AdType_Banner_Fyber", "fyber"},
    AdTypeRow{AdType_Banner_Verve, "AdType_Banner_Verve", "verve"},
    AdTypeRow{AdType_Banner_Bigo_Bid, "AdType_Banner_Bigo_Bid", "bigo"},
    AdTypeRow{AdType_Banner_Admob_bidding_bind, "AdType_Banner_Admob_bidding_bind", "admob"},
    AdTypeRow{AdType_Banner_Applovin_MAX, "AdType_Banner_Applovin_MAX", "applovin"},
    AdTypeRow{AdType_Banner_Applovin_MAX_Pool, "AdType_Banner_Applovin_MAX_Pool", "applovin"},
    AdTypeRow{AdType_Banner_Mintegral_Bid, "AdType_Banner_Mintegral_Bid", nullptr},
    AdTypeRow{AdType_AppOpenAds_Admob, "AdType_AppOpenAds_Admob", "admob"},
    AdTypeRow{AdType_Unknown, "AdType_Unknown", "unknown"},
};

// Key and Value are named by the caller, since they cannot be deduced from `pick`, whose type is.
// `pick` receives the growing map and one row at a time, and decides whether and what to enter.
template <typename Key, typename Value, typename Pick>
std::map<Key, Value> tableOf(Pick pick) {
    std::map<Key, Value> table;
    // The callers use `emplace`, which keeps the entry already there, so of two rows with the same
    // key the earlier one would win without notice.
    for (const AdTypeRow& row : kAdTypes) pick(table, row);
    return table;
}

}  // namespace

// Other files' static initializers must not rely on these maps, because the order of
// initialization between files is not fixed.
const std::map<std::string, AdType> adTypeByName =
    tableOf<std::string, AdType>([](auto& table, const AdTypeRow& row) { table.emplace(row.name, row.type); });
// The exact inverse of the table above as long as names and types are both unique in the rows: 100
// gives "AdType_Interstitial_Admob", and that text gives 100 again.
const std::map<AdType, std::string> adTypeToName =
    tableOf<AdType, std::string>([](auto& table, const AdTypeRow& row) { table.emplace(row.type, row.name); });
// Cannot be inverted: 100, 114 and 119 all give "admob". A lookup may also miss for a valid type,
// so test for `end()` before reading.
const std::map<AdType, std::string> adTypeToPlatform =
    tableOf<AdType, std::string>([](auto& table, const AdTypeRow& row) {
        // Building a `std::string` from a null pointer is undefined behaviour, so rows without a
        // word are left out. `AdType_Unknown` does have one, "unknown", and is therefore found.
        if (row.platform) table.emplace(row.type, row.platform);
    });

// "Unknown" is an ordinary entry: a file that names it gets the value `Unknown`, while a misspelt
// name is not found at all.
const std::map<std::string, AdShowType> adShowTypeByName = {
    {"BANNER", BANNER}, {"INTERSTITIAL", INTERSTITIAL}, {"VIDEO", VIDEO}, {"Unknown", Unknown}};
// Has to list the same four pairs as the table above; nothing derives one from the other.
const std::map<AdShowType, std::string> adShowTypeToName = {
    {BANNER, "BANNER"}, {INTERSTITIAL, "INTERSTITIAL"}, {VIDEO, "VIDEO"}, {Unknown, "Unknown"}};

}  // namespace ad
