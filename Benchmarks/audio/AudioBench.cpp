#include "audio/Sound.h"
#include "audio/VuzWise.h"
#include "base/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "support/Figure.h"
#include "support/reference/ReferenceFrame.h"

namespace {

constexpr float kFrame = 1.0f / 60;
/// About what a busy frame of play posts: a shot, its burst, falls and a bounce.
const char* const kFrameEvents[] = {"Sound_Bubble_Shoot", "sfx_bubble_pop_00", "Ball_drop_v3", "Ball_bump_v3",
                                    "Ball_hit_v3"};

VuzWise* service() {
    engine::FileUtils::getInstance()->addSearchPath("bin/res_sound", true);
    return VuzWise::getInstance();
}

/// Posts, then lets a frame pass, so that what ended is reported and forgotten.
void playFrames(int posts) {
    for (int i = 0; i < posts; ++i) {
        Sound::shared()->postEvent(kFrameEvents[i % std::size(kFrameEvents)], true);
        if (i % std::size(kFrameEvents) == 0) {
            base::MonotonicClock::advance(kFrame);
            engine::Scheduler::getInstance()->update(kFrame);
        }
    }
}

const bench::Figure memory("heap after 100,000 posts against after 10,000", bench::atMost(1.02), [] {
    service();
    playFrames(10'000);
    const auto settled = static_cast<double>(bench::heapBytesInUse());
    playFrames(90'000);
    return static_cast<double>(bench::heapBytesInUse()) / settled;
});

const bench::Figure post("a post from a loaded bank, in reference frames", bench::atMost(0.05), [] {
    service();
    Sound::shared()->postEvent(kFrameEvents[0], true);
    int turn = 0;
    const double seconds = bench::secondsPerCall([&] {
        Sound::shared()->postEvent(kFrameEvents[turn++ % std::size(kFrameEvents)], true);
        // Keep the number of sounding instances as in play, so that no post finds a crowd.
        if (turn % 8 == 0) {
            base::MonotonicClock::advance(kFrame);
            engine::Scheduler::getInstance()->update(kFrame);
        }
    });
    return seconds / bench::referenceFrameSeconds();
});

}  // namespace
