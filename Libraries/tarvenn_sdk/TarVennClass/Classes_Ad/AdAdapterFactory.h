#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

class AdAdapter;

/// Keeps the one adapter of every ad unit id for the life of the process. The first creation decides a unit's ad
/// type and platform word; a later configuration that lists the id elsewhere gets the same adapter. Main thread only.
class AdAdapterFactory : public engine::Ref {
public:
    static AdAdapterFactory* getInstance();

    /// Never creates.
    AdAdapter* getAdapter(const std::string& adUnitId) const;
    /// A waterfall unit: its id is also its ad key, and the pool name its platform word.
    AdAdapter* getOrCreateAdapter(AdShowType showType, const std::string& adUnitId, const std::string& poolName);
    AdAdapter* getOrCreateBidderAdapter(AdType type, const std::string& adUnitId, const std::string& adKey,
                                        const std::string& platform);
    /// The ad type of a pool's platform word for a show type; AdType_Unknown for a word or show type it does not know.
    static AdType adTypeForPlatform(AdShowType showType, const std::string& platform);

private:
    AdAdapterFactory() = default;
    AdAdapter* _register(const std::string& adUnitId, AdAdapter* adapter);

    std::map<std::string, engine::RefPtr<AdAdapter>> _adapters;
};

}  // namespace ad
