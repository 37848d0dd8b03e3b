/*
 * Looks up game texts by id in one csv table. The first call of `shared` fixes the column from the
 * device's language and fetches the table; lookups after that read this column and then the
 * English one.
 */
#include "bubble_sdk/Utils/GetText.h"

#include <map>

#include "base/Log.h"
#include "bubble_sdk/Utils/BsConfigCache.h"
#include "engine/core/Device.h"

namespace {

constexpr char kFileName[] = "text.csv";
constexpr char kFallbackColumn[] = "English";

const char* columnOfLanguage(engine::LanguageType language) {
    using enum engine::LanguageType;
    // English has no entry, as it is the fallback for a language not listed.
    static const std::map<engine::LanguageType, const char*> kColumns = {
        {Chinese, "Chinese"},       {French, "French"},   {Italian, "Italian"},       {German, "German"},
        {Spanish, "Spanish"},       {Russian, "Russian"}, {Korean, "Korean"},         {Japanese, "Japanese"},
        {Portuguese, "Portuguese"}, {Arabic, "Arabic"},   {Turkish, "Turkish"},       {Thai, "Thai"},
        {Hindi, "Hindi"},           {Malay, "Malay"},     {Indonesian, "Indonesian"}, {Vietnamese, "Vietnamese"},
        {Tagalog, "Filipino"},
    };
    const auto column = kColumns.find(language);
    return column == kColumns.end() ? kFallbackColumn : column->second;
}

}  // namespace

GetText* GetText::shared() {
    static auto* instance = new GetText;
    return instance;
}

// The table is held by a plain pointer, so the config cache has to keep it alive as long as this
// object.
GetText::GetText()
    : _language(columnOfLanguage(engine::Device::getCurrentLanguage())),
      _table(BsConfigCache::getInstance()->getConfig(kFileName)) {
    // Every text then reads empty: the labels that take them show nothing.
    if (_table->getRowCount() == 0)
        base::logError("The table {} gives no text: every text of the game reads empty", kFileName);
}

std::string GetText::getStrByID(int id) const {
    const std::string text = _table->getStr(id, _language);
    // An untranslated cell and an unknown id both read empty; the second then reads empty in
    // English too.
    return text.empty() ? _table->getStr(id, kFallbackColumn) : text;
}
