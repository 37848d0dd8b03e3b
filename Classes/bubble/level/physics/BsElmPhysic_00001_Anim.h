#pragma once

#include "bubble/app/config/BubbleSkinConfig.h"
#include "bubble/level/physics/BsElmPhysic_Anim_Base.h"
#include "bubble/level/physics/RollFrames.h"

/// A normal bubble in a level. It outlives its element: it falls, rolls down the table and is removed by the level.
class BsElmPhysic_00001_Anim : public BsElmPhysic_Anim_Base {
public:
    static BsElmPhysic_00001_Anim* create(BsBoard* board, BsBoardLayerInterface* boardLayer, float floorZ) {
        return engine::create<BsElmPhysic_00001_Anim>(board, boardLayer, floorZ);
    }
    BsElmPhysic_00001_Anim();

    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

    using Node::setPosition;
    void setPosition(float x, float y) override;

    void onDropStart() override { _roll.start(getPositionY()); }
    void onCollisionGround() override;
    void onEnterBucket() override;

    bool isGold() const override { return _gold; }
    bool isDropOnGround() const override { return _onGround; }
    std::string getShadowSpriteFrameName() const override { return _skin ? _skin->shadow : std::string(); }
    float getCollisionSphereRadius() const override;

    /// Null when the tables have no skin for the bubble.
    const BubbleSkinConfig::Item* getSkin() const { return _skin; }

private:
    int _skinId(const BsValueMap& params) const;
    /// Takes on the element's colour, with the skin that goes with it.
    void _refreshUI(const BsElementObj& element);
    void _onShotLanded();

    engine::Sprite* _sprite = nullptr;
    const BubbleSkinConfig::Item* _skin = nullptr;
    RollFrames _roll;
    int _bubbleColor = 0;
    bool _gold = false;
    bool _onGround = false;
    bool _inBucket = false;
};
