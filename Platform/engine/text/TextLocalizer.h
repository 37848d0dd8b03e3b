#pragma once

#include <string>

#include "engine/text/LocalizationModels.h"

namespace engine {

/// What labels ask of the string tables. Until one is installed, labels show their keys.
class TextLocalizer {
public:
    virtual ~TextLocalizer() = default;

    /// `localizer` must live until it is replaced.
    static void install(TextLocalizer* localizer) { _installed = localizer; }
    static TextLocalizer* installed() { return _installed; }

    /// Both give `key` when they have no text for it.
    virtual std::string getString(const std::string& key, const LocalizationModel& model) = 0;
    virtual std::string getString(const std::string& key, const LocalizationModelV2& model) = 0;
    /// A text together with the bitmap font that can show it. When false, `text` is the key and `font` is untouched.
    virtual bool getStringAndFont(const std::string& key, const LocalizationModelV2& model,
                                  const LocalizationModel& modelV1, const LocalizationFonts& fonts, std::string& text,
                                  std::string& font) = 0;
    /// Whether the current language is shown in the label's FontOptConfig in place of a bitmap font.
    virtual bool usesOptionalFont(const LocalizationModelV2& model, const LocalizationModel& modelV1) = 0;
    /// Arabic text in visual order and joined forms.
    virtual std::string shapeArabic(const std::string& text) = 0;

private:
    static inline TextLocalizer* _installed = nullptr;
};

}  // namespace engine
