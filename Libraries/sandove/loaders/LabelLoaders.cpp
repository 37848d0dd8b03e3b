/*
 * Creates labels and applies their text, layout and font. All kinds begin as the same plain Label
 * from LabelLoader; the font properties handled by the two derived loaders make the difference.
 * Names that a derived loader doesn't know go up to LabelLoader or on to NodeLoader. Three
 * properties can set the text, "string" and the two localization models, and all end in
 * setLocalizationString(), so the order in which they are read matters, except that an enabled V2
 * model always holds against the older one.
 */
#include "sandove/loaders/LabelLoaders.h"

#include "engine/core/FileUtils.h"
#include "engine/text/Label.h"
#include "sandove/reader/VUZReader.h"

namespace sandove {

using namespace engine;

Node* LabelLoader::createNode(Node*, VUZReader&) {
    return Label::create();
}

void LabelLoader::onHandlePropTypeBlendFunc(const Property& property, BlendFunc value) {
    if (property.name == "blendFunc") return property.as<Label>().setBlendFunc(value);
    NodeLoader::onHandlePropTypeBlendFunc(property, value);
}

void LabelLoader::onHandlePropTypeText(const Property& property, const std::string& value) {
    if (property.name == "string") return property.as<Label>().setLocalizationString(value);
    NodeLoader::onHandlePropTypeText(property, value);
}

void LabelLoader::onHandlePropTypeLocalization(const Property& property, const LocalizationModel& value) {
    if (property.name != "localization") return NodeLoader::onHandlePropTypeLocalization(property, value);
    auto& label = property.as<Label>();
    label.setLocalizationModel(value);
    // The key is used only if no enabled V2 model is on the label yet. If V2 comes later, its
    // handler overwrites the key, so V2 wins over this model in both orders.
    if (value.enabled && !label.getLocalizationModelV2().enabled) label.setLocalizationString(value.key);
}

void LabelLoader::onHandlePropTypeLocalizationV2(const Property& property, const LocalizationModelV2& value) {
    if (property.name != "localizationV2") return NodeLoader::onHandlePropTypeLocalizationV2(property, value);
    auto& label = property.as<Label>();
    label.setLocalizationModelV2(value);
    // A disabled model is stored but leaves the text alone, so what "string" has set stays.
    if (value.enabled) label.setLocalizationString(value.lanKey);
}

void LabelLoader::onHandlePropTypeIntegerLabeled(const Property& property, int value) {
    // The number is taken as the enumerator's value, here and for the vertical alignment, so both
    // enums have to keep the numbering that scenes use.
    if (property.name == "horizontalAlignment")
        return property.as<Label>().setHorizontalAlignment(TextHAlignment{value});
    if (property.name == "verticalAlignment") return property.as<Label>().setVerticalAlignment(TextVAlignment{value});
    NodeLoader::onHandlePropTypeIntegerLabeled(property, value);
}

void LabelLoader::onHandlePropTypeSize(const Property& property, Size value) {
    if (property.name == "dimensions") return property.as<Label>().setDimensions(value.width, value.height);
    NodeLoader::onHandlePropTypeSize(property, value);
}

void LabelLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    if (property.name == "enableWrap") return property.as<Label>().enableWrap(value);
    NodeLoader::onHandlePropTypeCheck(property, value);
}

void LabelBMFontLoader::onHandlePropTypeFntFile(const Property& property, const std::string& value) {
    // The name in the scene is not given to the label directly: the reader's getMergedFont()
    // decides which font it stands for.
    if (property.name == "fntFile") return property.as<Label>().setDefaultFont(property.reader.getMergedFont(value));
    LabelLoader::onHandlePropTypeFntFile(property, value);
}

void LabelBMFontLoader::onHandlePropTypeFloat(const Property& property, float value) {
    if (property.name == "lineSpace") return property.as<Label>().setLineSpacing(value);
    LabelLoader::onHandlePropTypeFloat(property, value);
}

void LabelBMFontLoader::onHandlePropTypeFontI18n(const Property& property, const LocalizationFonts& value) {
    if (property.name == "fontI18n") return property.as<Label>().setLocalizationFonts(value);
    LabelLoader::onHandlePropTypeFontI18n(property, value);
}

void LabelBMFontLoader::onHandlePropTypeFontOptConfig(const Property& property, const FontOptConfig& value) {
    if (property.name == "fontOptConfig") return property.as<Label>().setFontOptConfig(value);
    LabelLoader::onHandlePropTypeFontOptConfig(property, value);
}

// From here on the test is the other way round from the handlers above: the known name is accepted
// with no effect, and only other names are passed on. Without these overrides the editor's
// settings would reach the parent's handlers.
void LabelBMFontLoader::onHandlePropTypeSeparatorCheck(const Property& property, bool value) {
    if (property.name != "isOptimized") NodeLoader::onHandlePropTypeCheck(property, value);
}

void LabelBMFontLoader::onHandlePropTypeFontTTF(const Property& property, const std::string& value) {
    if (property.name != "optimizationFont") LabelLoader::onHandlePropTypeFontTTF(property, value);
}

void LabelBMFontLoader::onHandlePropTypeFloatScale(const Property& property, float value) {
    // The same name does have an effect in LabelTTFLoader, so this must not move up into
    // LabelLoader.
    if (property.name != "fontSize") LabelLoader::onHandlePropTypeFloatScale(property, value);
}

void LabelBMFontLoader::onHandlePropTypeColor3(const Property& property, Color3B value) {
    if (property.name != "fontColor") LabelLoader::onHandlePropTypeColor3(property, value);
}

void LabelBMFontLoader::onHandlePropTypeByte(const Property& property, uint8_t value) {
    if (property.name != "fontOpacity") LabelLoader::onHandlePropTypeByte(property, value);
}

void LabelTTFLoader::onHandlePropTypeFontTTF(const Property& property, const std::string& value) {
    if (property.name != "fontName") return LabelLoader::onHandlePropTypeFontTTF(property, value);
    auto& label = property.as<Label>();
    // An empty path means that no such file was found, and the value is then taken as the name of
    // a system font. A font file that is missing therefore shows up as a system font request, not
    // as an error here.
    if (FileUtils::getInstance()->fullPathForFilename(value).empty()) return label.setSystemFontName(value);
    // The font and its size are set together, so the size already in the label's configuration is
    // carried over.
    label.setTTFConfig({value, label.getTTFConfig().fontSize});
}

void LabelTTFLoader::onHandlePropTypeFloatScale(const Property& property, float value) {
    if (property.name != "fontSize") return LabelLoader::onHandlePropTypeFloatScale(property, value);
    auto& label = property.as<Label>();
    // The size goes with this label's own kind of font, never with the font that the label read before it named: one
    // loader reads every scene, so a label that gives a size and no font would have it set as a TrueType size or as a
    // system one by whichever label happened to be read last.
    if (label.getKind() != Label::Kind::TrueType) return label.setSystemFontSize(value);
    // Only the size changes: a configuration of "a.ttf" at 12 and a value of 20 give "a.ttf" at
    // 20. The label is TrueType by now only if its font has been applied, so "fontName" has to
    // come before "fontSize".
    label.setTTFConfig({label.getTTFConfig().fontFilePath, value});
}

}  // namespace sandove
