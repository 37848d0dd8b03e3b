#include "particles/modules/UVModule.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "particles/core/Rand.h"
#include "particles/storage/ParticleSystemParticles.h"

namespace KPS {

namespace {

/// A tile is at least a pixel of a picture that the engine decodes, so a sheet holds no more tiles than that a side;
/// this also keeps the product of the two counts, and their float, exact.
constexpr int kMaxTilesPerSide = engine::Image::kMaxSide;

}  // namespace

void UVModule::Update(const ParticleSystemParticles& ps, float* sheetIndices, size_t from, size_t to) const {
    if (animationType != kUVWholeSheet && animationType != kUVSingleRow) return;
    int columns = 1;
    int rows = 1;
    GetNumTiles(columns, rows);
    const float rowHeight = (1.0f / static_cast<float>(columns * rows)) * static_cast<float>(columns);
    // A stored row may lie outside the sheet; the last row stands for those beyond it.
    const int fixedRow = std::clamp(rowIndex, 0, rows - 1);
    const ParticleSystemCurveEvalMode mode = frameOverTime.EvalMode();
    for (size_t i = from; i < to; ++i) {
        const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
        const float r = GetParticleRandom(ps.randomSeed[i], kFrameRandomOffset);
        const float f = cycles * EvaluateInMode(frameOverTime, mode, t, r);
        const float phase = f - std::floor(f);
        if (animationType == kUVWholeSheet) {
            sheetIndices[i] = phase;
            continue;
        }
        int row = fixedRow;
        if (randomRow) {
            // A random factor of exactly 1 would pick the row after the last.
            const float pick = GetParticleRandom(ps.randomSeed[i], kRowRandomOffset);
            row = std::min(static_cast<int>(std::floor(pick * static_cast<float>(rows))), rows - 1);
        }
        const float start = rowHeight * static_cast<float>(row);
        const float end = rowHeight + start;
        sheetIndices[i] = end * phase + start * (1 - phase);
    }
}

void UVModule::RefreshFrames(std::vector<KPS_PARTICLEQUAD_VERTEX_INFO>& frames) {
    if (mode != kUVModeFrameList || !framesDirty || frameNamePrefix.empty() || frameStartIndex < 0 ||
        frameStartIndex >= frameEndIndex) {
        return;
    }
    frames.clear();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const int64_t last = std::min<int64_t>(frameEndIndex, int64_t{frameStartIndex} + kMaxListedFrames - 1);
    for (int64_t i = frameStartIndex; i <= last; ++i) {
        const engine::SpriteFrame* frame = cache->getSpriteFrameByName(frameNamePrefix + std::to_string(i) + ".png");
        if (frame == nullptr) continue;
        frames.push_back(KPS_PARTICLEQUAD_VERTEX_INFO::Create(frame->getTexture(), frame->getRect(), frame->isRotated(),
                                                              frame->getOffset(), frame->getOriginalSize()));
    }
    framesDirty = false;
}

void UVModule::CheckConsistency() {
    mode = mode > 0 ? kUVModeFrameList : kUVModeGrid;
    animationType = animationType > 0 ? kUVSingleRow : kUVWholeSheet;
    tilesX = std::max(tilesX, 1);
    tilesY = std::max(tilesY, 1);
    rowIndex = rowIndex < 0 ? 0 : std::min(rowIndex, tilesY - 1);
    // A count that is no number is the default single cycle. Any other count keeps its whole part, however large: an
    // infinite one makes every phase NaN, which the renderer shows as the last tile.
    cycles = std::isnan(cycles) ? 1.0f : std::max(std::trunc(cycles), 1.0f);
    frameOverTime.scalar = std::clamp(frameOverTime.scalar, 0.0f, 1.0f);
    frameOverTime.RebuildPolynomials();
}

void UVModule::GetNumTiles(int& x, int& y) const {
    // Bounded here, not where stored, as the setters store any count and keep it for the getters.
    x = std::clamp(tilesX, 1, kMaxTilesPerSide);
    y = std::clamp(tilesY, 1, kMaxTilesPerSide);
}

}  // namespace KPS
