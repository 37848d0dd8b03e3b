/*
 * Turns a tap on a bottom booster button into an armed shot, and keeps the button's look in step
 * with level, free uses, energy and item count. _refreshUI reduces these to one show state,
 * _onClickIcon picks the way of paying from it, and _setShootBubble asks the bar, which holds one
 * active booster at a time. Code that changes _energy or _freeUses must call _refreshUI
 * afterwards, because a tap reads the stored state and the icon's progress.
 */
#include "bubble/SkillsModule/SkillsBtnBase.h"

#include <fmt/format.h>

#include "audio/Sound.h"
#include "bubble/HomeUI/shop/ShopBuyItemUI.h"
#include "bubble/SkillsModule/SkillsBtnIcon.h"
#include "bubble/SkillsModule/SkillsCommon_Guide.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MMapData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble/shooter/MShooterUI.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr int kHard = 1;
/// Above the icon's middle, where the tips point from.
constexpr Vec2 kUnlockTipRaise{0, 60};
constexpr Vec2 kGuideArrowRaise{0, 50};

}  // namespace

bool SkillsBtnBase::initWithTraits(SkillsBarUI* bar, const SkillsBtnTraits& traits) {
    if (!bar || !Node::init()) return false;
    _bar = bar;
    _layer = bar->getGameLayer();
    _traits = traits;
    _difficulty = MMapData::getInstance()->getLevelOfDiffculty(_layer->getLevel());
    _icon = SkillsBtnIcon::create(traits.iconScene, _difficulty);
    if (!_icon) return false;
    addChild(_icon);
    if (traits.colourTag) _icon->setColorTagVisible(AbTestMgr::getInstance()->isEnergyFromSpecifcColor());
    _icon->setClickCb([this] { _onClickIcon(); });
    _icon->setIcon(traits.item, true);
    // Comes last because it reads _layer and _traits and writes to _icon.
    _refreshUI();
    return true;
}

void SkillsBtnBase::onEnter() {
    Node::onEnter();
    _itemListener = addCustomListener(ItemModule::kUpdatedEvent, [this](auto&&...) { _refreshUI(); });
}

void SkillsBtnBase::onExit() {
    Node::onExit();
    removeCustomListener(std::exchange(_itemListener, {}));
}

Vec2 SkillsBtnBase::getAnchorCenterWorldPos() {
    return _icon->getAnchorCenterWorldPos();
}

bool SkillsBtnBase::_isLocked() const {
    // The unlock level itself counts as unlocked, which showGuide relies on: with unlockLevel 9,
    // level 8 is locked and level 9 is not.
    return _layer->getLevel() < SkillsModule::getInstance()->getSkillsInfo(_traits.kind).unlockLevel;
}

void SkillsBtnBase::_refreshUI() {
    const SkillsInfo& info = SkillsModule::getInstance()->getSkillsInfo(_traits.kind);
    const int items = ItemModule::getInstance()->getItemCount(_traits.item);
    // The casts keep partial charges: 5 of 20 gives 0.25. The traits must supply an energyMaximum
    // above zero.
    const float fraction = static_cast<float>(_energy) / static_cast<float>(_traits.energyMaximum);
    _icon->setCount(items);
    _icon->setProgress(fraction);

    bool count = false, add = false, infinity = false;
    const bool locked = _isLocked();
    // The first match wins, so a locked button shows its lock even with a full gauge, and a free
    // use hides the full state. Only the last branch shows the item count or, with no items, the
    // add sign.
    if (locked) {
        _showState = kLocked;
        _icon->setShowMode("锁定_常态");
    } else if (_freeUses > 0) {
        _showState = kFreeWaiting;
        _icon->setShowMode("解锁_常态");
    } else if (_layer->getLevel() == info.unlimitedLevel) {
        _showState = kUnlimited;
        _icon->setShowMode("无限状态_循环");
        infinity = true;
    } else if (fraction >= 1) {
        _showState = kFull;
        _icon->setShowMode("充满状态_循环");
    } else {
        _showState = kUnlocked;
        _icon->setShowMode("解锁_常态");
        (items <= 0 ? add : count) = true;
    }
    _icon->setIconStyle(!locked);
    _icon->setCountVisible(count);
    _icon->setAddVisible(add);
    _icon->setInfinityVisible(infinity);
}

void SkillsBtnBase::_chargedUse() {
    // Energy is cleared only after the bar accepts, so a tap during another booster's use keeps
    // the charge. The start data names chargedItem, which makes the bar settle that item and not
    // the owned one.
    if (!_setShootBubble({SkillsTag_Charged, false, _traits.chargedItem})) return;
    _energy = 0;
    _refreshUI();
}

void SkillsBtnBase::_onClickIcon() {
    const SkillsInfo& info = SkillsModule::getInstance()->getSkillsInfo(_traits.kind);
    const int items = ItemModule::getInstance()->getItemCount(_traits.item);
    if (_chargedFirst() && _showState == kFull) {
        _chargedUse();
    } else if (_showState == kLocked) {
        // Level numbers are shown one higher than they are stored: unlockLevel 9 reads "Level 10".
        _bar->showTips(fmt::format("Unlocks at Level {}", info.unlockLevel + 1),
                       getAnchorCenterWorldPos() + kUnlockTipRaise, _traits.arrowKind);
    } else if (_freeUses >= 1) {
        _setShootBubble({SkillsTag_Free, false, _traits.item});
    } else if (!_chargedFirst() && _traits.chargedItem != ItemProp_None && _icon->getProgress() >= 1) {
        // Tested after the free use, so that is spent before the charge. A button whose
        // chargedItem is none skips this branch even with a full gauge.
        _chargedUse();
    } else if (items >= 1) {
        _setShootBubble({SkillsTag_Owned, true, _traits.item});
    } else {
        if (auto* popup = ShopBuyItemUI::getInstance()) popup->open(info.shopId, _difficulty == kHard, {});
    }
    // Runs after whichever branch was taken, so any tap on the icon moves an open guide on.
    if (_guide) {
        _guide->showNext([this] {
            if (_guide) _guide->removeFromParent();
            _guide = nullptr;
        });
    }
}

bool SkillsBtnBase::_setShootBubble(const SkillsStartData& data) {
    // Must precede the sound and the arming of the shooter, so that a refused request changes
    // nothing.
    if (!_bar->isSkillsEnd()) return false;
    Sound::shared()->playEffect(_traits.selectSound, 0);
    _layer->getShooterUI()->propBubbleSet(_traits.projectile);
    _bar->setModeSkillsStart(this, data);
    if (ScreenRecord* record = _layer->getScreenRecord()) {
        record->recordAction(RecordAction_Booster,
                             {{"SkillType", std::to_string(_traits.kind)}, {"SkillTag", std::to_string(data.tag)}});
    }
    return true;
}

void SkillsBtnBase::useSkillsForce(SkillsTag tag) {
    // Skips the lock, count and charge checks of a tap; an already active booster still blocks it.
    _setShootBubble({tag, true, _traits.item});
}

void SkillsBtnBase::onSkillsEnd() {
    // Nothing stops the count at zero, so it can turn negative; the other methods compare it with
    // zero by order and never test for equality.
    --_freeUses;
    _refreshUI();
}

void SkillsBtnBase::showGuide(std::function<void()> done) {
    const SkillsInfo& info = SkillsModule::getInstance()->getSkillsInfo(_traits.kind);
    const int items = ItemModule::getInstance()->getItemCount(_traits.item);
    auto* settings = UserDefault::getInstance();
    if (items < 1 || settings->getBoolForKey(_traits.guideKey, false) || _layer->getLevel() != info.unlockLevel) {
        if (done) done();
        return;
    }
    // Stored before the guide is built, so the free use is granted once per key even if creating
    // the guide fails.
    settings->setBoolForKey(_traits.guideKey, true);
    ItemModule::getInstance()->sendDataToServer(IAPPlacement_None, _traits.item, +1);
    // Assigned, not added, so the result is exactly one free use whatever the count was before.
    _freeUses = 1;
    _refreshUI();
    _guide = SkillsCommon_Guide::create(this, _traits.item);
    if (!_guide) {
        if (done) done();
        return;
    }
    Director::getInstance()->getRunningScene()->addChild(_guide);
    _guide->showTips(getAnchorCenterWorldPos() + kGuideArrowRaise, std::move(done));
}
