#pragma once

#include "engine/text/TextLocalizer.h"
#include "engine_ext/localization/LocalizationTypes.h"

/// Connects the engine's labels to the two localisation managers.
class LabelLocalizer : public engine::TextLocalizer {
public:
    /// Call it before the first label is localised; calling it again does no harm.
    static void install();

    std::string getString(const std::string& key, const LocalizationModel& model) override;
    std::string getString(const std::string& key, const LocalizationModelV2& model) override;
    bool getStringAndFont(const std::string& key, const LocalizationModelV2& model, const LocalizationModel& modelV1,
                          const LocalizationFonts& fonts, std::string& text, std::string& font) override;
    bool usesOptionalFont(const LocalizationModelV2& model, const LocalizationModel& modelV1) override;
    std::string shapeArabic(const std::string& text) override;
};
