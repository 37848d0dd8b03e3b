#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "engine/widgets/Control.h"

class QCoreLayer;
class SkillsBarUI;
class SkillsCommon_Guide;
namespace engine {
class ProgressTimer;
}

/// The charged rainbow beside the booster bar. It gains a point for every round that ends active and loses all on any
/// other; full, it yields a super rainbow for the shooter's queue, released by the bar or by a tap.
class SkillsBtnRainbow : public engine::Node {
public:
    static SkillsBtnRainbow* create(SkillsBarUI* bar) { return engine::create<SkillsBtnRainbow>(bar); }
    using Node::init;
    bool init(SkillsBarUI* bar);

    /// One round's result (above 0: it ended active). The length of the full timeline when this made it full.
    float onEliminate(float hit);
    bool isEnergyFull() const { return _fullCount <= static_cast<float>(_energy); }
    void setIsActive(bool active) { _active = active; }
    bool isActive() const { return _active; }
    /// Flies the rainbow from the button to a world position; the flight's seconds.
    float playFxBubbleToShootPos(engine::Vec2 target);
    void clearEnergy();
    void showGuide(std::function<void()> done);

    int getEnergy() const { return _energy; }
    bool isUnlocked() const { return _unlocked; }
    QCoreLayer* getScene() const { return _scene; }
    QCoreLayer* getTip() const { return _tip; }

    void _onClick(engine::Ref*, engine::Control::EventType);
    void _onClickLockedBtn(engine::Ref*, engine::Control::EventType);

private:
    void _refreshProgress();
    bool _isDoubleMode() const;
    const char* _byMode(const char* normal, const char* twice) const { return _isDoubleMode() ? twice : normal; }

    float _fullCount = 0;
    QCoreLayer* _scene = nullptr;
    QCoreLayer* _lockedScene = nullptr;
    SkillsBarUI* _bar = nullptr;
    engine::ProgressTimer* _progress = nullptr;
    int _energy = 0;
    bool _unlocked = false;
    bool _active = true;
    QCoreLayer* _tip = nullptr;
    /// Nothing attaches a guide at present; a click would step an attached one on.
    SkillsCommon_Guide* _guide = nullptr;
};
