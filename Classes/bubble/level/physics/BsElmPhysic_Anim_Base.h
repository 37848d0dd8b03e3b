#pragma once

#include <string>

#include "bubble/board/BsBoard.h"
#include "bubble/board/view/BsBoardLayerInterface.h"
#include "bubble/board/view/BsBumpSpring.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"

/// The base of the element views that stand on the tilted table: they throw a shadow on it, wobble when a shot passes,
/// and may leave the board as a body of the physics world.
/// Node comes first, so that its head shares the object's first cache line with the count.
class BsElmPhysic_Anim_Base : public engine::Node, public BsElementAnimationInterface {
public:
    /// `floorZ` is the height of the table in the space of the view's parent.
    static BsElmPhysic_Anim_Base* create(BsBoard* board, BsBoardLayerInterface* boardLayer, float floorZ) {
        return engine::create<BsElmPhysic_Anim_Base>(board, boardLayer, floorZ);
    }
    using Node::init;
    bool init(BsBoard* board, BsBoardLayerInterface* boardLayer, float floorZ);

    void setPositionZ(float z) override;

    // The stages of a fall, as the level reports them.
    virtual void onDropStart() {}
    virtual void onCollisionGround() {}
    virtual void onEnterBucket() {}

    virtual bool isGold() const { return false; }
    virtual bool isDropOnGround() const { return false; }
    virtual std::string getShadowSpriteFrameName() const { return {}; }
    virtual float getShadowScale() const { return 1; }
    /// In points.
    virtual float getCollisionSphereRadius() const { return 0; }

    /// Knocks the view, which springs back by itself.
    void addSpeed(const engine::Vec2& push);
    /// Creates the shadow if there is none, and puts it on the table under the view.
    void createShadow();

    /// A destroyed element falls, with a jump if it burst; any other plays what the answer asks for.
    void playResultAnimation(BsEventType type, float time, const BsValue& data, const BsEventReturn& answer,
                             BsElementObj* element);
    /// Null when the animation has no builder.
    engine::ActionInterval* createBsAction(const BsActionAnimation& animation, BsElementObj* element);

protected:
    BsBoard* board() const { return _board; }
    /// Null until `createShadow`.
    engine::Sprite* shadow() const { return _shadow; }
    void setShakeDamping(float perSecond) { _shake.damping = perSecond; }

private:
    void _placeShadow();

    BsBoard* _board = nullptr;
    BsBoardLayerInterface* _boardLayer = nullptr;
    BsBumpSpring _shake;
    engine::Sprite* _shadow = nullptr;
    float _floorZ = 0;
};
