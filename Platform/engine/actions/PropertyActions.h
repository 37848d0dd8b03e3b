#pragma once

#include <functional>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

/// The base of actions that take a property of up to three numbers from the value that it has when they start to an end
/// value.
class PropertyAction : public ActionInterval {
public:
    PropertyAction(float duration, const Vec3& argument) : ActionInterval(duration), _argument(argument) {}
    void startWithTarget(Node* target) override;
    void update(float t) final;

protected:
    virtual Vec3 read() const = 0;
    virtual void write(const Vec3& value) = 0;
    virtual Vec3 endValue(const Vec3& /*start*/) const { return _argument; }

    const Vec3 _argument;

private:
    Vec3 _start{0};
    Vec3 _end{0};
};

/// Scales to a factor. The one-factor form also scales z; the two-factor form takes z to 1.
class ScaleTo final : public PropertyAction {
public:
    using PropertyAction::PropertyAction;
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale, scale); }
    static ScaleTo* create(float duration, float x, float y, float z = 1) {
        return autoreleased(new ScaleTo(duration, Vec3(x, y, z)));
    }
    ScaleTo* clone() const override { return autoreleased(new ScaleTo(_duration, _argument)); }

private:
    Vec3 read() const override;
    void write(const Vec3& value) override;
};

/// Turns clockwise by an angle in degrees.
class RotateBy : public PropertyAction {
public:
    using PropertyAction::PropertyAction;
    static RotateBy* create(float duration, float angle) { return autoreleased(new RotateBy(duration, Vec3(angle))); }
    RotateBy* clone() const override { return create(_duration, _argument.x); }
    RotateBy* reverse() const override { return create(_duration, -_argument.x); }

private:
    Vec3 read() const override;
    void write(const Vec3& value) override;
    Vec3 endValue(const Vec3& start) const override { return start + _argument; }
};

/// Turns to an angle in degrees, the shorter way round.
class RotateTo final : public RotateBy {
public:
    using RotateBy::RotateBy;
    static RotateTo* create(float duration, float angle) { return create(duration, angle, angle); }
    static RotateTo* create(float duration, float skewX, float skewY) {
        return autoreleased(new RotateTo(duration, Vec3(skewX, skewY, 0)));
    }
    RotateTo* clone() const override { return create(_duration, _argument.x, _argument.y); }
    RotateTo* reverse() const override { return nullptr; }

private:
    Vec3 endValue(const Vec3& start) const override;
};

/// Skews to two angles in degrees.
class SkewTo final : public PropertyAction {
public:
    using PropertyAction::PropertyAction;
    static SkewTo* create(float duration, float x, float y) {
        return autoreleased(new SkewTo(duration, Vec3(x, y, 0)));
    }
    SkewTo* clone() const override { return create(_duration, _argument.x, _argument.y); }

private:
    Vec3 read() const override;
    void write(const Vec3& value) override;
};

/// Fades to an opacity.
class FadeTo final : public PropertyAction {
public:
    using PropertyAction::PropertyAction;
    static FadeTo* create(float duration, uint8_t opacity) { return autoreleased(new FadeTo(duration, Vec3(opacity))); }
    FadeTo* clone() const override { return autoreleased(new FadeTo(_duration, _argument)); }

private:
    Vec3 read() const override;
    void write(const Vec3& value) override;
};

/// Fades to opaque.
struct FadeIn {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 255); }
};

/// Fades to invisible.
struct FadeOut {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 0); }
};

/// Changes to a colour.
class TintTo final : public PropertyAction {
public:
    using PropertyAction::PropertyAction;
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
        return autoreleased(new TintTo(duration, Vec3(red, green, blue)));
    }
    static TintTo* create(float duration, const Color3B& color) { return create(duration, color.r, color.g, color.b); }
    TintTo* clone() const override { return autoreleased(new TintTo(_duration, _argument)); }

private:
    Vec3 read() const override;
    void write(const Vec3& value) override;
};

/// Takes a number from one value to another and hands it to a callback on every step.
class ActionFloat final : public ActionInterval {
public:
    using Callback = std::function<void(float)>;
    ActionFloat(float duration, float from, float to, Callback callback)
        : ActionInterval(duration), _from(from), _to(to), _callback(std::move(callback)) {}
    static ActionFloat* create(float duration, float from, float to, Callback callback) {
        return autoreleased(new ActionFloat(duration, from, to, std::move(callback)));
    }
    ActionFloat* clone() const override { return create(_duration, _from, _to, _callback); }
    ActionFloat* reverse() const override { return create(_duration, _to, _from, _callback); }
    void update(float t) override;

private:
    float _from;
    float _to;
    Callback _callback;
};

}  // namespace engine
