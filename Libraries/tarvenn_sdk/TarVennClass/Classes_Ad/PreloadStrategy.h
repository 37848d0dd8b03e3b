#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/RequestInfo.h"

namespace ad {

/// Decides, for one pool, which ad key its preloader requests next and when a pass is over. The pool preloader drives
/// it: `saveDataBeforeStart`, `start` (on a worker when `isNeedSubThread`), then one result per requested key, reading
/// `hasNext` after each. The strategy never calls back; its answers are return values and `hasNext`.
class PreloadStrategy : public engine::Ref {
public:
    virtual void saveDataBeforeStart() = 0;
    virtual void start(float price) = 0;
    virtual std::string getCurrentAdKey() = 0;
    virtual void onAdPreloadSuccess(std::string adKey) = 0;
    virtual void onAdPreloadFailed(std::string adKey) = 0;
    virtual void makeRequestEndInfo(RequestInfo& info) = 0;
    virtual bool isNeedSubThread() = 0;
    /// Only strategies with a floor model act on a newer one.
    virtual void reloadModel() {}

    AdShowType showType = Unknown;
    std::string poolName;
    /// Whether there is a current ad key to request.
    bool hasNext = false;
};

}  // namespace ad
