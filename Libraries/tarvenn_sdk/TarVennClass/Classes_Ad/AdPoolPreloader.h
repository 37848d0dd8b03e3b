#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdListeners.h"

namespace ad {

class PreloadStrategy;

/// Runs one pool's preload passes, one at a time: asks the pool's strategy for a key, preloads that key's adapter,
/// reports each result back, and when the strategy has no next key ends the pass 0.1 s later with a pass record in
/// the ad-flow log and the owner's callback. Main thread, but for a strategy's `start` that asks for a worker.
class AdPoolPreloader : public AdPreloadListener, public engine::Ref {
public:
    using Loaded = std::vector<engine::RefPtr<AdAdapter>>;
    using FinishCallback = std::function<void(const Loaded&)>;
    using LoadCallback = std::function<void()>;

    enum TimingKind { kTimingAuto = 0, kTimingManual = 1, kTimingAdmobSpecialBind = 2 };

    static AdPoolPreloader* create(AdShowType showType, const std::string& poolName, PreloadStrategy* strategy,
                                   const std::string& preloadTiming);
    ~AdPoolPreloader() override;
    bool init(AdShowType showType, const std::string& poolName, PreloadStrategy* strategy,
              const std::string& preloadTiming);

    /// Begins a pass unless one runs; empty callbacks keep the stored ones.
    void start(float price, const FinishCallback& onFinished, const LoadCallback& onEachLoaded);

    void onLoadSuccess(AdAdapter* adapter) override;
    void onLoadDelay(AdAdapter*) override {}
    void onLoadTimeout(AdAdapter* adapter) override { onLoadFail(adapter); }
    void onLoadFail(AdAdapter* adapter) override;
    void onAlreadySuccess(AdAdapter* adapter);

    bool isRunning() const { return _running; }
    int getTimingKind() const { return _timingKind; }
    PreloadStrategy* getStrategy() const { return _strategy; }
    const std::string& getCurrentAdKey() const { return _currentAdKey; }
    const std::string& getPreloadResults() const { return _preloadResults; }

private:
    AdPoolPreloader() = default;
    void _calculatePreloadArray(float price);
    void _preloadCurrentAd();
    /// Asks for the strategy's current key, or ends the pass when it has none.
    void _preloadOne();
    void _finish();
    /// Whether a result of this adapter belongs to the request the pass waits for; such a result ends the wait.
    bool _takeResult(const AdAdapter* adapter);

    bool _running = false;
    int _timingKind = kTimingAuto;
    AdShowType _showType = Unknown;
    std::string _poolName;
    std::string _currentAdKey;
    std::string _preloadResults;
    PreloadStrategy* _strategy = nullptr;
    Loaded _loaded;
    FinishCallback _onFinished;
    LoadCallback _onEachLoaded;
    /// A request of the current key waits for its answer. Late and repeated answers find it clear and are dropped, so
    /// they can neither move the strategy while it starts on a worker nor end a pass twice.
    bool _outstanding = false;
    /// `_preloadCurrentAd` runs; an answer given inside it sets `_preloadAgain`, and the loop there asks the next key.
    bool _preloading = false;
    bool _preloadAgain = false;
};

/// The pacer of the native preload and price calls: first in, first out, one call per 0.6 s tick, the tick armed only
/// while work waits. Main thread only.
class PreloadLimiter {
public:
    static constexpr float kInterval = 0.6f;
    static constexpr const char* kTaskKey = "PreloadLimiterTask";

    static PreloadLimiter* getInstance();
    ~PreloadLimiter();

    void addTask(const std::function<void()>& task);
    void processTask(float dt);
    bool isScheduled() const { return _scheduled; }

private:
    std::deque<std::function<void()>> _tasks;
    bool _scheduled = false;
};

}  // namespace ad
