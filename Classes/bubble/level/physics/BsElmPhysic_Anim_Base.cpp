#include "bubble/level/physics/BsElmPhysic_Anim_Base.h"

#include <glm/gtc/matrix_transform.hpp>

#include "bubble/board/view/BsActionFactory.h"

using namespace engine;

namespace {

constexpr const char* kShakeKey = "_physics_a_up";

}  // namespace

bool BsElmPhysic_Anim_Base::init(BsBoard* board, BsBoardLayerInterface* boardLayer, float floorZ) {
    _board = board;
    _boardLayer = boardLayer;
    _floorZ = floorZ;
    setCascadeOpacityEnabled(true);
    return true;
}

void BsElmPhysic_Anim_Base::setPositionZ(float z) {
    Node::setPositionZ(z);
    _placeShadow();
}

void BsElmPhysic_Anim_Base::addSpeed(const Vec2& push) {
    _shake.impulse += push;
    if (isScheduled(kShakeKey)) return;
    schedule(kShakeKey, [this](float dt) {
        if (!_shake.step(dt)) unschedule(kShakeKey);
        setAdditionalTransform(glm::translate(Mat4(1), Vec3(_shake.offset, 0)));
    });
}

void BsElmPhysic_Anim_Base::createShadow() {
    if (!_shadow) {
        const std::string frame = getShadowSpriteFrameName();
        if (!frame.empty()) _shadow = Sprite::createWithSpriteFrameName(frame);
        // A shadow whose picture is gone is listed missing by the frame cache, and the dressing falls and rolls
        // without it, as every view goes on without a lost picture, where stopping would end the level for a shade.
        if (!_shadow) return;
        _shadow->setScale(getShadowScale());
        addChild(_shadow, -1);
    }
    _placeShadow();
}

void BsElmPhysic_Anim_Base::_placeShadow() {
    // A view that has shrunk to nothing has no space of its own to convert into.
    if (!_shadow || getScaleX() * getScaleY() * getScaleZ() == 0) return;
    _shadow->setPosition3D(transformPoint(getParentToNodeTransform(), Vec3(getPosition(), _floorZ)));
}

void BsElmPhysic_Anim_Base::playResultAnimation(BsEventType type, float, const BsValue&, const BsEventReturn& answer,
                                                BsElementObj* element) {
    if (answer.destroy) {
        BsActionAnimation fall{.id = BsActionId::kFall};
        if (type == BsEventType::MatchColor || type == BsEventType::Explode) fall.params["jump"] = 1;
        runAction(createBsAction(fall, element));
    } else if (answer.actionAnimation.id >= 1) {
        runAction(createBsAction(answer.actionAnimation, element));
    }
}

ActionInterval* BsElmPhysic_Anim_Base::createBsAction(const BsActionAnimation& animation, BsElementObj* element) {
    return BsActionFactory::getInstance()->createAction(
        animation, {this, _boardLayer, element->getInstanceID(), element->getAnimLevel()});
}
