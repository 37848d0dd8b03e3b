/*
 * Builds the node tree of a board, converts positions for it, pushes its views and paints thrown
 * bubbles. A grid position goes through the layout to a board position, which is a position in the
 * transform layer, and through that node's transform to the world; the way back runs in reverse.
 * Thrown sprites are held by weak references, so both paint methods drop the expired ones first.
 */
#include "bubble/board/view/BsBoardLayer.h"

#include "bubble/board/BsBoard.h"
#include "bubble/board/view/BsElmAnimNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Camera.h"

using engine::Node;
using engine::Vec2;

namespace {

/// In points.
constexpr float kDebugLineWidth = 2;

Node* addLayer(Node* parent) {
    Node* layer = Node::create();
    parent->addChild(layer);
    return layer;
}

}  // namespace

BsBoardLayer* BsBoardLayer::create(BsBoard* board, const InitParams& params) {
    return engine::autoreleased(new BsBoardLayer(board, params));
}

// Members are initialised in the order the header declares them, so `_transformLayer` must stay
// declared before the three bubble layers that take it as their parent.
BsBoardLayer::BsBoardLayer(BsBoard* board, const InitParams& params)
    : _board(board),
      _params(params),
      _fixedBackgroundLayer(addLayer(this)),
      _transformLayer(addLayer(this)),
      _bubbleBackgroundLayer(addLayer(_transformLayer)),
      _bubbleLayer(addLayer(_transformLayer)),
      _bubbleForegroundLayer(addLayer(_transformLayer)),
      _fixedForegroundLayer(addLayer(this)),
      _debugDraw(engine::DrawNode::create(kDebugLineWidth)) {
    addChild(_debugDraw);
    const BsBoardLayout& layout = *board->getLayout();
    // The width counts in radii: 10 columns of radius 20 give 20 * 21 = 420.
    Node::setContentSize({layout.getBubbleRadius() * (2 * layout.getColumnCount() + 1),
                          params.emptyHeight + params.shootPosY + layout.getRowHeight(layout.getMaxVisibleRow())});
}

BsBoardLayout* BsBoardLayer::getLayout() const {
    return _board->getLayout();
}

Vec2 BsBoardLayer::boardToWorld(const Vec2& position) const {
    return _transformLayer->convertToWorldSpace(position);
}

Vec2 BsBoardLayer::worldToBoard(const Vec2& position) const {
    return _transformLayer->convertToNodeSpace(position);
}

Vec2 BsBoardLayer::gridToWorld(const Vec2& grid) const {
    return boardToWorld(getLayout()->gridToBoard(grid));
}

Vec2 BsBoardLayer::worldToGrid(const Vec2& position) const {
    return getLayout()->boardToGrid(worldToBoard(position));
}

void BsBoardLayer::makeShake(const Vec2& centerGrid, int rings, float radius, float strength) {
    // The cast gives null for an element without a view and for views of other classes, so both
    // are passed over. A caller's own `push` gets the pointer as it is and must cope with null
    // itself.
    makeShake(centerGrid, rings, radius, strength, [](BsElementAnimationInterface* view, const Vec2& speed) {
        if (auto* node = dynamic_cast<BsElmAnimNode*>(view)) node->addSpeed(speed);
    });
}

void BsBoardLayer::makeShake(const Vec2& centerGrid, int rings, float radius, float strength,
                             void (*push)(BsElementAnimationInterface*, const Vec2&)) {
    const Vec2 center = getLayout()->gridToBoard(centerGrid);
    for (int ring = 1; ring <= rings; ++ring) {
        for (const int id : BsGrid::getAroundBubblesSpecific(_board, centerGrid, ring)) {
            for (const BsElementObj* element : _board->getBubble(id)->getElements()) {
                const Vec2 away = getLayout()->gridToBoard(BsGrid::indexToGrid(element->getGridIndex())) - center;
                const float distance = glm::length(away);
                // An element at the very centre has no direction, and dividing by its zero
                // distance must be avoided. With strength 8 and radius 100, a view 25 away gets 8
                // * 0.75 = 6.
                if (distance > 0 && distance < radius)
                    push(element->getAnimation(), away / distance * strength * (1 - distance / radius));
            }
        }
    }
}

engine::Vec2 BsBoardLayer::gridToScreen(const engine::Vec2& grid) const {
    const engine::Vec3 cell(getLayout()->gridToBoard(grid), 0);
    // The cell stays a 3D point up to the projection, so depth that comes from a tilt counts.
    return engine::Camera::getDefaultCamera()->projectGL(
        engine::transformPoint(_transformLayer->getNodeToWorldTransform(), cell));
}

void BsBoardLayer::paintThrownBubble(engine::Sprite* sprite, int color) {
    std::erase_if(_thrownBubbles, [](const auto& thrown) { return !thrown.first; });
    sprite->setSpriteFrame(_board->getGameDelegate()->getNormalBubSpriteName(color));
    _thrownBubbles.emplace_back(sprite, color);
}

void BsBoardLayer::repaintThrownBubbles() {
    // This must come before the loop, which uses each sprite unchecked. A sprite painted twice has
    // two entries, and the later colour wins.
    std::erase_if(_thrownBubbles, [](const auto& thrown) { return !thrown.first; });
    for (const auto& [sprite, color] : _thrownBubbles)
        sprite->setSpriteFrame(_board->getGameDelegate()->getNormalBubSpriteName(color));
}
