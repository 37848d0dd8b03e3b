#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategy.h"

namespace ad {

/// The common ground of the searches over a pool's key list by position: the keys with their eCPM, the position to
/// request now, and the pass's access records that a combination reads once a search has ended. The searches keep
/// nothing between passes and never need a worker thread.
class PreloadStrategySearch : public PreloadStrategy {
public:
    void saveDataBeforeStart() override {}
    void makeRequestEndInfo(RequestInfo&) override {}
    bool isNeedSubThread() override { return false; }

    /// Position + 1 of every key requested in this pass, so 1 is the first key.
    const std::vector<int>& accessedLayers() const { return _accessedLayers; }
    /// 1 where that request loaded, 0 otherwise.
    const std::vector<int>& accessStatuses() const { return _accessStatuses; }

protected:
    void _initKeys(AdShowType type, const std::string& pool, const std::vector<std::string>& adKeys);
    int _keyCount() const { return static_cast<int>(_keys.size()); }
    bool _inList(int index) const { return index >= 0 && index < _keyCount(); }
    /// Positions outside the list are not recorded.
    void _recordAccess(int index, int status);
    void _updateLastAccessStatus(int status);
    void _clearAccess();

    /// (ad key, eCPM at creation) in list order; the searches use only the positions.
    std::vector<std::pair<std::string, float>> _keys;
    int _currentIdx = 0;
    std::vector<int> _accessedLayers;
    std::vector<int> _accessStatuses;
};

}  // namespace ad
