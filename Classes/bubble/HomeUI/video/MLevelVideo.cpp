/*
 * Runs one booster offer from its panel to the action that follows it. `popUp` places the holder
 * and the panel separately and wires the buttons back to the holder; a press leads to `close`
 * directly, or through the video and `closeDelay`. `_clicked` admits a single press, and
 * `_isRewarded` decides in `close` which of the two actions runs.
 */
#include "bubble/HomeUI/video/MLevelVideo.h"

#include <cstdlib>

#include "bubble/HomeUI/video/MLevelVideoModule.h"
#include "bubble/HomeUI/video/MTipsUI.h"
#include "bubble/SkillsModule/SkillsModule.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/ads/AdsModule.h"
#include "bubble/data/CoreFunc_Progress.h"
#include "bubble/data/ItemModule.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/actions/Actions.h"

namespace {

constexpr char kScene[] = "Video_prop";
constexpr char kExitTimeline[] = "out";
/// The option of the panel that turns the offer down.
constexpr char kCloseOption[] = "option2Click";
/// In the order of the draw.
constexpr SkillType kBoosterKinds[] = {SkillType_Bomb, SkillType_Rocket, SkillType_Dye, SkillType_PlusThreeBalls};
constexpr int kRewardType = 0;

/// Calls the member for as long as the holder lives.
std::function<void()> ifAlive(MLevelVideo* holder, void (MLevelVideo::*step)()) {
    return [holder = engine::WeakRef(holder), step] {
        if (const auto alive = holder.lock()) (alive.get()->*step)();
    };
}

}  // namespace

MLevelVideo* MLevelVideo::popUp(int level, const Action& notRewarded, const Action& rewarded) {
    auto* holder = engine::create<MLevelVideo>();
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(holder);
    holder->_panel = MTipsUI::popUp(kScene, kCloseOption, kExitTimeline);
    if (holder->_panel) {
        holder->_panel->addTouchListener();
        // The panel's callbacks hold the holder weakly, so they neither keep it alive nor reach it
        // after its end.
        const engine::WeakRef self(holder);
        holder->_panel->setOption2CallBack([self](auto* sender, auto event) {
            if (const auto alive = self.lock()) alive->onCloseClick(sender, event);
        });
        holder->_panel->setOption1CallBack([self](auto* sender, auto event) {
            if (const auto alive = self.lock()) alive->onWatchVideoClick(sender, event);
        });
    }
    holder->_level = level;
    holder->_notRewarded = notRewarded;
    holder->_rewarded = rewarded;

    MLevelVideoModule* counters = MLevelVideoModule::getInstance();
    const int shows = counters->getShowTimes();
    // Opening uses up one show and stops at zero: 2 becomes 1, while 1, 0 and negative counts
    // become 0.
    counters->setShowTimes(shows > 1 ? shows - 1 : 0);
    // An offer whose panel is left out ends as one turned down, so that a chain waiting for it goes on.
    if (!holder->_panel) {
        const engine::RefPtr keepAlive(holder);
        holder->removeFromParent();
        if (const Action action = std::exchange(holder->_notRewarded, nullptr)) action();
    }
    return holder;
}

void MLevelVideo::onWatchVideoClick(engine::Ref*, engine::Control::EventType) {
    // `exchange` returns the old value, so the first press passes and later ones stop.
    // `onCloseClick` shares the flag, so the two buttons also exclude each other.
    if (std::exchange(_clicked, true)) return;
    MLevelVideoModule* counters = MLevelVideoModule::getInstance();
    // Gives back the show that `popUp` took: 2 went down to 1 and returns to 2 here. A count that
    // was already 0 ends at 1.
    counters->setShowTimes(counters->getShowTimes() < 0 ? 0 : counters->getShowTimes() + 1);

    AdsModule* ads = AdsModule::getInstance();
    // Without a video `_isRewarded` is still false, so the delayed close runs the unrewarded
    // action.
    if (!ads->hasVideo(AdVideo::LevelStartReward)) return closeDelay();
    ads->showVideo(AdVideo::LevelStartReward, ifAlive(this, &MLevelVideo::onVideoRewarded),
                   ifAlive(this, &MLevelVideo::closeDelay));
}

void MLevelVideo::onVideoRewarded() {
    if (std::exchange(_isRewarded, true)) return;
    // The remainder is an index from 0 to 3; a remainder of 2, for example, picks the dye.
    const SkillType kind = kBoosterKinds[std::rand() % std::size(kBoosterKinds)];
    SkillsModule* rules = SkillsModule::getInstance();
    rules->setSkillTypeFromLevelStart(kind);
    // A kind without a rule is still chosen, but grants nothing.
    if (const int item = rules->getSkillsInfo(kind).itemProp; item != ItemProp_None) {
        CoreFunc::getRewardAnalysis(kRewardType, _level + 1, {{item, 1}});
        ItemModule::getInstance()->exchangeItems(IAPPlacement_BeforeLevel, static_cast<ItemProp>(item), 1);
    }
    closeDelay();
}

void MLevelVideo::onCloseClick(engine::Ref*, engine::Control::EventType) {
    if (std::exchange(_clicked, true)) return;
    close();
}

void MLevelVideo::closeDelay() {
    CoreFunc::delayNodeFunction(ifAlive(this, &MLevelVideo::close), this, kCloseDelay);
}

// Does nothing once `_panel` is null, so the chosen action cannot run twice.
void MLevelVideo::close() {
    if (!_panel) return;
    // The action is foreign code that may remove the holder, which is still needed for the last
    // line.
    const engine::RefPtr keepAlive(this);
    const float duration = _panel->getAnimTime(kExitTimeline);
    _panel->playAnim(kExitTimeline, {}, true);
    _panel = nullptr;
    // The action is moved out of its member before it runs, and `_panel` is already null, so an
    // action that calls back into `close` returns at once.
    if (const Action action = std::exchange(_isRewarded ? _rewarded : _notRewarded, nullptr)) action();
    // The holder stays in the scene for as long as the panel's exit timeline lasts, then removes
    // itself.
    runAction(engine::Sequence::create(engine::DelayTime::create(duration), engine::RemoveSelf::create()));
}
