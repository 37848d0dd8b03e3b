#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Math.h"

namespace engine {

/// The base of actions that move their target along a path. Movements add up: whatever else moves the target in the
/// meantime shifts the rest of the path.
class PathAction : public ActionInterval {
public:
    using ActionInterval::ActionInterval;
    void startWithTarget(Node* target) override;
    void update(float t) final;

protected:
    /// The way from the start of the path to its point at progress `t`.
    virtual Vec3 offsetAt(float t) const = 0;

private:
    Vec3 _origin{0};
    Vec3 _lastPosition{0};
};

/// Moves in a straight line by an offset.
class MoveBy : public PathAction {
public:
    MoveBy(float duration, const Vec3& delta) : PathAction(duration), _delta(delta) {}
    static MoveBy* create(float duration, const Vec3& delta) { return autoreleased(new MoveBy(duration, delta)); }
    static MoveBy* create(float duration, const Vec2& delta) { return create(duration, Vec3(delta, 0)); }
    MoveBy* clone() const override { return create(_duration, _delta); }
    MoveBy* reverse() const override { return create(_duration, -_delta); }

protected:
    Vec3 offsetAt(float t) const override { return _delta * t; }

    Vec3 _delta;
};

/// Moves in a straight line to a position. A 2D position leaves z as it is.
class MoveTo final : public MoveBy {
public:
    MoveTo(float duration, const Vec3& end, bool movesZ) : MoveBy(duration, Vec3(0)), _end(end), _movesZ(movesZ) {}
    static MoveTo* create(float duration, const Vec3& end) { return autoreleased(new MoveTo(duration, end, true)); }
    static MoveTo* create(float duration, const Vec2& end) {
        return autoreleased(new MoveTo(duration, Vec3(end, 0), false));
    }
    MoveTo* clone() const override { return autoreleased(new MoveTo(_duration, _end, _movesZ)); }
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec3 _end;
    bool _movesZ;
};

/// Moves by an offset in a number of parabolic hops.
class JumpBy : public PathAction {
public:
    JumpBy(float duration, const Vec2& delta, float height, int jumps)
        : PathAction(duration), _delta(delta), _height(height), _jumps(jumps) {}
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps) {
        return autoreleased(new JumpBy(duration, delta, height, jumps));
    }
    JumpBy* clone() const override { return create(_duration, _delta, _height, _jumps); }
    JumpBy* reverse() const override { return create(_duration, -_delta, _height, _jumps); }

protected:
    Vec3 offsetAt(float t) const override;

    Vec2 _delta;
    float _height;
    int _jumps;
};

/// Moves to a position in a number of parabolic hops.
class JumpTo final : public JumpBy {
public:
    JumpTo(float duration, const Vec2& end, float height, int jumps)
        : JumpBy(duration, end, height, jumps), _end(end) {}
    static JumpTo* create(float duration, const Vec2& end, float height, int jumps) {
        return autoreleased(new JumpTo(duration, end, height, jumps));
    }
    JumpTo* clone() const override { return create(_duration, _end, _height, _jumps); }
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 _end;
};

/// A cubic Bézier curve, less its start point.
struct BezierConfig {
    Vec2 controlPoint1{0};
    Vec2 controlPoint2{0};
    Vec2 endPosition{0};

    /// The same curve, measured from `origin`.
    BezierConfig relativeTo(const Vec2& origin) const {
        return {controlPoint1 - origin, controlPoint2 - origin, endPosition - origin};
    }
};

/// Moves along a cubic Bézier curve whose points are offsets from the start.
class BezierBy : public PathAction {
public:
    BezierBy(float duration, const BezierConfig& curve) : PathAction(duration), _curve(curve) {}
    static BezierBy* create(float duration, const BezierConfig& curve) {
        return autoreleased(new BezierBy(duration, curve));
    }
    BezierBy* clone() const override { return create(_duration, _curve); }
    BezierBy* reverse() const override;

protected:
    Vec3 offsetAt(float t) const override;

    BezierConfig _curve;
};

/// Moves along a cubic Bézier curve whose points are positions in the parent.
class BezierTo final : public BezierBy {
public:
    BezierTo(float duration, const BezierConfig& curve) : BezierBy(duration, curve), _absoluteCurve(curve) {}
    static BezierTo* create(float duration, const BezierConfig& curve) {
        return autoreleased(new BezierTo(duration, curve));
    }
    BezierTo* clone() const override { return create(_duration, _absoluteCurve); }
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    BezierConfig _absoluteCurve;
};

}  // namespace engine
