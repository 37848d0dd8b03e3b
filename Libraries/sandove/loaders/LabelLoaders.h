#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// The properties of every label. Texts are set as keys, so that they follow the language.
class LabelLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeBlendFunc(const Property& property, engine::BlendFunc value) override;
    void onHandlePropTypeText(const Property& property, const std::string& value) override;
    void onHandlePropTypeLocalization(const Property& property, const engine::LocalizationModel& value) override;
    void onHandlePropTypeLocalizationV2(const Property& property, const engine::LocalizationModelV2& value) override;
    void onHandlePropTypeIntegerLabeled(const Property& property, int value) override;
    void onHandlePropTypeSize(const Property& property, Size value) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
};

/// Loads labels in a bitmap font. It passes over the editor's settings for the font that stands in for it.
class LabelBMFontLoader : public LabelLoader {
protected:
    void onHandlePropTypeFntFile(const Property& property, const std::string& value) override;
    void onHandlePropTypeFloat(const Property& property, float value) override;
    void onHandlePropTypeFontI18n(const Property& property, const engine::LocalizationFonts& value) override;
    void onHandlePropTypeFontOptConfig(const Property& property, const engine::FontOptConfig& value) override;
    void onHandlePropTypeSeparatorCheck(const Property& property, bool value) override;
    void onHandlePropTypeFontTTF(const Property& property, const std::string& value) override;
    void onHandlePropTypeFloatScale(const Property& property, float value) override;
    void onHandlePropTypeColor3(const Property& property, engine::Color3B value) override;
    void onHandlePropTypeByte(const Property& property, uint8_t value) override;
};

/// Loads labels in a TrueType file or a system font. "fontSize" sizes the label's own font, of either kind.
class LabelTTFLoader : public LabelLoader {
protected:
    void onHandlePropTypeFontTTF(const Property& property, const std::string& value) override;
    void onHandlePropTypeFloatScale(const Property& property, float value) override;
};

}  // namespace sandove
