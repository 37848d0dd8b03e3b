/*
 * Feeds arbitrary bytes to the binary reader and runs whatever it accepts through skin changes and
 * two animation tracks. Only a crash or the trap counts as a failure.
 */
#include <cstdint>
#include <string_view>

#include "base/Log.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonBinary.h"

/// Any bytes either are refused with a reason, or give data that every animation can play over without reading out of
/// range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    base::setLogSink([](base::LogLevel, std::string_view) {});
    const auto skeletonData = skeleton::SkeletonBinary::read({reinterpret_cast<const char*>(data), size}, "fuzz.skel");
    if (!skeletonData) {
        // nullptr is a valid answer only if lastError() says why.
        if (skeleton::SkeletonBinary::lastError().empty()) __builtin_trap();
        return 0;
    }
    skeleton::Skeleton pose(*skeletonData);
    skeleton::AnimationStateData mixes(*skeletonData);
    mixes.defaultMix = 0.1f;
    skeleton::AnimationState state(mixes);
    for (const auto& skin : skeletonData->skins) pose.setSkin(skin.name);
    for (const auto& animation : skeletonData->animations) {
        state.setAnimation(0, animation.get(), true);
        state.addAnimation(1, animation.get(), false, 0);
        // With the 0.1 s default mix, from the second animation on, 0.05 s falls inside a fade and
        // the next 0.5 s ends it.
        for (const float step : {0.f, 0.05f, 0.5f, 3.f}) {
            state.update(step);
            state.apply(pose);
            pose.updateWorldTransform();
        }
    }
    return 0;
}
