#pragma once

#include <functional>

#include "engine/scene/Node.h"

class BsBoardLayer;

/// What the level asks of whatever scrolls its board.
class BsBoardLayerControllerInterface : public engine::Node {
public:
    /// Returns the seconds of movement.
    virtual float moveToRightPlace() = 0;
    /// Returns the seconds that it takes.
    virtual float openingshot(const std::function<void()>& done, bool immediately) = 0;
    virtual void setSpeed(int speed) = 0;
};

/// Scrolls the board: down from above when the level opens, and after each round so that its lowest row keeps its
/// distance from the launcher. Starting a scroll stops the one before it.
class BsBoardLayerController final : public BsBoardLayerControllerInterface {
public:
    /// Lifts `movedNode` to where the opening starts.
    static BsBoardLayerController* create(BsBoardLayer* boardLayer, engine::Node* movedNode);

    /// Where the board belongs now.
    float getBoardPositionY() const;
    /// Returns the seconds of movement, without the wait before a way down.
    float moveToRightPlace() override;
    /// Returns the seconds that it takes.
    float openingshot(const std::function<void()>& done, bool immediately) override;
    /// Only an opening under way heeds it.
    void setSpeed(int speed) override;

private:
    BsBoardLayerController(BsBoardLayer* boardLayer, engine::Node* movedNode);

    BsBoardLayer* _boardLayer;
    /// The board never rests lower, however few rows are left: the launcher's height and the empty space above it.
    int _minBoardY;
    engine::Node* _movedNode;
};
