/*
 * Builds a picture out of 25 pieces and shows as many of them as asked. `init` loads the sprite
 * sheets, has `_genPieces` work out which area of the picture belongs to each piece, then has
 * `_createPiece` stack the sprites of each. The picture is cut to shape by a shader program that
 * all pieces share through the program cache. `_infos` and `_pieces` are both filled row by row
 * from the top left, so index 5 * row + column means the same piece in either, and showPieceTo
 * counts in that order.
 */
#include "bubble/HomeUI/jigsaw/PinTuLayer.h"

#include "base/Log.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr char kScene[] = "主界面_拼图";
constexpr char kPieceSheet[] = "5_5_pJigsaw.plist";
constexpr char kPieceAtlas[] = "5_5_pJigsaw.png";
constexpr char kPictureFile[] = "xx测试.webp";
constexpr const char* kOverlaySheets[] = {"5_5_pJigsawLine.plist", "5_5_pJigsawShadowDown.plist"};
constexpr char kPieceFrame[] = "5_5__jigsaw_piece_";
constexpr char kShadingFrame[] = "5_5__jigsaw_piece_LinearBurn_";
constexpr char kHighlightFrame[] = "5_5_piece_light1_";

// For example, kPieceFrame with 21 gives "5_5__jigsaw_piece_21.png", the top left piece.
std::string frameName(const char* prefix, int number) {
    return prefix + std::to_string(number) + ".png";
}

}  // namespace

bool PinTuLayer::init() {
    if (!Node::init()) return false;
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Loaded before any piece is made, since the shading and the highlight are looked up by frame
    // name.
    for (const char* sheet : kOverlaySheets) frames->addSpriteFramesWithFile(sheet);
    _scene = QCoreLayer::Layer(kScene);
    if (!_scene) return false;
    addChild(_scene);
    _container = _scene->getOutletByName("pintu_pieces");
    if (!_container) return false;
    // Must run before the loop: `_createPiece` reads `_infos`, and looks up the texture of the
    // sheet that is loaded here.
    _genPieces();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            _PieceNodes piece = _createPiece(row, column);
            _container->addChild(piece.piece);
            // Rows count downwards while y grows upwards: row 0 lies at y = 1500 and row 4 at 300.
            piece.piece->setPosition({kCell.width * column, kPicture.height - kCell.height * row});
            piece.piece->setVisible(false);
            _pieces.push_back(piece);
        }
    }
    return true;
}

void PinTuLayer::_genPieces() {
    _infos.clear();
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kPieceSheet);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const engine::SpriteFrame* frame =
                frames->getSpriteFrameByName(frameName(kPieceFrame, frameNumber(row, column)));
            // A missing frame yields an empty area at the cell's centre. It still gets its entry,
            // as leaving it out would shift the index of every later piece.
            const engine::Rect rect = frame ? frame->getRect() : engine::Rect{};
            const engine::Vec2 offset = frame ? frame->getOffset() * frame->getScaleFactor() : engine::Vec2(0);
            // The cell's centre, from the picture's top left corner.
            const float cx = kCell.width * (column + 0.5f), cy = kCell.height * (row + 0.5f);
            // The offset's y is subtracted because it points up, while the picture's y runs down.
            // For the top left cell, with its centre at (100, 150), a frame of 220 by 340 and an
            // offset of (10, -20) give x0 = 100 + 10 - 110 = 0 and y0 = 150 + 20 - 170 = 0, so x1
            // = 220 / 1000 = 0.22 and y1 = 340 / 1500 = 0.227.
            const float x0 = cx + offset.x - rect.size.width / 2, y0 = cy - offset.y - rect.size.height / 2;
            _infos.push_back({rect, x0 / kPicture.width, y0 / kPicture.height, (x0 + rect.size.width) / kPicture.width,
                              (y0 + rect.size.height) / kPicture.height, offset});
        }
    }
}

PinTuLayer::_PieceNodes PinTuLayer::_createPiece(int row, int column) {
    const int number = frameNumber(row, column);
    const _PieceInfo& info = _infos.at(kColumns * row + column);
    auto* textures = engine::TextureCache::getInstance();
    engine::Texture* picture = textures->addImage(kPictureFile);
    engine::Texture* atlas = textures->getTextureForKey(kPieceAtlas);

    _PieceNodes nodes;
    nodes.piece = engine::Node::create();
    nodes.shading = engine::Sprite::createWithSpriteFrameName(frameName(kShadingFrame, number));
    if (nodes.shading) nodes.piece->addChild(nodes.shading);

    // Without the atlas an empty sprite takes its place, so `clip` is never left null and the
    // calls below need no check. The shading and the highlight, by contrast, may be null.
    nodes.clip = atlas ? engine::Sprite::createWithTexture(atlas, info.rect, false) : engine::Sprite::create();
    nodes.piece->addChild(nodes.clip);
    // This sprite is made from a bare rectangle, which carries no offset, so the frame's own
    // offset is applied by hand.
    nodes.clip->setPosition(info.offset);
    if (engine::Program* program = _getShaderClipProgram()) {
        // Each piece has a state of its own around the shared program. Without a program the
        // sprite keeps its ordinary drawing.
        engine::ProgramState* state = engine::ProgramState::create(program);
        state->setUniformTexture("u_texture", picture);
        nodes.clip->setProgramState(state);
    }
    // Each corner of the piece carries its point of the picture. The picture's y runs down and the sprite's up, so the
    // bottom corners take y1.
    nodes.clip->updateExpandVecWithRect({info.x0, info.y0}, {info.x1, info.y1}, false, true, 0);

    // Added last, so that it lies over the picture.
    nodes.highlight = engine::Sprite::createWithSpriteFrameName(frameName(kHighlightFrame, number));
    if (nodes.highlight) nodes.piece->addChild(nodes.highlight);
    return nodes;
}

engine::Program* PinTuLayer::_getShaderClipProgram() {
    auto* programs = engine::ProgramCache::getInstance();
    // The first piece builds the program and the others find it here. Only a program that was
    // built is stored, so after a failure the next call reads the files again.
    if (engine::Program* cached = programs->getProgram(kProgramKey)) return cached;
    const auto* files = engine::FileUtils::getInstance();
    const std::string vertex = files->getStringFromFile("splitShader.vert");
    const std::string fragment = files->getStringFromFile("splitShader.frag");
    // Off screen nothing compiles them, and a damaged source would pass unseen.
    engine::Program* program =
        engine::Program::isWholeSource(vertex) && engine::Program::isWholeSource(fragment)
            ? engine::Program::createWithSources(vertex, fragment, "precision highp float;\n precision highp int;\n")
            : nullptr;
    if (program) {
        programs->addProgram(program, kProgramKey);
    } else {
        base::logError("The jigsaw's pieces are drawn plain: splitShader.vert or splitShader.frag is damaged");
    }
    return program;
}

void PinTuLayer::showPieceTo(int last) {
    for (size_t index = 0; index < _pieces.size(); ++index) {
        // The index is cast to int so that a `last` of -1 hides all the pieces; compared as
        // unsigned, -1 would become a huge number and show them all. A `last` of 24 or more shows
        // the whole picture.
        _pieces[index].piece->setVisible(static_cast<int>(index) <= last);
    }
}
