// No screen traps the player. Every screen and popup that the game can show is opened as the game opens it, by
// touches wherever a player can reach it, and then left by touches alone: taps at the on-screen place of a close
// button, a tap where the screen asks for one, the end of a tutorial or of a video. The game does not handle the back
// key. Whatever the way out, it leads to a home screen that answers: its level button opens the start popup again.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <set>

#include "bubble/HomeUI/book/BubbleBookUI.h"
#include "bubble/HomeUI/book/BubbleGamePlay.h"
#include "bubble/HomeUI/gold/AddGoldUI.h"
#include "bubble/HomeUI/guides/GuideAimlineOpt.h"
#include "bubble/HomeUI/guides/GuideBubbleNew.h"
#include "bubble/HomeUI/guides/MGuideSwitchOpt.h"
#include "bubble/HomeUI/guides/Props_Guide.h"
#include "bubble/HomeUI/home/MHomeLayer.h"
#include "bubble/HomeUI/lives/UnlimitedLivesTips.h"
#include "bubble/HomeUI/popups/MLevelUI.h"
#include "bubble/HomeUI/popups/NoNetworkUI.h"
#include "bubble/HomeUI/rating/EvaluateUI.h"
#include "bubble/HomeUI/results/GameWinUI.h"
#include "bubble/HomeUI/results/LevelFailedUI.h"
#include "bubble/HomeUI/results/MoreStepUI.h"
#include "bubble/HomeUI/settings/MSettingView.h"
#include "bubble/HomeUI/settings/MSettingViewUI.h"
#include "bubble/HomeUI/shop/ShopBuyItemUI.h"
#include "bubble/HomeUI/shortcuts/FreeGoldUI.h"
#include "bubble/HomeUI/video/MAddStepVideo.h"
#include "bubble/HomeUI/video/MLevelVideo.h"
#include "bubble/HomeUI/video/MTipsUI.h"
#include "bubble/app/BsGameScene.h"
#include "bubble/app/debug/DebugNode.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble_sdk/Utils/ui/ToastUI.h"
#include "drive/SceneButtons.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "engine/scene/InputDispatcher.h"
#include "support/game/Game.h"
#include "support/game/Screens.h"

namespace {

using drive::findSceneButtons;
using engine::Node;
using namespace support;

class Walker;

struct Screen {
    const char* name;
    std::function<void(Walker&)> open;
    /// Whether what was asked for is on the screen.
    std::function<bool()> shows;
};

/// A player who knows only what is on the screen, and looks for a way out of anything that it shows.
class Walker : public Game {
public:
    Walker() { finishLoading(); }

    /// What lies over the home screen or the level, topmost first.
    static std::vector<Node*> overlays() {
        std::vector<Node*> found;
        scene().sortAllChildren();
        for (const auto& child : scene().getChildren()) {
            Node* node = child.get();
            if (node == level() || node == scene().getHomeLayer() || dynamic_cast<DebugNode*>(node)) continue;
            if (isSeen(*node)) found.insert(found.begin(), node);
        }
        return found;
    }

    /// Whether a picture or a text of the node shows: a message that has faded out is no longer in the way.
    static bool isSeen(Node& node) {
        if (!node.isVisible()) return false;
        const bool drawn = dynamic_cast<engine::Sprite*>(&node) || dynamic_cast<engine::Label*>(&node) ||
                           dynamic_cast<engine::LayerColor*>(&node);
        if (drawn && node.getDisplayedOpacity() > 0) return true;
        for (const auto& child : node.getChildren()) {
            if (isSeen(*child)) return true;
        }
        return false;
    }

    static std::string nameOf(const Node& node) {
        int status = 0;
        const std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), std::free);
        return name ? name.get() : typeid(node).name();
    }

    static bool atHome() { return !scene().isLoading() && !scene().isInTransition() && !level() && overlays().empty(); }

    /// Taps the centre of a control, wherever it lies, and lets the screen answer.
    void tapOn(Node& control, double seconds = 1) {
        tap(engine::Camera::getDefaultCamera()->projectCenterOf(control));
        wait(seconds);
    }

    /// Waits for a control of that name to show anywhere on the screen, and taps it.
    void press(const std::string& name) {
        if (!waitUntil([&] { return findSceneButtons(&scene()).contains(name); }, kPatience))
            throw std::runtime_error(name + " did not appear");
        wait(0.5);
        tapOn(*findSceneButtons(&scene()).at(name));
    }

    /// Opens each screen, leaves it, and checks that home answers again.
    void walk(const std::vector<Screen>& screens) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(screen.name);
            screen.open(*this);
            EXPECT_TRUE(waitUntil(screen.shows, 5)) << screen.name << " did not open";
            const std::string taps = leave();
            std::cout << screen.name << ": " << taps << std::endl;
            expectHomeAnswers();
            if (testing::Test::HasFatalFailure()) return;
        }
    }

    /// Leaves whatever is shown by touches until the home screen is back, and says which taps it took.
    std::string leave() {
        std::string taps;
        _tried.clear();
        for (int count = 0; count < kMostTaps; ++count) {
            settle();
            if (atHome()) return taps;
            taps += (taps.empty() ? "" : ", ") + _tapTheWayOut();
        }
        std::string shown;
        for (Node* overlay : overlays()) shown += " " + nameOf(*overlay);
        ADD_FAILURE() << "still not home after " << taps << "\nover the screen:" << shown << "\n" << state().dump();
        return taps;
    }

    /// The home screen answers a tap on its level button, and the popup that it opens closes again.
    void expectHomeAnswers() {
        ASSERT_TRUE(atHome());
        press("btn_play");
        ASSERT_TRUE(find<MLevelUI>()) << "the level button does nothing";
        press("btnClose");
        settle();
        EXPECT_TRUE(atHome());
    }

    void settle() {
        (void)waitUntil([] { return !scene().isLoading() && !scene().isInTransition(); }, kPatience);
        wait(1);
    }

    /// Shoots at one spot of the wall until the level is out of moves.
    void wasteMoves() {
        while (level() && level()->getStatus() == BsGameLayer::kPlaying && !find<MoreStepUI>()) {
            tap({20, 800});
            const auto roundOver = [] {
                return !level() || level()->isWaitingForShot() || level()->getStatus() != BsGameLayer::kPlaying;
            };
            if (!waitUntil(roundOver, kPatience)) throw std::runtime_error("the shot never ended");
        }
    }

private:
    static constexpr double kPatience = 60;
    static constexpr int kMostTaps = 16;
    /// The names of buttons that leave, in the order of trust. Any other button of the popup comes after them.
    static constexpr const char* kWaysOut[] = {"btn_back", "btnClose",      "btn_close", "onCloseClick", "btn_ok",
                                               "btn",      "onButtonClick", "btnPlay",   "btn_pause"};

    /// One tap towards home. It goes to the topmost popup that has buttons, or to the level when nothing covers it:
    /// first to a button whose name says that it leaves, then to the others, each once per popup. With none left
    /// to try, it taps the left edge of the screen, as a player does to dismiss a tip.
    std::string _tapTheWayOut() {
        const std::vector<Node*> shown = overlays();
        Node* holder = level() && shown.empty() ? static_cast<Node*>(level()) : nullptr;
        for (Node* overlay : shown) {
            if (!findSceneButtons(overlay).empty()) {
                holder = overlay;
                break;
            }
        }
        if (holder) {
            const Driver::Buttons buttons = findSceneButtons(holder);
            std::vector<std::string> order(std::begin(kWaysOut), std::end(kWaysOut));
            for (const auto& [name, node] : buttons) order.push_back(name);
            // What was tried is kept for this look of the screen: once a tap changes it, every button may answer anew.
            std::string look = fmt::format("{} {}", static_cast<void*>(holder), shown.size());
            for (const auto& [name, node] : buttons) look += " " + name;
            std::set<std::string>& tried = _tried[look];
            for (const std::string& name : order) {
                const auto found = buttons.find(name);
                if (found == buttons.end() || !tried.insert(name).second) continue;
                tapOn(*found->second);
                return name;
            }
        }
        tap({20, engine::Director::getInstance()->getWinSize().height / 2});
        wait(1);
        return "a tap at the edge";
    }

    std::map<std::string, std::set<std::string>> _tried;
};

template <typename T>
std::function<bool()> shows() {
    return [] { return find<T>() != nullptr; };
}

void passLevels(int count) {
    for (int level = 0; level < count; ++level) MPlayerData::saveProgress(level, 100, 3);
}

template <typename Popup>
Popup* prompt(Popup* popup) {
    Game::scene().addUI2PromptLayer(popup);
    return popup;
}

/// The desktop's stand-in for a rewarded video, while it is on the screen.
bool isVideoPlaying() {
    for (engine::Label* label : findAll<engine::Label>()) {
        if (label->getString() == "VIDEO AD PLACEHOLDER" && label->hasVisibleParents()) return true;
    }
    return false;
}

/// The ad layer starts once the consent question has settled after the first level.
constexpr double kAdsReady = 45;

TEST(WayOut, FromEveryScreenOutsideALevel) {
    passLevels(5);
    Walker walker;
    // Free gold first: after a level the ads may have a video ready.
    walker.walk({
        {"free gold", [](Walker& w) { w.press("btn_free_gold"); }, shows<FreeGoldUI>()},
        {"free gold with no video yet",
         [](Walker& w) {
             w.press("btn_free_gold");
             w.press("btn_purchase");
         },
         [] { return isShown("btn_ok"); }},
        {"level start", [](Walker& w) { w.press("btn_play"); }, shows<MLevelUI>()},
        {"a level, from its start popup",
         [](Walker& w) {
             w.press("btn_play");
             w.press("btnPlay");
         },
         [] { return Game::level() != nullptr; }},
        {"settings", [](Walker& w) { w.press("btn_setting"); }, shows<MSettingViewUI>()},
        {"rating, from the settings",
         [](Walker& w) {
             w.press("btn_setting");
             w.press("btn_rate");
         },
         shows<EvaluateUI>()},
        {"a toast, from the settings",
         [](Walker& w) {
             w.press("btn_setting");
             for (int i = 0; i < MSettingViewUI::kDebugUnlockTaps; ++i) w.runLine("press btn_debug");
         },
         shows<ToastUI>()},
    });
}

// A new player: the tutorials of the first and the third level, the ends of a level, the extra moves, and the
// rewarded videos.
TEST(WayOut, FromEveryScreenOfALevel) {
    Walker walker;
    walker.walk({
        {"aim tutorial", [](Walker&) {}, shows<GuideAimlineOpt>()},
        {"win",
         [](Walker& w) {
             w.openLevel(1);
             w.runLine("bot");
         },
         shows<GameWinUI>()},
        {"home, by a pause taken as the level was won",
         [](Walker& w) {
             w.openLevel(2);
             w.runLine("bot");
             // The win is saved as the bubbles have fallen, and its popup follows a moment later.
             ASSERT_TRUE(w.waitUntil([] { return MPlayerData::getInstance()->getLastLevel() == 2; }, 30));
             w.runLine("press btn_pause");
             w.runLine("press btn_back");
             w.settle();
         },
         [] { return !Game::level(); }},
        {"the win, over a pause opened as the level ended",
         [](Walker& w) {
             w.openLevel(2);
             w.runLine("bot");
             w.runLine("press btn_pause");
             ASSERT_TRUE(find<MSettingView>());
         },
         shows<GameWinUI>()},
        {"a free gold video",
         [](Walker& w) {
             w.wait(kAdsReady);
             w.press("btn_free_gold");
             w.press("btn_purchase");
         },
         isVideoPlaying},
        {"pause",
         [](Walker& w) {
             w.openLevel(2);
             w.press("btn_pause");
         },
         shows<MSettingView>()},
        {"extra moves",
         [](Walker& w) {
             w.openLevel(2);
             w.wasteMoves();
         },
         shows<MoreStepUI>()},
        {"failed",
         [](Walker& w) {
             w.openLevel(2);
             w.wasteMoves();
             w.press("btnClose");
         },
         shows<LevelFailedUI>()},
        {"an extra moves video",
         [](Walker& w) {
             w.openLevel(2);
             // The first offer of a play is free; the next asks for a video.
             w.wasteMoves();
             w.press("btn_free");
             ASSERT_TRUE(w.waitUntil([] { return !find<MoreStepUI>() && Game::level()->isWaitingForShot(); }, 10));
             w.wasteMoves();
             w.press("btn_ads");
         },
         isVideoPlaying},
        {"swap tutorial", [](Walker& w) { w.openLevel(3); }, shows<MGuideSwitchOpt>()},
    });
}

// The rating prompt after a first win of the fifteenth level.
TEST(WayOut, FromTheRatingAfterAWin) {
    passLevels(14);
    Walker walker;
    walker.walk({{"rating, after a win",
                  [](Walker& w) {
                      w.openLevel(15);
                      w.runLine("bot");
                      w.press("btnPlay");
                  },
                  shows<EvaluateUI>()}});
}

// The offer of three more balls, in a late level that was lost twice.
TEST(WayOut, FromTheOfferOfMoreBalls) {
    passLevels(39);
    MPlayerData::getInstance()->setLevelFailedTimes(39, 2);
    Walker walker;
    walker.walk({
        {"three more balls",
         [](Walker& w) {
             w.openLevel(1);
             w.runLine("bot");
             w.press("btnPlay");
             w.wait(kAdsReady);
             w.openLevel(40);
             while (Game::level()->getShooterUI()->getStepCount() > MAddStepVideo::kMostMovesLeft) {
                 w.tap({20, 800});
                 ASSERT_TRUE(w.waitUntil([] { return Game::level()->isWaitingForShot(); }, 30));
             }
             w.press("onButtonClick");
         },
         shows<MTipsUI>()},
    });
}

// Random touches and trips to the background, from a new player's first level on. Every so often the walker must
// find its way home from wherever they led. BUBBLE_RANDOM_TOUCHES sets how many; the default is a short run, and
// shorter under the thread checker, where each frame is many times slower: the races that it looks for are in the
// threads of the play, which a thousand touches and four walks home show as well as three thousand.
TEST(WayOut, FromWhereverRandomTouchesLead) {
#if defined(__SANITIZE_THREAD__)
    constexpr long kDefaultTouches = 1000;
#else
    constexpr long kDefaultTouches = 3000;
#endif
    const char* asked = std::getenv("BUBBLE_RANDOM_TOUCHES");
    const long touches = asked ? std::atol(asked) : kDefaultTouches;
    constexpr int kTouchesBetweenWalks = 250;
    std::mt19937 random(18);
    const auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; };
    Walker walker;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const auto anywhere = [&] {
        return engine::Vec2(std::uniform_real_distribution<float>(0, window.width)(random),
                            std::uniform_real_distribution<float>(0, window.height)(random));
    };
    int walks = 0;
    for (long touch = 1; touch <= touches; ++touch) {
        if (chance(0.005)) {
            walker.runLine("background");
            walker.wait(std::uniform_real_distribution<>(0, 120)(random));
            walker.runLine("foreground");
        }
        if (chance(0.2)) {
            // A drag, as an aim or a scroll of the map.
            walker.touchDown(anywhere());
            for (int step = 0; step < 3 && engine::InputDispatcher::getInstance()->isTouchDown(0); ++step)
                walker.touchMove(anywhere());
            if (engine::InputDispatcher::getInstance()->isTouchDown(0)) walker.touchUp(anywhere());
        } else {
            walker.tap(anywhere());
        }
        walker.wait(std::uniform_real_distribution<>(0, 0.6)(random));
        if (touch % kTouchesBetweenWalks == 0) {
            SCOPED_TRACE("after touch " + std::to_string(touch));
            walker.leave();
            walker.expectHomeAnswers();
            if (testing::Test::HasFailure()) return;
            ++walks;
        }
    }
    std::cout << touches << " touches, home again " << walks << " times" << std::endl;
}

// The screens that the game's rules keep from play, each opened by the call that would open it.
TEST(WayOut, FromEveryDormantScreen) {
    passLevels(5);
    Walker walker;
    walker.walk({
        {"booster video offer", [](Walker&) { MLevelVideo::popUp(4, {}, {}); }, shows<MLevelVideo>()},
        {"unlimited lives",
         [](Walker&) {
             MPlayerData::getInstance()->setInfinitLifeCD(3725);
             UnlimitedLivesTips::getInstance()->show({});
         },
         shows<UnlimitedLivesTips>()},
        {"no network", [](Walker&) { prompt(NoNetworkUI::create()); }, shows<NoNetworkUI>()},
        {"coins",
         [](Walker&) {
             prompt(AddGoldUI::create(120))->show({320, 500}, {60, 1000}, [](int, bool) {});
         },
         shows<AddGoldUI>()},
        {"book", [](Walker&) { prompt(BubbleBookUI::create()); }, shows<BubbleBookUI>()},
        {"book demo",
         [](Walker&) {
             prompt(BubbleBookUI::create());
             prompt(BubbleGamePlay::create())->play("book_demo_3", "Burst a bubble next to it.", {});
         },
         shows<BubbleGamePlay>()},
        {"buy booster", [](Walker&) { ShopBuyItemUI::getInstance()->open(18, false, {}); }, shows<ShopBuyItemUI>()},
        {"booster introduction",
         [](Walker&) {
             auto* home = Game::scene().getHomeLayer();
             auto* guide = Props_Guide::create(home, ItemProp_Bomb, 2, {320, 100});
             Game::scene().addChild(guide);
             guide->show([home] { home->passLevellogic(); });
         },
         shows<Props_Guide>()},
        {"new element",
         [](Walker&) {
             int row = 0;
             ASSERT_TRUE(GuideBubbleNew::existGuideInfo(GuideBubbleNew::LevelType{7}, 5, row));
             auto* guide = prompt(GuideBubbleNew::create());
             guide->show(GuideBubbleNew::LevelType{0}, row, [guide] { guide->removeFromParent(); });
         },
         shows<GuideBubbleNew>()},
    });
}

}  // namespace
