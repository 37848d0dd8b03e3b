#include "desktop/FramePacer.h"

#include <algorithm>
#include <utility>

namespace desktop {
namespace {

/// A frame may be made this fraction of its length early. Without it, a display that refreshes at the frame rate would
/// get no frame and then two whenever its timing jitters.
constexpr double kEarliness = 0.25;

}  // namespace

int FramePacer::takeDueFrames(double now, double interval) {
    _owed = std::min(_owed + now - std::exchange(_last, now), kMostFramesAtOnce * interval);
    if (_owed < interval * (1 - kEarliness)) return 0;
    // Any frame after the first must be fully due, so jitter has a band in which it changes nothing.
    const int frames = std::max(1, static_cast<int>(_owed / interval + 1e-9));
    _owed -= frames * interval;
    return frames;
}

void FramePacer::restart(double now) {
    _last = now;
    _owed = 0;
}

}  // namespace desktop
