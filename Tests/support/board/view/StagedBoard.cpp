/*
 * Puts a test board on a stage with real views. The board layer's schedule drives the board's
 * updates, and each element created gets its view from the animation factory.
 */
#include "support/board/view/StagedBoard.h"

#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/BsInitializer.h"
#include "sandove/trees/BTManger.h"
#include "sandove/trees/VuzBehaviorLoader.h"

namespace support {

// The base gets an empty picture because, during its constructor, the override of
// `onElementObjCreated` is not yet in force and `_layer` does not exist. The real picture is
// filled in last.
StagedBoard::StagedBoard(const std::string& picture, const Legend& legend, Stage::Graphics graphics)
    : TestBoard("", legend), stage(graphics), _layer(stage.add(BsBoardLayer::create(get(), {}))) {
    BsInitializer::getInstance();
    // As the launch does, so that the views' scene trees run.
    static const bool trees = [] {
        sandove::tesmorBtLoader::addMetaToVuzLader();
        BTManger::getInstance();
        return true;
    }();
    (void)trees;
    _layer->getTransformLayer()->setPositionY(engine::Director::getInstance()->getVisibleSize().height);
    _layer->schedule("board", [this](float dt) { get()->update(dt); });
    fill(picture);
}

// The front element is the topmost. Null also when it has no view of this type.
BsElmAnimNode* StagedBoard::viewAt(Cell cell) const {
    return at(cell) ? dynamic_cast<BsElmAnimNode*>(at(cell)->getElements().front()->getAnimation()) : nullptr;
}

void StagedBoard::onElementObjCreated(BsElementObj* element) {
    BsElmAnimNode* view = BsElmAnimFactory::getInstance()->createAnimation(element->getTid(), get(), _layer);
    // An element whose kind has no view stays on the board without one.
    if (!view) return;
    element->bindAnimation(view);
    view->setPosition(_layer->getLayout()->gridToBoard(BsGrid::indexToGrid(element->getGridIndex())));
    _layer->getBubbleLayer()->addChild(view, element->getAnimLevel());
}

}  // namespace support
