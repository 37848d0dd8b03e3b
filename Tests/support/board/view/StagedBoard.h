#pragma once

#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/board/view/BsElmAnimNode.h"
#include "support/board/TestBoard.h"
#include "support/stage/Stage.h"

namespace support {

/// A TestBoard whose elements have their real views, on a stage with the board's top edge at the top of the screen.
/// The stage's frames update the board, and `answers` stays empty.
class StagedBoard : public TestBoard {
public:
    explicit StagedBoard(const std::string& picture = "", const Legend& legend = {},
                         Stage::Graphics graphics = Stage::kNoGL);
    ~StagedBoard() override { _layer->removeFromParent(); }

    Stage stage;

    BsBoardLayer* layer() const { return _layer; }
    /// The view of the newest element in a cell.
    BsElmAnimNode* viewAt(Cell cell) const;

private:
    void onElementObjCreated(BsElementObj* element) override;

    engine::RefPtr<BsBoardLayer> _layer;
};

}  // namespace support
