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

    bool isGold() const override { return _goldSkin.has_value(); }
    bool isDropOnGround() const override { return _onGround; }
    std::string getShadowSpriteFrameName() const override { return _skin ? _skin->shadow : std::string(); }
    float getCollisionSphereRadius() const override;

    /// Null when the tables have no skin for the bubble.
    const BubbleSkinConfig::Item* getSkin() const { return _skin; }

private:
    int _skinId() const;
    /// Puts on the skin of its present colour.
    void _refreshUI();
    void _onShotLanded();
    void _playBurst();

    engine::Sprite* _sprite = nullptr;
    const BubbleSkinConfig::Item* _skin = nullptr;
    RollFrames _roll;
    int _bubbleColor = 0;
    std::optional<int> _goldSkin;
    /// Swaps the halves of a two-coloured bubble.
    bool _negative = false;
    bool _onGround = false;
    bool _inBucket = false;
};
