#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"

namespace ad {

/// The user's lifetime ad value and ad-show count, in total and per ad key, kept across launches. Every shown ad is
/// booked here once, before anything else hears of it. Main thread only.
class AdWorthDataUtils : public engine::Ref {
public:
    /// The first call loads the stored figures.
    static AdWorthDataUtils* getInstance();

    /// Books one shown ad. A value of 0 or below still counts as a show.
    void addUserTotalAdWorthForAdType(const std::string& adKey, float worth);

    float getUserTotalAdWorth() const { return _totalAdWorth; }
    /// A key never booked reads as 0, and is stored with 0 at the next booking.
    float getUserTotalAdWorthForAdKey(const std::string& adKey) { return _worthByAdKey[adKey]; }
    int getUserTotalAdShow() const { return _totalAdShow; }
    /// The same for the count.
    int getUserTotalAdShowForKey(const std::string& adKey) { return _showCountByAdKey[adKey]; }

private:
    AdWorthDataUtils();

    float _totalAdWorth = 0;
    std::map<std::string, float> _worthByAdKey;
    int _totalAdShow = 0;
    std::map<std::string, int> _showCountByAdKey;
};

}  // namespace ad
