#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bubble/level/physics/DropFruitsNode.h"

class QCoreLayer;

/// The heap of fruit that waits behind a gate above the top row, and tumbles down when the level is won.
class DropFruitsEffect : public engine::Node {
public:
    /// Each sprite under the outlet "all_items" of the layout scene becomes a fruit; its tag is its kind.
    static DropFruitsEffect* create(const std::string& layoutScene, engine::Node* shadowParent) {
        return engine::create<DropFruitsEffect>(layoutScene, shadowParent);
    }
    using Node::init;
    bool init(const std::string& layoutScene, engine::Node* shadowParent);

    /// Returns the seconds that the gate takes to open.
    float playOpenDoor();

    void foreachItem(const std::function<void(DropFruitsNode*)>& function) const;
    /// Null for an index without a fruit.
    DropFruitsNode* getItem(int index) const;
    void bindRigidId(int index, int rigidId);

private:
    std::vector<DropFruitsNode*> _fruits;
    QCoreLayer* _door = nullptr;
};
