/*
 * Runs the booster bar at the bottom of a level, with one booster in use at a time. A button
 * enters through `setModeSkillsStart`, which keeps it in `_active` together with its start data;
 * the use then ends in `setModeSkillsEnd`, which settles the cost, or in `_cancelSkills`, which
 * charges nothing. Combos and dropped bubbles are passed on to the buttons, which keep their own
 * progress.
 */
#include "bubble/SkillsModule/SkillsBarUI.h"

#include "audio/Sound.h"
#include "bubble/SkillsModule/SkillsBtnBomb.h"
#include "bubble/SkillsModule/SkillsBtnFlash.h"
#include "bubble/SkillsModule/SkillsBtnOldRainbow.h"
#include "bubble/SkillsModule/SkillsBtnRainbow.h"
#include "bubble/SkillsModule/SkillsBtnRocket.h"
#include "bubble/SkillsModule/SkillsGenerator.h"
#include "bubble/app/QCoreHelper.h"
#include "bubble/data/CoreFunc_Progress.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MMapData.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble/shooter/ShootBubble.h"
#include "bubble_sdk/Utils/ui/BlankButton.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/core/UserDefault.h"
#include "engine/text/Label.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"

using namespace engine;

namespace {

constexpr char kBarScene[] = "道具_底部道具_合集";
constexpr char kTipsScene[] = "道具_通用提示_解锁关卡";
constexpr int kHard = 1;
/// The reward report of a charged use.
constexpr int kChargedRewardType = 3;

// Indexed by the `arrowKind` of `showTips`: 0 has the arrow on the left, 1 in the middle, 2 on the
// right.
constexpr const char* kTipTimelines[] = {"箭头在左_进入", "中间_进入", "箭头在右_进入"};

}  // namespace

// Fails without a layer or the bar scene. Missing outlets, buttons or the tip scene are tolerated,
// so later code checks those pointers.
bool SkillsBarUI::init(BsGameLayer* layer) {
    if (!layer || !Node::init()) return false;
    _layer = layer;

    auto* library = QCoreHelper::getNodeLoaderLibrary();
    // Registered before the bar scene is loaded with this library, so that its nodes of this class
    // can be built.
    library->registerNodeLoader("QCoreLayer", QCoreLayerLoader::loader());
    _barLayer = QCoreLayer::Layer(kBarScene, library);
    if (!_barLayer) return false;
    addChild(_barLayer);
    _barLayer->setPositionY(0);

    _useMask = _barLayer->getOutletByName("btn_mask_click_skills");
    for (const char* hidden : {"btn_mask_click_skills", "super_power_l", "super_power_r"}) {
        if (Node* node = _barLayer->getOutletByName(hidden)) node->setVisible(false);
    }
    _barLayer->bindControlSelector(this, "btn_cancel", &SkillsBarUI::_onCancelClick);
    if (Node* cancel = _barLayer->getOutletByName("btn_cancel")) cancel->setVisible(false);

    _bomb = SkillsBtnBomb::create(this);
    _oldRainbow = SkillsBtnOldRainbow::create(this);
    _flash = SkillsBtnFlash::create(this);
    _rocket = SkillsBtnRocket::create(this);
    // Pairs each button with its place in the scene. The same order fills `_buttons`, and so
    // decides which button `getCollectWorldPos` finds first.
    const std::pair<const char*, SkillsBtnBase*> places[] = {{"icon_parent_0", _bomb},
                                                             {"icon_parent_1", _oldRainbow},
                                                             {"icon_parent_2", _flash},
                                                             {"icon_parent_3", _rocket}};
    for (const auto& [outlet, button] : places) {
        if (!button) continue;
        if (Node* parent = _barLayer->getOutletByName(outlet)) parent->addChild(button);
        _buttons.push_back(button);
    }

    _tipsLayer = QCoreLayer::Layer(kTipsScene);
    if (_tipsLayer) {
        if (Node* control = _barLayer->getOutletByName("node_control")) control->addChild(_tipsLayer);
        _tipsLayer->setVisible(false);
    }

    auto* closer = BlankButton::create();
    closer->setActionOnTouchBegan([bar = WeakRef(this)](Node*) {
        // A touch hides the tip only after its entrance has ended, so the touch that opened it, or
        // a quick second one, does not close it at once.
        if (bar && bar->_tipsLayer && bar->_tipsLayer->isVisible() && !bar->_tipsAnimating) {
            bar->_tipsLayer->setVisible(false);
        }
        return false;
    });
    if (Node* anchor = _barLayer->getOutletByName("anchor_mask_click")) anchor->addChild(closer);

    // Read before `_playIdle`, which picks the hard or the normal look by it.
    _difficulty = MMapData::getInstance()->getLevelOfDiffculty(layer->getLevel());
    _playIdle();
    return true;
}

void SkillsBarUI::onEnter() {
    Node::onEnter();
    SkillsModule::getInstance()->celanSkillsFulledAndFired();
}

void SkillsBarUI::_playIdle() {
    _barLayer->playAnim(_difficulty == kHard ? "困难_未使用常态" : "普通_未使用常态");
}

SkillsBtnInterface* SkillsBarUI::_buttonOf(SkillType kind) const {
    switch (kind) {
        case SkillType_Flash: return _flash;
        case SkillType_Bomb: return _bomb;
        case SkillType_Rainbow: return _oldRainbow;
        case SkillType_Rocket: return _rocket;
        default: return nullptr;
    }
}

// Marks the kind as fired even when the bar has no button for it; `_buttonOf` then gives null and
// nothing else is started.
void SkillsBarUI::useSkills(SkillType kind, SkillsTag tag) {
    auto* rules = SkillsModule::getInstance();
    rules->setSkillsFired(kind, true);
    // A use in the level that unlocks the kind leaves its tip flag unwritten; a use in another
    // level sets it. Bomb and rocket alone have such a flag.
    if (_layer->getLevel() != rules->getUnlockLevel(kind)) {
        auto* settings = UserDefault::getInstance();
        if (kind == SkillType_Bomb) settings->setBoolForKey("UserData_SkillTips_Bomb", true);
        if (kind == SkillType_Rocket) settings->setBoolForKey("UserData_SkillTips_Rocket", true);
    }
    if (SkillsBtnInterface* button = _buttonOf(kind)) button->useSkillsForce(tag);
}

void SkillsBarUI::setModeSkillsStart(SkillsBtnInterface* button, const SkillsStartData& data) {
    // The first booster keeps the bar: another start is ignored until the running one has ended or
    // been cancelled.
    if (_active) return;
    _active = button;
    _startData = data;
    _barLayer->playAnim("普通_使用常态");
    if (Node* cancel = _barLayer->getOutletByName("btn_cancel")) cancel->setVisible(data.showCancel);
}

void SkillsBarUI::setModeSkillsEnd() {
    if (!_active) return;
    MPlayerData::getInstance()->addCurSkill();
    const auto item = static_cast<ItemProp>(_startData.itemProp);
    const int levelNumber = _layer->getLevel() + 1;
    auto* items = ItemModule::getInstance();
    // Only an owned booster is taken from the inventory through `exchangeItems`. Charged and free
    // uses are just reported, and a charged one is also entered as a reward.
    switch (_startData.tag) {
        case SkillsTag_Charged:
            items->sendDataToServer(IAPPlacement_None, item, -1);
            CoreFunc::getRewardAnalysis(kChargedRewardType, levelNumber, {{item, 1}});
            break;
        case SkillsTag_Owned: items->exchangeItems(IAPPlacement_None, item, -1); break;
        case SkillsTag_Free: items->sendDataToServer(IAPPlacement_None, item, -1); break;
    }
    // Reported for each finished use, whichever tag it has, with the level number: index 9 goes
    // out as 10.
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->consume(item, 1, levelNumber, {});
    _playIdle();
    // The idle look is played and `_active` emptied before the button hears of the end, so that it
    // may start another use from `onSkillsEnd`. With `_active` still set, that start would be
    // ignored.
    SkillsBtnInterface* button = std::exchange(_active, nullptr);
    button->onSkillsEnd();
}

// The shooter's prop bubble is closed even when no booster is active. Neither the skill count nor
// the inventory is touched.
void SkillsBarUI::_cancelSkills() {
    _layer->getShooterUI()->propBubbleClose();
    if (!_active) return;
    Sound::shared()->playEffect("sg_propin_5.mp3", 0);
    _playIdle();
    SkillsBtnInterface* button = std::exchange(_active, nullptr);
    button->onSkillsCancel();
}

void SkillsBarUI::showTips(const std::string& text, Vec2 worldPos, int arrowKind) {
    if (!_tipsLayer || arrowKind < 0 || arrowKind > 2) return;
    if (auto* label = _tipsLayer->getOutletByName<Label>("lbl_num")) label->setString(text);
    // A node's position is relative to its parent, so the world point has to be converted first.
    _tipsLayer->setPosition(_tipsLayer->getParent()->convertToNodeSpace(worldPos));
    _tipsLayer->setVisible(true);
    // Set before the timeline starts, as the end callback clears it.
    _tipsAnimating = true;
    _tipsLayer->playAnim(kTipTimelines[arrowKind], [bar = WeakRef(this)] {
        if (bar) bar->_tipsAnimating = false;
    });
}

// Combos made while a prop is active give the buttons nothing, but `done` still runs, so a caller
// waiting for it goes on.
void SkillsBarUI::onComboEvent(float comboValue, const std::unordered_map<int, float>& values,
                               const std::function<void()>& done) {
    if (!_layer->getShooterUI()->isPropActive()) {
        for (SkillsBtnInterface* button : _buttons) button->onComboEvent(comboValue, values);
    }
    if (done) done();
}

void SkillsBarUI::setDropBubbleDelta(int count) {
    for (SkillsBtnInterface* button : _buttons) button->onBubbleDrop(count);
}

// The mask's visibility is itself the stored state: shown means forbidden. Without a mask in the
// scene, use is allowed whatever is set here.
void SkillsBarUI::setAllowUseSkills(bool allow) {
    if (_useMask) _useMask->setVisible(!allow);
}

bool SkillsBarUI::allowUseSkills() const {
    return !_useMask || !_useMask->isVisible();
}

bool SkillsBarUI::alllowCollect() const {
    return std::ranges::any_of(_buttons, [](SkillsBtnInterface* button) { return button->isValidCollectDropBubble(); });
}

// Gives the zero vector when no button collects, which looks like a real position; ask
// `alllowCollect` first.
Vec2 SkillsBarUI::getCollectWorldPos() const {
    for (SkillsBtnInterface* button : _buttons) {
        if (button->isValidCollectDropBubble()) return button->getAnchorCenterWorldPos();
    }
    return {};
}

// Sends a full rainbow charge into the shooter's queue. Each way out runs `done` once, whether or
// not a bubble is made.
void SkillsBarUI::releaseRainbowSkills(const std::function<void()>& done) {
    const auto finish = [done] {
        if (done) done();
    };
    if (_layer->getStatus() != BsGameLayer::kPlaying) return finish();
    const MShooterUI* queue = _layer->getShooterUI();
    for (int slot = 0; slot < MShooterUI::commonBubbleSlotCount(); ++slot) {
        const ShootBubble* bubble = queue->commonBubbleGet(slot);
        // One super rainbow in the queue is enough: the charge is kept for a later call.
        if (bubble && bubble->getTid() == ShootBubble::kSuperRainbow) return finish();
    }
    if (!_rainbow || !_rainbow->isEnergyFull()) return finish();
    const Vec2 origin = _layer->convertToWorldSpace(_layer->getShootOrginLocalPos());
    const float flight = _rainbow->playFxBubbleToShootPos(origin);
    // Emptied at take-off and not on landing, so a second call during the flight finds no full
    // charge and releases nothing.
    _rainbow->clearEnergy();
    CoreFunc::delayNodeFunction(
        [layer = _layer, finish] {
            // The slot is picked on landing, since the queue may change during the flight. A
            // negative slot means no place, and no bubble is made.
            const int slot = SkillsGenerator::getRainbowSlot(layer);
            if (slot >= 0) SkillsGenerator::createRainbow(layer, slot);
            finish();
        },
        this, flight);
}
