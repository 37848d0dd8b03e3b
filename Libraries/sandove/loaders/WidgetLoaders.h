/*
 * Declares the loaders of form controls as a small hierarchy. WidgetLoader holds what the controls
 * have in common, and the classes at the ends of the tree create the node and add the properties
 * of their own control. An override that does not know a name calls its direct base, so a property
 * climbs the tree until a class accepts it. A new control should keep to that, or it loses the
 * shared properties.
 */
#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// The base of the loaders of form controls.
class WidgetLoader : public NodeLoader {
protected:
    void onHandlePropTypeIntegerLabeled(const Property& property, int value) override;
};

/// The state and the pictures of a box that can be ticked.
class AbstractCheckButtonLoader : public WidgetLoader {
protected:
    void onHandlePropTypeCheck(const Property& property, bool value) override;
    // Takes the pictures by their position in the list, so a shorter list sets only the first
    // ones.
    void onHandlePropTypeFrameSet(const Property& property, const std::vector<FramePath>& value) override;
};

/// Loads check boxes.
class CheckBoxLoader : public AbstractCheckButtonLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    // Kept apart from the shared box properties because the selector is resolved for a check box.
    void onHandlePropTypeCallbacks(const Property& property, const std::optional<CallbacksData>& value) override;
};

/// Loads sliders, whose size comes from the file and not from their pictures.
class SliderLoader : public WidgetLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeFrameSet(const Property& property, const std::vector<FramePath>& value) override;
    void onHandlePropTypePercent(const Property& property, int value) override;
    // An empty optional is ignored and does not reach the base.
    void onHandlePropTypeCallbacks(const Property& property, const std::optional<CallbacksData>& value) override;
};

/// Loads edit boxes.
class EditBoxLoader : public WidgetLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeString(const Property& property, const std::string& value) override;
    void onHandlePropTypeIntegerLabeled(const Property& property, int value) override;
    void onHandlePropTypeFontTTF(const Property& property, const std::string& value) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
    void onHandlePropTypeFrameSet(const Property& property, const std::vector<FramePath>& value) override;
    void onHandlePropTypeColor4(const Property& property, engine::Color4B value) override;
    void onHandlePropTypeFloatScale(const Property& property, float value) override;
    void onHandlePropTypeFloat(const Property& property, float value) override;
    void onHandlePropTypeInteger(const Property& property, int value) override;
    // Handles the text change and the return event, which share one delegate on the box.
    void onHandlePropTypeCallbacks(const Property& property, const std::optional<CallbacksData>& value) override;
};

}  // namespace sandove
