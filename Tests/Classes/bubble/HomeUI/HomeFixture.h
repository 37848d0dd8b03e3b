#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "bubble/HomeUI/home/MHomeLayer.h"
#include "bubble/app/BsGameScene.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "engine/core/MissingAssets.h"
#include "engine/scene/InputListener.h"
#include "engine/scene/Node.h"
#include "support/Sandbox.h"
#include "support/game/Game.h"
#include "support/game/Screens.h"

/// The real game on its home screen. A test fails when the content lacks anything that it asked for.
struct HomeFixture : testing::Test {
    void launch(int levelsPassed) {
        game.emplace();
        for (int level = 0; level < levelsPassed; ++level) pass(level);
        game->finishLoading();
        game->wait(0.5);
    }
    void TearDown() override { EXPECT_EQ(engine::MissingAssets::list(), std::vector<std::string>()); }

    /// Call it before `launch`: a group with the classic map and no gold.
    static void usePlainGroup(bool fruits = false) {
        support::writeAsset("group_config.csv",
                            fmt::format("id-int32,percent-int32,f1-int32,f7-string,f8-string,f13-float,f15-int32,"
                                        "f16-int32,f17-int32\n44,100,1,default,color_config.csv,1.0,0,0,{}\n",
                                        fruits ? 1 : 0));
        // The table is read now, before the launch puts the pack in front of it.
        ASSERT_FALSE(AbTestMgr::getInstance()->isNewMapStyle());
    }
    static void pass(int level) { MPlayerData::saveProgress(level, 100, 3); }
    static int gold() { return ItemModule::getInstance()->getGoldCoins(); }
    static void giveGold(int amount) {
        ItemModule::getInstance()->exchangeItems(IAPPlacement_None, ItemProp_Gold, amount);
    }
    static MHomeLayer& home() { return *support::Game::scene().getHomeLayer(); }

    /// Taps where the button is, whatever covers it, and lets the screen answer.
    void press(const std::string& button, double seconds = 0.5) {
        game->runLine("press " + button);
        game->wait(seconds);
    }

    std::optional<support::Game> game;
};

/// Counts the touches that reach a node of its own in `parent`, drawn at `z`: what a popup above lets through.
struct TouchesBeneath {
    explicit TouchesBeneath(engine::Node& parent, int z = 0) {
        auto* listener = engine::TouchListener::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++count, false; };
        auto* beneath = engine::Node::create();
        beneath->addInputListener(listener);
        parent.addChild(beneath, z);
    }
    TouchesBeneath(const TouchesBeneath&) = delete;
    TouchesBeneath& operator=(const TouchesBeneath&) = delete;

    int count = 0;
};
