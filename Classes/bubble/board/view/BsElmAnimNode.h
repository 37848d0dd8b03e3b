#pragma once

#include "bubble/board/BsBoard.h"
#include "bubble/board/view/BsBoardLayerInterface.h"
#include "bubble/board/view/BsBumpSpring.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"

/// The base of every element's view. It plays the animations that the element's answers ask for, wobbles when knocked,
/// is not drawn while off screen, and removes itself once its element's last animation has played.
class BsElmAnimNode : public BsElementAnimationInterface, public engine::Node {
public:
    using Node::init;
    virtual bool init(BsBoard* board, BsBoardLayerInterface* boardLayer);

    /// An override calls this first, then builds its scene.
    void onElementBinded(BsElementObj* element) override;
    void onElementDestroy(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

    /// Null when the animation has no builder.
    engine::ActionInterval* createBsAction(const BsActionAnimation& animation);
    /// Views call this first in `onEventResponsed`.
    void playResultAnimation(const BsEventReturn& answer);
    /// Knocks the view, which springs back by itself.
    void addSpeed(const engine::Vec2& speed);

    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    /// Null once the element has been destroyed: the view outlives it.
    BsElementObj* element() const { return _element; }
    BsBoard* board() const { return _board; }
    BsBoardLayerInterface* boardLayer() const { return _boardLayer; }
    BsGameInterface* game() const { return _board->getGameDelegate(); }

    /// For a view that reaches far beyond its own position.
    void setCulled(bool culled) { _culled = culled; }

private:
    void _update(float dt);

    BsBoard* _board = nullptr;
    BsBoardLayerInterface* _boardLayer = nullptr;
    BsElementObj* _element = nullptr;
    int _instanceId = 0;
    int _animLevel = 0;
    BsBumpSpring _bump;
    bool _culled = true;
    /// What changed above the view while it was not visited.
    uint32_t _missedFlags = 0;
};
