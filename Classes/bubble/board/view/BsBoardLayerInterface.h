#pragma once

#include "engine/core/Math.h"

class BsBoardLayout;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// The board's picture as element views see it: the layers to draw in, and where cells are.
class BsBoardLayerInterface {
public:
    virtual ~BsBoardLayerInterface() = default;

    virtual engine::Vec2 boardToWorld(const engine::Vec2& position) const = 0;
    virtual engine::Vec2 worldToBoard(const engine::Vec2& position) const = 0;
    virtual engine::Vec2 gridToWorld(const engine::Vec2& grid) const = 0;
    virtual engine::Vec2 worldToGrid(const engine::Vec2& position) const = 0;
    virtual BsBoardLayout* getLayout() const = 0;

    /// The moving part, and the parent of the three bubble layers. Board positions are positions in it.
    virtual engine::Node* getTransformLayer() const = 0;
    virtual engine::Node* getBubbleBackgroundLayer() const = 0;
    virtual engine::Node* getBubbleLayer() const = 0;
    virtual engine::Node* getBubbleForegroundLayer() const = 0;
    /// These two stay put when the board scrolls.
    virtual engine::Node* getFixedBackgroundLayer() const = 0;
    virtual engine::Node* getFixedForegroundLayer() const = 0;

    /// Gives a bubble that a view throws the picture of its colour, and paints it again whenever the colours' pictures
    /// change while it lives: such a bubble may outlive the view that threw it.
    virtual void paintThrownBubble(engine::Sprite* sprite, int color) = 0;
};
