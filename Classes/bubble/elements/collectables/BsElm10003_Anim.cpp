/*
 * Cancels the rotation of its ancestors on a schedule and, before the collecting flight, moves
 * itself to the fixed foreground layer without a jump on screen.
 */
#include "bubble/elements/collectables/BsElm10003_Anim.h"

#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"

using namespace engine;

bool BsElm10003_Anim::init(BsBoard* board, BsBoardLayerInterface* boardLayer) {
    if (!BsElmCollectable_Anim::init(board, boardLayer)) return false;
    schedule("__update", [this](float) { _stayUpright(); });
    return true;
}

void BsElm10003_Anim::_stayUpright() {
    float turned = 0;
    // Parents turned by 30 and 15 add up to 45, so the node turns by -45.
    for (const Node* above = getParent(); above; above = above->getParent()) turned += above->getRotation();
    setRotation(-turned);
}

void BsElm10003_Anim::collect(const BsEventReturn& answer) {
    Node* fixed = boardLayer()->getFixedForegroundLayer();
    if (getParent() && getParent() != fixed) {
        const Vec2 world = BsUtils::getWorldPosition(this);
        // Holds the node while it has no parent, as the removal could otherwise free it.
        const RefPtr<Node> keep(this);
        removeFromParentAndCleanup(false);
        fixed->addChild(this);
        setPosition(fixed->convertToNodeSpace(world));
        setRotation(0);
    }
    BsElmCollectable_Anim::collect(answer);
}
