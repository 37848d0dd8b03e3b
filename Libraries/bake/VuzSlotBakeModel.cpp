/*
 * Records one slot's drawing frame by frame and plays it back into vertices. While baking, each
 * new frame gets a change byte, and a value is stored when its list is empty or its last entry
 * differs; in the latter case a bit in that byte is set. finishBake then turns the bytes into one
 * set of entry numbers per frame, which the frame lookups rely on. Playback checks those entries,
 * writes positions each time, and uses the cursor's written flag to leave out attributes that
 * cannot have changed. Frames are numbered from 1 throughout, while the entry numbers count from
 * 0.
 */
#include "VuzSlotBakeModel.h"

#include <algorithm>
#include <stdexcept>

#include "base/Numbers.h"

namespace bake {
namespace {

// An entry number is usable when it names an entry, or when the list is empty and it names the first.
template <typename List>
bool usable(const List& list, int entry) {
    // Entry 0 of an empty list passes because an attribute that was never recorded still counts as
    // entry 0 in each frame. Callers must therefore test for an empty list before indexing. A
    // negative entry fails at the first test, before the cast could turn it into a huge number.
    return entry >= 0 && (std::size_t(entry) < list.size() || (list.empty() && entry == 0));
}

}  // namespace

VuzSlotBakeModel::VuzSlotBakeModel(std::string slotName, int slotIndex)
    : _slotName(std::move(slotName)), _slotIndex(slotIndex) {}

// Works as a running count: each change bit advances its list's entry number, and the totals so
// far are the frame's entries. Change bytes 0, 0x80, 0, 0x80 give position entries 0, 1, 1, 2. It
// needs the complete list of change bytes, and clearing first lets it run again without doubling
// the frames.
void VuzSlotBakeModel::initBakeFrameInfos() {
    _frameInfos.clear();
    _frameInfos.reserve(_changes.size());
    BakeFrameInfo info;
    for (const std::uint8_t change : _changes) {
        if (change & kChangeTexture) ++info.texture;
        if (change & kChangeBlend) ++info.blend;
        if (change & kChangeColor) ++info.color;
        if (change & kChangeAlpha) ++info.alpha;
        if (change & kChangeUv) ++info.uv;
        if (change & kChangeIndices) ++info.indices;
        if (change & kChangePositions) ++info.positions;
        _frameInfos.push_back(info);
    }
    // getTexture and getBlendFunc answer from these copies when their list has one entry, so lists
    // filled by hand need this call before either is asked.
    if (!_textures.empty()) _singleTexture = _textures.front();
    if (!_blends.empty()) _singleBlend = _blends.front();
}

void VuzSlotBakeModel::initBKAE_FRAME_PLAY(BKAE_FRAME_PLAY& cursor) const {
    cursor.slotName = _slotName;
    // Forces the next getTriangles to write every recorded attribute, including those whose list
    // has a single entry.
    cursor.written = false;
    cursor.hasAttachNode = false;
    cursor.skippedFrames = 0;
    cursor.vertexBuffer = -1;
    if (!_colors.empty()) {
        cursor.color.r = _colors.front().r;
        cursor.color.g = _colors.front().g;
        cursor.color.b = _colors.front().b;
    } else {
        cursor.color = {255, 255, 255, 255};
    }
    // Alpha has its own list and change bit, so it is set apart from the colour. Without recorded
    // alphas the cursor keeps the alpha it had, or 255 when no colours exist either.
    if (!_alphas.empty()) cursor.color.a = _alphas.front();
    cursor.currentUv = _uvs.empty() ? nullptr : &_uvs.front();
    // Resets the vertex count to 0 too, so the cursor-owned getTriangles allocates afresh for a
    // frame that has vertices.
    cursor.triangles = {};
    if (!_indices.empty()) {
        cursor.triangles.indices = _indices.front().data();
        cursor.triangles.indexCount = int(_indices.front().size());
    }
    cursor.ownVerts.clear();
    cursor.ownVerts.shrink_to_fit();
}

// Both getTriangles forms go through here before they touch a list, which is why they index the
// current frame's entries without further checks. Frame 1 is element 0; frame 0 and frames past
// the end give null.
const BakeFrameInfo* VuzSlotBakeModel::frameInfo(int frame) const {
    if (frame < 1 || std::size_t(frame) > _frameInfos.size()) return nullptr;
    const BakeFrameInfo& info = _frameInfos[std::size_t(frame - 1)];
    return entriesExist(info) ? &info : nullptr;
}

bool VuzSlotBakeModel::entriesExist(const BakeFrameInfo& info) const {
    // Positions get no allowance for an empty list, unlike the other attributes: without them
    // there is nothing to draw.
    if (std::size_t(info.positions) >= _positions.size()) return false;
    if (!usable(_uvs, info.uv) || !usable(_indices, info.indices) || !usable(_colors, info.color) ||
        !usable(_alphas, info.alpha)) {
        return false;
    }
    const auto& positions = _positions[std::size_t(info.positions)];
    // The write loops read one texture coordinate per position, so a shorter list would be read
    // past its end. A longer one is accepted and its tail ignored.
    if (!_uvs.empty() && _uvs[info.uv].size() < positions.size()) return false;
    // Every index must name a vertex of this frame.
    if (!_indices.empty()) {
        const auto& list = _indices[info.indices];
        if (list.size() % 3 != 0) return false;
        if (std::any_of(list.begin(), list.end(), [&](std::uint16_t i) { return i >= positions.size(); })) {
            return false;
        }
    }
    return true;
}

// Needs cursor.triangles.vertCount set for this frame, since that count bounds the colour loop.
void VuzSlotBakeModel::writeIndicesAndColor(const BakeFrameInfo& info, BKAE_FRAME_PLAY& cursor,
                                            engine::Vertex* verts) const {
    const int n = cursor.triangles.vertCount;
    // A list with fewer than two entries cannot change between frames, so its first write is
    // enough.
    if (!cursor.written || _indices.size() >= 2) {
        if (_indices.empty()) {
            cursor.triangles.indices = nullptr;
            cursor.triangles.indexCount = 0;
        } else {
            cursor.triangles.indices = _indices[info.indices].data();
            cursor.triangles.indexCount = int(_indices[info.indices].size());
        }
    }
    // Colour and alpha share one value per vertex, so two entries in either list mean both are
    // written again. If alpha varies and the colour is constant, the same red, green and blue are
    // simply repeated.
    if (!cursor.written || _alphas.size() >= 2 || _colors.size() >= 2) {
        if (!_colors.empty()) {
            const auto& c = _colors[std::size_t(info.color)];
            cursor.color.r = c.r;
            cursor.color.g = c.g;
            cursor.color.b = c.b;
        }
        if (!_alphas.empty()) cursor.color.a = _alphas[std::size_t(info.alpha)];
        for (int i = 0; i < n; ++i) verts[i].color = cursor.color;
    }
}

// Only positions are written on each call. Once the cursor is marked written, single-entry
// attributes are expected to be in verts already, so a caller that moves to another buffer, or
// changes the swap of a slot with one texture coordinate list, must clear cursor.written first.
bool VuzSlotBakeModel::getTriangles(int frame, BKAE_FRAME_PLAY& cursor, const engine::Vec2& offset, float fraction,
                                    engine::Vertex* verts, bool interpolate, const VuzSkinInfo& swap) const {
    const BakeFrameInfo* info = frameInfo(frame);
    if (!info || !verts) return false;
    const auto& p = _positions[std::size_t(info->positions)];
    const int n = int(p.size());
    cursor.triangles.vertCount = n;

    // Frame numbers start at 1, so the previous frame sits at frame - 2. Its entries have not been
    // through entriesExist, hence the separate bounds check on its positions below. The sizes must
    // match as well, because vertices are paired by number.
    const BakeFrameInfo* before = frame > 1 ? &_frameInfos[std::size_t(frame - 2)] : nullptr;
    const bool blend = before && fraction != 0 && interpolate && before->positions != info->positions &&
                       std::size_t(before->positions) < _positions.size() &&
                       _positions[std::size_t(before->positions)].size() == p.size();
    if (blend) {
        const auto& q = _positions[std::size_t(before->positions)];
        // Moves from the previous frame's position towards this one's: from 10 to 20 with fraction
        // 0.25 gives 10 + 10 * 0.25 = 12.5. A fraction of 0 never gets here and draws this frame's
        // own positions.
        for (int i = 0; i < n; ++i) {
            verts[i].position.x = offset.x + float(q[i].x) + float(p[i].x - q[i].x) * fraction;
            verts[i].position.y = offset.y + float(q[i].y) + float(p[i].y - q[i].y) * fraction;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            verts[i].position.x = offset.x + float(p[i].x);
            verts[i].position.y = offset.y + float(p[i].y);
        }
    }

    if ((!cursor.written || _uvs.size() >= 2) && !_uvs.empty()) {
        if (!swap.spriteFrameName.empty()) {
            const auto uv = calUV(_uvs, swap);
            // A swapped list may be shorter than the vertex list, as nothing has compared the two,
            // so the loop stops at the shorter one.
            for (int i = 0; i < n && std::size_t(i) < uv.size(); ++i) verts[i].texCoord = {uv[i].u, uv[i].v};
        } else {
            const auto& uv = _uvs[info->uv];
            for (int i = 0; i < n; ++i) verts[i].texCoord = {uv[i].u, uv[i].v};
        }
    }
    writeIndicesAndColor(*info, cursor, verts);
    cursor.written = true;
    return true;
}

// Draws from vertices held in the cursor, without offset, interpolation or texture swap.
bool VuzSlotBakeModel::getTriangles(int frame, BKAE_FRAME_PLAY& cursor) const {
    const BakeFrameInfo* info = frameInfo(frame);
    if (!info) return false;
    const auto& p = _positions[std::size_t(info->positions)];
    const int n = int(p.size());
    // A new vertex count replaces all vertices with default ones, so written is cleared to have
    // texture coordinates, indices and colours filled in again.
    if (cursor.triangles.vertCount != n || cursor.ownVerts.size() != p.size()) {
        cursor.ownVerts.assign(p.size(), engine::Vertex{});
        cursor.triangles.vertCount = n;
        cursor.written = false;
    }
    engine::Vertex* verts = cursor.ownVerts.data();
    // Points into the cursor's own vector. A copied cursor therefore still refers to the
    // original's vertices until this method has run on the copy.
    cursor.triangles.verts = verts;
    for (int i = 0; i < n; ++i) {
        verts[i].position.x = float(p[i].x);
        verts[i].position.y = float(p[i].y);
    }
    if ((!cursor.written || _uvs.size() >= 2) && !_uvs.empty()) {
        cursor.currentUv = &_uvs[info->uv];
        for (int i = 0; i < n; ++i) verts[i].texCoord = {(*cursor.currentUv)[i].u, (*cursor.currentUv)[i].v};
    }
    writeIndicesAndColor(*info, cursor, verts);
    cursor.written = true;
    return true;
}

// Works from the first list whatever the frame is. Four coordinates are taken as a quad and
// replaced by the corners spanned by A and B: the defaults A = (1, 1) and B = (0, 0) give (0,0),
// (1,0), (1,1), (0,1). Other sizes come back unchanged.
std::vector<Tex2F> VuzSlotBakeModel::calUV(const std::vector<std::vector<Tex2F>>& lists, const VuzSkinInfo& swap) {
    if (lists.empty()) return {};
    const auto& first = lists.front();
    if (first.size() != 4) return first;
    const Tex2F a = swap.a, b = swap.b;
    return {{b.u, b.v}, {a.u, b.v}, {a.u, a.v}, {b.u, a.v}};
}

// With one texture the frame number is not looked at, so even frame 0 gets it. With several, a
// frame outside the recording gives null.
engine::Texture* VuzSlotBakeModel::getTexture(int frame) const {
    if (_textures.empty()) return nullptr;
    if (_textures.size() == 1) return _singleTexture;
    if (frame < 1 || std::size_t(frame) > _frameInfos.size()) return nullptr;
    const auto entry = _frameInfos[std::size_t(frame - 1)].texture;
    return entry < _textures.size() ? _textures[entry] : nullptr;
}

// Falls back to the first recorded blend function, or to a default-constructed one when none was
// recorded, so callers get a value for any frame.
engine::BlendFunc VuzSlotBakeModel::getBlendFunc(int frame) const {
    if (_blends.size() == 1) return _singleBlend;
    if (_blends.empty() || frame < 1 || std::size_t(frame) > _frameInfos.size()) return _singleBlend;
    const auto entry = _frameInfos[std::size_t(frame - 1)].blend;
    return entry < _blends.size() ? _blends[entry] : _singleBlend;
}

bool VuzSlotBakeModel::getFrameSkip(int frame) const {
    return frame >= 1 && std::size_t(frame) <= _changes.size() && (_changes[std::size_t(frame - 1)] & kChangeSkip);
}

void VuzSlotBakeModel::setFrameSkip(int frame, BKAE_FRAME_PLAY& cursor) const {
    if (frame < 1 || std::size_t(frame) > _changes.size()) throw std::out_of_range("bake slot: no such frame");
    if (_changes[std::size_t(frame - 1)] & kChangeSkip) {
        // The count stops one short of the number of frames: with 5 frames it goes no higher than
        // 4.
        cursor.skippedFrames = std::int16_t(std::min<int>(cursor.skippedFrames + 1, int(_changes.size()) - 1));
    }
}

bool VuzSlotBakeModel::isUVChange(int frame) const {
    // Frame 1 has no predecessor to differ from, and fewer than two lists leave nothing to change
    // to.
    if (frame < 2 || _uvs.size() < 2 || std::size_t(frame) > _frameInfos.size()) return false;
    return _frameInfos[std::size_t(frame - 2)].uv != _frameInfos[std::size_t(frame - 1)].uv;
}

// Counts the first position list only; later frames may hold more vertices, so buffers are sized
// with getMaxVertCount.
int VuzSlotBakeModel::getVertCount() const {
    return _positions.empty() ? 0 : int(_positions.front().size());
}

int VuzSlotBakeModel::getMaxVertCount() const {
    std::size_t most = 0;
    for (const auto& list : _positions) most = std::max(most, list.size());
    return int(most);
}

// The reference points into _changes and must not be kept across startBakeOneFrame, which may move
// the vector's storage.
std::uint8_t& VuzSlotBakeModel::currentChange() {
    if (_changes.empty()) throw std::out_of_range("bake slot: no frame started");
    return _changes.back();
}

void VuzSlotBakeModel::bakeFrameSkip() {
    currentChange() |= kChangeSkip;
}

void VuzSlotBakeModel::bakeFrameInfo(const std::string& attachmentName, const std::string& textureName,
                                     engine::Texture* texture, const engine::BlendFunc& blend,
                                     const BakeTriangles& triangles) {
    currentChange();  // std::out_of_range before the first frame
    _attachmentChanged = false;
    _slotTexName = textureName;
    if (attachmentName != _lastAttachmentName) {
        _attachmentChanged = true;
        _lastAttachmentName = attachmentName;
    }
    // Texture, and further down texture coordinates and indices, are looked at only when the
    // attachment name changes. Blend function, positions and colours are compared in every frame,
    // so the flag has to be settled before these calls.
    if (_attachmentChanged) _setTexture(texture);
    _setBlendFunc(blend);
    _setTriangles(triangles);
}

namespace {

// A list's first entry goes in without a change bit; a later one only when it differs from the last stored.
template <typename List, typename Value, typename Equal>
void appendChanged(List& list, Value&& value, std::uint8_t& change, std::uint8_t bit, Equal equal) {
    if (list.empty()) {
        list.push_back(std::forward<Value>(value));
    } else if (!equal(list.back(), value)) {
        list.push_back(std::forward<Value>(value));
        change |= bit;
    }
}

constexpr auto kSame = [](const auto& a, const auto& b) { return a == b; };

// Texture coordinates and indices are compared by three samples: first, middle and last.
template <typename T>
bool sampledEqual(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    // front and back are undefined on an empty vector, and two empty lists are equal.
    if (a.empty()) return true;
    return a.front() == b.front() && a.back() == b.back() && a[a.size() / 2] == b[b.size() / 2];
}

}  // namespace

bool VuzSlotBakeModel::_vertVectIsEqual(const std::vector<BAKE_POS_INT>& a, const std::vector<BAKE_POS_INT>& b) {
    return a == b;
}

bool VuzSlotBakeModel::_uvVectIsEqual(const std::vector<Tex2F>& a, const std::vector<Tex2F>& b) {
    return sampledEqual(a, b);
}

bool VuzSlotBakeModel::_indicesVectIsEqual(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b) {
    return sampledEqual(a, b);
}

void VuzSlotBakeModel::_setTexture(engine::Texture* texture) {
    appendChanged(_textures, texture, currentChange(), kChangeTexture, kSame);
}

void VuzSlotBakeModel::_setBlendFunc(const engine::BlendFunc& blend) {
    appendChanged(_blends, blend, currentChange(), kChangeBlend, kSame);
}

void VuzSlotBakeModel::_setTriangles(const BakeTriangles& triangles) {
    // A frame without vertices adds nothing, so its entry numbers stay those of the frame before.
    if (!triangles.verts || triangles.vertCount <= 0) return;
    std::uint8_t& change = currentChange();

    std::vector<BAKE_POS_INT> positions;
    positions.reserve(std::size_t(triangles.vertCount));
    for (int i = 0; i < triangles.vertCount; ++i) {
        // A skeleton that is damaged or posed far out may bake a vertex beyond an int, or NaN: such a vertex is
        // kept at the end of the range (NaN at 0), where the bare cast was undefined.
        const auto x = base::truncate<std::int32_t>(triangles.verts[i].position.x);
        const auto y = base::truncate<std::int32_t>(triangles.verts[i].position.y);
        // The extents use the full integers, before the cut to 16 bits below. They start at 0, so
        // the box they describe includes the origin.
        _maxX = std::max(_maxX, x);
        _maxY = std::max(_maxY, y);
        _minX = std::min(_minX, x);
        _minY = std::min(_minY, y);
        positions.push_back({std::int16_t(std::uint16_t(std::uint32_t(x) & 0xffffu)),
                             std::int16_t(std::uint16_t(std::uint32_t(y) & 0xffffu))});
    }
    appendChanged(_positions, std::move(positions), change, kChangePositions, _vertVectIsEqual);
    // The first vertex's colour stands for the whole slot; playback gives that one colour to all
    // vertices.
    const engine::Color4B first = triangles.verts[0].color;
    appendChanged(_colors, engine::Color3B{first.r, first.g, first.b}, change, kChangeColor, kSame);
    appendChanged(_alphas, first.a, change, kChangeAlpha, kSame);
    if (!_attachmentChanged) return;

    std::vector<Tex2F> uvs;
    uvs.reserve(std::size_t(triangles.vertCount));
    for (int i = 0; i < triangles.vertCount; ++i)
        uvs.push_back({triangles.verts[i].texCoord.x, triangles.verts[i].texCoord.y});
    appendChanged(_uvs, std::move(uvs), change, kChangeUv, _uvVectIsEqual);
    std::vector<std::uint16_t> indices;
    // A batch without indices is recorded as an empty list, which playback turns into an index
    // count of 0.
    if (triangles.indices && triangles.indexCount > 0) {
        indices.assign(triangles.indices, triangles.indices + triangles.indexCount);
    }
    appendChanged(_indices, std::move(indices), change, kChangeIndices, _indicesVectIsEqual);
}

void VuzSlotBakeModel::finishBake() {
    _bakeFinished = true;
    // A slot that never recorded a texture entry is marked as not to be drawn.
    if (_textures.empty()) _drawn = false;
    initBakeFrameInfos();
}

}  // namespace bake
