/*
 * Drives one booster button through its states. `setContent` takes the kind from the tag,
 * `updateUI` derives the state from the unlock rule and the owned count, and taps switch between
 * owned and chosen. Choosing spends nothing: the item is paid in `use`. While the button is in a
 * running scene, each inventory update refreshes it.
 */
#include "bubble/SkillsModule/SkillLevelBtn.h"

#include "audio/Sound.h"
#include "base/Log.h"
#include "bubble/HomeUI/shop/ShopBuyItemUI.h"
#include "bubble/SkillsModule/SkillsModule.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MMapData.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/powers/GamePowerController.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

// What differs between the kinds: the scene that shows the count, the entry that the buy popup
// opens, the inventory item, and the power switched on in the level.
struct KindRow {
    const char* countScene;
    int shopId;
    int item;
    int power;
};

/// By the node's tag. Any tag but 6 or 7 is sold as kind 5; any kind but 5 or 7 has power 2.
KindRow rowOf(int kind) {
    switch (kind) {
        case 5: return {"power_prop_level5", 9, 6, 3};
        case 6: return {"power_prop_level6", 10, 7, 2};
        case 7: return {"power_prop_level7", 11, 8, 1};
        default: return {"", 9, 6, 2};
    }
}

constexpr int kHard = 1;

}  // namespace

// The kind comes as an argument here, while `setContent` reads the tag, so the caller has to keep
// the two equal. Called first, it lets the refresh in `setContent` reach the count node.
void SkillLevelBtn::initWithProp(BsGameLayer* layer, int kind) {
    _layer = layer;
    const KindRow row = rowOf(kind);
    // A kind without a count scene keeps no count node, rather than one built from an empty name.
    if (!*row.countScene) return;
    _countNode = QCoreLayer::Layer(row.countScene);
    if (!_countNode) return;
    if (Node* control = _block ? _block->getOutletByName("control") : nullptr) control->addChild(_countNode);
    _countNode->playAnim("normal");
}

void SkillLevelBtn::setContent() {
    _kind = getTag();
    const KindRow row = rowOf(_kind);
    _shopId = row.shopId;
    _itemId = row.item;
    // Reset before the refresh, because `updateUI` keeps a chosen state and would carry over an
    // earlier choice.
    _state = kOwned;
    _recommended = false;
    if (auto* light = getOutletByName<QCoreLayer>("light")) {
        // One and one add the light's colour to what lies beneath it, so it brightens and does not
        // cover.
        if (auto* sprite = light->getOutletByName<Sprite>("sp")) sprite->setBlendFunc({GL_ONE, GL_ONE});
    }
    updateUI();
}

void SkillLevelBtn::_playCount(const char* timeline) {
    if (_countNode) _countNode->playAnim(timeline);
}

void SkillLevelBtn::_playBlock(const char* timeline) {
    if (_block) _block->playAnim(timeline);
}

void SkillLevelBtn::_showTick(bool shown) {
    if (Node* tick = getOutletByName("gou")) tick->setVisible(shown);
}

// Works the state out anew, except that a choice survives while the kind is unlocked and at least
// one is owned. With a count of 0 the state is `kNoneOwned`; buying one makes it `kOwned`; once
// tapped, it stays `kChosen` when the count rises to 2.
void SkillLevelBtn::updateUI() {
    const bool unlocked = SkillsModule::getInstance()->isSkillsUnlock(static_cast<SkillType>(_kind));
    const int count = ItemModule::getInstance()->getItemCount(static_cast<ItemProp>(_itemId));
    if (Node* light = getOutletByName("light")) light->setVisible(false);
    if (!unlocked) {
        _state = kLocked;
        _playBlock("lock");
        _playCount("normal");
    } else if (count > 0) {
        if (_state == kChosen) {
            _playBlock("use");
            _playCount("x");
        } else {
            _playBlock("normal");
            _state = kOwned;
            _playCount(_recommended ? "x_1" : "normal");
        }
        if (_recommended) {
            if (Node* light = getOutletByName("light")) light->setVisible(true);
            playAnim("recommend");
        } else {
            playAnim("normal");
        }
    } else {
        _playBlock("add");
        _state = kNoneOwned;
        if (_recommended) {
            if (Node* light = getOutletByName("light")) light->setVisible(true);
            playAnim("recommend");
            _playCount("x_1");
        } else {
            playAnim("normal");
            _playCount("normal");
        }
    }
    // The tick says "chosen", and nothing else does.
    _showTick(_state == kChosen);
    if (auto* label = _block ? _block->getOutletByName<Label>("lbl_count") : nullptr) {
        label->setString(std::to_string(count));
    }
}

// Turning it off hides the two nodes but leaves the block and count looks to the next `updateUI`.
// The outlet names have to match the scene, spelling included.
void SkillLevelBtn::recommend(bool on) {
    _recommended = on;
    for (const char* name : {"light", "recommand"}) {
        if (Node* node = getOutletByName(name)) node->setVisible(on);
    }
    if (!on) return;
    if (auto* light = getOutletByName<QCoreLayer>("light")) light->playAnim("1");
    playAnim("recommend");
}

// Leaves the choice as it is, so it should run once for a level start: a further call while still
// chosen spends another item.
void SkillLevelBtn::use() {
    if (_state != kChosen) return;
    const IAPPlacement placement =
        BsGameMgr::getInstance()->getGameScene() ? IAPPlacement_InLevel : IAPPlacement_BeforeLevel;
    ItemModule::getInstance()->exchangeItems(placement, static_cast<ItemProp>(_itemId), -1);
}

// Switches the control itself off, unlike `setEnable`, which still lets a press reach the click
// callback.
void SkillLevelBtn::setBtnEnable(bool enabled) {
    if (auto* button = getOutletByName<Control>("btn")) button->setEnabled(enabled);
}

void SkillLevelBtn::onClickSceneButton(Ref*, Control::EventType) {
    // Runs before the state changes, so the callback sees the state in which the button was
    // tapped.
    if (_onClick) _onClick(this);
    if (!_enabled) return;
    const auto power = static_cast<OutPowerID>(rowOf(_kind).power);
    // Without a level layer there are no powers to set; the choice then changes the look, the
    // state and the skill count alone.
    GamePowerController* powers = _layer ? _layer->getGamePowerController() : nullptr;
    switch (_state) {
        // The power and the skill count set here are taken back in the `kChosen` case, so a change
        // to one case needs its mirror in the other.
        case kOwned:
            Sound::shared()->playEffect("sg_a_1.mp3", 0);
            Sound::shared()->playEffect("sg_a_29.mp3", 0);
            _playBlock("use");
            playAnim("touch");
            _playCount("x");
            _showTick(true);
            _state = kChosen;
            if (powers) powers->setUsePower(power, true);
            // `_recommended` stays true while the light is hidden, so that undoing the choice can
            // bring the light back.
            if (_recommended) {
                if (Node* light = getOutletByName("light")) light->setVisible(false);
            }
            MPlayerData::getInstance()->addCurSkill();
            break;
        case kNoneOwned: {
            // Before a level there is no layer to ask, and the popup opens as for a level that is
            // not hard.
            const bool hard = _layer && MMapData::getInstance()->getLevelOfDiffculty(_layer->getLevel()) == kHard;
            if (auto* popup = ShopBuyItemUI::getInstance()) popup->open(_shopId, hard, {});
            break;
        }
        case kChosen:
            _showTick(false);
            Sound::shared()->playEffect("sg_a_1.mp3", 0);
            if (powers) powers->setUsePower(power, false);
            MPlayerData::getInstance()->subCurSkill();
            _state = kOwned;
            _playBlock("normal");
            _playCount(_recommended ? "x_1" : "normal");
            if (_recommended) {
                if (Node* light = getOutletByName("light")) light->setVisible(true);
                playAnim("recommend");
            } else {
                playAnim("touch");
            }
            break;
        case kLocked: playAnim("lock"); break;
    }
}

void SkillLevelBtn::onEnter() {
    QCoreLayer::onEnter();
    // The listener is off while the button is outside the scene, so counts may have changed
    // unnoticed until now.
    updateUI();
    _itemListener = addCustomListener(ItemModule::kUpdatedEvent, [this](auto&&...) { updateUI(); });
}

void SkillLevelBtn::onExit() {
    QCoreLayer::onExit();
    // The id is emptied as it is handed over, so the next `onEnter` starts without a stale one.
    removeCustomListener(std::exchange(_itemListener, {}));
}

sandove::ControlSelector SkillLevelBtn::onResolveVUZControlSelector(Ref* target, const std::string& name) {
    if (target == this && name == "onClickSceneButton") return sandove::asSelector(&SkillLevelBtn::onClickSceneButton);
    return QCoreLayer::onResolveVUZControlSelector(target, name);
}

bool SkillLevelBtn::onAssignVUZMemberVariable(Ref* target, const std::string& name, Node* node) {
    const bool assigned = QCoreLayer::onAssignVUZMemberVariable(target, name, node);
    // The cast gives null for a node of another class, which is why the uses of `_block` check it
    // first.
    if (target == this && name == "block") _block = dynamic_cast<QCoreLayer*>(node);
    return assigned;
}

// A block of another kind is told here rather than as it is read, when the button knows the file that it comes from:
// after the assertion of the assignment, the lookup as a layer names that file, the node and both kinds.
void SkillLevelBtn::setAnimManager(const sandove::AnimationManagerMap& players) {
    QCoreLayer::setAnimManager(players);
    // An outlet that exists while `_block` is null means a block of the wrong class. A scene with
    // no block at all passes without a log line.
    if (_block || !findOutlet("block")) return;
    base::logError("{} function:{} line:{}", "Classes/bubble/SkillsModule/bsSkillLevelBtn", "onAssignVUZMemberVariable",
                   36);
    // The result is dropped, as the lookup is made for what it logs.
    findOutlet<QCoreLayer>("block");
}
