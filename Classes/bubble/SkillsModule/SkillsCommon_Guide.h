#pragma once

#include <functional>

#include "bubble/data/ItemProp.h"
#include "engine/core/Math.h"
#include "engine/scene/Layer.h"

class BsBlockTouch;
class QCoreLayer;
namespace engine {
class LayerColor;
}

/// The two-step first-use tutorial of a bottom booster button. Step one lifts the button above a dimmed, blocked
/// screen with the booster's name and short text; step two, after the button's click, shows how to use it until the
/// next touch, which also reaches the game.
class SkillsCommon_Guide : public engine::Layer {
public:
    using Action = std::function<void()>;

    static SkillsCommon_Guide* create(engine::Node* button, ItemProp item) {
        return engine::create<SkillsCommon_Guide>(button, item);
    }
    using Layer::init;
    bool init(engine::Node* button, ItemProp item);

    /// Step one. `onShown` runs when its entry has ended.
    void showTips(engine::Vec2 arrowWorldPos, Action onShown);
    /// Step two; once only.
    void showNext(Action onDone);
    /// Ends without step two; once only.
    void closeAndRemove();

    bool isBlocking() const;
    engine::Node* getRoot() const { return _root; }

    void _makeBtnTop();
    void _makeBtnBack();

private:
    ItemProp _item = ItemProp_None;
    engine::Node* _root = nullptr;
    BsBlockTouch* _blocker = nullptr;
    QCoreLayer* _tips = nullptr;
    engine::LayerColor* _dim = nullptr;
    engine::Node* _button = nullptr;
    engine::Vec2 _worldPos;
    float _worldScale = 1;
    engine::Node* _home = nullptr;
    bool _closed = false;
    bool _nextShown = false;
};
