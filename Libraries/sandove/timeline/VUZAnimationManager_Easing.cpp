#include "base/Log.h"
#include "engine/actions/Actions.h"
#include "sandove/actions/Easings.h"
#include "sandove/timeline/VUZAnimationManager.h"

namespace sandove {

using namespace engine;

namespace {

using Options = VUZKeyframe::EasingOptions;

ActionInterval* linear(ActionInterval* action, const Options&) {
    return action;
}

template <typename Ease>
ActionInterval* plain(ActionInterval* action, const Options&) {
    return Ease::create(action);
}

template <typename Ease>
ActionInterval* tuned(ActionInterval* action, const Options& options) {
    return Ease::create(action, options[0]);
}

/// Files leave the period out as 0, which stands for the usual period of every elastic form, the in-out one included.
template <typename Ease>
ActionInterval* elastic(ActionInterval* action, const Options& options) {
    constexpr float kUsualPeriod = 0.3f;
    return Ease::create(action, options[0] == 0 ? kUsualPeriod : options[0]);
}

ActionInterval* bezier(ActionInterval* action, const Options& options) {
    auto* ease = EaseBezierByTimeAction::create(action);
    ease->setBezierParamer(options[0], options[1], options[2], options[3]);
    return ease;
}

// In the order of VUZKeyframe::EasingType.
// clang-format off
constexpr std::array kEasings = {
    plain<VUZEaseInstant>,    linear,
    tuned<EaseIn>,            tuned<EaseOut>,            tuned<EaseInOut>,
    elastic<EaseElasticIn>,   elastic<EaseElasticOut>,   elastic<EaseElasticInOut>,
    plain<EaseBounceIn>,      plain<EaseBounceOut>,      plain<EaseBounceInOut>,
    plain<EaseBackIn>,        plain<EaseBackOut>,        plain<EaseBackInOut>,
    plain<EaseSineIn>,        plain<EaseSineOut>,        plain<EaseSineInOut>,
    plain<EaseExponentialIn>, plain<EaseExponentialOut>, plain<EaseExponentialInOut>,
    plain<EaseCircularIn>,    plain<EaseCircularOut>,    plain<EaseCircularInOut>,
    plain<EaseQuadraticIn>,   plain<EaseQuadraticOut>,   plain<EaseQuadraticInOut>,
    plain<EaseCubicIn>,       plain<EaseCubicOut>,       plain<EaseCubicInOut>,
    plain<EaseQuarticIn>,     plain<EaseQuarticOut>,     plain<EaseQuarticInOut>,
    plain<EaseQuinticIn>,     plain<EaseQuinticOut>,     plain<EaseQuinticInOut>,
    bezier,
};
// clang-format on
static_assert(kEasings.size() == static_cast<size_t>(VUZKeyframe::EasingType::Bezier) + 1);

}  // namespace

ActionInterval* VUZAnimationManager::getEaseAction(ActionInterval* action, VUZKeyframe::EasingType type,
                                                   const Options& options) {
    if (!action || dynamic_cast<Sequence*>(action)) return action;
    if (const auto index = static_cast<size_t>(type); index < kEasings.size()) return kEasings[index](action, options);
    base::logWarning("VUZReader: Unknown easing type {}", static_cast<int>(type));
    return action;
}

}  // namespace sandove
