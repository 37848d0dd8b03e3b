/*
 * Keeps a label's text, font and layout settings, and decides which kind of font shows the text. A
 * new text goes from setString through showText, which may change the kind, to adaptToScript,
 * which shapes Arabic for bitmap fonts and has the layout made. Font changes also end in
 * adaptToScript, because the need for shaping depends on the kind. Layout settings go through
 * change, which does nothing for an equal value.
 */
#include "engine/text/Label.h"

#include <limits>

#include "base/Utf8.h"
#include "engine/core/EngineConfig.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontMerger.h"
#include "engine/text/LabelMesh.h"
#include "engine/text/Script.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextLocalizer.h"
#include "engine/text/VectorFont.h"

namespace engine {
namespace {

enum class Script { Plain, Arabic, OtherSpecial };

/// The first character of a special script decides.
Script scriptOf(const std::string& text) {
    for (const char32_t code : base::utf8::toUtf32(text).value_or(U"")) {
        if (isArabicUnicode(code)) return Script::Arabic;
        if (isCJKUnicode(code) || isRussianUnicode(code)) return Script::OtherSpecial;
    }
    return Script::Plain;
}

}  // namespace

Label::Label() : _layout(std::make_unique<TextLayout>()), _mesh(std::make_unique<LabelMesh>()) {
    setAnchorPoint({0.5f, 0.5f});
}

Label::~Label() = default;

Label* Label::create() {
    return engine::create<Label>();
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize) {
    Label* label = create();
    label->setSystemFontName(fontName);
    label->setSystemFontSize(fontSize);
    label->setString(text);
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    Label* label = create();
    if (!label->setTTFConfig({fontFile, fontSize})) return nullptr;
    // The text comes after the font, so that showText can still move the label to the system font:
    // a Cyrillic text at size 20 ends up there at size 20.
    label->setString(text);
    return label;
}

Label* Label::createWithBMFont(const std::string& fontFile, const std::string& text) {
    Label* label = create();
    if (!label->setBMFontFilePath(fontFile)) return nullptr;
    label->setString(text);
    return label;
}

void Label::setString(const std::string& text) {
    // Setting the text already shown keeps the template, and with it any markers that have been
    // filled.
    if (text != _text) _templateText = text;
    showText(text);
}

void Label::showText(const std::string& text) {
    // Comes before the early return, so that setting the same text still resets the size of a
    // bitmap font.
    resetBMFontDefaultSize();
    if (text == _text) return;
    _givenText = text;
    if (_kind != Kind::BitmapFont && scriptOf(_givenText) != Script::Plain) {
        // The system font takes over the TrueType size, so the text does not jump to another size.
        if (_kind == Kind::TrueType) _systemFontSize = _ttfConfig.fontSize;
        if (_systemFontName.empty()) _systemFontName = kDefaultFontName;
        // No bitmap font has to be released here, since the kind was not BitmapFont, and
        // adaptToScript follows anyway.
        _kind = Kind::SystemFont;
    }
    adaptToScript();
}

// Also run when the kind changes: only bitmap fonts need their Arabic shaped beforehand.
void Label::adaptToScript() {
    TextLocalizer* localizer = TextLocalizer::installed();
    const bool needsShaping = _kind == Kind::BitmapFont && localizer && scriptOf(_givenText) == Script::Arabic;
    // Always starts from `_givenText`, so text is never shaped twice and gets its original form
    // back when the label leaves a bitmap font.
    _text = needsShaping ? localizer->shapeArabic(_givenText) : _givenText;
    _shapedRightToLeft = needsShaping;
    updateLayout();
}

bool Label::setBMFontFilePath(const std::string& fontFile, Vec2 imageOffset, float fontSize) {
    std::string path = fontFile;
    const std::string mergeId = getMergeID(this);
    if (FontMerger* merger = FontMerger::installed(); merger && !mergeId.empty()) {
        merger->ensureMergeRequested(mergeId);
        // The merged copy is used only if it has every character of the text now shown; otherwise
        // the font asked for stays.
        path = merger->findMergedFont(mergeId, path, _text).value_or(path);
    }

    _bitmapFont = BitmapFont::get(path, imageOffset, mergeId);
    if (!_bitmapFont) {
        useVectorFont(Kind::SystemFont);
        return false;
    }
    // Size 0 takes the font's own size: 64 pixels at a scaleRatio of 2 give 32, and a content
    // scale factor of 2 makes that 16 unless it is ignored for labels. A negative size leaves the
    // current one.
    if (std::abs(fontSize) < std::numeric_limits<float>::epsilon()) {
        const bool unscaled = EngineConfig::isIgnoreScaleFactor4Label();
        _bitmapFontSize = getOwnBitmapFontSize() / (unscaled ? 1 : Director::getInstance()->getContentScaleFactor());
    }
    if (fontSize > 0) _bitmapFontSize = fontSize;
    _bitmapFontPath = path;
    // Kind and size must be set before adaptToScript, which decides on shaping by the kind and
    // then makes the layout.
    _kind = Kind::BitmapFont;
    adaptToScript();
    return true;
}

float Label::getOwnBitmapFontSize() const {
    const BitmapFontDescription& description = _bitmapFont->getDescription();
    return static_cast<float>(description.size) / description.scaleRatio;
}

void Label::setBMFontSize(float size) {
    change(_bitmapFontSize, size);
}

void Label::resetBMFontDefaultSize() {
    // `_bitmapFont` is held only while the kind is BitmapFont, so other labels are left alone.
    if (_bitmapFont) setBMFontSize(getOwnBitmapFontSize() / Director::getInstance()->getContentScaleFactor());
}

void Label::useVectorFont(Kind kind) {
    _kind = kind;
    _bitmapFont.reset();
    _bitmapFontPath.clear();
    // Needed even when the text is unchanged: Arabic that was shaped for the bitmap font must
    // return to its given form.
    adaptToScript();
}

bool Label::setTTFConfig(const TTFConfig& config) {
    // Stored even if loading fails, so getTTFConfig tells what was asked for, not what is shown.
    _ttfConfig = config;
    const bool loaded = VectorFont::fromFile(config.fontFilePath) != nullptr;
    if (!loaded) _systemFontSize = config.fontSize;
    useVectorFont(loaded ? Kind::TrueType : Kind::SystemFont);
    return loaded;
}

void Label::setSystemFontName(const std::string& name) {
    // The kind is compared too, because setting the same name on a TrueType or bitmap label must
    // still switch it to the system font.
    if (_kind == Kind::SystemFont && name == _systemFontName) return;
    _systemFontName = name;
    useVectorFont(Kind::SystemFont);
}

void Label::setSystemFontSize(float size) {
    if (_kind == Kind::SystemFont && size == _systemFontSize) return;
    _systemFontSize = size;
    useVectorFont(Kind::SystemFont);
}

void Label::enableOutline(const Color4B& color, int size) {
    _outlineColor = color;
    // Only the size affects the layout, so a new colour alone does not redo it. A negative size
    // counts as 0.
    change(_outlineSize, std::max(size, 0));
}

void Label::setBlendFunc(const BlendFunc& blendFunc) {
    change(_blendFunc, blendFunc);
}

void Label::setDimensions(float width, float height) {
    // A new size drops a bitmap font size set earlier, so setBMFontSize has to come after this
    // call.
    if (change(_dimensions, Size(width, height))) resetBMFontDefaultSize();
}

void Label::setAlignment(TextHAlignment horizontal, TextVAlignment vertical) {
    change(_horizontalAlignment, horizontal);
    change(_verticalAlignment, vertical);
}

void Label::enableWrap(bool wrap) {
    change(_wrap, wrap);
}

void Label::setOverflow(Overflow overflow) {
    change(_overflow, overflow);
}

void Label::setLineSpacing(float spacing) {
    // As with the dimensions, a changed spacing also resets the size of a bitmap font.
    if (change(_lineSpacing, spacing)) resetBMFontDefaultSize();
}

}  // namespace engine
