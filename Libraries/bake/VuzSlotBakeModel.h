#pragma once

// The recording of one slot of a baked animation: change-only lists of its positions, texture coordinates, index
// lists, colours, alphas, blend functions and textures, and one change byte per baked frame naming the lists that moved
// on. At play time it writes a frame's triangles into a player's vertices, remembering in a play cursor what is
// already written so that unchanged attributes are not written again.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Vertex.h"

namespace engine {
class Texture;
}

namespace bake {

/// One baked vertex position, in whole units of the skeleton's space.
struct BAKE_POS_INT {
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool operator==(const BAKE_POS_INT&) const = default;
};

struct Tex2F {
    float u = 0;
    float v = 0;
    bool operator==(const Tex2F&) const = default;
};

/// The bits of a change byte.
enum BakeChange : std::uint8_t {
    kChangeSkip = 0x01,
    kChangeTexture = 0x02,
    kChangeBlend = 0x04,
    kChangeColor = 0x08,
    kChangeAlpha = 0x10,
    kChangeUv = 0x20,
    kChangeIndices = 0x40,
    kChangePositions = 0x80,
};

/// The entries in use in one frame, counted from 0.
struct BakeFrameInfo {
    std::uint8_t texture = 0;
    std::uint8_t blend = 0;
    std::int16_t color = 0;
    std::int16_t alpha = 0;
    std::uint8_t uv = 0;
    std::uint8_t indices = 0;
    std::int16_t positions = 0;
    bool operator==(const BakeFrameInfo&) const = default;
};

/// A texture swap of one slot: corners A and B of the replacement's texture coordinates and its sprite-frame name
/// (empty for no swap). The further numbers and the second name are the player's own and are not read when drawing.
struct VuzSkinInfo {
    Tex2F a{1, 1};
    Tex2F b{0, 0};
    float extra[4] = {1, 1, 1, 1};
    std::string spriteFrameName;
    std::string secondName;
};

/// A triangle batch: vertices, 16-bit indices and their counts.
struct BakeTriangles {
    engine::Vertex* verts = nullptr;
    const std::uint16_t* indices = nullptr;
    int vertCount = 0;
    int indexCount = 0;
};

/// The play cursor of one slot, kept by whoever plays the animation.
struct BKAE_FRAME_PLAY {
    std::int16_t skippedFrames = 0;
    int vertexBuffer = -1;
    bool hasAttachNode = false;
    bool written = false;
    std::string slotName;
    engine::Color4B color{255, 255, 255, 255};
    const std::vector<Tex2F>* currentUv = nullptr;
    BakeTriangles triangles;
    /// Filled only by the cursor-owned form of getTriangles.
    std::vector<engine::Vertex> ownVerts;
};

class VuzSlotBakeModel {
public:
    VuzSlotBakeModel(std::string slotName, int slotIndex);

    /// Derives the frame infos, counts and single values; once, after the lists are filled.
    void initBakeFrameInfos();
    void initBKAE_FRAME_PLAY(BKAE_FRAME_PLAY& cursor) const;

    /// Writes frame `frame` into `verts` (room for the longest position list). False, writing nothing, when the frame
    /// or one of its entries lies outside the slot's lists.
    bool getTriangles(int frame, BKAE_FRAME_PLAY& cursor, const engine::Vec2& offset, float fraction,
                      engine::Vertex* verts, bool interpolate, const VuzSkinInfo& swap) const;
    /// Writes frame `frame` into the cursor's own vertices; false as above.
    bool getTriangles(int frame, BKAE_FRAME_PLAY& cursor) const;

    engine::Texture* getTexture(int frame) const;
    engine::BlendFunc getBlendFunc(int frame) const;
    bool getFrameSkip(int frame) const;
    /// Throws std::out_of_range for a frame without change byte.
    void setFrameSkip(int frame, BKAE_FRAME_PLAY& cursor) const;
    bool isUVChange(int frame) const;
    int getVertCount() const;
    /// The length of the longest position list: what a player's buffer must hold.
    int getMaxVertCount() const;

    static std::vector<Tex2F> calUV(const std::vector<std::vector<Tex2F>>& lists, const VuzSkinInfo& swap);

    const std::string& getSlotName() const { return _slotName; }
    void setSlotName(std::string name) { _slotName = std::move(name); }
    const std::string& getSlotTexName() const { return _slotTexName; }
    void setSlotTexName(std::string name) { _slotTexName = std::move(name); }
    int getSlotIndex() const { return _slotIndex; }
    void setSlotIndex(int index) { _slotIndex = index; }
    int getMaxXPos() const { return _maxX; }
    int getMaxYPos() const { return _maxY; }
    int getMinXPos() const { return _minX; }
    int getMinYPos() const { return _minY; }
    void setMaxXPos(int v) { _maxX = v; }
    void setMaxYPos(int v) { _maxY = v; }
    void setMinXPos(int v) { _minX = v; }
    void setMinYPos(int v) { _minY = v; }

    const std::vector<std::vector<BAKE_POS_INT>>& getPosArray() const { return _positions; }
    const std::vector<engine::BlendFunc>& getBlendFuncArray() const { return _blends; }
    const std::vector<engine::Color3B>& getColorArray() const { return _colors; }
    const std::vector<std::uint8_t>& getAlphaArray() const { return _alphas; }
    const std::vector<std::vector<Tex2F>>& getUvArray() const { return _uvs; }
    const std::vector<std::vector<std::uint16_t>>& getIndicesArray() const { return _indices; }
    const std::vector<std::uint8_t>& getFrameChangeArr() const { return _changes; }
    const std::vector<engine::Texture*>& getTextureArray() const { return _textures; }
    const std::vector<BakeFrameInfo>& getFrameInfos() const { return _frameInfos; }

    void addPosArray(std::vector<BAKE_POS_INT> positions) { _positions.push_back(std::move(positions)); }
    void addBlendFuncToArray(engine::BlendFunc blend) { _blends.push_back(blend); }
    void addColorToArray(engine::Color3B color) { _colors.push_back(color); }
    void addAlphaToArray(std::uint8_t alpha) { _alphas.push_back(alpha); }
    void addUvArray(std::vector<Tex2F> uvs) { _uvs.push_back(std::move(uvs)); }
    void addIndicesArray(std::vector<std::uint16_t> indices) { _indices.push_back(std::move(indices)); }
    void addFrameChangeToArr(std::uint8_t change) { _changes.push_back(change); }
    void addTextureToArray(engine::Texture* texture) { _textures.push_back(texture); }

    bool isBakeFinish() const { return _bakeFinished; }
    bool slotShoudBeDrawSlot() const { return _drawn; }

    // Baking: one change byte per frame, then what the slot drew in it.
    void startBakeOneFrame() { _changes.push_back(0); }
    /// Throws std::out_of_range before the first frame.
    void bakeFrameInfo(const std::string& attachmentName, const std::string& textureName, engine::Texture* texture,
                       const engine::BlendFunc& blend, const BakeTriangles& triangles);
    void bakeFrameSkip();
    void finishBake();

    /// Positions are compared in full; texture coordinates and indices by their first, middle and last entries.
    static bool _vertVectIsEqual(const std::vector<BAKE_POS_INT>& a, const std::vector<BAKE_POS_INT>& b);
    static bool _uvVectIsEqual(const std::vector<Tex2F>& a, const std::vector<Tex2F>& b);
    static bool _indicesVectIsEqual(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b);

private:
    void _setTexture(engine::Texture* texture);
    void _setBlendFunc(const engine::BlendFunc& blend);
    void _setTriangles(const BakeTriangles& triangles);
    std::uint8_t& currentChange();
    const BakeFrameInfo* frameInfo(int frame) const;
    /// Whether every entry that `info` names exists.
    bool entriesExist(const BakeFrameInfo& info) const;
    void writeIndicesAndColor(const BakeFrameInfo& info, BKAE_FRAME_PLAY& cursor, engine::Vertex* verts) const;

    bool _drawn = true;
    bool _bakeFinished = false;
    std::vector<BakeFrameInfo> _frameInfos;
    engine::Texture* _singleTexture = nullptr;
    engine::BlendFunc _singleBlend;
    std::string _slotName;
    std::string _slotTexName;
    int _slotIndex = -1;
    std::vector<std::vector<BAKE_POS_INT>> _positions;
    std::vector<engine::BlendFunc> _blends;
    std::vector<engine::Color3B> _colors;
    std::vector<std::uint8_t> _alphas;
    std::vector<std::vector<Tex2F>> _uvs;
    std::vector<std::vector<std::uint16_t>> _indices;
    std::vector<std::uint8_t> _changes;
    int _maxX = 0, _maxY = 0, _minX = 0, _minY = 0;
    std::vector<engine::Texture*> _textures;  // borrowed
    std::string _lastAttachmentName;
    bool _attachmentChanged = true;
};

}  // namespace bake
