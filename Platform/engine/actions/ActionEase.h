/*
 * Wraps an inner action and changes the progress it is shown, while the ease alone keeps the time.
 * `ActionInterval::step` turns elapsed time into a linear progress and calls `update`, where the
 * templates put it through their curve before handing it to the inner action's `update`. The inner
 * action's own `step` and `isDone` are not used. The aliases at the end pair each curve with the
 * one that its reverse uses.
 */
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Easing.h"

namespace engine {

/// The base of actions that bend the time of an inner action, whose duration they take.
class ActionEase : public ActionInterval {
public:
    // Without an inner action the duration stays 0, and `initWithAction` has to supply one before
    // the ease is started, updated, cloned or reversed.
    explicit ActionEase(ActionInterval* inner = nullptr) { initWithAction(inner); }
    /// False for no action.
    bool initWithAction(ActionInterval* inner);

    void startWithTarget(Node* target) override;
    void stop() override;
    // The plain base passes progress on unbent; subclasses override this to apply a curve.
    void update(float t) override { _inner->update(t); }

protected:
    // Held by reference count for the life of the ease. Its duration is read once, in
    // `initWithAction`, so a later change to it does not reach the ease.
    RefPtr<ActionInterval> _inner;
};

/// An easing by a fixed curve. `Mirror` is the curve of its reverse.
template <float (*Curve)(float), float (*Mirror)(float) = Curve>
class CurveEase final : public ActionEase {
public:
    using ActionEase::ActionEase;
    /// Null for no action.
    static CurveEase* create(ActionInterval* inner) { return inner ? autoreleased(new CurveEase(inner)) : nullptr; }

    // The inner action is cloned too, because it holds a target and start values of its own and
    // cannot serve two nodes at once.
    CurveEase* clone() const override { return create(_inner->clone()); }
    // Swapping the two curves makes the reverse of a reverse the original type again: `EaseSineIn`
    // gives `EaseSineOut`, which gives `EaseSineIn`. An inner action without a reverse yields null
    // here, through `create`.
    ActionEase* reverse() const override { return CurveEase<Mirror, Curve>::create(_inner->reverse()); }
    // The inner action may be an ease as well; this curve is then applied first and the inner one
    // to its result.
    void update(float t) override { _inner->update(Curve(t)); }
};

/// An easing by a curve with one parameter: the rate of a power curve or the period of an elastic one. A period of 0
/// stands for the usual one.
template <float (*Curve)(float, float), float (*Mirror)(float, float) = Curve>
class TunedEase final : public ActionEase {
public:
    TunedEase(ActionInterval* inner, float parameter) : ActionEase(inner), _parameter(parameter) {}
    /// Null for no action.
    static TunedEase* create(ActionInterval* inner, float parameter) {
        return inner ? autoreleased(new TunedEase(inner, parameter)) : nullptr;
    }

    TunedEase* clone() const override { return create(_inner->clone(), _parameter); }
    // The parameter goes over unchanged: an `EaseIn` of rate 2 becomes an `EaseOut` of rate 2. An
    // alias that names one curve, such as `EaseInOut`, is its own mirror and keeps its type.
    ActionEase* reverse() const override { return TunedEase<Mirror, Curve>::create(_inner->reverse(), _parameter); }
    void update(float t) override { _inner->update(Curve(t, _parameter)); }

private:
    float _parameter;
};

using EaseIn = TunedEase<easing::powerIn, easing::powerOut>;
using EaseOut = TunedEase<easing::powerOut, easing::powerIn>;
using EaseInOut = TunedEase<easing::powerInOut>;
using EaseElasticIn = TunedEase<easing::elasticIn, easing::elasticOut>;
using EaseElasticOut = TunedEase<easing::elasticOut, easing::elasticIn>;
using EaseElasticInOut = TunedEase<easing::elasticInOut>;
using EaseBounceIn = CurveEase<easing::bounceIn, easing::bounceOut>;
using EaseBounceOut = CurveEase<easing::bounceOut, easing::bounceIn>;
using EaseBounceInOut = CurveEase<easing::bounceInOut>;
using EaseBackIn = CurveEase<easing::backIn, easing::backOut>;
using EaseBackOut = CurveEase<easing::backOut, easing::backIn>;
using EaseBackInOut = CurveEase<easing::backInOut>;
using EaseSineIn = CurveEase<easing::sineIn, easing::sineOut>;
using EaseSineOut = CurveEase<easing::sineOut, easing::sineIn>;
using EaseSineInOut = CurveEase<easing::sineInOut>;
using EaseExponentialIn = CurveEase<easing::exponentialIn, easing::exponentialOut>;
using EaseExponentialOut = CurveEase<easing::exponentialOut, easing::exponentialIn>;
using EaseExponentialInOut = CurveEase<easing::exponentialInOut>;
using EaseCircularIn = CurveEase<easing::circularIn, easing::circularOut>;
using EaseCircularOut = CurveEase<easing::circularOut, easing::circularIn>;
using EaseCircularInOut = CurveEase<easing::circularInOut>;
using EaseQuadraticIn = CurveEase<easing::quadraticIn, easing::quadraticOut>;
using EaseQuadraticOut = CurveEase<easing::quadraticOut, easing::quadraticIn>;
using EaseQuadraticInOut = CurveEase<easing::quadraticInOut>;
using EaseCubicIn = CurveEase<easing::cubicIn, easing::cubicOut>;
using EaseCubicOut = CurveEase<easing::cubicOut, easing::cubicIn>;
using EaseCubicInOut = CurveEase<easing::cubicInOut>;
using EaseQuarticIn = CurveEase<easing::quarticIn, easing::quarticOut>;
using EaseQuarticOut = CurveEase<easing::quarticOut, easing::quarticIn>;
using EaseQuarticInOut = CurveEase<easing::quarticInOut>;
using EaseQuinticIn = CurveEase<easing::quinticIn, easing::quinticOut>;
using EaseQuinticOut = CurveEase<easing::quinticOut, easing::quinticIn>;
using EaseQuinticInOut = CurveEase<easing::quinticInOut>;

}  // namespace engine
