#include "bubble/level/physics/BsElmPhysic_00054_Anim.h"

#include "bubble/level/SceneEffect.h"
#include "bubble/level/physics/TableTilt.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

void BsElmPhysic_00054_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    _scene = QCoreLayer::Layer("elm_54");
    addChild(_scene);
    faceCamera(_scene);
    const int layers = element->getAttribute("血量").asInt();
    _scene->playAnim(layers == 3 ? "常态_三层" : layers == 2 ? "常态_双层" : "常态_单层");
}

void BsElmPhysic_00054_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                              const BsEventReturn& answer) {
    if (answer.destroy) {
        _playBreak();
        _scene->setVisible(false);
    } else if (type == BsEventType::MatchColor || type == BsEventType::Explode) {
        _playBreak();
        const int layersLeft = requiredValue(answer.customAnimation.params, "blood").asInt();
        if (layersLeft == 1) _scene->playAnim("双层_到_一层");
        if (layersLeft == 2) _scene->playAnim("三层_到_双层");
    }
}

void BsElmPhysic_00054_Anim::_playBreak() {
    playSceneOnce("ef_elm_54", "爆炸", boardLayer()->getBubbleForegroundLayer(), getPosition());
    game()->playSoundEffect("Ball_chain_break");
}
