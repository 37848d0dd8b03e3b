#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "bubble/SkillsModule/SkillsBarUI.h"
#include "bubble/app/BsGameScene.h"
#include "bubble/data/ItemModule.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"
#include "engine/core/MissingAssets.h"
#include "support/game/Game.h"
#include "support/game/Screens.h"

/// The real game in a level. No level places a booster bar, so the fixture does, as an owner would.
struct BoosterFixture : testing::Test {
    /// Every booster unlocks at this level number, and none before.
    static constexpr int kUnlockedLevel = 100000001;

    void TearDown() override { EXPECT_EQ(engine::MissingAssets::list(), std::vector<std::string>()); }

    void launch(std::optional<support::GameOptions> options = {}) {
        game.emplace(options.value_or(support::GameOptions{}));
        game->finishLoading();
    }
    BsGameLayer& openLevel(int number) {
        if (!game) launch();
        game->openLevel(number);
        return *support::Game::level();
    }
    /// A bar along the bottom of the level, which the level then drives.
    SkillsBarUI& placeBar() {
        BsGameLayer& level = *support::Game::level();
        auto* bar = SkillsBarUI::create(&level);
        level.addChild(bar, 50);
        level.setSkillsBar(bar);
        return *bar;
    }
    static void give(ItemProp item, int count) {
        ItemModule::getInstance()->exchangeItems(IAPPlacement_None, item, count);
    }
    static int owned(ItemProp item) { return ItemModule::getInstance()->getItemCount(item); }
    static MShooterUI& shooter() { return *support::Game::level()->getShooterUI(); }
    void wait(double seconds) { game->wait(seconds); }

    std::optional<support::Game> game;
};
