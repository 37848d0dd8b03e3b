#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAd.h"

/// The house ads of a table-view placement, such as a strip of icons after a level.
class TarvennTableViewAdController {
public:
    static TarvennTableViewAdController* getInstance();

    /// Makes the placement's list, which asks for its update when a device id is stored.
    void init(const std::string& placement);
    /// Does nothing before `init` or with an empty id.
    void firstRequestAd(const std::string& deviceId);
    TarvennAd* getTarvenn() const { return _ad.get(); }

private:
    TarvennTableViewAdController() = default;

    std::unique_ptr<TarvennAd> _ad;
    /// The lists of earlier `init`s: a house interstitial opened from one may still hold it.
    std::vector<std::unique_ptr<TarvennAd>> _earlier;
};
