/*
 * Builds a heap of fruit from a layout scene, which serves only as a pattern, and puts a gate in
 * with it. The level opens the gate, then reaches the fruit by index to tie each one to a physics
 * body.
 */
#include "bubble/level/physics/DropFruitsEffect.h"

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

using namespace engine;

namespace {

constexpr Vec2 kDoorPosition{320, 0};
constexpr Vec3 kDoorUpright{90, 0, 0};
constexpr const char* kDoorOpens = "消失";

}  // namespace

bool DropFruitsEffect::init(const std::string& layoutScene, Node* shadowParent) {
    _door = QCoreLayer::Layer("关卡内_水果掉落板子");
    const QCoreLayer* layout = QCoreLayer::Layer(layoutScene);
    const Node* models = layout ? layout->getOutletByName("all_items") : nullptr;
    // Checked before any child is added, so a failure leaves this node empty.
    if (!_door || !models) return false;

    Node* items = Node::create();
    addChild(items);
    addChild(_door);
    _door->setPosition(kDoorPosition);
    _door->setRotation3D(kDoorUpright);

    for (Node* child : models->getChildren()) {
        const auto* model = dynamic_cast<Sprite*>(child);
        // A model that lost its picture has nothing to give the fruit to be drawn with, and the fruit is left out.
        if (!model || !model->getSpriteFrame()) continue;
        // The index is the place in `_fruits`. Since a skipped model adds nothing to the list, the
        // indices have no gaps and `getItem` can use them directly.
        auto* fruit = DropFruitsNode::create(static_cast<int>(_fruits.size()), model->getContentSize().width / 2,
                                             model->getSpriteFrame()->getName(), model->getTag(), shadowParent);
        if (!fruit) continue;
        items->addChild(fruit);
        fruit->setPosition(model->getPosition());
        fruit->getSptite()->setRotation(model->getRotation());
        fruit->getSptite()->setScale(model->getScale());
        // The list holds bare pointers; the fruit live as children of `items`.
        _fruits.push_back(fruit);
    }
    return true;
}

float DropFruitsEffect::playOpenDoor() {
    _door->playAnim(kDoorOpens);
    return _door->getAnimTime(kDoorOpens);
}

void DropFruitsEffect::foreachItem(const std::function<void(DropFruitsNode*)>& function) const {
    for (DropFruitsNode* fruit : _fruits) function(fruit);
}

DropFruitsNode* DropFruitsEffect::getItem(int index) const {
    // `std::ssize` is signed, so a negative index is compared correctly and gives null.
    return index >= 0 && index < std::ssize(_fruits) ? _fruits[index] : nullptr;
}

void DropFruitsEffect::bindRigidId(int index, int rigidId) {
    if (DropFruitsNode* fruit = getItem(index)) fruit->bindRigidId(rigidId);
}
