/*
 * Runs the configured links one after another, each a reduce or binary search over the same key
 * list, and passes results to the one that is current. When that search has no further key, its
 * records are joined to the pass's, a reduce leaves its success and failure layers for the bounds
 * of later links, and the next link is created and started. `hasNext` may thus turn true again
 * within one result call, so it has to be read after the call. The chain ends after its last link
 * or after a reduce that failed without a load, and one analytics event is then sent.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyCombination.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <new>

#include "base/Clock.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/CountryPriceUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyBinary.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyReduce.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyReport.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"

namespace ad {

namespace {

/// The layer of a start-layer name the table does not know, and of a bound that is no usable number.
constexpr int kDefaultStartLayer = 10;
constexpr int kDefaultBoundLayer = 50;
/// Of the first displays, how many the history prices look at.
constexpr int kBeginShows = 3;

std::string ruleNameFor(AdShowType type) {
    switch (type) {
        case BANNER: return "combination_strategy_banner";
        case INTERSTITIAL: return "combination_strategy_interstitial";
        case VIDEO: return "combination_strategy_video";
        default: return {};
    }
}

}  // namespace

PreloadStrategyCombination* PreloadStrategyCombination::create(AdShowType showType, const std::string& poolName,
                                                               const std::vector<std::string>& adKeys) {
    auto* strategy = new (std::nothrow) PreloadStrategyCombination();
    if (!strategy) return nullptr;
    strategy->_init(showType, poolName, adKeys);
    strategy->autorelease();
    return strategy;
}

void PreloadStrategyCombination::_init(AdShowType type, const std::string& pool,
                                       const std::vector<std::string>& adKeys) {
    showType = type;
    poolName = pool;
    _keys = adKeys;
    _buildPriceLayer();
}

// The eCPMs are read once, when the strategy is created, and keep list order, so a pair's position
// is also the index of its key. A later change of a key's eCPM does not move the layers.
void PreloadStrategyCombination::_buildPriceLayer() {
    _priceLayers.clear();
    for (size_t i = 0; i < _keys.size(); ++i) {
        _priceLayers.emplace_back(AdWorthUtils::getInstance()->getEcpmForAdKey(_keys[i]), static_cast<int>(i));
    }
}

void PreloadStrategyCombination::saveDataBeforeStart() {
    if (_currentStrategy) _currentStrategy->saveDataBeforeStart();
}

void PreloadStrategyCombination::makeRequestEndInfo(RequestInfo& info) {
    if (_currentStrategy) _currentStrategy->makeRequestEndInfo(info);
}

bool PreloadStrategyCombination::isNeedSubThread() {
    return _currentStrategy && _currentStrategy->isNeedSubThread();
}

void PreloadStrategyCombination::start(float price) {
    _involvedLayers.clear();
    _involvedLayerStatus.clear();
    _startTime = base::WallClock::nowMs();
    _lastResult = false;
    hasNext = false;
    AdRule* rules = AdRule::getInstance();
    rules->updateGroup();
    const CombinationStrategyConfig* config = rules->getCombinationStrategyConfig(showType, ruleNameFor(showType));
    if (!config || config->subStrategies.empty()) {
        _endTime = base::WallClock::nowMs();
        return;
    }
    // A copy, so the pass keeps its own list of links whatever later happens to the rule's config.
    _links = config->subStrategies;
    _linkIndex = 0;
    _reduceSuccessLayer = -1;
    _reduceFailedLayer = -1;
    _currentStrategy.reset();
    _createAndStartCurrentStrategy(price);
}

void PreloadStrategyCombination::_createAndStartCurrentStrategy(float price) {
    // The price reaches only the link tried first. Each move to a next link, by `continue` or at
    // the end of the loop body, raises the index and sets the price to 0 before the reset at the
    // top.
    for (;; ++_linkIndex, price = 0) {
        _currentStrategy.reset();
        if (_linkIndex >= _links.size()) {
            _endPass();
            return;
        }
        const SubStrategyConfig& link = _links[_linkIndex];
        if (link.subStrategy == "reduce") {
            _currentStrategy = _createReduceStrategy(link);
        } else if (link.subStrategy == "binary") {
            _currentStrategy = _createBinaryStrategy(link);
            // Bounds out of order: the link is passed over.
            if (!_currentStrategy) continue;
        } else {
            TRASSERT(false, "未知的策略类型: " + link.subStrategy);
            hasNext = false;
            return;
        }
        if (!_currentStrategy) {
            hasNext = false;
            return;
        }
        _currentStrategy->start(price);
        hasNext = _currentStrategy->hasNext;
        // The answer of `_finishLink` is not used below: after a reduce with nothing to request
        // the next link still runs, unlike after one that ends on a failed request without a load.
        if (hasNext) return;
        // Nothing to ask: its (empty) records are taken and the chain moves on.
        _finishLink(false);
    }
}

PreloadStrategySearch* PreloadStrategyCombination::_createReduceStrategy(const SubStrategyConfig& config) const {
    return PreloadStrategyReduce::create(showType, poolName, _keys, config.stepReduce,
                                         _calculateStartLayer(config.startLayer, config.layerAdjustment));
}

PreloadStrategySearch* PreloadStrategyCombination::_createBinaryStrategy(const SubStrategyConfig& config) const {
    const int lower = _calculateLayerValue(config.bottom);
    const int upper = _calculateLayerValue(config.top);
    if (lower >= upper) return nullptr;
    // Only the chain's first link searches one position beyond its bounds on each side.
    const int widen = _linkIndex == 0 ? 1 : 0;
    // Widening brings the named bounds themselves within reach. With 3 and 7 the search asks 5 and
    // then at most 4 or 6; with 2 and 8 it can go on to 3 or 7. A bound outside the list is
    // clamped when the search starts.
    return PreloadStrategyBinary::create(showType, poolName, _keys, lower - widen, upper + widen);
}

std::string PreloadStrategyCombination::getCurrentAdKey() {
    if (_currentStrategy) return _currentStrategy->getCurrentAdKey();
    TRASSERT(false, "PreloadStrategyCombination::getCurrentAdKey _currentStrategy is null");
    return {};
}

void PreloadStrategyCombination::onAdPreloadSuccess(std::string adKey) {
    if (!_currentStrategy) return;
    _currentStrategy->onAdPreloadSuccess(adKey);
    _onResult(true);
}

void PreloadStrategyCombination::onAdPreloadFailed(std::string adKey) {
    if (!_currentStrategy) return;
    _currentStrategy->onAdPreloadFailed(adKey);
    _onResult(false);
}

void PreloadStrategyCombination::_onResult(bool success) {
    _lastResult = success;
    hasNext = _currentStrategy->hasNext;
    if (!hasNext) _onCurrentStrategyCompleted(success);
}

bool PreloadStrategyCombination::_finishLink(bool success) {
    // Records and layers are taken while the finished search is still the current one and
    // `_linkIndex` still names its link; creating the next link replaces the search.
    _collectCurrentStrategyData();
    if (_links[_linkIndex].subStrategy != "reduce") return false;
    _reduceSuccessLayer = _getReduceSuccessLayer();
    const auto* reduce = dynamic_cast<const PreloadStrategyReduce*>(_currentStrategy.get());
    _reduceFailedLayer = reduce ? reduce->getLastFailedLayer() : -1;
    // A reduce that failed its way down without a load leaves the later links nothing to build on.
    return !success && _reduceSuccessLayer == -1;
}

void PreloadStrategyCombination::_onCurrentStrategyCompleted(bool success) {
    if (_finishLink(success)) {
        _endPass();
        return;
    }
    ++_linkIndex;
    _createAndStartCurrentStrategy(0);
}

void PreloadStrategyCombination::_collectCurrentStrategyData() {
    if (!_currentStrategy) return;
    const auto& layers = _currentStrategy->accessedLayers();
    const auto& statuses = _currentStrategy->accessStatuses();
    for (size_t i = 0; i < layers.size() && i < statuses.size(); ++i) {
        // Both texts get a comma together, so an entry of one belongs to the entry at the same
        // place in the other. A reduce with layers 8 and 6 (statuses 0 and 1) and then a binary
        // with 7 (status 0) give "8,6,7" and "0,1,0".
        if (!_involvedLayers.empty()) {
            _involvedLayers += ",";
            _involvedLayerStatus += ",";
        }
        _involvedLayers += std::to_string(layers[i]);
        _involvedLayerStatus += std::to_string(statuses[i]);
    }
}

int PreloadStrategyCombination::_getReduceSuccessLayer() const {
    const auto* reduce = dynamic_cast<const PreloadStrategyReduce*>(_currentStrategy.get());
    return reduce ? reduce->lastSuccessIndex : kDefaultStartLayer;
}

int PreloadStrategyCombination::_findLayerByEcpm(float price) const {
    if (_priceLayers.empty()) return 0;
    // The layers may be in any price order, so this is a linear scan and the first hit wins. With
    // eCPMs 1, 3 and 8 a price of 2 gives layer 1, and 9 gives layer 2, the last.
    const auto found = std::ranges::find_if(_priceLayers, [price](const auto& layer) { return layer.first >= price; });
    return found == _priceLayers.end() ? _priceLayers.back().second : found->second;
}

int PreloadStrategyCombination::_applyLayerAdjustment(int layer, const LayerAdjustment& adjustment) {
    // An operation of any other name leaves the layer as it is. From layer 10, "add" with -2.5
    // gives 7, "multiply" with 0.25 gives 3 because the product is rounded up, and "fixed" with 4
    // gives 4.
    float x = static_cast<float>(layer);
    if (adjustment.operation == "add") {
        x = adjustment.value + x;
    } else if (adjustment.operation == "fixed") {
        x = adjustment.value;
    } else if (adjustment.operation == "multiply") {
        x = std::ceil(adjustment.value * x);
    }
    // Cut toward zero, never below 0; a rule's value may take x beyond what an int holds (or to no number at all).
    if (!(x >= 1)) return 0;
    // The largest int has no exact float and rounds up to 2147483648, so `>=` stops every value
    // whose cast would not fit an int.
    if (x >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(x);
}

int PreloadStrategyCombination::_calculateStartLayer(const std::string& name, const LayerAdjustment& adjustment) const {
    auto* statistics = TarvennAdStatistics::getInstance();
    int raw = kDefaultStartLayer;
    if (name == "history_first_three_max_ecpm") {
        raw = _findLayerByEcpm(statistics->getMaxPriceOfBeginAdShow(showType, kBeginShows));
    } else if (name == "today_first_three_max_ecpm") {
        raw = _findLayerByEcpm(statistics->getMaxPriceOfTodayBeginAdShow(showType, kBeginShows));
    } else if (name == "country_start_price") {
        const std::string country = AdWorthUtils::getInstance()->getCountry();
        raw = _findLayerByEcpm(CountryPriceUtils::getInstance()->getCountryRealP75Ecpm(country, showType));
    }
    return _applyLayerAdjustment(raw, adjustment);
}

int PreloadStrategyCombination::_calculateLayerValue(const std::string& name) const {
    // With no reduce success (-1) the bound is 1, and a success at layer 0 also gives 1.
    if (name == "reduce_success_layer") return std::max(_reduceSuccessLayer, 1);
    if (name == "last_success_max_layer") {
        // The better of the two prices is turned into a layer, and the reduce's success layer
        // replaces it when that is greater. With a reduce success at 6 and a price that lands on
        // layer 4 the bound is 6.
        const float price = std::max(TarvennAdStatistics::getInstance()->getMaxPriceOfAdShow(showType, 1),
                                     TarvennUserData::getLastAdPreloadSuccessEcpm(showType));
        return std::max(_reduceSuccessLayer, _findLayerByEcpm(price));
    }
    if (name == "last_fail_reduce_layer") {
        // Without a failed layer the bound is the last position. The size is cast before 1 is
        // taken off, so an empty list gives -1 and not a huge unsigned number.
        return _reduceFailedLayer == -1 ? static_cast<int>(_keys.size()) - 1 : _reduceFailedLayer;
    }
    // Digits only; an empty text or one beyond the integer range is as unusable as any other.
    int value = 0;
    // `from_chars` alone would accept a minus sign and stop quietly at the first other character,
    // so the digit check is what refuses "-3" and "12a". Both give the default, as does a number
    // too large for an int.
    const char* end = name.data() + name.size();
    const bool digits = !name.empty() && std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; });
    if (digits && std::from_chars(name.data(), end, value).ec == std::errc()) return value;
    return kDefaultBoundLayer;
}

void PreloadStrategyCombination::_endPass() {
    hasNext = false;
    _endTime = base::WallClock::nowMs();
    _sendAdRequestAnalyticsEvent(_lastResult);
}

void PreloadStrategyCombination::_sendAdRequestAnalyticsEvent(bool success) {
    auto* statistics = TarvennAdStatistics::getInstance();
    // History prices and the show count are asked at the end of the pass, not at its start. The
    // layer texts are empty when no link recorded a request.
    const std::map<std::string, std::string> properties{
        {"show_count", std::to_string(statistics->queryAdShowCount(showType))},
        {"involved_layers", _involvedLayers},
        {"involved_layer_status", _involvedLayerStatus},
        {"country", AdWorthUtils::getInstance()->getCountry()},
        {"today_top_three_max_ecpm", std::to_string(statistics->getMaxPriceOfTodayBeginAdShow(showType, kBeginShows))},
        {"history_top_max_ecpm", std::to_string(statistics->getMaxPriceOfBeginAdShow(showType, kBeginShows))},
        {"platform", poolName},
        {"ad_show_type", showTypeUpperName(showType)},
        {"final_request_result", success ? "success" : "failed"},
        {"strategy_type", "combination"},
        {"strategy_start_time", std::to_string(_startTime)},
        {"strategy_end_time", std::to_string(_endTime)},
        {"strategy_duration_ms", std::to_string(_endTime - _startTime)},
    };
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onVuzANACustomEvent("Ad_Request_Analytics_Combination",
                                                                         properties);
}

}  // namespace ad
