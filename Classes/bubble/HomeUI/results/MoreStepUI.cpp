/*
 * Offers a player who is out of moves five more, and tells the level once whether they were given.
 * Each button first checks that the offer is still open, then settles its price and goes to
 * `_accept`, which sends the panel away, adds the moves and reports true when they are in place.
 * Turning the offer down, or a video that fails, goes to `_refuse`, which reports false and
 * closes. The level is held weakly, so `_game()` may be used only after a check that it is still
 * there.
 */
#include "bubble/HomeUI/results/MoreStepUI.h"

#include "bubble/HomeUI/gold/GoldButton.h"
#include "bubble/HomeUI/popups/LevelLook.h"
#include "bubble/HomeUI/popups/NoNetworkUI.h"
#include "bubble/HomeUI/popups/PopupBalls.h"
#include "bubble/app/ads/AdsModule.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/data/CoreFunc_Progress.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/SuperPropsStatistics.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/LevelPlayData.h"
#include "bubble/level/powers/GamePowerController.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/core/UserDefault.h"
#include "engine/text/Label.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/platform/NativeUtils.h"

namespace {

// Compared with the level's own number, which is one less than the number sent to the statistics.
constexpr int kLastFreeLevel = 19;
constexpr char kAlwaysPaidKey[] = "infinity_add_step_debug";
constexpr char kExitTimeline[] = "提示_退出";
/// By difficulty.
constexpr const char* kBadges[] = {"big_ui_easy", "big_ui_hard", "big_ui_superhard"};

void exchange(ItemProp item, int delta) {
    ItemModule::getInstance()->exchangeItems(IAPPlacement_InLevel, item, delta);
}

}  // namespace

bool MoreStepUI::init(BsGameLayer* layer) {
    if (!initWithScene("关卡内_复活界面", "m_pLyWrapper")) return false;
    _gameLayer = layer;
    _goldEnabled = AbTestMgr::getInstance()->isValidIAP();
    // The offer's buttons and the way to turn it down.
    _options = _scene->requireOutlet<QCoreLayer>("btn");
    _scene->requireOutlet<engine::Control>("btnClose");
    if (engine::Node* place = _scene->getOutletByName("anchor_gold"); place && _goldEnabled) {
        if (GoldButton* gold = GoldButton::create(false)) place->addChild(gold);
    }

    _options->bindControlSelector(this, "btn_free", &MoreStepUI::_clickForFree);
    _options->bindControlSelector(this, "btn_ads", &MoreStepUI::_clickForWatchVideo);
    _options->bindControlSelector(this, "btn_gold", &MoreStepUI::_clickForGold);
    _scene->bindControlSelector(this, "btnClose", &MoreStepUI::_onCloseClick);
    PopupBalls::follow(*this, *_scene);
    return true;
}

BsGameLayer* MoreStepUI::_game() const {
    // The cast holds because `init` stores nothing but a BsGameLayer here. The result is null once
    // the level is gone.
    return static_cast<BsGameLayer*>(_gameLayer.get());
}

void MoreStepUI::show(const std::function<void(bool)>& result) {
    _result = result;
    LevelPlayData* play = _game()->getLevelPlayData();
    // Counted before the offer is chosen, so the first failure reads as 1 below.
    play->setFailedTimes(play->getFailedTimes() + 1);

    const bool alwaysPaid = engine::UserDefault::getInstance()->getBoolForKey(kAlwaysPaidKey);
    // The switch rules out the free offer, and the badge is then chosen as for level 0.
    const int level = alwaysPaid ? 0 : _game()->getLevel();
    const bool free = !alwaysPaid && level <= kLastFreeLevel && play->getFailedTimes() == 1;
    // A first failure at level 19 is free. A second one there, or a first at level 20, gets the
    // video, with gold beside it when purchases are enabled.
    _options->playAnim(free ? "免费" : _goldEnabled ? "奖励视频+金币" : "奖励视频");
    _options->setOutletText("lbl_gold", std::to_string(kGoldPrice));

    const int difficulty = LevelLook::difficultyOf(level);
    // Difficulty 1 shows the second badge alone; a value outside 0 to 2 would show none.
    for (int i = 0; i < std::ssize(kBadges); ++i) _scene->setOutletVisible(kBadges[i], i == difficulty);
    PopupBalls::paint(*_scene);
    _scene->playAnim("提示_进入");
}

void MoreStepUI::_clickForFree(engine::Ref*, EventType) {
    if (!_isOpen()) return;
    _game()->getScreenRecord()->recordAction(RecordAction_MoreSteps);
    // One revive is granted and spent at once: the stock ends as it was, while both movements pass
    // through the item module.
    exchange(ItemProp_FreeRevive, 1);
    exchange(ItemProp_FreeRevive, -1);
    _reportRevive(ItemProp_FreeRevive);
    _accept();
}

void MoreStepUI::_clickForWatchVideo(engine::Ref* sender, EventType) {
    if (!_isOpen()) return;
    static_cast<engine::Control*>(sender)->setEnabled(false);
    if (!NativeUtils::IsNetwork()) return NoNetworkUI::popUp();
    AdsModule* ads = AdsModule::getInstance();
    if (!ads->hasVideo(AdVideo::LevelFailRevival)) return;

    _game()->getScreenRecord()->recordAction(RecordAction_MoreSteps);
    // The ad may end after the offer has gone. Each callback then does nothing; otherwise the
    // locked reference keeps the offer alive until its step returns.
    const auto ifAlive = [offer = engine::WeakRef(this)](void (MoreStepUI::*step)()) {
        return [offer, step] {
            if (const auto alive = offer.lock()) (alive.get()->*step)();
        };
    };
    ads->showVideo(AdVideo::LevelFailRevival, ifAlive(&MoreStepUI::_onVideoWatched), ifAlive(&MoreStepUI::_refuse));
}

void MoreStepUI::_onVideoWatched() {
    // Checked again, because the offer may have been settled or the level left since the video was
    // asked for.
    if (!_isOpen()) return;
    constexpr int kVideoReward = 1;
    exchange(ItemProp_VideoRevive, 1);
    CoreFunc::getRewardAnalysis(kVideoReward, _game()->getLevel() + 1, {{ItemProp_VideoRevive, 1}});
    _reportRevive(ItemProp_VideoRevive);
    _accept();
}

void MoreStepUI::_clickForGold(engine::Ref*, EventType) {
    // Exactly 900 coins are enough; with 899 the tap does nothing.
    if (!_isOpen() || ItemModule::getInstance()->getGoldCoins() < kGoldPrice) return;
    exchange(ItemProp_Gold, -kGoldPrice);
    _accept();
}

void MoreStepUI::_reportRevive(int item) const {
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->consume(item, 1, _game()->getLevel() + 1, {});
    SuperPropsStatistics::getInstance()->onUseReborn(_game()->getLevel());
}

void MoreStepUI::_accept() {
    // Set before the moves are added, so that another tap meanwhile can neither pay again nor
    // refuse.
    _decided = true;
    // The report waits until the moves have been added, and is skipped if the offer has gone by
    // then. The node itself stays until `close` removes it.
    addBubbleEffect(kMoves, [offer = engine::WeakRef(this)] {
        if (offer) offer.lock()->_report(true);
    });
}

void MoreStepUI::_refuse() {
    if (!_isOpen()) return;
    // The listener may remove the offer while it hears the answer, and `close` still needs it
    // afterwards.
    const engine::RefPtr keepAlive(this);
    _decided = true;
    _report(false);
    close();
}

void MoreStepUI::_report(bool given) {
    // Emptied first, so a listener that leads back here is not told twice.
    if (const auto result = std::exchange(_result, nullptr)) result(given);
}

void MoreStepUI::addBubbleEffect(int moves, const Action& done) {
    _sendPanelAway();
    _game()->getGamePowerController()->addBubble(moves, done);
}

void MoreStepUI::close() {
    if (std::exchange(_closed, true)) return;
    _decided = true;
    _sendPanelAway();
    // Waits the timeline's full length, even when the panel was sent away earlier by
    // `addBubbleEffect`.
    CoreFunc::delayNodeFunction([this] { removeFromParent(); }, this, _scene->getAnimTime(kExitTimeline));
}

void MoreStepUI::_sendPanelAway() {
    // Played a second time, the timeline would bring the panel back for a moment.
    if (!std::exchange(_panelAway, true)) _scene->playAnim(kExitTimeline);
}
