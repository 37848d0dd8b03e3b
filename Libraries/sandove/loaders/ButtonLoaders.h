/*
 * Declares a chain of loaders for controls, in which each class overrides the handlers for the
 * value types where it adds property names. ControlLoader covers what all controls share and
 * PushControlLoader what both kinds of button share; the two classes at the end also say which
 * node to create. An override has to pass on names it doesn't know, or the properties of its
 * parent classes stop working for its nodes.
 */
#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// The base of the loaders of controls.
class ControlLoader : public NodeLoader {
protected:
    void onHandlePropTypeCheck(const Property& property, bool value) override;
    // Besides connecting the action, this renames the node after the selector.
    void onHandlePropTypeBlockControl(const Property& property, const BlockControlData& value) override;
};

/// The properties of every button.
class PushControlLoader : public ControlLoader {
protected:
    void onHandlePropTypeCheck(const Property& property, bool value) override;
    void onHandlePropTypeSize(const Property& property, Size value) override;
    // VUZNodeButtonLoader overrides this again and still relies on it for "scaleRatio".
    void onHandlePropTypeFloat(const Property& property, float value) override;
};

/// Loads buttons with a title and a background. Names end in "|1", "|2" or "|3" for normal, highlighted or disabled.
class ControlButtonLoader : public PushControlLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeString(const Property& property, const std::string& value) override;
    void onHandlePropTypeFontTTF(const Property& property, const std::string& value) override;
    void onHandlePropTypeFloatScale(const Property& property, float value) override;
    void onHandlePropTypeColor3(const Property& property, engine::Color3B value) override;
    void onHandlePropTypeSpriteFrame(const Property& property, engine::SpriteFrame* value) override;
    void onHandlePropTypePoint(const Property& property, Vec2 value) override;
    void onHandlePropTypeLocalization(const Property& property, const engine::LocalizationModel& value) override;
    // This and the handler above may run in either order; an enabled V2 model decides the normal
    // title.
    void onHandlePropTypeLocalizationV2(const Property& property, const engine::LocalizationModelV2& value) override;
};

/// Loads buttons whose children are their looks.
class VUZNodeButtonLoader : public PushControlLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
    void onHandlePropTypeFloat(const Property& property, float value) override;
    // Handles the sounds for a touch going down and for one released inside.
    void onHandlePropTypeWise(const Property& property, const WiseEventData& value) override;
};

}  // namespace sandove
