// The end of a level: saves, rewards, reports and the closing popup.

#include "base/Numbers.h"
#include "bubble/GameCounters/GTCustomIntMgr.h"
#include "bubble/GameCounters/UserSkillLevelRating.h"
#include "bubble/HomeUI/results/GameWinUI.h"
#include "bubble/HomeUI/results/LevelFailedUI.h"
#include "bubble/HomeUI/video/MLevelVideoModule.h"
#include "bubble/SkillsModule/SkillsModule.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/ads/AdsModule.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsRecords.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/data/SuperPropsStatistics.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/LevelPlayData.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble/shooter/ShooterLayer.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/core/Random.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennLevelStatistics.h"

using namespace engine;

namespace {

// Settles a level that is over. A win drops the leftover bubbles, saves the progress, rewards
// newly opened levels and shows its popup after a short delay; a loss saves its own traces and
// opens the other popup. _raiseEndCounters is separate and looks at the board and the moves as the
// level left them. Both outcomes hand the replay to finishRecord, and a played record stays out of
// the statistics and the upload.
constexpr int kStarsPerWin = 3;
// Granted once for a win that opens levels, however many it opens.
constexpr int kFirstClearGold = 50;
// Slower than the victory drop: 21 bubbles need 20 intervals, or 1 in all.
constexpr float kLeftoverDropInterval = 0.05f;
constexpr float kWinPopupDelay = 0.15f;

// The setting names belong to SkillsModule. A win resets the three of them; a loss writes the
// guide flag and, after an unused full booster, the count.
constexpr const char* kNeedGuideKey = SkillsModule::kNeedGuideKey;
constexpr const char* kGuideModeKey = SkillsModule::kLastGuideModeKey;
constexpr const char* kUnusedBoosterLossesKey = SkillsModule::kFilledButFailedKey;

/// Whether the rocket or the bomb was full at the loss and never fired.
bool lostWithAFullBooster() {
    const SkillsModule& rules = *SkillsModule::getInstance();
    const auto fullNotFired = [&](SkillType kind) { return rules.isSkillsFulled(kind) && !rules.isSkillsFired(kind); };
    return fullNotFired(SkillType_Rocket) || fullNotFired(SkillType_Bomb);
}

REPLAY_STATE replayStateOf(RecordResult result) {
    // There is no default case, so a compiler can warn when a new RecordResult is not handled
    // here. A value outside the cases is reported as a fail.
    switch (result) {
        case RecordResult::Won: return REPLAY_STATE_WIN;
        case RecordResult::Failed: return REPLAY_STATE_FAIL;
        case RecordResult::Quit: return REPLAY_STATE_QUIT;
        case RecordResult::Retried: return REPLAY_STATE_RETRY;
    }
    return REPLAY_STATE_FAIL;
}

}  // namespace

// Queues one drop event for each attached bubble and returns; the falls happen later, as the
// board's time reaches them.
void BsGameLayer::_dropAllBubbles(float interval) {
    int dropped = 0;
    for (const BsBubbleObj* bubble : _board->getAttachedBubbles()) {
        // The scatter comes from Random and not from getRandom, so it neither uses up recorded
        // numbers nor adds any.
        const BsValueMap scatter{{"d-delay", 0},
                                 {"randX", static_cast<float>(Random::range(-100, 100))},
                                 {"randY", static_cast<float>(Random::range(-50, 50))}};
        // The post-increment lets the first bubble go without delay: at time 12 and an interval of
        // 0.05 the drops are set for 12, 12.05, 12.1 and so on.
        const float time = _board->getTime() + interval * dropped++;
        _board->pushEvent({bubble->getID(), time, BSE_Drop_Data{{BsActionId::kFall, 1, scatter}}});
    }
}

void BsGameLayer::_raiseEndCounters() {
    // The limits apply to the level index, which starts at 0. A loss at index 15 raises both early
    // counters, at 25 just kLostBefore30, and at 30 the late ones.
    constexpr int kEarlyLevels = 20, kFirstLateLevel = 30, kFewMoves = 4, kFewBubbles = 10;
    const auto raiseIf = [](bool holds, GTCustomIntMgr::Counter counter) {
        if (holds) GTCustomIntMgr::getInstance()->alter(counter, 1, true);
    };
    const bool won = getStatus() == kWon, late = getLevel() >= kFirstLateLevel;
    raiseIf(!won && !late, GTCustomIntMgr::kLostBefore30);
    raiseIf(!won && getLevel() < kEarlyLevels, GTCustomIntMgr::kLostBefore20);
    if (!late) return;
    raiseIf(won, GTCustomIntMgr::kLateWins);
    // The narrow counters come on top of the plain ones: a late win with 4 moves left raises both
    // kLateWins and kNarrowLateWins, one with 5 left just the former.
    raiseIf(won && _shooterUI->getStepCount() <= kFewMoves, GTCustomIntMgr::kNarrowLateWins);
    raiseIf(!won, GTCustomIntMgr::kLateLosses);
    raiseIf(!won && std::ranges::distance(_board->getAttachedBubbles()) <= kFewBubbles,
            GTCustomIntMgr::kNarrowLateLosses);
}

void BsGameLayer::_processGameSuccess() {
    _dropAllBubbles(kLeftoverDropInterval);
    // Has to be read before the save, which may move the last level on. 7 before and 8 after give
    // 1 opened level; repeating an old level gives 0 and skips the rewards.
    const int before = MPlayerData::getInstance()->getLastLevel();
    _levelScucessDataSave();
    const int opened = MPlayerData::getInstance()->getLastLevel() - before;
    if (opened > 0) {
        if (AbTestMgr::getInstance()->isValidIAP()) {
            // An exchange with no price: the cost is ItemProp_None with amount 0, and the gold is
            // the reward.
            const ItemModule::Amounts reward{{ItemProp_Gold, kFirstClearGold}};
            ItemModule::getInstance()->exchangeItems(IAPPlacement_InLevel, ItemProp_None, 0, &reward);
        }
        // Receives the last level from before the save, whereas the statistics below receive the
        // level just played.
        SuperPropsModule::getInstance()->onLevelSuccess(before);
        SuperPropsStatistics::getInstance()->onGameSuccess(getLevel(), _shooterLayer->getUseStepCount());
    }
    // The popup is shown after this method has returned, so the number of opened levels is
    // captured by value.
    const auto showPopup = [this, opened] {
        // Without its scene there is no popup, and the level closes as its button would close it.
        GameWinUI* popup = GameWinUI::getInstance();
        if (!popup) return BsGameMgr::getInstance()->getGameScene()->levelClose();
        popup->show(getLevel(), _playData->getScore(), _playData->getStarCount(), opened, 0);
    };
    CoreFunc::delayNodeFunction(showPopup, this, kWinPopupDelay);
}

void BsGameLayer::_levelScucessDataSave() {
    AdsModule::getInstance()->addUserPlayLevels();
    // This event and the one at the end frame the writes: stars, rating, settings and progress
    // change between the two.
    EventDispatcher::getInstance()->dispatch(kBeforeSaveEvent);
    // A win is worth three stars whatever the score. The popup reads them later from the play
    // data, so they must be set there as well as passed to saveProgress.
    _playData->setStarCount(kStarsPerWin);
    UserSkillLevelRating::getInstance()->onLevelEnd(getLevel(), _shooterLayer->getUseStepCount(), true);
    MPlayerData::getInstance()->setLevelFailedTimes(getLevel(), 0);
    auto* settings = UserDefault::getInstance();
    // A win ends the run of losses with an unused booster: no guide is due, its mode goes back to
    // 0 and the count starts anew.
    settings->setBoolForKey(kNeedGuideKey, false);
    settings->setIntegerForKey(kGuideModeKey, 0);
    settings->setIntegerForKey(kUnusedBoosterLossesKey, 0);
    MPlayerData::saveProgress(getLevel(), _playData->getScore(), kStarsPerWin);
    // Statistics count levels from 1, so index 0 is reported as level 1.
    if (!isPlayRecord()) {
        const auto* player = MPlayerData::getInstance();
        TarvennLevelStatistics::getInstance()->levelFinish_statistics(
            UserSkillLevelRating::getInstance()->getLevelType(), getLevel() + 1, _shooterLayer->getUseStepCount(),
            _playData->getScore(), kStarsPerWin, player->getCurSkill(), player->getTotalSkill(), "", {});
    }
    // Needs no check for a played record, since finishRecord makes that check itself.
    finishRecord(RecordResult::Won);
    EventDispatcher::getInstance()->dispatch(kAfterSaveEvent);
}

void BsGameLayer::_processGameFailed() {
    // Saves before the popup or the close, so that the loss is stored whichever way the level is
    // left.
    _levelFailedDataSave();
    // Without its scene there is no popup, and the level closes as its button would close it.
    if (LevelFailedUI* popup = LevelFailedUI::create(getLevel())) {
        popup->show({});
    } else {
        BsGameMgr::getInstance()->getGameScene()->levelClose();
    }
}

void BsGameLayer::_levelFailedDataSave() {
    MPlayerData::getInstance()->setWinComboCount(0);
    SuperPropsModule::getInstance()->onLevelFail();
    MLevelVideoModule* videoOffer = MLevelVideoModule::getInstance();
    videoOffer->setFailedTimes(videoOffer->getFailedTimes() + 1, getLevel());
    // A played record stops here. The statistics, the upload, the guide settings and the rating
    // belong to live play.
    if (isPlayRecord()) return;

    const auto* player = MPlayerData::getInstance();
    TarvennLevelStatistics::getInstance()->levelFail_statistics(UserSkillLevelRating::getInstance()->getLevelType(),
                                                                getLevel() + 1, player->getCurSkill(),
                                                                player->getTotalSkill(), "", {});
    finishRecord(RecordResult::Failed);
    AdsModule::getInstance()->addUserPlayLevels();
    const bool needGuide = lostWithAFullBooster();
    auto* settings = UserDefault::getInstance();
    settings->setBoolForKey(kNeedGuideKey, needGuide);
    // Other losses clear the guide flag but leave the count as it is, and a win sets it to 0. Two
    // losses with an unused full booster, an ordinary one and another with an unused booster
    // therefore make 3.
    if (needGuide) {
        // A count that the store holds below zero is damage and counts on from none.
        constexpr const char* kWhat = "losses with a booster unused";
        const int stored = base::storedCount(settings->getIntegerForKey(kUnusedBoosterLossesKey, 0), kWhat);
        settings->setIntegerForKey(kUnusedBoosterLossesKey, base::addedToCount(stored, 1, kWhat));
    }
    UserSkillLevelRating::getInstance()->onLevelEnd(getLevel(), _shooterLayer->getUseStepCount(), false);
}

void BsGameLayer::finishRecord(RecordResult result) {
    if (isPlayRecord() || !_screenRecord) return;
    // Asked once, so that the record and its upload carry the same level type.
    const int levelType = UserSkillLevelRating::getInstance()->getLevelType();
    // The end must be entered before the record is serialized, or the uploaded bytes would lack
    // the result and the custom data.
    _screenRecord->levelEnd(levelType, getLevel() + 1, result, getScreenRecordCustomData());
    std::string bytes;
    _screenRecord->serialize(bytes);
    // A level without a shooter layer can still close its record and then reports 0 shots.
    const int shots = _shooterLayer ? _shooterLayer->getUseStepCount() : 0;
    TarvennLevelStatistics::getInstance()->statistics_uploadReplay(
        levelType, getLevel() + 1, replayStateOf(result), bytes, shots, base::truncate(_screenRecord->getRunSec()), 0,
        0, 0, 0, 0, 0);
}

std::string BsGameLayer::getScreenRecordCustomData() {
    ProtoCommon::ScreenRecordCustomData data;
    data.set_wincount(SuperPropsModule::getInstance()->getWinCount());
    // The result is protobuf's binary form and may hold zero bytes, so it has to travel with its
    // length and not as a C string.
    return data.SerializeAsString();
}
