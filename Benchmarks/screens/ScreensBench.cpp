/*
 * Checks that popups clean up after themselves and that the map of a far-advanced player scrolls
 * cheaply. The first figure opens and closes a table of popups, starting in one level, and adds up
 * what stays behind. The other two share Fling, which repeats a 30-frame touch gesture on the home
 * screen: one times the drawn frames, the other counts the distinct map cells that come into use.
 */
#include <set>

#include "bubble/HomeUI/book/BubbleBookUI.h"
#include "bubble/HomeUI/book/BubbleGamePlay.h"
#include "bubble/HomeUI/gift/MLevelLayerVideo.h"
#include "bubble/HomeUI/home/MHomeLayer.h"
#include "bubble/HomeUI/lives/UnlimitedLivesTips.h"
#include "bubble/HomeUI/map/MapLayer.h"
#include "bubble/HomeUI/nav/NavgationBar.h"
#include "bubble/HomeUI/popups/MLevelUI.h"
#include "bubble/HomeUI/popups/NoNetworkUI.h"
#include "bubble/HomeUI/rating/EvaluateUI.h"
#include "bubble/HomeUI/results/GameWinUI.h"
#include "bubble/HomeUI/results/LevelFailedUI.h"
#include "bubble/HomeUI/results/MoreStepUI.h"
#include "bubble/HomeUI/settings/MSettingView.h"
#include "bubble/HomeUI/settings/MSettingViewUI.h"
#include "bubble/HomeUI/shortcuts/FreeGoldUI.h"
#include "bubble/HomeUI/video/MAddStepVideo.h"
#include "bubble/HomeUI/video/MLevelVideo.h"
#include "bubble/app/BsGameScene.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/BsGameLayer.h"
#include "engine/render/GLView.h"
#include "support/Figure.h"
#include "support/game/Game.h"
#include "support/game/Screens.h"
#include "support/reference/ReferenceFrame.h"

namespace {

using engine::Node;
using support::Game;

template <typename Popup>
Popup* prompt(Popup* popup) {
    Game::scene().addUI2PromptLayer(popup);
    return popup;
}

/// Nodes that the rounds leave on the screen, and popups that stay on it after their closing.
double nodesLeftByPopups() {
    constexpr int kRounds = 500;
    Game game;
    game.openLevel(2);
    // Just the name is kept; the button is looked up when the closer runs, since an opening may
    // bring a new one.
    const auto press = [](const char* button) {
        return [button] {
            support::outlet<engine::Control>(button)->sendActionsForControlEvents(
                engine::Control::EventType::TouchUpInside);
        };
    };
    // Where two scenes on screen have a button of that name, the popup's own is pressed.
    const auto pressIn = [](QCoreLayer* scene, const char* button) {
        scene->getOutletByName<engine::Control>(button)->sendActionsForControlEvents(
            engine::Control::EventType::TouchUpInside);
    };
    // The offers and panels that no button of theirs closes by name are closed as their owners close them.
    engine::RefPtr<MLevelVideo> boosterOffer;
    // Held across rounds, because the closers need the object that the opener made. ballsOffer and
    // bar are created and added once, then shown again each round, while boosterOffer is replaced
    // at each opening.
    engine::RefPtr<MAddStepVideo> ballsOffer;
    engine::RefPtr<NavgationBar> bar;
    // Run in this order after the one level opened above, so an entry must leave that level in
    // place for the later ones that use Game::level().
    const struct {
        std::function<void()> open;
        std::function<void()> close;
    } popups[] = {
        {[] { MLevelUI::create(1)->show(nullptr); }, press("btnClose")},
        {[] { prompt(NoNetworkUI::create()); }, press("btnClose")},
        {[] { EvaluateUI::create()->show(nullptr); }, press("btnClose")},
        {[] { prompt(MSettingViewUI::create())->open(nullptr); }, press("btnClose")},
        {[] { prompt(MSettingView::create(Game::level()))->show(nullptr); }, press("btn_close")},
        {[] { prompt(MoreStepUI::create(Game::level()))->show(nullptr); }, press("btnClose")},
        {[] { FreeGoldUI::create()->popup({}); },
         [&] { pressIn(support::find<FreeGoldUI>()->getMainLayer(), "btn_close"); }},
        {[] { UnlimitedLivesTips::getInstance()->show({}); },
         [] { UnlimitedLivesTips::getInstance()->onButtonClick(nullptr, {}); }},
        {[] { prompt(BubbleBookUI::create()); },
         [&] { pressIn(support::find<BubbleBookUI>()->getSceneLayer(), "btn"); }},
        {[] { prompt(BubbleGamePlay::create())->play("book_demo_1", "", {}); }, press("btn_ok")},
        {[&] { boosterOffer = MLevelVideo::popUp(1, {}, {}); }, [&] { boosterOffer->onCloseClick(nullptr, {}); }},
        {[&] {
             if (!ballsOffer) {
                 ballsOffer = MAddStepVideo::create(Game::level());
                 Game::level()->addChild(ballsOffer.get(), 10000);
             }
             ballsOffer->onAddClick(nullptr);
         },
         [&] { ballsOffer->onCloseClick(nullptr, {}); }},
        {[] { MLevelLayerVideo::popUp(Game::level(), {}); }, press("btnStart")},
        {[&] {
             if (!bar) {
                 bar = NavgationBar::create();
                 prompt(bar.get());
             }
             bar->guideGuildShow({});
         },
         [&] { bar->guideGuildClose(); }},
        // These two lead home, so they come last.
        {[] { LevelFailedUI::create(1)->show(nullptr); }, press("btnClose")},
        {[] { GameWinUI::getInstance()->show(1, 0, 3, 0, 0); }, press("btnPlay")},
    };

    double left = 0;
    for (const auto& popup : popups) {
        const auto round = [&] {
            popup.open();
            // Weak, because a strong reference would keep a closed popup alive and a raw pointer
            // could dangle once it is freed.
            const engine::WeakRef<Node> opened = Game::scene().getChildren().back();
            popup.close();
            game.wait(0.4);
            game.finishLoading();
            // The single popups live on, off the screen.
            left += opened && opened->getParent();
        };
        // One round goes before the count, so that nodes made once and kept, such as the single
        // popups, belong to the baseline.
        round();
        const auto before = std::ssize(support::findAll<Node>());
        for (int i = 0; i < kRounds; ++i) round();
        // Taken as a distance, so that a popup that loses nodes cannot cancel one that leaves
        // them. One stray node a round adds 500.
        left += std::abs(std::ssize(support::findAll<Node>()) - before);
    }
    return left;
}

/// The home screen of a player at level 5,000, with its map being flung downwards.
class Fling {
public:
    explicit Fling(bool draw) : _game({.draw = draw}) {
        MPlayerData::getInstance()->unLockLevel(5000, 3);
        _game.finishLoading();
        _game.wait(1);
        // Four gestures, 120 frames, run before any measuring. As 120 is a multiple of 30, the
        // next call starts again at phase 0.
        for (int i = 0; i < 4 * kFramesPerFling; ++i) frame();
    }

    // One frame of the gesture: touch down at y 200, five moves of 80 each up to y 600, release at
    // y 680, then 23 frames without a touch.
    void frame() {
        const int phase = _frame++ % kFramesPerFling;
        const engine::Vec2 finger(600, 200 + 80 * phase);
        if (phase == 0) return _game.touchDown(finger);
        if (phase < 6) return _game.touchMove(finger);
        if (phase == 6) return _game.touchUp(finger);
        _game.step();
    }

private:
    static constexpr int kFramesPerFling = 30;

    Game _game;
    int _frame = 0;
};

const bench::Figure popups("nodes left by 500 rounds of each popup", bench::atMost(0), nodesLeftByPopups);

const bench::Figure flingFrame("frame of a fling at level 5,000, in reference frames", bench::atMost(3), [] {
    Fling fling(true);
    const double seconds = bench::secondsPerCall([&] {
        fling.frame();
        // Waits until the graphics commands are done, so that their execution counts towards the
        // frame and not just their submission.
        engine::Director::getInstance()->getGLView()->finish();
    });
    return seconds / bench::referenceFrameSeconds();
});

const bench::Figure flingLoads("route scenes loaded by a warm fling", bench::atMost(0), [] {
    constexpr int kRoutes = 5;
    Fling fling(false);
    // The set holds on to the cells, so the address of a freed cell cannot come back as a new one
    // and be taken for the old.
    std::set<engine::RefPtr<MapLayerCell>> cells;
    for (int i = 0; i < 600; ++i) {
        fling.frame();
        for (MapLayerCell* cell : support::findAll<MapLayerCell>()) cells.insert(cell);
    }
    // Each repeating route comes by, as the one cell that the pool began with.
    return std::abs(std::ssize(cells) - (kRoutes - 1.0));
});

}  // namespace
