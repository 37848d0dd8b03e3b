#pragma once

namespace ad {

/// Why a server-bid token cycle started. Each server bidder keeps the reason of its latest token request, and Google
/// bid points send it as "timing".
enum RequestTiming : int {
    TIMING_INTERSTITIAL_SHOWN = 3,
    TIMING_INTERSTITIAL_SHOW_FAILED = 4,
    TIMING_START = 9,
    TIMING_SCHEDULED = 10,
};

}  // namespace ad
