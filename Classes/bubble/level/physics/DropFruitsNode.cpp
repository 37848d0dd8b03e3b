/*
 * Shows a fruit as a sprite turned to the camera, with a shadow that lives under another parent.
 * Moving the fruit also advances its rolling picture, while a scheduled call brings the shadow
 * after it.
 */
#include "bubble/level/physics/DropFruitsNode.h"

#include "bubble/app/config/BubbleSkinConfig.h"
#include "bubble/level/physics/TableTilt.h"
#include "bubble_sdk/Utils/BsConfigCache.h"

using namespace engine;

namespace {

constexpr int kShadowZOrder = -2000000;
/// The radius of a fruit that the shadow's picture fits.
constexpr float kShadowRadius = 30;
constexpr Vec2 kShadowOffset{0, -15};

}  // namespace

bool DropFruitsNode::init(int index, float radius, const std::string& frameName, int fruitId, Node* shadowParent) {
    _index = index;
    _radius = radius;
    _sprite = Sprite::createWithSpriteFrameName(frameName);
    Sprite* shadowSprite = Sprite::createWithSpriteFrameName("元素_水果投影.png");
    // Nothing has been attached yet, so a failure leaves no shadow behind in `shadowParent`.
    if (!_sprite || !shadowSprite) return false;

    constexpr char kFruitTable[] = "水果配置.csv";
    const ConfigData* table = BsConfigCache::getInstance()->getConfig(kFruitTable);
    if (table->existId(fruitId)) {
        const int count = table->getInt(fruitId, "roll_count");
        _roll.load(BubbleSkinConfig::rollFrameNames(table->getStr(fruitId, "roll_format"), count, 1, kFruitTable),
                   radius);
    }

    // The node between takes the turn towards the camera, which leaves the sprite's own rotation
    // free for the fruit.
    Node* upright = Node::create();
    addChild(upright);
    faceCamera(upright);
    upright->addChild(_sprite);

    _shadow = Node::create();
    shadowParent->addChild(_shadow, kShadowZOrder);
    faceCamera(_shadow);
    // Scales the offset of the picture too: a fruit of radius 45 gets a shadow 1.5 times as large,
    // 22.5 points down.
    _shadow->setScale(radius / kShadowRadius);
    shadowSprite->setPosition(kShadowOffset);
    _shadow->addChild(shadowSprite);

    schedule("__frus_up", [this](float) { _followWithShadow(); });
    return true;
}

void DropFruitsNode::bindRigidId(int id) {
    if (_rigidId < 0) _rigidId = id;
}

void DropFruitsNode::setPosition(float x, float y) {
    Node::setPosition(x, y);
    _roll.rollTo(y, _sprite);
}

void DropFruitsNode::_followWithShadow() {
    if (!getParent() || !_shadow->getParent()) return;
    // The two parents may have different transforms, so the position goes through world space.
    const Vec3 world = transformPoint(getParent()->getNodeToWorldTransform(), getPosition3D());
    _shadow->setPosition3D(transformPoint(_shadow->getParent()->getWorldToNodeTransform(), world));
}
