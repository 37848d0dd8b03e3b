/*
 * Turns a sprite's region, size and flips into the textured quads that are drawn. getQuads
 * recolours the cached quads at once, and calls buildQuads when they are dirty or the content size
 * has changed. buildQuads lays out columns and rows separately through layOutAxis, then crosses
 * them, with getTexCoordAt mapping each corner into the texture. The per-vertex extras come last,
 * as they are spread over the finished quads.
 */
#include <algorithm>

#include "engine/render/Sprite.h"

namespace engine {

// Takes a fraction of the trimmed picture, counted from its bottom left. A rotated region swaps
// the axes while its rect keeps the upright size: with a 30 by 10 rect, (1, 0) lands at (0, 30)
// from the origin.
Vec2 Sprite::getTexCoordAt(const Vec2& fraction) const {
    if (!_texture) return {};
    const Vec2 inPicture = fraction * _region.rect.size.toVec2();
    const Vec2 inTexture =
        _region.rotated ? Vec2(inPicture.y, inPicture.x) : Vec2(inPicture.x, _region.rect.size.height - inPicture.y);
    return (_region.rect.origin + inTexture) / _texture->getContentSize().toVec2();
}

Rect Sprite::getPictureRect() const {
    if (_region.untrimmed.x <= 0 || _region.untrimmed.y <= 0) return {};
    const Vec2 stretch = _contentSize.toVec2() / _region.untrimmed;
    return {_region.trimmedOrigin() * stretch, Size(_region.rect.size.toVec2() * stretch)};
}

void Sprite::sliceAxis(int axis, float length, Slices& slices) const {
    slices.push_back({0, _region.untrimmed[axis], 0, length});
}

/// Leaves slices that run left to right (or upwards), with their sources as fractions of the trimmed picture.
void Sprite::layOutAxis(int axis, Slices& slices) const {
    const float length = _contentSize.toVec2()[axis];
    // Swaps the source ends along with the places, so `from` stays below `to` while the picture
    // reads backwards.
    const auto mirrored = [length](const Slice& s) {
        return Slice{s.sourceTo, s.sourceFrom, length - s.to, length - s.from};
    };
    slices.clear();
    sliceAxis(axis, _copyFlip[axis] ? length / 2 : length, slices);

    const float low = _region.trimmedOrigin()[axis];
    const float extent = _region.rect.size.toVec2()[axis];
    // Cuts each slice to the trimmed part. With 100 source units laid over a length of 200 and a
    // trimmed part from 20 to 80, the places become 40 and 160 and the sources 0 and 1.
    for (Slice& s : slices) {
        const float from = std::max(s.sourceFrom, low);
        const float to = std::min(s.sourceTo, low + extent);
        const auto place = [&s](float source) {
            return glm::mix(s.from, s.to, (source - s.sourceFrom) / (s.sourceTo - s.sourceFrom));
        };
        if (from < to) {
            // The new slice is complete before it is assigned, as `place` still reads the old ends
            // through its reference.
            s = {(from - low) / extent, (to - low) / extent, place(from), place(to)};
        } else if (s.sourceFrom == s.sourceTo && from == to && extent > 0) {
            s.sourceFrom = s.sourceTo = (from - low) / extent;  // Caps that meet: the line between them stretches.
        } else {
            // It lies wholly in the trimmed margin; zero length lets erase_if drop it.
            s = {};
        }
    }
    std::erase_if(slices, [](const Slice& s) { return s.from == s.to; });

    if (_copyFlip[axis]) {
        // The count is taken first because the loop appends. On a length of 100 the picture fills
        // 0 to 50 and its copy 50 to 100.
        for (size_t i = 0, count = slices.size(); i < count; ++i) {
            // With the copy on the low side, the picture itself moves up to the high half.
            const float shift = _copyFlip[axis] < 0 ? length / 2 : 0;
            slices[i].from += shift;
            slices[i].to += shift;
            slices.push_back(mirrored(slices[i]));
        }
    }
    // Done last, so that a flip mirrors the picture and its copy together.
    if (_flipped[axis]) std::ranges::transform(slices, slices.begin(), mirrored);
}

void Sprite::buildQuads() {
    static Slices columns, rows;  // Kept, so that animating a frame or a size allocates nothing.
    layOutAxis(0, columns);
    layOutAxis(1, rows);
    const auto vertex = [this](float x, float y, float u, float v) {
        return Vertex{{x, y, 0}, _quadsColor, getTexCoordAt({u, v})};
    };
    _quads.clear();
    for (const Slice& y : rows) {
        for (const Slice& x : columns) {
            _quads.push_back(
                {vertex(x.from, y.to, x.sourceFrom, y.sourceTo), vertex(x.from, y.from, x.sourceFrom, y.sourceFrom),
                 vertex(x.to, y.to, x.sourceTo, y.sourceTo), vertex(x.to, y.from, x.sourceTo, y.sourceFrom)});
        }
    }
    _quadsSize = _contentSize;
    _quadsDirty = false;
    if (_extras) refreshExtras();
}

const std::vector<Quad>& Sprite::getQuads() {
    const Color4B color = getVertexColor();
    // Must come before buildQuads, which stamps _quadsColor on new vertices.
    if (color != _quadsColor) {
        _quadsColor = color;
        for (Quad& quad : _quads) quad.setColor(color);
    }
    if (_quadsDirty || _quadsSize != _contentSize) buildQuads();
    return _quads;
}

Sprite::Extras& Sprite::editExtras() {
    if (!_extras) _extras = std::make_unique<Extras>();
    // refreshExtras runs from buildQuads, so an edit has to force a rebuild.
    _quadsDirty = true;
    return *_extras;
}

void Sprite::updateExpandVecWithRect(const Vec2& lower, const Vec2& upper, bool flipX, bool flipY, float depth) {
    Extras& extras = editExtras();
    extras.lower[0] = {flipX ? upper.x : lower.x, flipY ? upper.y : lower.y, depth, 0};
    extras.upper[0] = {flipX ? lower.x : upper.x, flipY ? lower.y : upper.y, depth, 0};
}

void Sprite::refreshExtras() {
    Box3 bounds;
    for (const Quad& quad : _quads) {
        bounds.add(quad.bl.position);
        bounds.add(quad.tr.position);
    }
    _extras->perVertex.clear();
    for (const Quad& quad : _quads) {
        for (const Vertex* vertex : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            // Measured over all quads, so the values run once across the sprite instead of
            // restarting in each slice.
            const Vec4 fraction(Vec2(vertex->position - bounds.min) / Vec2(bounds.max - bounds.min), 0, 0);
            VertexExtras& values = _extras->perVertex.emplace_back();
            for (size_t i = 0; i < values.size(); ++i) values[i] = mix(_extras->lower[i], _extras->upper[i], fraction);
        }
    }
}

}  // namespace engine
