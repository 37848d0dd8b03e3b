/*
 * Drives a pool's pass one key at a time: the strategy names a key, the key's adapter answers
 * through a listener method, and the answer goes back to the strategy before the next key is
 * asked. Adapter answers count only if the pass still waits for them. When no key is left, a
 * delayed scheduler task writes the pass record and calls the owner. A separate queue at the end
 * spaces out calls by running one stored function per scheduler tick.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPoolPreloader.h"

#include <fmt/format.h>

#include <new>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TaskPool.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategy.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/RequestInfo.h"

namespace ad {

namespace {

/// The pass ends on a later step, never inside an adapter's callback or inside `start`.
constexpr float kFinishDelay = 0.1f;

// The preloader has two base classes, so its own address and that of its Ref part can differ.
// Scheduling and unscheduling both go through this cast, or the scheduler would not find the task
// again.
const void* target(const AdPoolPreloader* preloader) {
    return static_cast<const engine::Ref*>(preloader);
}

}  // namespace

AdPoolPreloader* AdPoolPreloader::create(AdShowType showType, const std::string& poolName, PreloadStrategy* strategy,
                                         const std::string& preloadTiming) {
    auto* preloader = new (std::nothrow) AdPoolPreloader();
    if (!preloader) return nullptr;
    preloader->init(showType, poolName, strategy, preloadTiming);
    preloader->autorelease();
    return preloader;
}

AdPoolPreloader::~AdPoolPreloader() {
    // The finish task captures this object, so it must not outlive it.
    engine::Scheduler::getInstance()->unscheduleAll(target(this));
    if (_strategy) _strategy->release();
}

bool AdPoolPreloader::init(AdShowType showType, const std::string& poolName, PreloadStrategy* strategy,
                           const std::string& preloadTiming) {
    _showType = showType;
    _poolName = poolName;
    // Retained before the old one is released, so that passing the strategy already held does not
    // destroy it in between.
    if (strategy) strategy->retain();
    if (_strategy) _strategy->release();
    _strategy = strategy;
    // The match is exact: "manual" or an empty text gives automatic timing.
    _timingKind = preloadTiming == "Manual"               ? kTimingManual
                  : preloadTiming == "ADMOB_SPECIAL_BIND" ? kTimingAdmobSpecialBind
                                                          : kTimingAuto;
    return true;
}

void AdPoolPreloader::start(float price, const FinishCallback& onFinished, const LoadCallback& onEachLoaded) {
    // A call during a pass is dropped whole: neither its price nor its callbacks are kept.
    if (_running) return;
    if (onFinished) _onFinished = onFinished;
    if (onEachLoaded) _onEachLoaded = onEachLoaded;
    _running = true;
    _outstanding = false;
    _preloadResults.clear();
    _loaded.clear();
    _calculatePreloadArray(price);
}

void AdPoolPreloader::_calculatePreloadArray(float price) {
    // Without a strategy the call below finds no key and only schedules the end, so the owner
    // still gets its callback, with an empty list.
    if (!_strategy) {
        _preloadCurrentAd();
        return;
    }
    _strategy->saveDataBeforeStart();
    if (!_strategy->isNeedSubThread()) {
        _strategy->start(price);
        _preloadCurrentAd();
        return;
    }
    retain();  // until the pass resumes on the main thread
    PreloadStrategy* strategy = _strategy;
    // The worker uses this plain pointer, and init may replace the member meanwhile, so the
    // strategy needs a reference of its own.
    strategy->retain();
    engine::TaskPool::getInstance()->enqueue(
        engine::TaskPool::Queue::Other, [strategy, price] { strategy->start(price); },
        [this, strategy] {
            strategy->release();
            _preloadCurrentAd();
            // Must stay last, as it may drop the final reference to this object.
            release();
        });
}

void AdPoolPreloader::_preloadCurrentAd() {
    // A key may be answered inside its request (one with no adapter, one that cannot load, one that is ready), and
    // that answer asks for the next key from inside this call. Such a request is taken by the loop here, in the same
    // order, so that the stack does not grow with the number of keys that the pool's rules list.
    if (_preloading) {
        _preloadAgain = true;
        return;
    }
    const engine::RefPtr<AdPoolPreloader> keep(this);  // an answer may be the owner's last use of it
    _preloading = true;
    do {
        // Cleared before the request, because an immediate answer sets it during the call. With
        // three keys that answer at once, the loop runs four times at one stack depth: three
        // requests, then the scheduling of the end.
        _preloadAgain = false;
        _preloadOne();
    } while (_preloadAgain);
    _preloading = false;
}

void AdPoolPreloader::_preloadOne() {
    if (_strategy && _strategy->hasNext) {
        _currentAdKey = _strategy->getCurrentAdKey();
        AdAdapter* adapter = AdAdapterFactory::getInstance()->getOrCreateAdapter(_showType, _currentAdKey, _poolName);
        // Set before the adapter is asked, since an answer from inside the call would otherwise be
        // refused by _takeResult.
        _outstanding = true;
        if (!adapter) {
            // Nothing to ask: the key counts as failed, as an adapter that cannot load does.
            _outstanding = false;
            _preloadResults += '0';
            _strategy->onAdPreloadFailed(_currentAdKey);
            _preloadCurrentAd();
        } else if (!adapter->isCanLoad()) {
            onLoadFail(adapter);
        } else if (adapter->isReady()) {
            onAlreadySuccess(adapter);
        } else {
            adapter->preload(this);
        }
        return;
    }
    // The pass still counts as running during the delay, so start is refused until _finish has
    // cleared the flag.
    const std::string key = fmt::format("on_pool_preload_finished_{}", base::WallClock::nowMs());
    engine::Scheduler::getInstance()->schedule(
        target(this), key,
        [this, key](float) {
            engine::Scheduler::getInstance()->unschedule(target(this), key);
            _finish();
        },
        engine::Scheduler::Timing{.interval = kFinishDelay, .repeat = 0, .holder = this});
}

bool AdPoolPreloader::_takeResult(const AdAdapter* adapter) {
    // While the pass waits for "b", a late answer for "a" fails the key check; a second answer for
    // "b" fails because the first one cleared the wait.
    if (!_running || !_outstanding || !adapter || adapter->adKey != _currentAdKey) return false;
    _outstanding = false;
    return true;
}

void AdPoolPreloader::onLoadSuccess(AdAdapter* adapter) {
    if (!_takeResult(adapter)) return;
    // One character per key in the order asked: "010" means that only the second of three keys had
    // an ad.
    _preloadResults += '1';
    AdFlowLogHandle::share(_showType)->addPoolRequestTime(adapter->platform, adapter->adKey,
                                                          base::saturate<int>(adapter->getRequestTime()), true);
    if (_onEachLoaded) _onEachLoaded();
    _loaded.emplace_back(adapter);
    if (!_strategy) return;
    // The strategy hears the result first, so the choice of the next key can depend on it.
    _strategy->onAdPreloadSuccess(_currentAdKey);
    _preloadCurrentAd();
}

void AdPoolPreloader::onLoadFail(AdAdapter* adapter) {
    if (!_takeResult(adapter)) return;
    _preloadResults += '0';
    AdFlowLogHandle::share(_showType)->addPoolRequestTime(adapter->platform, adapter->adKey,
                                                          base::saturate<int>(adapter->getRequestTime()), false);
    if (!_strategy) return;
    _strategy->onAdPreloadFailed(_currentAdKey);
    _preloadCurrentAd();
}

// A unit that was ready beforehand counts as '1', but it writes no request time and does not join
// _loaded. The finish callback's list therefore holds only units that loaded during this pass.
void AdPoolPreloader::onAlreadySuccess(AdAdapter* adapter) {
    if (!_takeResult(adapter)) return;
    _preloadResults += '1';
    if (_onEachLoaded) _onEachLoaded();
    if (!_strategy) return;
    _strategy->onAdPreloadSuccess(_currentAdKey);
    _preloadCurrentAd();
}

void AdPoolPreloader::_finish() {
    // Cleared before the callback, because the owner checks there whether its pools still run and
    // may call start again.
    _running = false;
    _outstanding = false;
    RequestInfo info;
    info.loadResults = _preloadResults;
    if (_strategy) _strategy->makeRequestEndInfo(info);
    AdFlowLogHandle::share(_showType)->addAdPoolRequestStrategy(_poolName, info);
    if (_onFinished) {
        const FinishCallback callback = _onFinished;  // the owner may start the next pass from inside it
        callback(_loaded);
    }
}

PreloadLimiter* PreloadLimiter::getInstance() {
    static PreloadLimiter limiter;
    return &limiter;
}

PreloadLimiter::~PreloadLimiter() {
    engine::Scheduler::getInstance()->unschedule(this, kTaskKey);
}

void PreloadLimiter::addTask(const std::function<void()>& task) {
    _tasks.push_back(task);
    if (_scheduled) return;
    _scheduled = true;
    engine::Scheduler::getInstance()->schedule(
        this, kTaskKey, [this](float dt) { processTask(dt); }, engine::Scheduler::Timing{.interval = kInterval});
}

void PreloadLimiter::processTask(float) {
    if (!_tasks.empty()) {
        // Taken off the queue before it runs, because the task may itself call addTask and change
        // the queue. _scheduled is still true then, so such a call arms no second tick.
        const std::function<void()> task = std::move(_tasks.front());
        _tasks.pop_front();
        if (task) task();
        // Checked after the run, so work added by the task keeps the tick armed. With two tasks,
        // one tick runs the first and returns; the next runs the second and disarms.
        if (!_tasks.empty()) return;
    }
    _scheduled = false;
    engine::Scheduler::getInstance()->unschedule(this, kTaskKey);
}

}  // namespace ad
