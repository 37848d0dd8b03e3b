#include "bubble/level/physics/BsElmPhysic_00054_Anim.h"

#include "bubble/level/physics/TableTilt.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

void BsElmPhysic_00054_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    faceCamera(loadScene("elm_54"));
    const int layers = element->getAttribute("血量").asInt();
    scene()->playAnim(layers == 3 ? "常态_三层" : layers == 2 ? "常态_双层" : "常态_单层");
}

void BsElmPhysic_00054_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                              const BsEventReturn& answer) {
    if (answer.destroy) {
        _playBreak();
        scene()->setVisible(false);
    } else if (type == BsEventType::MatchColor || type == BsEventType::Explode) {
        _playBreak();
        const int layersLeft = requiredValue(answer.customAnimation.params, "blood").asInt();
        if (layersLeft == 1) scene()->playAnim("双层_到_一层");
        if (layersLeft == 2) scene()->playAnim("三层_到_双层");
    }
}

void BsElmPhysic_00054_Anim::_playBreak() {
    playLocalEffect("ef_elm_54", "爆炸");
    playSound("Ball_chain_break");
}
