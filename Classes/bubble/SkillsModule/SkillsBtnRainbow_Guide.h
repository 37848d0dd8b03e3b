#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"

class BsBlockTouch;
class QCoreLayer;
class SkillsBtnRainbow;

/// The tutorial of the charged rainbow: the button is lifted above a blocked screen with a tip and an arrow; one tap
/// ends it.
class SkillsBtnRainbow_Guide : public engine::Node {
public:
    /// After the tap, before the guide leaves.
    static constexpr float kLingerAfterTap = 3.0f;

    static SkillsBtnRainbow_Guide* create(SkillsBtnRainbow* button) {
        return engine::create<SkillsBtnRainbow_Guide>(button);
    }
    using Node::init;
    bool init(SkillsBtnRainbow* button);

    void show(engine::Vec2 arrowWorldPos, engine::Vec2 tipsWorldPos, std::function<void()> onDone);
    bool isDone() const { return _done; }

private:
    BsBlockTouch* _blocker = nullptr;
    SkillsBtnRainbow* _button = nullptr;
    QCoreLayer* _scene = nullptr;
    engine::Node* _arrow = nullptr;
    engine::Node* _tips = nullptr;
    bool _done = false;
};
