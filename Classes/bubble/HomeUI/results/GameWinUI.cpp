#include "bubble/HomeUI/results/GameWinUI.h"

#include <algorithm>

#include "bubble/HomeUI/guides/LevelGuide.h"
#include "bubble/HomeUI/popups/PopupBalls.h"
#include "bubble/HomeUI/rating/EvaluateModule.h"
#include "bubble/HomeUI/video/MLevelVideo.h"
#include "bubble/HomeUI/video/MLevelVideoModule.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/ads/AdsModule.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/ui/BsBlockTouch.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/UIPopCommand.h"
#include "engine/text/Label.h"

GameWinUI* GameWinUI::getInstance() {
    static auto* instance = new engine::RefPtr(QCoreLayer::buildOrLeaveOut([] { return engine::create<GameWinUI>(); }));
    return *instance;
}

bool GameWinUI::init() {
    _scene = QCoreLayer::Layer("关卡内_结算界面_胜利");
    if (!_scene) return false;
    // Without its button the popup could never be left.
    _scene->requireOutlet<engine::Control>("btnPlay");
    // A touch block beneath the scene, as every other popup has, though the popup is a plain node: without it a tap
    // beside the panel would reach the level and the buttons below it while the result shows.
    addChild(BsBlockTouch::create());
    addChild(_scene);
    CoreFunc::smartScaleHeightNoContentSize(_scene->getOutletByName("controlNode"));
    _scene->bindControlSelector(this, "btnPlay", &GameWinUI::onNextClick);
    _scene->setOutletVisible("anchor_firststrike", false);
    PopupBalls::follow(*this, *_scene);
    return true;
}

void GameWinUI::show(int level, int, int stars, int firstPass, int gold) {
    _detach();
    _level = level;
    _firstPass = firstPass;
    _scene->setOutletVisible("nd_next", gold < 1);
    _scene->setOutletVisible("nd_gold", gold > 0);
    _scene->setOutletText("lbl_gold_reward", std::to_string(gold));
    if (auto* rating = _scene->getOutletByName<QCoreLayer>("qc_star")) {
        rating->playAnim(std::to_string(std::clamp(stars, 0, 3)) + "星_进入");
    }
    // Built long before it shows: the mode may have changed since.
    PopupBalls::paint(*_scene);
    _scene->playAnim("进入");
    BsGameScene* scene = BsGameMgr::getInstance()->getGameScene();
    scene->addUI2PromptLayer(this);
    // The player may have left the level as it was won: the popup then goes with it, instead of lying on beneath the
    // home screen.
    leaveWithLevel(this, scene->getGameLayer());
}

void GameWinUI::onNextClick(engine::Ref*, engine::Control::EventType) {
    AdsModule::getInstance()->showInterstitial(AdInterstitial::LevelFinish, nullptr);

    auto* chain = UIPopCommand::createWithTarget(this);
    const auto pop = [chain] { chain->pop(); };
    if (_firstPass > 0 && EvaluateModule::getInstance()->isCanShow(_level)) {
        chain->push([pop] { EvaluateModule::getInstance()->showEvaluateTips(pop); });
    }
    if (MLevelVideoModule::getInstance()->isCanShow(_level + 2)) {
        chain->push([this, pop] { MLevelVideo::popUp(_level, pop, pop); });
    }
    chain->push([this] {
        BsGameMgr::getInstance()->getGameScene()->levelClose();
        _detach();
    });
    pop();
}
