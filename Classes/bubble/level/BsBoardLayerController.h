#pragma once

#include <functional>

#include "engine/scene/Node.h"

class BsBoardLayer;

/// Scrolls the board: down from above when the level opens, and after each round so that its lowest row keeps its
/// distance from the launcher. Starting a scroll stops the one before it.
class BsBoardLayerController final : public engine::Node {
public:
    /// Lifts `movedNode` to where the opening starts.
    static BsBoardLayerController* create(BsBoardLayer* boardLayer, engine::Node* movedNode);

    /// Where the board belongs now.
    float getBoardPositionY() const;
    /// Returns the seconds of movement, without the wait before a way down.
    float moveToRightPlace();
    /// Returns the seconds that it takes.
    float openingshot(const std::function<void()>& done, bool immediately);
    /// Only an opening under way heeds it.
    void setSpeed(int speed);

private:
    BsBoardLayerController(BsBoardLayer* boardLayer, engine::Node* movedNode);

    BsBoardLayer* _boardLayer;
    engine::Node* _movedNode;
};
