#pragma once

#include "engine/actions/PropertyActions.h"
#include "engine/scene/Node.h"

namespace sandove {

/// Takes one of a node's angles to a value. Unlike the engine's RotateTo it goes the whole way, so it can spin.
template <float (engine::Node::*Get)() const, void (engine::Node::*Set)(float)>
class AngleTo final : public engine::PropertyAction {
public:
    using PropertyAction::PropertyAction;
    static AngleTo* create(float duration, float degrees) {
        return engine::autoreleased(new AngleTo(duration, engine::Vec3(degrees)));
    }
    AngleTo* clone() const override { return create(_duration, _argument.x); }

private:
    engine::Vec3 read() const override { return engine::Vec3((_target->*Get)()); }
    void write(const engine::Vec3& value) override { (_target->*Set)(value.x); }
};

using VUZRotateTo = AngleTo<&engine::Node::getRotation, &engine::Node::setRotation>;
using VUZRotateXTo = AngleTo<&engine::Node::getRotationSkewX, &engine::Node::setRotationSkewX>;
using VUZRotateYTo = AngleTo<&engine::Node::getRotationSkewY, &engine::Node::setRotationSkewY>;

}  // namespace sandove
