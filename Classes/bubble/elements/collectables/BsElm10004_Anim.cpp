/*
 * Picks scene and flight effect by the element's colour index. Collecting does not move this view:
 * it puts a new node in the running scene at the same place and hands that to flyToTask.
 */
#include "bubble/elements/collectables/BsElm10004_Anim.h"

#include <fmt/format.h>

#include "bubble/board/BsColorUtils.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

void BsElm10004_Anim::onElementBinded(BsElementObj* element) {
    BsElmCollectable_Anim::onElementBinded(element);
    showBubbleMark();
}

void BsElm10004_Anim::onSkinsChanged() {
    showBubbleMark();
}

std::string BsElm10004_Anim::sceneName(BsElementObj* element) const {
    return fmt::format("elm_10004_{}", BsColorUtils::getColorIndex(element->getColor()));
}

void BsElm10004_Anim::collect(const BsEventReturn&) {
    Node* stage = Director::getInstance()->getRunningScene();
    // Without a parent the view has no place on screen to start from.
    if (!stage || !getParent()) return;
    Node* flyer = Node::create();
    stage->addChild(flyer);
    // Goes through world coordinates, as the view and the flyer have different parents.
    flyer->setPosition(stage->convertToNodeSpace(BsUtils::getWorldPosition(this)));
    // The colour is read here, as the element is gone once the answer has been shown.
    const int colorIndex = element() ? BsColorUtils::getColorIndex(element()->getColor()) : 0;
    QCoreLayer* look = QCoreLayer::Layer(fmt::format("ef_elm_10004_{}", colorIndex));
    // The effect may be null; the flyer still goes to flyToTask then.
    if (look) flyer->addChild(look);
    flyToTask(flyer, look, release(), hovers(), true);
}
