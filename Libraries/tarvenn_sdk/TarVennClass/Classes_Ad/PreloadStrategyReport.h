#pragma once

#include <string>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

/// The show type's upper-case name that the strategies' pass events carry: "BANNER", "INTERSTITIAL", "VIDEO", else
/// "Unknown".
inline std::string showTypeUpperName(AdShowType type) {
    switch (type) {
        case BANNER: return "BANNER";
        case INTERSTITIAL: return "INTERSTITIAL";
        case VIDEO: return "VIDEO";
        default: return "Unknown";
    }
}

}  // namespace ad
