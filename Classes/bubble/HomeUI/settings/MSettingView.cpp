/*
 * Runs the pause panel of a level: the colour-blind switch, the bubble book, and the two ways to
 * give the level up. Retry and quit both pass through `_confirm`, which asks first, then
 * `_abandonPlay`, which starts the panel's exit and settles the records, and last the game scene,
 * which restarts or closes the level. That order matters, since the settling reads the level while
 * it still stands. The level is held weakly and the panel leaves with it.
 */
#include "bubble/HomeUI/settings/MSettingView.h"

#include "bubble/GameCounters/GTUserCustomIntDicMgr.h"
#include "bubble/GameCounters/UserSkillLevelRating.h"
#include "bubble/HomeUI/book/BubbleBookUI.h"
#include "bubble/HomeUI/guides/LevelGuide.h"
#include "bubble/HomeUI/popups/LevelLook.h"
#include "bubble/SkillsModule/SuperPropModeBreakUI.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble/shooter/ShooterLayer.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/text/Label.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennLevelStatistics.h"

bool MSettingView::init(BsGameLayer* layer) {
    if (!initPanel("关卡内_设置界面", "btn_close")) return false;
    _gameLayer = layer;
    _level = layer->getLevel();
    // A pause opened while the level ends would otherwise outlive it, beneath the screen that comes next.
    leaveWithLevel(this, layer);
    _scene->bindControlSelector(this, "btn_back", &MSettingView::onQuitClick);
    _scene->bindControlSelector(this, "btn_retry", &MSettingView::onRetryClick);
    _scene->bindControlSelector(this, "btn_book", &MSettingView::onBookClick);
    _scene->bindControlSelector(this, "btn_color_bindness", &MSettingView::onColorBindnessSwitch);
    _scene->setOutletVisible("book", false);
    return true;
}

BsGameLayer* MSettingView::_game() const {
    return static_cast<BsGameLayer*>(_gameLayer.get());
}

std::string MSettingView::_timeline(const std::string& suffix) const {
    // The panel has no look of its own for super hard levels.
    const bool hard = LevelLook::difficultyOf(_level) == LevelLook::kHard;
    return LevelLook::timeline(hard ? LevelLook::kHard : LevelLook::kNormal, suffix);
}

void MSettingView::show(const Action& done) {
    for (const char* name : {"lbLevel", "lbLevel_1"}) {
        _scene->setOutletText(name, LevelLook::title(_level));
    }
    playOpenSound();
    // Set here rather than through `enter`, which would also put the panel on the prompt layer;
    // its creator does that. `leave` runs it after the exit.
    _closeAction = done;
    _scene->playAnim(_timeline("进入"));
}

void MSettingView::close() {
    leave(_timeline("退出"));
}

void MSettingView::onColorBindnessSwitch(engine::Ref*, EventType) {
    CoreFunc::playBtnEfx();
    MPlayerData* player = MPlayerData::getInstance();
    const bool on = !player->isColorBlindnessMode();
    // The mode is kept in two places, the player's data and the custom counters, and both must get
    // the same value.
    player->setColorBlindnessMode(on);
    GTUserCustomIntDicMgr::getInstance()->setIsColorBlindOpen(on);
    refreshState();
}

void MSettingView::onBookClick(engine::Ref*, EventType) {
    if (BubbleBookUI* book = BubbleBookUI::create()) BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(book);
}

void MSettingView::_confirm(void (MSettingView::*step)()) {
    // A tap is dropped while the panel leaves or once the level is gone, since the steps use the
    // level without a check of their own.
    if (isLeaving() || !_game()) return;
    auto* prompt = SuperPropModeBreakUI::create(_game());
    // Without the prompt, the choice stands as made.
    if (!prompt) return (this->*step)();
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(prompt);
    // The panel may go while the prompt is open; the confirmed step is then skipped.
    prompt->show({}, [view = engine::WeakRef(this), step] {
        if (view) (view.get()->*step)();
    });
}

void MSettingView::_retry() {
    // The restart can take the panel off the screen, and its parent and close action are still
    // read afterwards.
    const engine::RefPtr keepAlive(this);
    _abandonPlay(WayOut::Retry);
    BsGameMgr::getInstance()->getGameScene()->levelRetry();
    // The level goes at once, and the panel with it, before its exit has played: what the panel was shown with runs
    // now, as it would have when the exit ended, and as it does on the other two ways out.
    if (!getParent()) runCloseAction();
}

void MSettingView::_quit() {
    _abandonPlay(WayOut::Quit);
    BsGameMgr::getInstance()->getGameScene()->levelClose();
}

void MSettingView::_abandonPlay(WayOut way) {
    // Marks the panel as leaving before anything else, so that further taps on retry or quit are
    // ignored.
    close();
    CoreFunc::playBtnEfx();
    BsGameLayer* game = _game();
    // While a record is being played, leaving counts for nothing: no statistics, no result and no
    // lost combo.
    if (game->isPlayRecord()) return;

    auto* statistics = TarvennLevelStatistics::getInstance();
    const int levelType = UserSkillLevelRating::getInstance()->getLevelType();
    if (way == WayOut::Retry) {
        // Levels count from 0 here and from 1 in the statistics: level 0 is sent as 1.
        statistics->levelReplay_statistics(levelType, _level + 1, 0, 0, "", {});
    } else {
        statistics->levelQuit_statistics(levelType, _level + 1, 0, 0, "", {});
    }
    game->finishRecord(way == WayOut::Retry ? RecordResult::Retried : RecordResult::Quit);
    // A level without a shooter layer counts as one without shots.
    const int shots = game->getShooterLayer() ? game->getShooterLayer()->getUseStepCount() : 0;
    // Leaving before the first shot costs nothing. From one shot on, it ends the run of wins and
    // counts as a failure for the super props.
    if (shots >= 1) {
        MPlayerData::getInstance()->setWinComboCount(0);
        SuperPropsModule::getInstance()->onLevelFail();
    }
}
