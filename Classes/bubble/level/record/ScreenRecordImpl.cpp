/*
 * Carries out a recorded play on the real game. `replay` empties the inventory and builds a
 * player, which hands back the boosters and custom data, has the level opened, and then calls the
 * touch and action methods when their times come. This node moves into the opened level as its
 * child, and each of those methods finds the level anew through its parent. A step that comes
 * while there is no playable level is dropped, not kept for later.
 */
#include "bubble/level/record/ScreenRecordImpl.h"

#include <charconv>
#include <optional>

#include "bubble/SkillsModule/SkillsBarUI.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/BsGameScene.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble/shooter/ShooterLayer.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/ToastUI.h"

using namespace engine;

namespace {

constexpr float kEndToastDelay = 0.5f;

// Recorded points are less the launcher's height, which is added back here: a recorded y of 200
// with the launcher at 150 aims at 350. A replay thus fits a launcher that stands at another
// height.
Vec2 aimedPoint(const BsGameLayer& level, const Vec2& recorded) {
    return recorded + Vec2(0, level.getBoardLayer()->getShootPosY());
}

}  // namespace

bool ScreenRecordImpl::parseData(const std::string& bytes) {
    return engine::create<ScreenRecordImpl>()->replay(bytes);
}

bool ScreenRecordImpl::replay(const std::string& bytes) {
    if (!ScreenRecordPlayer::isPlayable(bytes)) return false;
    // The earlier player goes first: its destructor takes its tick off the scheduler, so that no
    // old step reaches the new level.
    _player.reset();
    // Must come before the player is built, since its constructor already sets the recorded
    // boosters through `onSetPropNum`; a later wipe would take them away again.
    ItemModule::getInstance()->wipe();
    _player = std::make_unique<ScreenRecordPlayer>(bytes, this);
    _player->replay();
    return true;
}

void ScreenRecordImpl::onTouchBegan(const Vec2& point) {
    if (auto* level = _playableLevel()) level->getShooterLayer()->beginAimAt(aimedPoint(*level, point));
}

void ScreenRecordImpl::onTouchMove(const Vec2& point) {
    if (auto* level = _playableLevel()) level->getShooterLayer()->moveAimTo(aimedPoint(*level, point));
}

void ScreenRecordImpl::onTouchEnd(const Vec2& point) {
    auto* level = _playableLevel();
    if (!level) return;
    level->getShooterLayer()->endAimAt(aimedPoint(*level, point));
    // There is no real touch behind a replayed one, so the level gets null for both the touch and
    // the event.
    level->onTouchEnded(nullptr, nullptr);
}

void ScreenRecordImpl::onPlayAct(int kind, const ScreenRecord::Params& params) {
    auto* level = _playableLevel();
    if (!level) return;
    if (kind == RecordAction_Booster) {
        // A record is read from a file: a use without both numbers is passed over.
        const auto number = [&params](const char* key) -> std::optional<int> {
            const auto found = params.find(key);
            int value = 0;
            if (found == params.end()) return std::nullopt;
            const auto [end, error] =
                std::from_chars(found->second.data(), found->second.data() + found->second.size(), value);
            // Text that does not start with a number, or a number too large for an int, gives
            // nothing.
            return error == std::errc{} ? std::optional(value) : std::nullopt;
        };
        // This `kind` is the booster's type and hides the parameter, which is the kind of action.
        const auto kind = number("SkillType"), tag = number("SkillTag");
        if (SkillsBarUI* bar = level->getSkillsBar(); bar && kind && tag) {
            bar->useSkills(static_cast<SkillType>(*kind), static_cast<SkillsTag>(*tag));
        }
    }
    if (kind == RecordAction_Swap) level->getShooterUI()->commonBubbleSwitch();
    if (kind == RecordAction_MoreSteps) EventDispatcher::getInstance()->dispatch(kMoreStepEvent);
    if (kind == RecordAction_ThreeBalls) EventDispatcher::getInstance()->dispatch(kAddThreeBallsEvent);
}

void ScreenRecordImpl::onSetPropNum(int itemId, int count) {
    const ItemModule::Amounts owned{{itemId, count}};
    ItemModule::getInstance()->exchangeItems(IAPPlacement_None, ItemProp_None, 0, &owned);
}

void ScreenRecordImpl::loadLevel(int levelIndex, const std::vector<int>& randoms) {
    // The level that is being replaced may be this driver's only owner.
    const RefPtr keep(this);
    // Done before the old level is replaced, so that the driver does not go down with it and is
    // free to join the new one.
    removeFromParent();
    auto* scene = BsGameMgr::getInstance()->getGameScene();
    scene->playScreenRecord(levelIndex, randoms);
    scene->getGameLayer()->addChild(this);
}

// Gives 0 while no level is open.
float ScreenRecordImpl::getBoardTime() {
    const auto* level = BsGameMgr::getInstance()->getGameScene()->getGameLayer();
    return level ? level->getBoard()->getTime() : 0;
}

// Called from the player's constructor, so the win count is in place before the level is opened.
void ScreenRecordImpl::onSetCustomData(const std::string& bytes) {
    ProtoCommon::ScreenRecordCustomData data;
    data.ParseFromString(bytes);
    SuperPropsModule::getInstance()->setWinCount(data.wincount());
}

void ScreenRecordImpl::onPlayEnd(const std::string&) {
    CoreFunc::delayNodeFunction([] { ToastUI::getInstance()->show("game end!"); }, this, kEndToastDelay);
}

BsGameLayer* ScreenRecordImpl::_playableLevel() const {
    // The cast gives null both for no parent and for a parent that is not a level.
    auto* level = dynamic_cast<BsGameLayer*>(getParent());
    return level && level->getShooterLayer() ? level : nullptr;
}
