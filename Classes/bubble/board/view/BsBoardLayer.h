#pragma once

#include <utility>
#include <vector>
#include "bubble/board/view/BsBoardLayerInterface.h"

#include "base/Numbers.h"

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

class BsBoard;
class BsElementAnimationInterface;
namespace engine {
class DrawNode;
}

/// The frame in which a board is drawn. It borrows the board, which must outlive its use.
class BsBoardLayer : public engine::Node, public BsBoardLayerInterface {
public:
    struct InitParams {
        int safetyHeight = 0;
        int topBarHeight = 0;
        int shootPosY = 0;
        /// The gap between the lowest row and the launcher.
        float emptyHeight = 0;
    };

    static BsBoardLayer* create(BsBoard* board, const InitParams& params);

    engine::Vec2 boardToWorld(const engine::Vec2& position) const override;
    engine::Vec2 worldToBoard(const engine::Vec2& position) const override;
    engine::Vec2 gridToWorld(const engine::Vec2& grid) const override;
    engine::Vec2 worldToGrid(const engine::Vec2& position) const override;
    /// Where a cell appears on the screen, however the board is tilted.
    engine::Vec2 gridToScreen(const engine::Vec2& grid) const;
    engine::Vec2 getTransformLayerWorlsPos() const { return convertToWorldSpace(_transformLayer->getPosition()); }

    BsBoardLayout* getLayout() const override;
    Node* getTransformLayer() const override { return _transformLayer; }
    Node* getBubbleBackgroundLayer() const override { return _bubbleBackgroundLayer; }
    Node* getBubbleLayer() const override { return _bubbleLayer; }
    Node* getBubbleForegroundLayer() const override { return _bubbleForegroundLayer; }
    Node* getFixedBackgroundLayer() const override { return _fixedBackgroundLayer; }
    Node* getFixedForegroundLayer() const override { return _fixedForegroundLayer; }

    BsBoard* getBoard() const { return _board; }
    int getTopBarHeight() const { return _params.topBarHeight; }
    int getSafetyHeight() const { return _params.safetyHeight; }
    /// The free height cut to whole pixels; one beyond an int (from a damaged table) stops at its end.
    int getEmptyHeight() const { return base::truncate(_params.emptyHeight); }
    float getShootPosY() const { return static_cast<float>(_params.shootPosY); }

    /// Pushes the views on the rings around a cell outwards: by `strength` at the centre, by nothing from `radius` on.
    void makeShake(const engine::Vec2& centerGrid, int rings, float radius, float strength);
    /// The same through `push`, for views of other classes too.
    void makeShake(const engine::Vec2& centerGrid, int rings, float radius, float strength,
                   void (*push)(BsElementAnimationInterface* view, const engine::Vec2& speed));

    void paintThrownBubble(engine::Sprite* sprite, int color) override;
    /// The game names other pictures for the colours now, as it does in colour-blind mode: the thrown bubbles still in
    /// flight paint theirs again.
    void repaintThrownBubbles();

protected:
    BsBoardLayer(BsBoard* board, const InitParams& params);
    /// Where the tracing node is drawn again, by hand while working on the board's geometry: play traces nothing, so
    /// it draws nothing and leaves the node empty.
    void _refreshDebug() {}

private:
    BsBoard* _board;
    InitParams _params;
    Node* _fixedBackgroundLayer;
    Node* _transformLayer;
    Node* _bubbleBackgroundLayer;
    Node* _bubbleLayer;
    Node* _bubbleForegroundLayer;
    Node* _fixedForegroundLayer;
    /// Above everything of the board, for tracing its geometry (aim lines, cells) while working on it: play draws
    /// nothing into it, and empty it costs no draw call.
    engine::DrawNode* _debugDraw;
    std::vector<std::pair<engine::WeakRef<engine::Sprite>, int>> _thrownBubbles;
};
