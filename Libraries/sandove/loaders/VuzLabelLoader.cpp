/*
 * Builds a VuzLabel and turns the properties of a scene file into calls on it. The property's type
 * selects the handler, and the handler then compares the name to find the setter. Most properties
 * come in a front and a back form, one for each layer of the label. Names that match nothing go on
 * to the same handler of NodeLoader, except for colours, which are rejected.
 */
#include "sandove/loaders/VuzLabelLoader.h"

#include "engine_ext/nodes/VuzLabel.h"
#include "sandove/reader/VUZReader.h"

namespace sandove {

using engine::TextHAlignment;
using engine::TextVAlignment;

engine::Node* VuzLabelLoader::createNode(engine::Node*, VUZReader& reader) {
    auto* label = VuzLabel::create();
    // The merge ID comes from the reader's state at this moment, so it must be read while the
    // label's own node is being created. A failed create returns null without touching the reader.
    if (label) label->setMergeID(reader.getBatchAreaId());
    return label;
}

void VuzLabelLoader::onHandlePropTypeBlendFunc(const Property& property, engine::BlendFunc value) {
    if (property.name == "blendFunc") return property.as<VuzLabel>().setBlendFunc(value);
    NodeLoader::onHandlePropTypeBlendFunc(property, value);
}

void VuzLabelLoader::onHandlePropTypeFntFile(const Property& property, const std::string& value) {
    // The stored font name is not used directly: the reader's getMergedFont turns it into the path
    // that the layer gets. The back layer below goes the same way.
    if (property.name == "frontBMFntFile")
        return property.as<VuzLabel>().setFrontBMFontFilePath(property.reader.getMergedFont(value));
    if (property.name == "backBMFntFile")
        return property.as<VuzLabel>().setBackBMFontFilePath(property.reader.getMergedFont(value));
    NodeLoader::onHandlePropTypeFntFile(property, value);
}

void VuzLabelLoader::onHandlePropTypeFontI18n(const Property& property, const engine::LocalizationFonts& value) {
    if (property.name == "frontFontI18n") return property.as<VuzLabel>().setFrontLocalizationFonts(value);
    if (property.name == "backFontI18n") return property.as<VuzLabel>().setBackLocalizationFonts(value);
    NodeLoader::onHandlePropTypeFontI18n(property, value);
}

void VuzLabelLoader::onHandlePropTypeText(const Property& property, const std::string& value) {
    // The text goes in through the localization setter. An enabled "localizationV2" calls the same
    // setter with its key, so of the two properties the one handled last makes the final call.
    if (property.name == "string") return property.as<VuzLabel>().setLocalizationString(value);
    NodeLoader::onHandlePropTypeText(property, value);
}

void VuzLabelLoader::onHandlePropTypeSize(const Property& property, Size value) {
    if (property.name == "dimensions") return property.as<VuzLabel>().setDimensions(value.width, value.height);
    NodeLoader::onHandlePropTypeSize(property, value);
}

void VuzLabelLoader::onHandlePropTypeIntegerLabeled(const Property& property, int value) {
    // Alignments are stored as the numbers of the engine's enums and converted without a range
    // check, so renumbering an enum would change how existing files look.
    if (property.name == "horizontalAlignment")
        return property.as<VuzLabel>().setHorizontalAlignment(TextHAlignment{value});
    if (property.name == "verticalAlignment")
        return property.as<VuzLabel>().setVerticalAlignment(TextVAlignment{value});
    NodeLoader::onHandlePropTypeIntegerLabeled(property, value);
}

void VuzLabelLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    if (property.name == "enableWrap") return property.as<VuzLabel>().enableWrap(value);
    NodeLoader::onHandlePropTypeCheck(property, value);
}

void VuzLabelLoader::onHandlePropTypeFloat(const Property& property, float value) {
    if (property.name == "lineSpace") return property.as<VuzLabel>().setLineSpacing(value);
    NodeLoader::onHandlePropTypeFloat(property, value);
}

void VuzLabelLoader::onHandlePropTypeColor3(const Property& property, engine::Color3B value) {
    if (property.name == "frontColor") return property.as<VuzLabel>().setFrontColor(value);
    if (property.name == "backColor") return property.as<VuzLabel>().setBackColor(value);
    // An unknown colour name ends here and is not offered to NodeLoader.
    reject(property);
}

void VuzLabelLoader::onHandlePropTypeByte(const Property& property, uint8_t value) {
    if (property.name == "frontOpacity") return property.as<VuzLabel>().setFrontOpacity(value);
    if (property.name == "backOpacity") return property.as<VuzLabel>().setBackOpacity(value);
    NodeLoader::onHandlePropTypeByte(property, value);
}

void VuzLabelLoader::onHandlePropTypeLocalizationV2(const Property& property,
                                                    const engine::LocalizationModelV2& value) {
    if (property.name != "localizationV2") return NodeLoader::onHandlePropTypeLocalizationV2(property, value);
    property.as<VuzLabel>().setLocalizationModelV2(value);
    // The model is handed over whether it is enabled or not, but only an enabled one replaces the
    // string with its key. A disabled model therefore leaves the text from "string" in place.
    if (value.enabled) property.as<VuzLabel>().setLocalizationString(value.lanKey);
}

}  // namespace sandove
