/*
 * Checks how ad type numbers sort into show types, networks and platforms, when an ad show is
 * booked and at what price, and two helpers for time and touch. Tables hold raw numbers cast to
 * AdType, so numbers that belong to no group are covered too. The booking tests set the static
 * AdConfig::_mediation first, then send show and paid callbacks while time runs; their order
 * decides whether a price or -1 is booked.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "base/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterOnAdShowEvent.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommonUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"

namespace {

using namespace ad;

// Tries each number from 0 to 1000, so a number accepted by mistake shows up as well as one that
// is missed. A type numbered above 1000 would need a higher limit here.
std::set<int> typesWhere(bool (*predicate)(AdType)) {
    std::set<int> found;
    for (int value = 0; value <= 1000; ++value) {
        if (predicate(static_cast<AdType>(value))) found.insert(value);
    }
    return found;
}

// Both ends belong to the result: span(111, 122) holds twelve numbers.
std::set<int> span(int first, int last) {
    std::set<int> values;
    for (int v = first; v <= last; ++v) values.insert(v);
    return values;
}

std::set<int> join(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

TEST(AdVocabulary, PredicatesHoldForExactlyTheirValueSets) {
    const struct {
        const char* name;
        bool (*predicate)(AdType);
        std::set<int> values;
    } cases[] = {
        {"interstitial", isAdTypeIntersitialAd, join({100, 102, 103, 104, 107, 109, 206}, span(111, 122))},
        {"video", isAdTypeVideoAd, join({300, 302, 304, 305, 307, 309, 310, 311}, span(314, 322))},
        {"banner", isAdTypeBannerAd, join({400, 402, 403, 405, 407, 408}, span(413, 422))},
        {"facebook", isAdTypeFacebookAd, {109, 309, 403}},
        {"admob", isAdTypeAdmobAd, {100, 114, 119, 300, 314, 319, 400, 414, 419, 500}},
        {"pangle", isAdTypePangleAd, {111, 112, 310, 311, 407, 408}},
        {"bidder", isAdBidder, {102, 109, 112, 113, 114, 115, 118, 120, 122, 302, 309, 311, 314,
                                315, 318, 320, 322, 402, 403, 408, 413, 414, 415, 418, 420, 422}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(typesWhere(c.predicate), c.values);
    }
}

TEST(AdVocabulary, ShowTypeAndItsWordCountUnityAndAppOpenAsInterstitials) {
    const struct {
        int type;
        AdShowType show;
        const char* word;
    } cases[] = {
        {100, INTERSTITIAL, "inter"}, {105, INTERSTITIAL, "inter"}, {500, INTERSTITIAL, "inter"},
        {206, INTERSTITIAL, "inter"}, {122, INTERSTITIAL, "inter"}, {304, VIDEO, "video"},
        {322, VIDEO, "video"},        {405, BANNER, "banner"},      {413, BANNER, "banner"},
        {999, Unknown, "unknown"},    {0, Unknown, "unknown"},      {123, Unknown, "unknown"},
        {303, Unknown, "unknown"},    {406, Unknown, "unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(getAdShowTypeByAdType(static_cast<AdType>(c.type)), c.show);
        EXPECT_EQ(getAdshowTypeString(static_cast<AdType>(c.type)), c.word);
    }
    // The narrower predicate says no to these two, although the lookup above counts such types as
    // INTERSTITIAL. One cannot stand in for the other.
    EXPECT_FALSE(isAdTypeIntersitialAd(AdType_Interstitial_Unity));
    EXPECT_FALSE(isAdTypeIntersitialAd(AdType_AppOpenAds_Admob));
    // The cast picks the overload that takes a show type; the same number cast to AdType would
    // call the other one.
    EXPECT_EQ(getAdshowTypeString(static_cast<AdShowType>(3)), "unknown");
    EXPECT_EQ(getAdshowTypeString(BANNER), "banner");
}

// The platform is not simply the last two digits of the type: 113 gives 13, but 405 gives 11, 121
// gives 20 and 419 gives 0. Types from several groups, such as 103 and 304, share 999.
TEST(AdVocabulary, PlatformNumbers) {
    const struct {
        int type;
        int platform;
    } cases[] = {
        {100, 0},   {500, 0},   {419, 0},   {102, 2},   {402, 2},   {105, 5},  {305, 5},  {107, 7},
        {403, 9},   {309, 9},   {405, 11},  {408, 12},  {310, 12},  {113, 13}, {413, 13}, {315, 15},
        {116, 16},  {417, 17},  {318, 18},  {121, 20},  {420, 20},  {122, 22}, {422, 22}, {103, 999},
        {104, 999}, {206, 999}, {304, 999}, {999, 999}, {313, 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(getAdPlatform(static_cast<AdType>(c.type)), c.platform);
    }
}

/// Books shows into a list instead of the value tables, so that each booking and its price can be seen.
class RecordingShowEvent : public AdAdapterOnAdShowEvent {
public:
    using AdAdapterOnAdShowEvent::AdAdapterOnAdShowEvent;
    // Prices in booking order; -1 stands for a show booked without a paid price.
    std::vector<float> booked;

protected:
    // Notes the price before passing it on, so the base class still does its own booking.
    void _recordTheAdShow(float price) override {
        booked.push_back(price);
        AdAdapterOnAdShowEvent::_recordTheAdShow(price);
    }
};

class AdShowBooking : public testing::Test {
protected:
    // _mediation is static and outlives each test, so it is put back here even when a test stops
    // at a failed check.
    ~AdShowBooking() override { AdConfig::_mediation = "inhouse"; }
};

// The show callback starts a wait and books nothing yet. A paid event inside the wait books its
// price, even 0 or below; otherwise the wait ends with -1. In the late row -1 is already booked
// when 0.8 arrives after 4 seconds, and the list stays at one entry.
TEST_F(AdShowBooking, AdmobUnderAdmobMediationWaitsForThePaidEvent) {
    AdConfig::_mediation = "amm";
    const struct {
        const char* name;
        double paidAt;
        float price;
        std::vector<float> booked;
    } cases[] = {
        {"paid within the wait", 1.0, 0.8f, {0.8f}},
        {"no paid event", -1, 0, {-1.0f}},
        {"paid too late", 4.0, 0.8f, {-1.0f}},
        {"paid nothing", 1.0, 0.0f, {0.0f}},  // not positive: booked at the eCPM
        {"paid negative", 2.9, -2.0f, {-2.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto event = engine::makeRef<RecordingShowEvent>("inter_key", "unit-1", AdType_Interstitial_Admob);
        event->sdkCallbackOnAdShow();
        EXPECT_FALSE(event->isRecorded());
        if (c.paidAt >= 0) {
            support::runFor(c.paidAt);
            event->sdkCallbackOnAdmobPaidEvent(c.price);
        }
        // Five more seconds outlast the wait in each row, so a second booking by a timer would
        // appear in the list.
        support::runFor(5);
        EXPECT_EQ(event->booked, c.booked);
        EXPECT_TRUE(event->isRecorded());
    }
}

TEST_F(AdShowBooking, OtherShowsAreBookedAtOnceAndAStrayPaidEventBooksNothing) {
    const struct {
        const char* mediation;
        AdType type;
    } cases[] = {
        {"amm", AdType_Interstitial_Facebook_Bid},
        {"inhouse", AdType_Interstitial_Admob},
        {"admob", AdType_Video_Admob},  // only "amm" is AdMob mediation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mediation);
        AdConfig::_mediation = c.mediation;
        auto event = engine::makeRef<RecordingShowEvent>("key", "unit", c.type);
        event->sdkCallbackOnAdShow();
        // Checked before any time runs: these shows do not wait but are booked in the callback
        // itself.
        EXPECT_EQ(event->booked, std::vector<float>{-1.0f});
        event->sdkCallbackOnAdmobPaidEvent(0.5f);
        support::runFor(4);
        EXPECT_EQ(event->booked, std::vector<float>{-1.0f});
    }
}

TEST_F(AdShowBooking, EachShowIsBookedOnce) {
    AdConfig::_mediation = "amm";
    auto event = engine::makeRef<RecordingShowEvent>("key", "unit", AdType_Banner_Admob);
    event->sdkCallbackOnAdShow();
    event->sdkCallbackOnAdmobPaidEvent(0.3f);
    support::runFor(1);
    event->sdkCallbackOnAdShow();  // the next show waits again
    // Outlasts the second show's wait, which books -1, so 0.9 comes too late. The 0.3 paid for the
    // first show must not carry over to this one.
    support::runFor(3.5);
    event->sdkCallbackOnAdmobPaidEvent(0.9f);
    EXPECT_EQ(event->booked, (std::vector<float>{0.3f, -1.0f}));
}

TEST(AdCommonUtils, MillisecondsFollowTheWallClock) {
    // The value needs more than 32 bits and does not end in 000, so a narrowed result or one
    // rounded to seconds would fail.
    base::WallClock::setMs(1'700'000'000'123);
    EXPECT_EQ(AdCommonUtils::millisecondNow(), 1'700'000'000'123);
}

TEST(AdCommonUtils, TouchInsideTheNodesOwnRectangle) {
    engine::Touch touch;
    touch.setTouchInfo(0, 300, 400);
    // The location is read back from the touch, and each node is placed relative to it: for the
    // offset (50, 20) the node's position is the finger's less (50, 20).
    const engine::Vec2 finger = touch.getLocation();
    // Where the finger lies from the node's corner; the node is 100 by 50.
    const struct {
        float dx, dy;
        bool inside;
    } cases[] = {
        {50, 20, true}, {0, 0, true}, {99, 49, true}, {-1, 20, false}, {50, 51, false}, {101, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        auto node = engine::makeRef<engine::Node>();
        node->setContentSize({100, 50});
        node->setPosition({finger.x - c.dx, finger.y - c.dy});
        EXPECT_EQ(AdCommonUtils::isTouchInNode(&touch, node.get()), c.inside);
    }
    EXPECT_FALSE(AdCommonUtils::isTouchInNode(nullptr, nullptr));
}

}  // namespace
