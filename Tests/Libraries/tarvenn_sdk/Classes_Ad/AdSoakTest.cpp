#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sqlite3.h>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPage.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsInterstitial.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsVideo.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
// The sanitizers' allocator keeps the count; their runtime provides this.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Simulated play against a network that fails, stalls, answers late and answers twice. `./test` plays two hours;
// BUBBLE_AD_SOAK_HOURS=24 plays a day.
namespace {

using namespace ad;
namespace helper = ad::AdJniHelper;

/// Three sections as a game ships them: units that the network treats each in its own way, and a bidder.
const char* const kSoakAdJson = R"({
  "version": "10.2", "package": "com.tarvenn.bubble",
  "ad": {
    "platform_ids": [{"p": 0, "aid": "admob-app"}],
    "global": {"showGap": 30, "bci": 30},
    "banners": {"pools": {"admob": {"preload_strategy": "Static", "ad_unit_list": ["b0", "b1"]}},
                "pages": {"banner": {"ctrl": {}, "pools": ["admob"]}}},
    "interstitials": {"pools": {"admob": {"preload_strategy": "Static", "ad_unit_list": ["i0", "i1", "i2"]}},
                      "bidders": {"ironsource": {"isb": 1}},
                      "pages": {"I-LevelFinish": {"ctrl": {}, "pools": ["admob", "ironsource"]}}},
    "videos": {"pools": {"admob": {"preload_strategy": "Static", "ad_unit_list": ["v0", "v1"]}},
               "pages": {"V-MapAddCoins": {"ctrl": {}, "pools": ["admob"]}}}
  }
})";

/// What a unit's network does with one request, in percent: fill in a few seconds, fail, never answer, answer after
/// the unit has given up, or answer twice.
struct Odds {
    int fill, fail, stall, late, twice;
};

const std::map<std::string, Odds> kUnits = {
    {"b0", {60, 20, 10, 5, 5}},   {"b1", {0, 100, 0, 0, 0}},    {"i0", {45, 20, 10, 10, 15}},
    {"i1", {20, 50, 10, 10, 10}}, {"i2", {0, 0, 100, 0, 0}},    {"isb", {50, 20, 10, 10, 10}},
    {"v0", {45, 20, 10, 10, 15}}, {"v1", {30, 30, 20, 10, 10}},
};

enum class Answer { Fill, Fail, Stall, Late, Twice };

/// The network behind the Java part. It answers on two threads of its own, as ad networks' SDKs call the bridge from
/// theirs, at moments of simulated time: each unit always on the same thread, different units at the same moment.
class ScriptedNetwork {
public:
    explicit ScriptedNetwork(host::JavaTable& table) {
        _define(table);
        for (int lane = 0; lane < kLanes; ++lane) _threads.emplace_back([this, lane] { _serve(lane); });
    }

    ~ScriptedNetwork() {
        {
            const std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        for (std::thread& thread : _threads) thread.join();
    }

    /// Hands the answers due by `now` to the network's thread and waits until it has made them.
    void advanceTo(double now) {
        std::unique_lock lock(_mutex);
        _now = now;
        while (!_due.empty() && _due.begin()->first <= now) {
            auto& [lane, call] = _due.begin()->second;
            _running[lane].push_back(std::move(call));
            _due.erase(_due.begin());
        }
        _wake.notify_all();
        _idle.wait(lock, [this] {
            return std::ranges::all_of(_running, &std::deque<std::function<void()>>::empty) && _busy == 0;
        });
    }

    /// When a unit of these was last asked for an ad or a price, in simulated seconds; -1 for never.
    double lastRequest(const std::set<std::string>& units) const {
        const std::lock_guard lock(_mutex);
        double last = -1;
        for (const auto& unit : units) {
            if (const auto found = _lastRequest.find(unit); found != _lastRequest.end())
                last = std::max(last, found->second);
        }
        return last;
    }

    int requests() const {
        const std::lock_guard lock(_mutex);
        return _requests;
    }

    /// Whether the phone reports a network; requests made well after it went are counted apart.
    void setOnline(bool online) {
        const std::lock_guard lock(_mutex);
        if (_online && !online) _offlineSince = _now;
        _online = online;
    }
    int requestsWhileOffline() const {
        const std::lock_guard lock(_mutex);
        return _offlineRequests;
    }

private:
    void _define(host::JavaTable& table) {
        table.define(kAdJava, "init", [this](const std::string& id, const std::string&, int adType) {
            const std::lock_guard lock(_mutex);
            _types[id] = adType;
        });
        table.define(kAdJava, "preload", [this](const std::string& id) { _load(id); });
        table.define(kAdJava, "preload", [this](const std::string& id, const std::string&) { _load(id); });
        table.define(kAdJava, "show", [this](const std::string& id) { _show(id); });
        table.define(kAdJava, "bidQueryPrice", [this](const std::string& id) { _price(id); });
    }

    Answer _draw(const std::string& id) {
        const auto found = kUnits.find(id);
        if (found == kUnits.end()) return Answer::Stall;
        const Odds& odds = found->second;
        int roll = std::uniform_int_distribution(0, 99)(_random);
        for (const auto& [share, answer] : {std::pair{odds.fill, Answer::Fill},
                                            {odds.fail, Answer::Fail},
                                            {odds.stall, Answer::Stall},
                                            {odds.late, Answer::Late}}) {
            if (roll < share) return answer;
            roll -= share;
        }
        return Answer::Twice;
    }

    double _soon() { return std::uniform_real_distribution(0.3, 5.0)(_random); }
    double _afterTheTimeOut() { return std::uniform_real_distribution(50.0, 150.0)(_random); }

    /// Called by the SDK on the main thread.
    void _load(const std::string& id) {
        const std::lock_guard lock(_mutex);
        _asked(id);
        _at(0.1, id, [id] { helper::nativeOnAdStartLoading(id); });
        switch (_draw(id)) {
            case Answer::Fill: _at(_soon(), id, [id] { helper::nativeOnAdLoaded(id); }); break;
            case Answer::Fail: _at(_soon(), id, [id] { helper::nativeOnAdLoadError(id, false, "no fill"); }); break;
            case Answer::Stall: break;
            case Answer::Late: _at(_afterTheTimeOut(), id, [id] { helper::nativeOnAdLoaded(id); }); break;
            case Answer::Twice: {
                const double first = _soon();
                _at(first, id, [id] { helper::nativeOnAdLoaded(id); });
                _at(first + _soon(), id, [id] { helper::nativeOnAdLoaded(id); });
                break;
            }
        }
    }

    void _price(const std::string& id) {
        const std::lock_guard lock(_mutex);
        _asked(id);
        const float price = std::uniform_real_distribution(0.5f, 3.0f)(_random);
        switch (_draw(id)) {
            case Answer::Fill: _at(_soon(), id, [id, price] { helper::nativeCallbackOnPriceReady(id, price); }); break;
            case Answer::Fail: _at(_soon(), id, [id] { helper::nativeCallbackOnPriceError(id, "no bid"); }); break;
            case Answer::Stall: break;
            case Answer::Late:
                _at(_afterTheTimeOut(), id, [id, price] { helper::nativeCallbackOnPriceReady(id, price); });
                break;
            case Answer::Twice:
                _at(_soon(), id, [id, price] { helper::nativeCallbackOnPriceReady(id, price); });
                _at(10, id, [id] { helper::nativeCallbackOnPriceError(id, "again"); });
                break;
        }
    }

    /// Every interstitial and video show ends in closed, a video's with a reward before it; a banner answers shown.
    /// Some answers come twice, some closes late.
    void _show(const std::string& id) {
        const std::lock_guard lock(_mutex);
        const int adType = _types.contains(id) ? _types.at(id) : 0;
        _at(0.5, id, [id] { helper::nativeOnAdShow(id); });
        _at(1, id, [id] { helper::nativeOnAdmobPaidEvent(id, 0.02f); });
        if (adType >= 200 && adType < 300) return;  // a banner
        const bool video = adType >= 300 && adType < 400;
        const Answer answer = _draw(id);
        const double closedAt = answer == Answer::Late ? _afterTheTimeOut() : 3.5;
        if (video) _at(3, id, [id] { helper::nativeOnVideoAdRewardGot(id); });
        _at(closedAt, id, [id] { helper::nativeOnAdClosed(id); });
        if (answer == Answer::Twice) {
            _at(1, id, [id] { helper::nativeOnAdShow(id); });
            if (video) _at(3.2, id, [id] { helper::nativeOnVideoAdRewardGot(id); });
            _at(closedAt + 0.5, id, [id] { helper::nativeOnAdClosed(id); });
        }
    }

    void _asked(const std::string& id) {
        _lastRequest[id] = _now;
        ++_requests;
        // A pass that began with a network goes on through its units' time-outs; nothing starts without one.
        if (!_online && _now - _offlineSince > kPassOutlasts) ++_offlineRequests;
    }

    void _at(double delay, const std::string& id, std::function<void()> call) {
        const int lane = static_cast<int>(std::hash<std::string>{}(id) % kLanes);
        _due.emplace(_now + delay, std::pair{lane, std::move(call)});
    }

    void _serve(int lane) {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this, lane] { return _stopping || !_running[lane].empty(); });
            if (_stopping) return;
            std::deque<std::function<void()>> calls = std::move(_running[lane]);
            _running[lane].clear();
            ++_busy;
            lock.unlock();
            for (auto& call : calls) call();
            lock.lock();
            --_busy;
            _idle.notify_all();
        }
    }

    static constexpr int kLanes = 2;
    /// Three units' time-outs, and their answers.
    static constexpr double kPassOutlasts = 150;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::multimap<double, std::pair<int, std::function<void()>>> _due;
    std::deque<std::function<void()>> _running[kLanes];
    int _busy = 0;
    bool _stopping = false;
    double _now = 0;
    std::mt19937 _random{20261228};
    std::map<std::string, int> _types;
    std::map<std::string, double> _lastRequest;
    int _requests = 0;
    bool _online = true;
    double _offlineSince = 0;
    int _offlineRequests = 0;
    std::vector<std::thread> _threads;
};

/// The bytes allocated and not freed, less all that SQLite holds: its page cache grows with the history up to its
/// bound.
int64_t heapBytesInUse() {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    const auto bytes = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const auto bytes = static_cast<int64_t>(mallinfo2().uordblks);
#endif
    return bytes - sqlite3_memory_used();
}

double soakHours() {
    const char* hours = std::getenv("BUBBLE_AD_SOAK_HOURS");
    const double value = hours ? std::atof(hours) : 0;
    return value > 0 ? value : 2;
}

class AdSoak : public SdkFixture {
protected:
    AdSoak() {
        configure("[gs2s]\ngoogleS2SToken=token\ngoogleS2SLinkId=link\n");
        support::writeAsset("sdk_event.json", R"({"activated": {}})");
        support::writeAsset("ad.json", kSoakAdJson);
        table.stopRecording();  // a day of calls would be a day of memory
        online(true);
    }

    void online(bool available) {
        table.defineConstant(java::kPlatform, "isNetworkAvailable", available);
        network.setOnline(available);
    }

    /// One step of play: the clocks, the network's answers and the engine's timers.
    void step() {
        now += kStep;
        support::step(static_cast<float>(kStep));
        network.advanceTo(now);
    }

    static constexpr double kStep = 0.5;
    static constexpr int kLevels = 20;
    static constexpr double kHour = 3600;

    TarvennDelegate delegate;
    ScriptedNetwork network{table};
    double now = 0;
    AdUtils* ads = AdUtils::shared();
};

TEST_F(AdSoak, LoadingGoesOnNoCallbackRunsTwiceAndMemoryStaysFlat) {
    auto* sdk = TarvennSdk::getInstance();
    sdk->init(&delegate, 1, 1);
    // The first level's end asks for consent, which settles without a form when no country is known.
    sdk->levelStart(1);
    for (int i = 0; i < 180; ++i) step();
    sdk->levelEnd(1, 1);
    for (int i = 0; i < 30 && !ads->isInitialised(); ++i) step();
    ASSERT_TRUE(ads->isInitialised()) << "the ad system starts as in the game";
    AdUtilsInterstitial* interstitials = ads->getInterstitialUtils();
    AdUtilsVideo* videos = ads->getVideoUtils();
    AdUtilsBanner* banner = ads->getBannerAdUtils();
    ASSERT_TRUE(interstitials && videos && banner);
    banner->visibleShow();

    // Each show's callbacks, counted by show.
    std::vector<int> interstitialAnswers;
    std::vector<int> videoCloses;
    std::vector<int> videoRewards;
    int interstitialsShown = 0;
    int videosRewarded = 0;
    const double hours = soakHours();
    // Room for all, so that these lists do not grow while memory is watched.
    const auto shows = static_cast<size_t>(hours * 60) + 10;
    interstitialAnswers.reserve(shows);
    videoCloses.reserve(shows);
    videoRewards.reserve(shows);

    const std::map<std::string, std::set<std::string>> pools = {
        {"banner", {"b0", "b1"}}, {"interstitial", {"i0", "i1", "i2", "isb"}}, {"video", {"v0", "v1"}}};
    const double end = hours * kHour;
    int64_t heapAtHourOne = 0;
    int level = 2;
    sdk->levelStart(level);
    double levelEnds = now + 90;
    double nextVideo = now + 60;
    double nextCheck = kHour;
    bool paused = false;
    bool offline = false;

    while (now < end) {
        step();
        const double hourOfDay = std::fmod(now, 6 * kHour);
        // Every six hours: ten minutes without a network, and later half an hour in the background.
        const bool nowOffline = hourOfDay >= 4 * kHour && hourOfDay < 4 * kHour + 600;
        if (nowOffline != offline) {
            offline = nowOffline;
            online(!offline);
        }
        const bool nowPaused = hourOfDay >= 5 * kHour && hourOfDay < 5.5 * kHour;
        if (nowPaused != paused) {
            paused = nowPaused;
            if (paused) {
                sdk->applicationDidEnterBackground();
            } else {
                sdk->applicationWillEnterForeground();
            }
        }
        if (now >= nextCheck && (paused || offline)) nextCheck += kHour;
        if (paused) continue;

        // A level of a minute and a half, an interstitial at its end, and the next level.
        if (now >= levelEnds) {
            sdk->levelEnd(level, 1);
            level = 2 + (level - 1) % kLevels;  // a player goes back to earlier levels
            sdk->levelStart(level);
            levelEnds = now + 90;
            const size_t show = interstitialAnswers.size();
            interstitialAnswers.push_back(0);
            interstitials->show("I-LevelFinish", [&, show](InterstitialShowResult result) {
                ++interstitialAnswers[show];
                if (result.success) ++interstitialsShown;
            });
        }
        if (now >= nextVideo && !videos->isShowing()) {
            nextVideo = now + 420;
            const size_t show = videoCloses.size();
            videoCloses.push_back(0);
            videoRewards.push_back(0);
            videos->showVideo(
                "V-MapAddCoins", [&, show] { ++videoRewards[show]; },
                [&, show] {
                    ++videoCloses[show];
                    if (videoRewards[show] > 0) ++videosRewarded;
                });
        }

        if (now >= nextCheck) {
            SCOPED_TRACE(testing::Message() << "hour " << now / kHour);
            nextCheck += kHour;
            // Every pool is ready to show or has asked the network within the last ten minutes.
            const bool hasInterstitial = interstitials->getPage("I-LevelFinish")->isReady();
            const bool hasVideo = videos->hasVideo("V-MapAddCoins");
            for (const auto& [name, units] : pools) {
                const bool ready = (name == "interstitial" && hasInterstitial) || (name == "video" && hasVideo);
                EXPECT_TRUE(ready || network.lastRequest(units) > now - 600) << name << " has stopped loading";
            }
            if (heapAtHourOne == 0) heapAtHourOne = heapBytesInUse();
        }
    }
    const int64_t heapAtEnd = heapBytesInUse();

    // Play stops; the last answers, late ones included, come in.
    for (int i = 0; i < 600; ++i) step();
    for (size_t show = 0; show < interstitialAnswers.size(); ++show) {
        EXPECT_EQ(interstitialAnswers[show], 1) << "interstitial show " << show;
    }
    for (size_t show = 0; show < videoCloses.size(); ++show) {
        EXPECT_EQ(videoCloses[show], 1) << "video show " << show;
        EXPECT_LE(videoRewards[show], 1) << "video show " << show;
    }
    // The network did fill: shows got through, and not only at the start.
    EXPECT_GT(interstitialsShown, static_cast<int>(interstitialAnswers.size()) / 10);
    EXPECT_GT(videosRewarded, static_cast<int>(videoCloses.size()) / 10);
    EXPECT_FALSE(ads->getAdShowing());
    EXPECT_FALSE(ads->getAdShowingVideo());
    EXPECT_EQ(network.requestsWhileOffline(), 0) << "no preload starts while the network is reported absent";
    // Flat. What stays is the database's own count falling short of its blocks as the sanitizers' allocator rounds
    // them: a day adds some 8 kB, 30 kB under a sanitizer, and a leak of one small object a request would add 200 kB.
    EXPECT_LT(heapAtEnd - heapAtHourOne, 48 << 10) << "requests made: " << network.requests();
    std::printf("soak: %.0f h, %zu interstitials (%d shown), %zu videos (%d rewarded), %d requests, heap %+lld bytes\n",
                hours, interstitialAnswers.size(), interstitialsShown, videoCloses.size(), videosRewarded,
                network.requests(), static_cast<long long>(heapAtEnd - heapAtHourOne));
}

}  // namespace
