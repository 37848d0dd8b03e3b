/*
 * Chooses a label's text and font from its localization settings. Each setter stores one setting
 * and runs updateStringAndFont, which works everything out again from the stored state. That ends
 * in one of three ways: the optional font with a looked-up text, a looked-up text with the font
 * left alone, or a bitmap font chosen along with the text. Placeholder filling and the batch
 * update are separate entry points that reuse the same lookup and font steps.
 */
#include "engine/text/Label.h"

#include "engine/core/FileUtils.h"
#include "engine/text/TextLocalizer.h"

namespace engine {

void Label::setLocalizationString(const std::string& key) {
    _localizationString = key;
    updateStringAndFont();
}

void Label::setLocalizationModel(const LocalizationModel& model) {
    _localizationModel = model;
    updateStringAndFont();
}

void Label::setLocalizationModelV2(const LocalizationModelV2& model) {
    _localizationModelV2 = model;
    updateStringAndFont();
}

void Label::setLocalizationFonts(const LocalizationFonts& fonts) {
    _localizationFonts = fonts;
    // From here on updateStringAndFont may change the font too, not just the text.
    _usesLocalizationFonts = true;
    updateStringAndFont();
}

void Label::setDefaultFont(const std::string& fontFile) {
    _defaultFont = fontFile;
    _usesLocalizationFonts = true;
    updateStringAndFont();
}

void Label::setFontOptConfig(const FontOptConfig& config) {
    _fontOptConfig = config;
    updateStringAndFont();
}

// Without a localizer the text comes back as it is.
std::string Label::getLocalizationString(const std::string& text) const {
    TextLocalizer* localizer = TextLocalizer::installed();
    if (!localizer) return text;
    if (_localizationModelV2.enabled) {
        // Getting the key back means nothing was found, so the other model is asked next. A
        // translation that equals its key takes that path too.
        if (std::string found = localizer->getString(text, _localizationModelV2); found != text) return found;
    }
    return localizer->getString(text, _localizationModel);
}

bool Label::usesOptionalFont() const {
    TextLocalizer* localizer = TextLocalizer::installed();
    return _usesLocalizationFonts && localizer && localizer->usesOptionalFont(_localizationModelV2, _localizationModel);
}

void Label::applyOptionalFont() {
    const FontOptConfig& config = _fontOptConfig;
    _systemFontName = config.fontTTF;
    _systemFontSize = config.fontSize;
    setTextColor(config.fontColor);
    enableOutline(config.outlineColor, config.outlineSize);
    // The same setting serves as a path or a name: if no such file exists, it is used as the
    // system font name set above.
    if (FileUtils::getInstance()->isFileExist(config.fontTTF)) {
        setTTFConfig({config.fontTTF, config.fontSize});
    } else {
        useVectorFont(Kind::SystemFont);
    }
}

void Label::updateStringAndFont() {
    const bool optional = usesOptionalFont();
    if (optional) applyOptionalFont();
    if (optional || !_usesLocalizationFonts) return setString(getLocalizationString(_localizationString));

    TextLocalizer* localizer = TextLocalizer::installed();
    // The key stays as the text if no localizer is installed or the lookup below fails, in which
    // case the font is also kept.
    std::string text = _localizationString;
    if (localizer && _localizationModelV2.enabled && !_localizationModelV2.lanFile.empty()) {
        std::string font;
        if (localizer->getStringAndFont(_localizationString, _localizationModelV2, _localizationModel,
                                        _localizationFonts, text, font)) {
            setBMFontFilePath(font);
        }
    } else {
        setBMFontFilePath(_defaultFont);
        if (localizer) text = localizer->getString(_localizationString, _localizationModel);
    }
    setString(text);
}

void Label::updatePlaceHolderContent(const std::string& a, const std::string& b, const std::string& c,
                                     const std::string& d) {
    const std::pair<std::string_view, const std::string&> fillings[] = {{"#!1", a}, {"#!2", b}, {"#!3", c}, {"#!4", d}};
    // Starts from the template each time, so a second call fills the markers anew. With "#!1 of
    // #!2", "3" and "5" give "3 of 5" when the tables have no entry for them. Only the first
    // occurrence of a marker is replaced.
    std::string text = _templateText;
    for (const auto& [marker, value] : fillings) {
        const size_t at = text.find(marker);
        if (at != std::string::npos) text.replace(at, marker.size(), getLocalizationString(value));
    }
    showText(text);
}

// Applies the font again but does not look up the text.
void Label::updateLabelWithBatchEnd() {
    if (usesOptionalFont()) {
        applyOptionalFont();
    } else if (!_bitmapFontPath.empty()) {
        setBMFontFilePath(_bitmapFontPath);
    }
    resetBMFontDefaultSize();
}

// Ignores the given set and merges nothing, hence the constant false.
bool Label::useMergedAtlases(const std::set<std::string>&) {
    updateLabelWithBatchEnd();
    return false;
}

}  // namespace engine
