#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"

namespace engine {
class Program;
class Sprite;
}  // namespace engine
class QCoreLayer;

/// A picture cut into a 5 by 5 jigsaw, of which the player's progress has earned some pieces. Each piece shows its part
/// of the picture through the shape of its frame, under a shading and a highlight.
class PinTuLayer : public engine::Node {
public:
    static constexpr int kRows = 5;
    static constexpr int kColumns = 5;
    static constexpr int kPieces = kRows * kColumns;
    static constexpr engine::Size kCell{200, 300};
    static constexpr engine::Size kPicture{kCell.width * kColumns, kCell.height* kRows};
    static constexpr char kProgramKey[] = "__pintu_clip_shader";

    struct _PieceInfo {
        engine::Rect rect;
        /// The piece's area of the picture, as fractions of its size, y downwards from its top.
        float x0, y0, x1, y1;
        engine::Vec2 offset;
    };
    struct _PieceNodes {
        engine::Node* piece = nullptr;
        engine::Sprite* shading = nullptr;
        engine::Sprite* clip = nullptr;
        engine::Sprite* highlight = nullptr;
    };

    static PinTuLayer* create() { return engine::create<PinTuLayer>(); }
    bool init() override;

    /// Shows the pieces up to that index, and hides the others.
    void showPieceTo(int last);

    /// The top row holds 21 to 25, the bottom row 1 to 5.
    static int frameNumber(int row, int column) { return 21 - 5 * row + column; }
    const std::vector<_PieceInfo>& getPieceInfos() const { return _infos; }
    const std::vector<_PieceNodes>& getPieces() const { return _pieces; }

private:
    void _genPieces();
    _PieceNodes _createPiece(int row, int column);
    static engine::Program* _getShaderClipProgram();

    QCoreLayer* _scene = nullptr;
    engine::Node* _container = nullptr;
    std::vector<_PieceInfo> _infos;
    std::vector<_PieceNodes> _pieces;
};
