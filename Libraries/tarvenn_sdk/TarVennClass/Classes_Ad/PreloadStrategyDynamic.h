#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AlgoBase.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategy.h"

namespace ad {

/// Lets a floor algorithm choose, before every pass of a pool, which floors (positions of the pool's key list) to try
/// and how to move between them. It feeds the algorithm counters of the pool's passes that it keeps in the settings
/// store, under keys named after the value, the pool and the show type. A pass asks at most three keys.
///
/// `start` runs on a worker when the algorithm needs one: it then touches only the strategy's own fields and the
/// algorithm, and everything that writes shared state waits for the main thread.
class PreloadStrategyDynamic : public PreloadStrategy {
public:
    static PreloadStrategyDynamic* create(AdShowType showType, const std::string& poolName,
                                          const std::vector<std::string>& adKeys);
    /// The same over a given algorithm, which `init` and `setFloorNum` prepare; null for the configured choice.
    static PreloadStrategyDynamic* create(AdShowType showType, const std::string& poolName,
                                          const std::vector<std::string>& adKeys, AlgoBase* algorithm);

    void saveDataBeforeStart() override;
    void start(float price) override;
    std::string getCurrentAdKey() override;
    void onAdPreloadSuccess(std::string adKey) override;
    void onAdPreloadFailed(std::string adKey) override;
    void makeRequestEndInfo(RequestInfo& info) override;
    bool isNeedSubThread() override { return _algorithm && _algorithm->needsWorkerThread(); }
    void reloadModel() override {
        if (_algorithm) _algorithm->reloadModel();
    }

    /// "name_pool_showtype".
    std::string _getUserDefaultKey(const std::string& name) const;
    /// Of an ascending price list: -1 when it is empty or starts above the price, else the last index not above it.
    static int _getNowMaxLoadedPriceIdx(float price, const std::vector<float>& prices);
    /// The same over this pool's price list in the strategy configuration.
    int _getNowMaxLoadedPriceIdx(float price) const;

private:
    PreloadStrategyDynamic() = default;
    void _init(AdShowType showType, const std::string& poolName, const std::vector<std::string>& adKeys,
               AlgoBase* algorithm);
    int _getUserDefaultInt(const std::string& name, int fallback) const;
    void _setUserDefaultInt(const std::string& name, int value) const;
    void _resetData();
    void _step(bool success);
    int _floorAt(int position) const;

    std::vector<int> _floorIndices;
    std::vector<int> _requestedIndices;
    int _lastMaxFilledIndex = -1;
    int _algorithmChoice = 0;
    float _startPrice = 0;
    int _currentIndex = -1;
    int _floorPosition = 0;
    int _resultsThisPass = 0;
    std::vector<std::string> _keys;
    engine::RefPtr<AlgoBase> _algorithm;
    int _passesStarted = 0;
    int _preloadCount = 0;
    int _successCount = 0;
    int _failCount = 0;
    int _maxSuccessIndex = 0;
    /// The pass's highest floor, reported to the strategy configuration from the main thread.
    int _pendingMaxFloor = -1;
};

}  // namespace ad
