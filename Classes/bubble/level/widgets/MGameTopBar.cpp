/*
 * Builds the bar over a level from a designed scene and keeps hold of the parts that change: the
 * bar, the node that dims, the target's anchor and its count. The constructor sets the title, the
 * target's picture and the look of the difficulty, and leaves the bar hidden at the top edge until
 * gameStart slides it down. The pause buttons open the settings panel over the game scene.
 */
#include "bubble/level/widgets/MGameTopBar.h"

#include "bubble/HomeUI/popups/LevelLook.h"
#include "bubble/HomeUI/settings/MSettingView.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/BsGameScene.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/level/BsGameChecker.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr float kSlideDistance = 80;
constexpr float kSlideSeconds = 0.15f;
constexpr float kFadeInSeconds = 0.1f;
constexpr float kDimDelay = 0.1f;
constexpr float kDimSeconds = 0.5f;
// Out of 255, so the node is dimmed but does not vanish.
constexpr uint8_t kDimOpacity = 100;

}  // namespace

MGameTopBar* MGameTopBar::create(BsGameLayer* layer, int level) {
    return autoreleased(new MGameTopBar(layer, level));
}

MGameTopBar::MGameTopBar(BsGameLayer* layer, int level)
    : _gameLayer(layer),
      _barScene(QCoreLayer::requireLayer("关卡内_顶部栏合集")),
      // The bar, and the target with its count, are what a level shows its player; the dimmer may be left out.
      _barLayer(_barScene->requireOutlet("m_pLyTopBar")),
      _fadeNode(_barScene->getOutletByName("fade")),
      _targetAnchor(_barScene->requireOutlet("anchor_tar_center")),
      _targetCountLabel(_barScene->requireOutlet<Label>("lb_tar_count")) {
    setContentSize(layer->getContentSize());
    addChild(_barScene);
    for (const char* button : {"btn_pause", "btn_pause2"}) {
        _barScene->bindControlSelector(this, button, &MGameTopBar::onPauseClicked);
    }
    // The slide is counted from this height: on a layer 1000 high the bar starts at 1000 and comes
    // to rest at 920.
    _barLayer->setPositionY(getContentSize().height);
    // Its picture and its buttons reach below the bar's own height, so it waits hidden, not only above the edge.
    _barLayer->setVisible(false);
    // A long word for "level" shrinks to the counter rather than run over its edge.
    if (auto* levelLabel = _barScene->getOutletByName<Label>("lb_level")) {
        levelLabel->setOverflow(Label::Overflow::Shrink);
        levelLabel->setString(LevelLook::title(level));
    }

    const bool story = layer->getLevelMode() == BsGameChecker::kStoryTargets;
    _targetAnchor->addChild(QCoreLayer::Layer(story ? "关卡内_任务目标_收集宝石" : "关卡内_任务目标_收集小球"));
    _showDifficulty(LevelLook::difficultyOf(level));
}

void MGameTopBar::_showDifficulty(int difficulty) {
    _barScene->playAnim(LevelLook::timeline(difficulty, "常态"));

    // On a screen taller than the rows that are in play, a block covers the rest.
    const BsBoardLayer* board = _gameLayer->getBoardLayer();
    const BsBoardLayout* layout = board->getLayout();
    // The height at which the rows in play end. With 300 for the shooter, 200 for the empty
    // stretch and 900 for the rows it is 1400: a layer 1600 high gets the block at 1400, and one
    // of 1400 or less gets none.
    const float top =
        board->getShootPosY() + board->getEmptyHeight() + layout->getRowHeight(layout->getMaxVisibleRow());
    if (top >= getContentSize().height) return;
    Node* block = _barScene->getOutletByName(difficulty == LevelLook::kSuperHard ? "superhard_block"
                                             : difficulty == LevelLook::kHard    ? "hard_block"
                                                                                 : "easy_block");
    // A scene may lack the block for its difficulty, and then goes without a cover.
    if (!block) return;
    block->setVisible(true);
    block->setPositionY(top);
}

void MGameTopBar::setSumOfTarget(int count) {
    _targetCountLabel->setString(std::to_string(count));
}

void MGameTopBar::fadeIn() {
    if (!_fadeNode) return;
    // A dim that is waiting or running takes up to 0.6 seconds, longer than this fade, and would
    // darken the node again after it.
    _fadeNode->stopAllActions();
    _fadeNode->runAction(FadeIn::create(kFadeInSeconds));
}

void MGameTopBar::fadeOut() {
    if (_fadeNode) {
        // Nothing is stopped here. The delay is as long as a fade in, which gives one that is
        // still running time to end.
        _fadeNode->runAction(Sequence::create(DelayTime::create(kDimDelay), FadeTo::create(kDimSeconds, kDimOpacity)));
    }
}

void MGameTopBar::gameStart() {
    _barLayer->setVisible(true);
    // The move is relative, so a second call would push the bar down by another 80: call this once
    // for a bar.
    _barLayer->runAction(EaseOut::create(MoveBy::create(kSlideSeconds, Vec2(0, -kSlideDistance)), 2));
}

bool MGameTopBar::isSliding() const {
    // Counts every action on the bar's node, of which the slide is the one started here. It is
    // false before gameStart as well as after the slide.
    return _barLayer->getNumberOfRunningActions() > 0;
}

Vec2 MGameTopBar::getTargetWorldPos() const {
    return CoreFunc::getWorldPosition(_targetAnchor);
}

void MGameTopBar::onPauseClicked(Ref*, Control::EventType) {
    auto* panel = MSettingView::create(_gameLayer);
    if (!panel) return;
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(panel);
    panel->show({});
}
