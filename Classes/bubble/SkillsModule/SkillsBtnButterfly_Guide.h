#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"

class QCoreLayer;
class SkillsBtnButterfly;

/// The tutorial of the charged butterfly: a bubble flies into the button, then the button is lifted with a tip and an
/// arrow; the first tap switches the text, the second ends it.
class SkillsBtnButterfly_Guide : public engine::Node {
public:
    using Action = std::function<void()>;

    static SkillsBtnButterfly_Guide* create(SkillsBtnButterfly* button) {
        return engine::create<SkillsBtnButterfly_Guide>(button);
    }
    using Node::init;
    bool init(SkillsBtnButterfly* button);
    void onEnter() override { Node::onEnter(); }
    void onExit() override { Node::onExit(); }

    void show(engine::Vec2 arrowWorldPos, engine::Vec2 tipsWorldPos, Action onArrived, Action onDone);

    void _showBtn(engine::Vec2 arrowWorldPos, engine::Vec2 tipsWorldPos, Action onDone);

private:
    SkillsBtnButterfly* _button = nullptr;
    int _taps = 0;
    QCoreLayer* _scene = nullptr;
    QCoreLayer* _bubble = nullptr;
    QCoreLayer* _arrow = nullptr;
    QCoreLayer* _tips = nullptr;
};
