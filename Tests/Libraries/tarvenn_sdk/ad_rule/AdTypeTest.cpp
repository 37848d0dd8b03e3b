/*
 * Pins the lookup tables from AdCommon.h that tie ad types and ad show types to their text names,
 * and ad types to a network word. Sampled rows check single entries, while table sizes and a walk
 * over the names catch entries that no row mentions. The tests only read the tables, so they need
 * no fixture and no order.
 */
#include <gtest/gtest.h>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace {

using namespace ad;

TEST(AdTypeNames, NameEveryTypeBothWaysAndGiveTheNetworkWord) {
    EXPECT_EQ(adTypeByName.size(), 55u);
    EXPECT_EQ(adTypeToName.size(), 55u);
    EXPECT_EQ(adTypeToPlatform.size(), 52u);
    // With both sizes at 55, finding each name again through its type proves the two tables exact
    // inverses: two names sharing a type would fail here, and no type can be left over.
    for (const auto& [name, type] : adTypeByName) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(adTypeToName.contains(type));
        EXPECT_EQ(adTypeToName.at(type), name);
    }

    const struct {
        const char* name;
        AdType type;
        const char* platform;
    } cases[] = {
        {"AdType_Interstitial_Admob", AdType_Interstitial_Admob, "admob"},
        {"AdType_Interstitial_Pangle", AdType_Interstitial_Pangle, "pangle"},  // two types share a word
        {"AdType_Interstitial_Pangle_Bid", AdType_Interstitial_Pangle_Bid, "pangle"},
        {"AdType_Native_Tarvenn", AdType_Native_Tarvenn, "tarvenn"},
        {"AdType_Video_Admob_bidding_bind", AdType_Video_Admob_bidding_bind, "admob"},
        {"AdType_Banner_Smaato", AdType_Banner_Smaato, "smaato"},
        {"AdType_Banner_Mintegral_Bid", AdType_Banner_Mintegral_Bid, nullptr},  // a name but no word
        {"AdType_Video_Mintegral_Bid", AdType_Video_Mintegral_Bid, nullptr},
        {"AdType_AppOpenAds_Admob", AdType_AppOpenAds_Admob, "admob"},
        {"AdType_Unknown", AdType_Unknown, "unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(adTypeByName.contains(c.name));
        EXPECT_EQ(adTypeByName.at(c.name), c.type);
        // A null platform means the type must be absent from the word table, as at least 55 - 52 =
        // 3 named types are.
        EXPECT_EQ(adTypeToPlatform.contains(c.type), c.platform != nullptr);
        if (c.platform) {
            EXPECT_EQ(adTypeToPlatform.at(c.type), c.platform);
        }
    }
    EXPECT_EQ(static_cast<int>(AdType_Unknown), 999);
    EXPECT_EQ(static_cast<int>(AdType_Banner_Facebook_Bid), 403);
}

TEST(AdTypeNames, AreCaseSensitiveAndKnowNoGaps) {
    for (const char* name : {"adtype_interstitial_admob", "AdType_Interstitial_Mintegral_bid", "", "Unknown"}) {
        EXPECT_FALSE(adTypeByName.contains(name)) << name;
    }
    // 403 is a type, but 401 and 404 around it are not, so a number within the range is no proof
    // of a type.
    for (const int gap : {101, 106, 108, 110, 301, 303, 401, 404}) {
        EXPECT_FALSE(adTypeToName.contains(static_cast<AdType>(gap))) << gap;
    }
}

TEST(AdShowTypeNames, AreTheFourExactTexts) {
    const struct {
        const char* name;
        bool known;
        AdShowType showType;
    } cases[] = {
        {"BANNER", true, BANNER},    {"INTERSTITIAL", true, INTERSTITIAL}, {"VIDEO", true, VIDEO},
        {"Unknown", true, Unknown},  {"banner", false, Unknown},           {"Banner", false, Unknown},
        {"UNKNOWN", false, Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the test on a mismatch, since at() below would throw for a missing name. Where
        // known is false, showType is filler and is not read.
        ASSERT_EQ(adShowTypeByName.contains(c.name), c.known);
        if (c.known) {
            EXPECT_EQ(adShowTypeByName.at(c.name), c.showType);
            EXPECT_EQ(adShowTypeToName.at(c.showType), c.name);
        }
    }
    EXPECT_EQ(adShowTypeToName.size(), 4u);
}

}  // namespace
