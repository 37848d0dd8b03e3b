#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace sandove {

/// A value at one time of a track or channel, and the way from there to the next keyframe.
class VUZKeyframe : public engine::Ref {
public:
    /// Scene files hold these by number.
    // clang-format off
    enum class EasingType : int32_t {
        Instant, Linear,
        RateIn, RateOut, RateInOut,
        ElasticIn, ElasticOut, ElasticInOut,
        BounceIn, BounceOut, BounceInOut,
        BackIn, BackOut, BackInOut,
        SineIn, SineOut, SineInOut,
        ExponentialIn, ExponentialOut, ExponentialInOut,
        CircularIn, CircularOut, CircularInOut,
        QuadraticIn, QuadraticOut, QuadraticInOut,
        CubicIn, CubicOut, CubicInOut,
        QuarticIn, QuarticOut, QuarticInOut,
        QuinticIn, QuinticOut, QuinticInOut,
        Bezier,
    };
    // clang-format on
    /// The rate or period in the first; or the two control points of a Bézier curve.
    using EasingOptions = std::array<float, 4>;

    explicit VUZKeyframe(float time = 0, engine::Value value = {}, EasingType easing = EasingType::Instant)
        : _value(std::move(value)), _time(time), _easingType(easing) {}

    const engine::Value& getValue() const { return _value; }
    void setValue(engine::Value value) { _value = std::move(value); }
    /// The frame that the value of a sprite-frame keyframe names.
    engine::Ref* getObject() const { return _object; }
    void setObject(engine::Ref* object) { _object = object; }
    /// Seconds from the start of the timeline.
    float getTime() const { return _time; }
    void setTime(float time) { _time = time; }
    EasingType getEasingType() const { return _easingType; }
    void setEasingType(EasingType type) { _easingType = type; }
    const EasingOptions& getEasingOpt() const { return _easingOptions; }
    void setEasingOpt(const EasingOptions& options) { _easingOptions = options; }
    /// Evenly spaced points of a curved path to the next position; none for a straight one.
    const std::vector<engine::Vec2>& getEqualPoints() const { return _equalPoints; }
    void setEqualPoints(std::vector<engine::Vec2> points) { _equalPoints = std::move(points); }

private:
    engine::Value _value;
    engine::RefPtr<engine::Ref> _object;
    float _time;
    EasingType _easingType;
    EasingOptions _easingOptions{};
    std::vector<engine::Vec2> _equalPoints;
};

/// In time order.
using Keyframes = std::vector<engine::RefPtr<VUZKeyframe>>;

}  // namespace sandove
