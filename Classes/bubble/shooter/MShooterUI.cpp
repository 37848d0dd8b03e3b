/*
 * Keeps the queue as six slots that may have gaps and turns each change of it into a node action
 * on the ring. A shot empties slot 0 through `commonBubblePop`; `pushBubble` then closes the gap
 * and, if needed, adds a projectile at the back. `_slots` changes at once while the nodes catch up
 * over a fraction of a second, so the array and not a node's position tells the order. Changes
 * that can affect the front go through `_announceChange`. An armed booster hides the queue without
 * emptying it, and blocks both the pop and the swap.
 */
#include "bubble/shooter/MShooterUI.h"

#include <algorithm>

#include "audio/Sound.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/level/physics/TableTilt.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble/shooter/ShootBubble_Bomb.h"
#include "bubble/shooter/ShootBubble_Dye.h"
#include "bubble/shooter/ShootBubble_Flash.h"
#include "bubble/shooter/ShootBubble_Normal.h"
#include "bubble/shooter/ShootBubble_Rainbow.h"
#include "bubble/shooter/ShootBubble_Rocket.h"
#include "bubble/shooter/ShootBubble_SuperRainbow.h"
#include "bubble/shooter/ShootColorGenerator.h"
#include "bubble_sdk/Utils/CoreFunc_Text.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/text/Label.h"
#include "sandove/SandoveAnim/SandoveAnim.h"

using namespace engine;

namespace {

constexpr int kUncountedSteps = 100000;
constexpr int kFewSteps = 5;
constexpr float kRingRadius = 54;
// One or two projectiles are spaced as if there were three, 120 degrees apart.
constexpr int kLeastRingPlaces = 3;
constexpr float kWaitingScale = 0.75f;
constexpr float kQuickTime = 0.1f;
constexpr float kRefillDelay = 0.3f;
constexpr float kJumpTime = 0.2f;
constexpr float kJumpHeight = 32;
constexpr float kSwapTime = 0.15f;
constexpr float kSwapBulge = 60;
constexpr int kFadeTag = 10010;

// Cascading lets one fade on the group reach the projectiles in it.
Node* addFadingGroup(Node* parent) {
    Node* group = Node::create();
    group->setCascadeOpacityEnabled(true);
    parent->addChild(group);
    return group;
}

}  // namespace

MShooterUI* MShooterUI::create(const CreatParams& params) {
    auto* widget = autoreleased(new MShooterUI(params));
    return widget->init() ? widget : nullptr;
}

MShooterUI::MShooterUI(const CreatParams& params)
    : _params(params), _uiScale(AbTestMgr::getInstance()->getShooerUIScale()), _stepCount(params.stepNum) {}

bool MShooterUI::init() {
    QCoreLayer* launcher = QCoreLayer::requireLayer("关卡内_发射器");
    addChild(launcher);
    launcher->setScale(_uiScale);
    launcher->setOutletVisible("qc_lbl_anchor", _stepCount < kUncountedSteps);
    // Where the bubbles sit, and the count of the moves that are left.
    _center = launcher->requireOutlet("center");
    _countLayer = launcher->requireOutlet<QCoreLayer>("qc_lbl");
    _countLabel = _countLayer->requireOutlet<Label>("lbStepSum");
    addFadingGroup(this)->addChild(QCoreLayer::Layer("关卡内_发射器_交换提示"));

    _countLayer->playAnim("球数_常态");
    if (auto* switchButton = launcher->getOutletByName<Control>("btn_switch")) {
        switchButton->setVisible(false);
        switchButton->setEnabled(false);
    }

    // The queue and the booster have separate groups, so that `_fadeQueue` can hide the one and
    // leave the other visible.
    _commonNode = addFadingGroup(this);
    _propNode = addFadingGroup(this);
    refreshShootLabelNum();
    for (const char* file : {"pop_bubble_anim_1.anim", "pop_bubble_anim_2.anim", "pop_bubble_anim_3.anim"})
        sandove::SandoveAnim::createFromAnimFile(file);

    // Only the text changes here, not `_stepCount`; the next `refreshShootLabelNum` writes its own
    // count over it. The event has to carry a pointer to an int.
    addCustomListener("CustomEvent_PopBubbleStepNum", [this](CustomEvent& event) {
        _countLabel->setString(std::to_string(*static_cast<const int*>(event.userData)));
    });
    return true;
}

// The old count is read back from the label, so an animation plays only when the number shown
// changes. Going from 6 to 5 plays the shortage hint, and a second call with 5 plays nothing. A
// negative count is shown as 0.
void MShooterUI::refreshShootLabelNum() {
    const int count = std::max(_stepCount, 0);
    const int shown = CoreFunc::string2Int(_countLabel->getString());
    _countLabel->setString(std::to_string(count));
    if (count != shown) _countLayer->playAnim(count <= kFewSteps ? "球数_不足提示" : "球数_常态");
}

// `_anchor` works in the space of the parent of `_center`, so that parent does the conversion.
Vec2 MShooterUI::getShootBubbleWorldPos(int slot, int slotsInUse) const {
    return _center->getParent()->convertToWorldSpace(_anchor(slot, slotsInUse));
}

// An unknown kind throws before any node is added. `params` is read only for the normal shot and
// the super rainbow.
ShootBubble* MShooterUI::_createBubble(int kind, const BsValueMap& params, bool inQueue) {
    BsBoardLayer* layer = _params.boardLayer;
    BsShooterCalculator* calculator = _params.calculator;
    ShootBubble* bubble = [&]() -> ShootBubble* {
        switch (kind) {
            case ShootBubble::kNormal:
                return ShootBubble_Normal::create(requiredValue(params, "color").asInt(), layer, calculator);
            case ShootBubble::kFlash: return ShootBubble_Flash::create(layer, calculator, _params.highlightCanFire);
            case ShootBubble::kBomb: return ShootBubble_Bomb::create(layer, calculator, _params.highlightCanFire);
            case ShootBubble::kRainbow: return ShootBubble_Rainbow::create(layer, calculator, _params.highlightAim);
            case ShootBubble::kRocket: return ShootBubble_Rocket::create(layer, calculator, _params.highlightAim);
            case ShootBubble::kDye: return ShootBubble_Dye::create(layer, calculator, _params.highlightAim);
            case ShootBubble::kSuperRainbow:
                return ShootBubble_SuperRainbow::create(layer, calculator, _params.highlightAim,
                                                        requiredValue(params, "is_double_mode").asBool());
            default: throw std::out_of_range("unknown projectile kind " + std::to_string(kind));
        }
    }();
    bubble->setCascadeOpacityEnabled(true);
    (inQueue ? _commonNode : _propNode)->addChild(bubble);
    faceCamera(bubble);
    return bubble;
}

int MShooterUI::commonBubbleGetColor(int slot) const {
    const ShootBubble* bubble = commonBubbleGet(slot);
    return bubble ? bubble->getBubbleColor() : 0;
}

// The colours are bits joined by OR, so a colour that is queued twice counts once, and empty slots
// and boosters add nothing.
int MShooterUI::getShootBubColor() const {
    int colors = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) colors |= commonBubbleGetColor(slot);
    return colors;
}

// An occupied slot uses up no colour: with slots 0 and 2 taken, two colours go to slots 1 and 3.
// Surplus colours are ignored.
void MShooterUI::commonBubbleFill(const std::vector<int>& colors) {
    auto color = colors.begin();
    for (int slot = 0; slot < kSlotCount && color != colors.end(); ++slot) {
        if (!_slots[slot]) commonBubbleReplace(slot, ShootBubble::kNormal, {{"color", *color++}});
    }
}

void MShooterUI::commonBubbleReplace(int slot, int kind, const BsValueMap& params) {
    ShootBubble* old = _slots.at(slot);
    // The new projectile is made before the old one goes, so if the creation throws, the slot
    // keeps what it had.
    _slots[slot] = _createBubble(kind, params, true);
    if (old) old->removeFromParent();
    _popIn(slot, _slotsInUse(), 0);
    if (slot == 0) _announceChange(kQuickTime);
}

void MShooterUI::commonBubblePushTop(int kind, const BsValueMap& params) {
    const auto gap = std::ranges::find(_slots, nullptr);
    if (gap == _slots.end()) return;
    // With the last slot taken, only those before the first gap can move back.
    if (_slots[0]) {
        const auto room = _slots.back() ? gap : _slots.end() - 1;
        // Brings the empty place at `room` to the front and moves those before it back by one. A B
        // _ C D E becomes _ A B C D E, while A _ B _ _ _ becomes _ A _ B _ _ and keeps its inner
        // gap.
        std::rotate(_slots.begin(), room, room + 1);
    }
    const int inUse = _slotsInUse();
    _slots[0] = _createBubble(kind, params, true);
    _popIn(0, inUse, 0);
    _slide(1, kSlotCount, inUse);
    _announceChange(kQuickTime);
}

// Appends behind the last occupied slot and never fills a gap, so a taken last slot ends the call
// even if there is room further forward.
void MShooterUI::commonBubblePushBack(int kind, const BsValueMap& params) {
    const int slot = _slotsInUse();
    if (slot == kSlotCount) return;
    _slots[slot] = _createBubble(kind, params, true);
    _popIn(slot, slot + 1, kRefillDelay);
    // One more place can narrow the spacing: from three to four, slot 1 goes from 120 to 90
    // degrees. Slot 0 stays at 0 degrees for any count, and leaving it out also lets a jump to the
    // front finish.
    _slide(1, slot, slot + 1);
}

float MShooterUI::commonBubbleInPlace() {
    // Measured before the move, so the spacing still fits once `commonBubblePushBack` takes the
    // place freed at the end.
    const int inUse = _slotsInUse();
    for (int slot = 0; slot + 1 < kSlotCount; ++slot) {
        if (_slots[slot] || !_slots[slot + 1]) continue;
        // The gap moves back with each swap, so one pass turns _ A B into A B _. No projectile
        // passes two places: _ _ A becomes _ A _.
        std::swap(_slots[slot], _slots[slot + 1]);
        _slots[slot]->stopAllActions();
        _slots[slot]->runAction(Spawn::create(ScaleTo::create(kJumpTime, _scaleOf(slot)),
                                              JumpTo::create(kJumpTime, _anchor(slot, inUse), kJumpHeight, 1)));
    }
    return _announceChange(kJumpTime);
}

float MShooterUI::commonBubbleInPlaceForce() {
    // `std::remove` keeps the order but leaves old pointers in the tail. Without the fill, a
    // projectile could stand in two slots.
    std::fill(std::remove(_slots.begin(), _slots.end(), nullptr), _slots.end(), nullptr);
    const int count = _queuedCount();
    _slide(0, count, count);
    return _announceChange(count > 0 ? kQuickTime : 0);
}

// The slot stays empty afterwards; the others move up only in `pushBubble`.
void MShooterUI::commonBubblePop() {
    if (_propActive || !_slots[0]) return;
    if (_slots[0]->costStep()) --_stepCount;
    std::exchange(_slots[0], nullptr)->removeFromParent();
    refreshShootLabelNum();
}

// Two or more left only close ranks; with fewer, a new shot joins at the back. With no moves left
// nothing changes, and `done` gets a delay of 0. The delay covers the move to the front (0.2 s
// after a jump) but not the new shot's pop-in, which ends after 0.3 + 0.1 s.
void MShooterUI::pushBubble(const std::function<void()>& done) {
    float duration = 0;
    if (_stepCount >= 1 && _queuedCount() >= 2) {
        duration = commonBubbleInPlaceForce();
    } else if (_stepCount >= 1) {
        const int color = _params.colorGenerator->getShootingColor();
        duration = commonBubbleInPlace();
        commonBubblePushBack(ShootBubble::kNormal, {{"color", color}});
    }
    if (done) CoreFunc::delayFunction(done, this, duration);
}

void MShooterUI::propBubbleSet(int kind) {
    propBubbleRemove();
    // The parameters are empty, so `kind` must be one that reads none: neither `kNormal` nor
    // `kSuperRainbow`.
    _propBubble = _createBubble(kind, {}, false);
    _propBubble->setPosition(_anchor(0, 1));
    _propActive = true;
    _fadeQueue(0);
}

void MShooterUI::propBubbleRemove() {
    if (_propBubble) std::exchange(_propBubble, nullptr)->removeFromParent();
}

void MShooterUI::propBubbleClose() {
    _propActive = false;
    propBubbleRemove();
    _fadeQueue(255);
}

void MShooterUI::invokeClickSwitch() {
    if (!_touchSwitchBubble || _queuedCount() < 2) return;
    Sound::shared()->playEffect("ba_swap");
    commonBubbleSwitch();
}

void MShooterUI::commonBubbleSwitch() {
    if (_params.screenRecord) _params.screenRecord->recordAction(RecordAction_Swap);
    if (_propActive || _switching) return;
    _switching = true;

    const int inUse = _slotsInUse();
    for (int slot = 0; slot < inUse; ++slot) {
        ShootBubble* bubble = _slots[slot];
        if (!bubble) continue;
        // Ends any pop-in or move and puts the projectile at rest in its slot, so that the arc
        // starts from there at the right size.
        bubble->stopAllActions();
        bubble->setPosition(_anchor(slot, inUse));
        bubble->setScale(_scaleOf(slot));
        // Each goes one place forward and the front one to the end: with three in use, 0 goes to
        // 2, 1 to 0 and 2 to 1. The rotation after the loop does the same to the array.
        const int next = (slot + inUse - 1) % inUse;
        _switchEffect(bubble, _anchor(next, inUse), _scaleOf(next), kSwapTime);
    }
    std::rotate(_slots.begin(), _slots.begin() + 1, _slots.begin() + inUse);

    int color = commonBubbleGetColor(0);
    // The event points to a local variable, so a listener must copy the value during the dispatch.
    EventDispatcher::getInstance()->dispatch("custom_event_setShootColor", &color);
    CoreFunc::delayNodeFunction([this] { _switching = false; }, this, kSwapTime);
    Sound::shared()->playEffect("_ba_swap.mp3");
    _announceChange(kSwapTime);
}

int MShooterUI::_queuedCount() const {
    return kSlotCount - static_cast<int>(std::ranges::count(_slots, nullptr));
}

// Gaps count here, unlike in `_queuedCount`: A _ B gives 3 here and 2 there.
int MShooterUI::_slotsInUse() const {
    for (int count = kSlotCount; count > 0; --count) {
        if (_slots[count - 1]) return count;
    }
    return kSlotCount;
}

// Four in use stand 90 degrees apart, so slot 3 is at 270; six stand 60 apart.
Vec2 MShooterUI::_anchor(int slot, int slotsInUse) const {
    const int degrees = slot * (360 / std::max(kLeastRingPlaces, slotsInUse));
    return _center->getPosition() + BsMathUtils::rotation2dir(static_cast<float>(degrees)) * kRingRadius * _uiScale;
}

float MShooterUI::_scaleOf(int slot) const {
    return slot == 0 ? _uiScale : kWaitingScale * _uiScale;
}

// A pop-in that still waits out its delay counts as moving too.
bool MShooterUI::isQueueMoving() const {
    return std::ranges::any_of(
        _slots, [](const ShootBubble* bubble) { return bubble && bubble->getNumberOfRunningActions() > 0; });
}

// Stops no earlier action, so it is meant for a projectile just created.
void MShooterUI::_popIn(int slot, int slotsInUse, float delay) {
    ShootBubble* bubble = _slots[slot];
    bubble->setPosition(_anchor(slot, slotsInUse));
    bubble->setScale(0);
    bubble->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(kQuickTime, _scaleOf(slot))));
}

// `endSlot` is excluded. Scaling along with the move lets a projectile whose pop-in is cut short
// still reach full size.
void MShooterUI::_slide(int firstSlot, int endSlot, int slotsInUse) {
    for (int slot = firstSlot; slot < endSlot; ++slot) {
        if (!_slots[slot]) continue;
        _slots[slot]->stopAllActions();
        _slots[slot]->runAction(Spawn::create(MoveTo::create(kQuickTime, _anchor(slot, slotsInUse)),
                                              ScaleTo::create(kQuickTime, _scaleOf(slot))));
    }
}

void MShooterUI::_fadeQueue(uint8_t opacity) {
    // An earlier fade that still runs would pull the opacity the other way.
    _commonNode->stopActionByTag(kFadeTag);
    auto* fade = FadeTo::create(kQuickTime, opacity);
    fade->setTag(kFadeTag);
    _commonNode->runAction(fade);
}

void MShooterUI::_switchEffect(Node* node, const Vec2& target, float scale, float duration) {
    const Vec2 start = node->getPosition();
    // Normalizing a zero vector gives no usable direction. A lone projectile swaps with itself and
    // so stays put.
    const Vec2 along = target == start ? Vec2(0) : glm::normalize(target - start);
    // The middle control point lies to the right of the direction of travel: from (0, 0) to (100,
    // 0) it is (50, -60).
    const Vec2 bulge = (start + target) / 2.0f + Vec2(along.y, -along.x) * kSwapBulge;
    node->runAction(
        Spawn::create(BezierTo::create(duration, {start, bulge, target}), ScaleTo::create(duration, scale)));
}

float MShooterUI::_announceChange(float duration) const {
    if (_params.onShootBubbleChanged) _params.onShootBubbleChanged(duration);
    return duration;
}
