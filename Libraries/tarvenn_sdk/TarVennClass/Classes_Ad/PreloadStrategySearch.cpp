/*
 * Builds the searches' key list, with eCPMs looked up once at creation, and keeps the access
 * records as two parallel lists, where entry i of each describes the same request.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategySearch.h"

#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"

namespace ad {

void PreloadStrategySearch::_initKeys(AdShowType type, const std::string& pool,
                                      const std::vector<std::string>& adKeys) {
    showType = type;
    poolName = pool;
    _keys.clear();
    for (const auto& key : adKeys) _keys.emplace_back(key, AdWorthUtils::getInstance()->getEcpmForAdKey(key));
}

// Both lists grow together or not at all. Index 0 is stored as layer 1.
void PreloadStrategySearch::_recordAccess(int index, int status) {
    if (!_inList(index)) return;
    _accessedLayers.push_back(index + 1);
    _accessStatuses.push_back(status);
}

void PreloadStrategySearch::_updateLastAccessStatus(int status) {
    if (!_accessStatuses.empty()) _accessStatuses.back() = status;
}

void PreloadStrategySearch::_clearAccess() {
    _accessedLayers.clear();
    _accessStatuses.clear();
}

}  // namespace ad
