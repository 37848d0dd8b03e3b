/*
 * Declares the loader that makes a two-layer label and fills it one property at a time. Each
 * override covers one property type and may serve several names, such as the front and the back
 * variant of a font or colour.
 */
#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// Loads two-layer labels.
class VuzLabelLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeBlendFunc(const Property& property, engine::BlendFunc value) override;
    void onHandlePropTypeFntFile(const Property& property, const std::string& value) override;
    void onHandlePropTypeFontI18n(const Property& property, const engine::LocalizationFonts& value) override;
    void onHandlePropTypeText(const Property& property, const std::string& value) override;
    void onHandlePropTypeSize(const Property& property, Size value) override;
    void onHandlePropTypeIntegerLabeled(const Property& property, int value) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
    void onHandlePropTypeFloat(const Property& property, float value) override;
    void onHandlePropTypeColor3(const Property& property, engine::Color3B value) override;
    void onHandlePropTypeByte(const Property& property, uint8_t value) override;
    // Can change the label's string as well as its model, so it overlaps with the text handler
    // above.
    void onHandlePropTypeLocalizationV2(const Property& property, const engine::LocalizationModelV2& value) override;
};

}  // namespace sandove
