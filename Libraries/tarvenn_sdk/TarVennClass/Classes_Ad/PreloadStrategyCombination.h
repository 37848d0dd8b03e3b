#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategySearch.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdCombinationStrategyAction.h"

namespace ad {

/// Runs the chain of reduce and binary searches that the active combination rule gives, each link placed by price
/// layers (the pool's keys with their eCPM), the user's ad history, the country's price and the earlier links'
/// results. The finished pass is reported to analytics as "Ad_Request_Analytics_Combination". A link with nothing to
/// request is passed over; a pass that loaded nothing never reports success.
class PreloadStrategyCombination : public PreloadStrategy {
public:
    static PreloadStrategyCombination* create(AdShowType showType, const std::string& poolName,
                                              const std::vector<std::string>& adKeys);

    void saveDataBeforeStart() override;
    void start(float price) override;
    std::string getCurrentAdKey() override;
    void onAdPreloadSuccess(std::string adKey) override;
    void onAdPreloadFailed(std::string adKey) override;
    void makeRequestEndInfo(RequestInfo& info) override;
    bool isNeedSubThread() override;

    /// The first layer in list order whose eCPM reaches the price, else the last; 0 for an empty list.
    int _findLayerByEcpm(float price) const;
    static int _applyLayerAdjustment(int layer, const LayerAdjustment& adjustment);
    int _calculateStartLayer(const std::string& name, const LayerAdjustment& adjustment) const;
    int _calculateLayerValue(const std::string& name) const;

private:
    PreloadStrategyCombination() = default;
    void _init(AdShowType showType, const std::string& poolName, const std::vector<std::string>& adKeys);
    void _buildPriceLayer();
    /// Makes the link at the link index the current strategy and starts it, passing over links with nothing to ask.
    void _createAndStartCurrentStrategy(float price);
    PreloadStrategySearch* _createReduceStrategy(const SubStrategyConfig& config) const;
    PreloadStrategySearch* _createBinaryStrategy(const SubStrategyConfig& config) const;
    void _onResult(bool success);
    /// Takes what the finished link did; true when the pass must end at once.
    bool _finishLink(bool success);
    void _onCurrentStrategyCompleted(bool success);
    void _collectCurrentStrategyData();
    int _getReduceSuccessLayer() const;
    void _endPass();
    void _sendAdRequestAnalyticsEvent(bool success);

    std::vector<std::string> _keys;
    std::vector<SubStrategyConfig> _links;
    /// (eCPM, position), one per key in list order, unsorted.
    std::vector<std::pair<float, int>> _priceLayers;
    size_t _linkIndex = 0;
    int _reduceSuccessLayer = -1;
    int _reduceFailedLayer = -1;
    int64_t _startTime = 0;
    int64_t _endTime = 0;
    std::string _involvedLayers;
    std::string _involvedLayerStatus;
    /// The result of this pass's latest request; false while nothing was requested.
    bool _lastResult = false;
    engine::RefPtr<PreloadStrategySearch> _currentStrategy;
};

}  // namespace ad
