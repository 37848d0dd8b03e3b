#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

class AdPoolPreloader;

/// A named, ordered list of waterfall ad units of one show type, preloaded by its strategy's pool preloader.
class AdPool : public engine::Ref {
public:
    static AdPool* create(const std::string& name);
    ~AdPool() override;

    std::string name;
    AdShowType showType = Unknown;
    /// The "ad_unit_list" ids in file order; the strategies index into it.
    std::vector<std::string> adKeys;
    /// Retained. Null when the pool's strategy name was missing or unknown: such a pool preloads nothing.
    AdPoolPreloader* poolPreloader = nullptr;
    /// Shows since a unit of this pool was last shown.
    int showsSinceWin = 0;

    /// Takes the pool's existing adapters out of play: each becomes Unavailable, and the flow log says so.
    void resestAdapterState();

private:
    AdPool() = default;
};

/// One ad unit of one pool, at its position in the pool's list.
class AdPoolItem : public engine::Ref {
public:
    static AdPoolItem* create(const std::string& adUnitId, const std::string& poolName, int index);

    std::string adUnitId;
    std::string poolName;
    int index = 0;

private:
    AdPoolItem() = default;
};

}  // namespace ad
