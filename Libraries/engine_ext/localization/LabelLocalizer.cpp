/*
 * Forwards each request of the labels to a manager and keeps no state of its own. The type of the
 * model chooses the manager for plain strings: LocalizationModel goes to the first,
 * LocalizationModelV2 to the second. Fonts and Arabic shaping always go to the second.
 */
#include "engine_ext/localization/LabelLocalizer.h"

#include "engine_ext/localization/LocalizationMgr.h"
#include "engine_ext/localization/LocalizationMgrV2.h"

void LabelLocalizer::install() {
    // Created on the first call and never deleted, so the engine can keep the pointer until the
    // program ends. Later calls install the same object again.
    static auto* localizer = new LabelLocalizer;
    TextLocalizer::install(localizer);
}

std::string LabelLocalizer::getString(const std::string& key, const LocalizationModel& model) {
    return LocalizationMgr::getInstance()->getString(key, model);
}

std::string LabelLocalizer::getString(const std::string& key, const LocalizationModelV2& model) {
    return LocalizationMgrV2::getInstance()->getString(key, model);
}

bool LabelLocalizer::getStringAndFont(const std::string& key, const LocalizationModelV2& model,
                                      const LocalizationModel& modelV1, const LocalizationFonts& fonts,
                                      std::string& text, std::string& font) {
    return LocalizationMgrV2::getInstance()->getStringAndFont(key, model, modelV1, fonts, text, font);
}

bool LabelLocalizer::usesOptionalFont(const LocalizationModelV2& model, const LocalizationModel& modelV1) {
    return LocalizationMgrV2::getInstance()->getIsUseOptiomizationFont(model, modelV1);
}

std::string LabelLocalizer::shapeArabic(const std::string& text) {
    return LocalizationMgrV2::getInstance()->transormArabic(text);
}
