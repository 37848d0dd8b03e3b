/*
 * Ends a lost level by one of two buttons, which share one path: an interstitial is asked for, the
 * game scene closes or restarts the level, and the popup is dismissed.
 */
#include "bubble/HomeUI/results/LevelFailedUI.h"

#include "bubble/app/BsGameMgr.h"
#include "bubble/app/ads/AdsModule.h"

bool LevelFailedUI::init(int level) {
    if (!initWithLevel(level, "关卡内_失败界面")) return false;
    // Its two ways out: home, and the level again. Without both the popup is left out, and the level closes.
    _scene->requireOutlet<engine::Control>("btnClose");
    _scene->requireOutlet<engine::Control>("btnPlay");
    _scene->bindControlSelector(this, "btnClose", &LevelFailedUI::_onCloseClick);
    _scene->bindControlSelector(this, "btnPlay", &LevelFailedUI::_onClickPlay);
    return true;
}

void LevelFailedUI::show(const Action& closeAction) {
    open(closeAction);
    _refreshUI();
}

void LevelFailedUI::_onCloseClick(engine::Ref*, EventType) {
    _choose([] { BsGameMgr::getInstance()->getGameScene()->levelClose(); });
}

void LevelFailedUI::_onClickPlay(engine::Ref*, EventType) {
    _choose([] { BsGameMgr::getInstance()->getGameScene()->levelRetry(); });
}

void LevelFailedUI::_choose(const Action& wayOut) {
    // A tap while the popup is on its way out is dropped, or it would ask for another ad and close
    // or restart the level again.
    if (isLeaving()) return;
    // No callback is passed: the way out follows as soon as this call returns.
    AdsModule::getInstance()->showInterstitial(AdInterstitial::LevelFinish, nullptr);
    wayOut();
    _close();
}
