#pragma once

#include <string>

#include "bubble/level/physics/RollFrames.h"

/// One fruit of the reward above the board, with its shadow. The level gives it a body and moves it.
class DropFruitsNode : public engine::Node {
public:
    /// `fruitId` is its row in "水果配置.csv".
    static DropFruitsNode* create(int index, float radius, const std::string& frameName, int fruitId,
                                  engine::Node* shadowParent) {
        return engine::create<DropFruitsNode>(index, radius, frameName, fruitId, shadowParent);
    }
    using Node::init;
    bool init(int index, float radius, const std::string& frameName, int fruitId, engine::Node* shadowParent);

    int getIndex() const { return _index; }
    engine::Sprite* getSptite() const { return _sprite; }
    float getRadius() const { return _radius; }
    /// -1 while it has no body.
    int getRigidIdx() const { return _rigidId; }
    /// Only the first id is taken.
    void bindRigidId(int id);

    void onDropStart() { _roll.start(getPositionY()); }
    using Node::setPosition;
    void setPosition(float x, float y) override;

private:
    void _followWithShadow();

    engine::Sprite* _sprite = nullptr;
    engine::RefPtr<engine::Node> _shadow;
    RollFrames _roll;
    int _index = 0;
    float _radius = 0;
    int _rigidId = -1;
};
