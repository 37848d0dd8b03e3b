/*
 * Declares a loader that creates the timer node and overrides just the property kinds in which a
 * timer has names of its own; other kinds stay with NodeLoader.
 */
#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// Loads progress bars and clock sweeps.
class ProgressTimerLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeIntegerLabeled(const Property& property, int value) override;
    void onHandlePropTypePoint(const Property& property, Vec2 value) override;
    void onHandlePropTypeFloat(const Property& property, float value) override;
    void onHandlePropTypeSpriteFrame(const Property& property, engine::SpriteFrame* value) override;
};

}  // namespace sandove
