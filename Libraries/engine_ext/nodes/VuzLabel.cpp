/*
 * Keeps two stacked labels showing the same text. What both share goes through setOnBoth(), which
 * makes the same call on each label and then refits the node's size; fonts go to one label and
 * refit afterwards as well.
 */
#include "engine_ext/nodes/VuzLabel.h"

using engine::Label;

// `setter` is a pointer to a Label member. The arguments come as const references and are not
// forwarded, because they are used twice: a move into the front label could leave the back one
// with an empty text. The size is taken last, when both labels have changed.
template <class Setter, class... Args>
void VuzLabel::setOnBoth(Setter setter, const Args&... args) {
    (_front.get()->*setter)(args...);
    (_back.get()->*setter)(args...);
    _updateContentSize();
}

bool VuzLabel::init() {
    _back = addLayer(1);
    _front = addLayer(2);
    return true;
}

Label* VuzLabel::addLayer(int z) {
    Label* label = Label::create();
    // The labels can differ in size. Without their anchor points in play, both start from the same
    // corner of the node.
    label->setIgnoreAnchorPointForPosition(true);
    addChild(label, z);
    return label;
}

void VuzLabel::_updateContentSize() {
    // Width and height are compared separately: labels of 120 by 30 and 100 by 34 give 120 by 34.
    setContentSize(engine::Size(glm::max(_front->getContentSize().toVec2(), _back->getContentSize().toVec2())));
}

void VuzLabel::setString(const std::string& text) {
    setOnBoth(&Label::setString, text);
}

void VuzLabel::setLocalizationString(const std::string& key) {
    setOnBoth(&Label::setLocalizationString, key);
}

void VuzLabel::updatePlaceHolderContent(const std::string& a, const std::string& b, const std::string& c,
                                        const std::string& d) {
    _front->updatePlaceHolderContent(a, b, c, d);
    _back->updatePlaceHolderContent(a, b, c, d);
}

void VuzLabel::setLocalizationModelV2(const LocalizationModelV2& model) {
    setOnBoth(&Label::setLocalizationModelV2, model);
}

void VuzLabel::setDimensions(float width, float height) {
    setOnBoth(&Label::setDimensions, width, height);
}

void VuzLabel::setVerticalAlignment(engine::TextVAlignment alignment) {
    setOnBoth(&Label::setVerticalAlignment, alignment);
}

void VuzLabel::setHorizontalAlignment(engine::TextHAlignment alignment) {
    setOnBoth(&Label::setHorizontalAlignment, alignment);
}

void VuzLabel::enableWrap(bool wrap) {
    setOnBoth(&Label::enableWrap, wrap);
}

void VuzLabel::setLineSpacing(float spacing) {
    setOnBoth(&Label::setLineSpacing, spacing);
}

void VuzLabel::setBlendFunc(const engine::BlendFunc& blendFunc) {
    setOnBoth(&Label::setBlendFunc, blendFunc);
}

void VuzLabel::setFrontBMFontFilePath(const std::string& path) {
    _front->setDefaultFont(path);
    // One label's font is enough to change which of the two is larger.
    _updateContentSize();
}

void VuzLabel::setBackBMFontFilePath(const std::string& path) {
    _back->setDefaultFont(path);
    _updateContentSize();
}

void VuzLabel::setFrontLocalizationFonts(const LocalizationFonts& fonts) {
    _front->setLocalizationFonts(fonts);
    _updateContentSize();
}

void VuzLabel::setBackLocalizationFonts(const LocalizationFonts& fonts) {
    _back->setLocalizationFonts(fonts);
    _updateContentSize();
}
