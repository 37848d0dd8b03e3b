/*
 * Binding loads one scene that holds both sizes, shows the part that fits the element's area and
 * hangs the story's picture in it. Later events play their result animation. A target that is
 * destroyed vanishes at once.
 */
#include "bubble/elements/collectables/BsElm30001_Anim.h"

#include "bubble/elements/Area.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/render/Sprite.h"

using namespace engine;

void BsElm30001_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    _small = !elements::isLargeArea(element->getInitParams().initialParams);
    QCoreLayer* look = loadScene("elm_30001");
    if (!look) return;
    if (Node* area = look->getOutletByName("area_3")) area->setVisible(_small);
    if (Node* area = look->getOutletByName("area_7")) area->setVisible(!_small);
    playTimeline("常态_静止");
    // The story supplies the picture; without one the frame stays empty.
    const std::string icon = game()->invokeMethod("story_getTargetIcon", {}).asString();
    // The same flag picks the area and its centre, so the picture cannot land in the hidden part.
    Node* centre = look->getOutletByName(_small ? "3_center" : "7_center");
    if (icon.empty() || !centre) return;
    Sprite* picture = Sprite::create();
    picture->setSpriteFrame(icon);
    centre->addChild(picture);
}

void BsElm30001_Anim::onEventResponsed(BsElementObj*, BsEventType, float, const BsValue&, const BsEventReturn& answer) {
    playResultAnimation(answer);
    if (answer.destroy && scene()) scene()->setVisible(false);
}
