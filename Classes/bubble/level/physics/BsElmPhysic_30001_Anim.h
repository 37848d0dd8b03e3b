#pragma once

#include "bubble/level/physics/BsElmPhysic_Anim_Base.h"

class QCoreLayer;

/// A cub that waits to be freed. It fidgets now and then, and hands itself over to the level when its element goes.
class BsElmPhysic_30001_Anim : public BsElmPhysic_Anim_Base {
public:
    static BsElmPhysic_30001_Anim* create(BsBoard* board, BsBoardLayerInterface* boardLayer, float floorZ) {
        return engine::create<BsElmPhysic_30001_Anim>(board, boardLayer, floorZ);
    }

    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

    std::string getShadowSpriteFrameName() const override { return "元素_小球投影.png"; }
    float getShadowScale() const override { return 2; }

private:
    void _playIdle();
    void _tick(float dt);

    QCoreLayer* _scene = nullptr;
    /// Which of the three cubs this is, from 1.
    int _effectIndex = 0;
    /// Seconds until it next fidgets.
    float _idleTimer = 0;
};
