#pragma once

#include <array>
#include <functional>
#include <vector>

#include "bubble/board/BsValue.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
}
class BsBoardLayer;
class BsShooterCalculator;
class GamePowerSelectHighlight;
class QCoreLayer;
class ScreenRecord;
class ShootBubble;
class ShootColorGenerator;

/// The launcher: the projectiles that wait on a ring, the moves that are left, and a booster slot that takes the place
/// of the queue while it is armed. Slot 0, at the top of the ring, fires next.
class MShooterUI final : public engine::Node {
public:
    struct CreatParams {
        /// 100000 or more is not shown.
        int stepNum = 0;
        BsBoardLayer* boardLayer = nullptr;
        BsShooterCalculator* calculator = nullptr;
        ShootColorGenerator* colorGenerator = nullptr;
        GamePowerSelectHighlight* highlightCanFire = nullptr;
        GamePowerSelectHighlight* highlightCannotFire = nullptr;
        GamePowerSelectHighlight* highlightAim = nullptr;
        /// May be null.
        ScreenRecord* screenRecord = nullptr;
        /// Gets the duration of an animation that changes what is in front.
        std::function<void(float)> onShootBubbleChanged{};
    };

    static MShooterUI* create(const CreatParams& params);

    int getStepCount() const { return _stepCount; }
    /// The counter shows it after `refreshShootLabelNum`.
    void setStepCount(int count) { _stepCount = count; }
    void refreshShootLabelNum();
    engine::Vec2 getShootBubbleWorldPos(int slot, int slotsInUse) const;

    // The queue. A slot that does not exist throws std::out_of_range. A kind is a `ShootBubble::Kind`: a normal shot
    // needs the parameter "color", and a super rainbow "is_double_mode".
    static constexpr int commonBubbleSlotCount() { return kSlotCount; }
    ShootBubble* commonBubbleGet(int slot) const { return _slots.at(slot); }
    ShootBubble* commonBubbleTop() const { return _slots[0]; }
    int commonBubbleGetColor(int slot) const;
    /// The colours of all queued projectiles.
    int getShootBubColor() const;
    /// Puts normal shots into the empty slots.
    void commonBubbleFill(const std::vector<int>& colors);
    void commonBubbleReplace(int slot, int kind, const BsValueMap& params);
    /// Both do nothing when the queue is full, and the second also when it is empty.
    void commonBubblePushTop(int kind, const BsValueMap& params);
    void commonBubblePushBack(int kind, const BsValueMap& params);
    /// Moves each projectile behind a gap one place forward, and returns the seconds that this takes.
    float commonBubbleInPlace();
    /// The same, closing every gap.
    float commonBubbleInPlaceForce();
    /// Lets go of the front projectile and counts its move.
    void commonBubblePop();
    /// Refills the queue after a shot.
    void pushBubble(const std::function<void()>& done);
    /// Some queued projectile still pops in, moves or swaps places.
    bool isQueueMoving() const;

    // The booster slot. It stays armed, also once its projectile is removed, until it is closed.
    bool isPropActive() const { return _propActive; }
    void propBubbleSet(int kind);
    ShootBubble* propBubbleGet() const { return _propBubble; }
    void propBubbleRemove();
    void propBubbleClose();

    void setTouchSwitchBubble(bool allowed) { _touchSwitchBubble = allowed; }
    /// The player's request for a swap.
    void invokeClickSwitch();
    /// Rotates the queue by one place.
    void commonBubbleSwitch();

private:
    static constexpr int kSlotCount = 6;

    explicit MShooterUI(const CreatParams& params);
    bool init() override;

    ShootBubble* _createBubble(int kind, const BsValueMap& params, bool inQueue);
    int _queuedCount() const;
    /// Up to the last occupied slot; all of them when the queue is empty.
    int _slotsInUse() const;
    engine::Vec2 _anchor(int slot, int slotsInUse) const;
    float _scaleOf(int slot) const;
    void _popIn(int slot, int slotsInUse, float delay);
    void _slide(int firstSlot, int endSlot, int slotsInUse);
    void _fadeQueue(uint8_t opacity);
    static void _switchEffect(Node* node, const engine::Vec2& target, float scale, float duration);
    /// Returns the duration.
    float _announceChange(float duration) const;

    CreatParams _params;
    float _uiScale;
    int _stepCount;
    bool _touchSwitchBubble = false;
    bool _switching = false;
    bool _propActive = false;

    // Owned by their parents.
    std::array<ShootBubble*, kSlotCount> _slots{};
    ShootBubble* _propBubble = nullptr;
    Node* _center = nullptr;
    QCoreLayer* _countLayer = nullptr;
    engine::Label* _countLabel = nullptr;
    Node* _commonNode = nullptr;
    Node* _propNode = nullptr;
};
