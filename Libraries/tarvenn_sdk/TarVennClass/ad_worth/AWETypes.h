#pragma once

#include <map>
#include <string>
#include <unordered_map>

namespace ad::event {

/// The day basis of a value-event figure.
enum TimeType : int {
    /// Whole UTC days since the first launch, 0 on the first day.
    UTC = 0,
    /// 24-hour periods since the first launch, counted from 1.
    LOCAL = 1,
    /// Whole UTC days since the install time that the platform reports.
    UTC_INSTALL = 2,
};

/// The send points at which value events are tried.
enum AWESendingTime : int {
    /// Every tick of the manager's 3-second timer.
    update = 0,
    /// At game start and on a tick, when the UTC day index since the first launch has changed.
    dayFirstLogin = 1,
    gameStart = 2,
    /// An interstitial has been handed over for showing.
    interShow = 3,
    /// An interstitial has passed the show gates.
    interShouldShow = 4,
    /// The show callback of any ad.
    adShow = 5,
};

/// Their names in the value-event file, exactly.
const std::map<std::string, TimeType>& timeTypeNames();
const std::unordered_map<std::string, AWESendingTime>& sendingTimeNames();

}  // namespace ad::event
