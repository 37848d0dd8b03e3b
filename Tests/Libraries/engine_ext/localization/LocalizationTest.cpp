#include <gmock/gmock.h>

#include "engine/core/Plist.h"
#include "engine/text/Label.h"
#include "engine_ext/localization/LabelLocalizer.h"
#include "engine_ext/localization/LocalizationMgr.h"
#include "engine_ext/localization/LocalizationMgrV2.h"
#include "support/stage/BlockFont.h"

using namespace engine;
using testing::ElementsAre;

namespace {

/// Each text is its own language code, but for the Arabic one.
class Localization : public testing::Test {
protected:
    void SetUp() override {
        ValueMap texts{{"ar", "\u0628\u062A"}};
        for (const char* code : {"en", "fi", "pt-PT", "zh-cn"}) texts[code] = code;
        const ValueMap key{{"key", texts}};
        const ValueMap bare{{"bare", ValueMap{{"fi", "fi"}}}};
        support::writeAsset("VuzLocalization.plist", plist::write(key));
        support::writeAsset("module.plist", plist::write(ValueMap{{"localization", ValueVector{key, bare}},
                                                                  {"lans", ValueVector{"en", "fi"}}}));
        LabelLocalizer::install();
    }

    LocalizationMgr& global = *LocalizationMgr::getInstance();
    LocalizationMgrV2& modules = *LocalizationMgrV2::getInstance();
    const LocalizationModelV2 model{true, "module.plist", "key"};
};

}  // namespace

TEST_F(Localization, EachManagerHasItsOwnFallback) {
    const struct {
        const char *code, *global, *module;
    } cases[] = {{"fi", "fi", "fi"},       {"fil", "fi", "en"},           {"en-GB", "en", "en"},
                 {"pt-BR", "en", "pt-PT"}, {"zh-Hans", "zh-cn", "zh-cn"}, {"de", "en", "en"}};
    for (const auto& c : cases) {
        global.setCurrentLanguageCode(c.code);
        modules.setCurrentLanguageCode(c.code);
        EXPECT_EQ(global.getString(LocalizationModel{true, false, "", "key"}), c.global) << c.code;
        EXPECT_EQ(modules.getString(model), c.module) << c.code;
    }
}

TEST_F(Localization, WhatCannotBeFoundComesBackAsItsKey) {
    support::writeAsset("damaged.plist", "<plist");
    EXPECT_EQ(global.getString(LocalizationModel{false, false, "", "key"}), "key");
    EXPECT_EQ(global.getString(LocalizationModel{true, true, "none.plist", "key"}), "key");
    EXPECT_EQ(modules.getString(LocalizationModelV2{false, "module.plist", "key"}), "key");
    EXPECT_EQ(modules.getString("key", "damaged.plist"), "key");
    EXPECT_EQ(modules.getString("bare", model), "bare");
}

TEST_F(Localization, ListsAnOrderedTable) {
    EXPECT_THAT(modules.getLocalizationKeys(model), ElementsAre("key", "bare"));
    EXPECT_THAT(modules.getLanguageCodes(model), ElementsAre("en", "fi"));
    EXPECT_THAT(modules.getLocalizationValues(model), ElementsAre("", "en"));
    EXPECT_THAT(modules.getLocalizationKeys({true, "none.plist"}), ElementsAre());
}

TEST_F(Localization, ABitmapFontFollowsTheLanguageOnlyWhereTextsDo) {
    const LocalizationFonts fonts{true, {{"en", "latin.fnt"}, {"pt-PT", "pt.fnt"}, {"zh-cn", "han.fnt"}}};
    const LocalizationModel off{}, v1On{.enabled = true};
    const LocalizationModelV2 noFile{true, "", "key"};
    const struct {
        const char* code;
        const char* font;
    } cases[] = {{"zh-cn", "han.fnt"}, {"pt-BR", "pt.fnt"}, {"zh", "han.fnt"}, {"fi", "latin.fnt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        modules.setCurrentLanguageCode(c.code);
        EXPECT_EQ(modules.getBMFontPath("given.fnt", fonts, model, off), c.font);
        EXPECT_EQ(modules.getBMFontPath("given.fnt", fonts, noFile, v1On), c.font);
        EXPECT_EQ(modules.getBMFontPath("given.fnt", fonts, noFile, off), "given.fnt");
    }
    // Neither the language nor English: the font given.
    modules.setCurrentLanguageCode("de");
    EXPECT_EQ(modules.getBMFontPath("given.fnt", {true, {{"fi", "fi.fnt"}}}, model, off), "given.fnt");
}

TEST_F(Localization, ALabelTakesTextAndFontTogether) {
    support::writeBlockFont("latin");
    support::writeBlockFont("arabic", U"\uFE91\uFE96");
    Label* label = Label::create();
    label->setLocalizationString("key");
    label->setLocalizationModelV2(model);
    label->setFontOptConfig({.fontSize = 30, .outlineSize = 2});
    label->setLocalizationFonts({true, {{"en", "latin.fnt"}, {"ar", "arabic.fnt"}}});

    const struct {
        const char* code;
        bool optional;
        const char *text, *font;
    } cases[] = {{"fi", false, "en", "latin.fnt"},  // Finnish has no font.
                 {"ar", false, "\uFE96\uFE91", "arabic.fnt"},
                 {"ar", true, "\u0628\u062A", ""}};  // The system font shapes by itself.
    for (const auto& c : cases) {
        modules.setCurrentLanguageCode(c.code);
        modules.setOptLans({c.optional ? c.code : "ja"});
        label->updateStringAndFont();
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getBMFontFilePath(), c.font);
    }
    EXPECT_EQ(label->getSystemFontSize(), 30);
    EXPECT_EQ(label->getOutlineSize(), 2);
}

TEST_F(Localization, ADefaultFontSetAfterTheTextStillShapesIt) {
    support::writeBlockFont("arabic", U"\uFE91\uFE96");
    global.setCurrentLanguageCode("ar");
    Label* label = Label::create();
    label->setLocalizationModel({.enabled = true});
    label->setLocalizationString("key");
    label->setDefaultFont("arabic.fnt");
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
}
