/*
 * Drives the ad values through their neighbours in the SDK: an install source, a purchase and a
 * shown ad each go in through their own class, and the result is read back from the ad-value
 * singletons, the settings or the show history. The fixture writes the configuration before a test
 * body runs, since the expected prices rest on it.
 */
#include "AdWorthFixture.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSource.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"

namespace {

// What the rest of the SDK hears from the ad values, and tells them.
class AdWorthWiring : public AdWorthFixture {
protected:
    AdWorthWiring() { support::writeAsset(ad::AdWorthUtils::kConfigFile, sample("ad_worth.json")); }
};

TEST_F(AdWorthWiring, AnInstallSourceWithACountryMovesTheTablesToIt) {
    auto& utils = *ad::AdWorthUtils::getInstance();
    EXPECT_EQ(utils.getCountry(), "");
    auto* record = adsource::AdSource::create();
    record->init(adsource::FROM_ADJUST, "unityads", "from", "creative", "DE", 1, "", "");
    // The country reaches the ad values through this call alone; the test never sets it itself.
    // The tables for DE then price "inter-admob-1" at 3.
    adsource::AdSourceUtils::getInstance()->receiveAdSource("adjust_api", record);
    EXPECT_EQ(utils.getCountry(), "DE");
    EXPECT_FLOAT_EQ(utils.getEcpmForAdKey("inter-admob-1"), 3);
    EXPECT_EQ(settings().getStringForKey("adwls_w12"), "DE");
}

TEST_F(AdWorthWiring, APurchaseRaisesThePurchaseValueOfTheValueEvents) {
    auto* user = gtuser2::GTUser::getInstance();
    user->setup(1);
    user->purchase(1, 2, 1.99f, 7, {{3, 5}}, 0, 0);
    EXPECT_FLOAT_EQ(ad::event::AdWorthEventDataUtils::getInstance()->getPurchaseIncreaseValue(), 1.99f);
}

TEST_F(AdWorthWiring, AShownAdOfAConfiguredUnitGoesIntoTheLocalHistory) {
    settings().setStringForKey("awu_2oi2_ci1", "US");
    // The value goes in before the display is announced. The history must then hold 4.5, not the 2
    // that ends this record.
    ad::AdWorthStatistic::getInstance()->insertValueToMap(
        "inter-admob-1", {"inter-admob-1", ad::INTERSTITIAL, ad::AdType_Interstitial_Admob, "admob", 2});
    ad::AdWorthUtils::getInstance()->hasDisplayPlacement("inter-admob-1", ad::AdType_Interstitial_Admob,
                                                         "AdType_Interstitial_Admob");
    auto* history = TarvennAdStatistics::getInstance();
    EXPECT_EQ(history->queryAdShowCount(ad::INTERSTITIAL), 1);
    EXPECT_FLOAT_EQ(history->getHistoryMaxPriceOfAdShow(ad::INTERSTITIAL), 4.5f);
}

}  // namespace
