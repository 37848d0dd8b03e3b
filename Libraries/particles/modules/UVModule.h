#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "particles/curves/MinMaxCurve.h"
#include "particles/render/ParticleQuadVertexInfo.h"
#include "particles/system/ParticleSystemModule.h"

namespace KPS {

class ParticleSystemParticles;

enum UVModuleMode : int32_t { kUVModeGrid = 0, kUVModeFrameList = 1 };
enum UVAnimationType : int32_t { kUVWholeSheet = 0, kUVSingleRow = 1 };

/// The texture sheet: gives each particle a position in [0, 1) on a grid of tiles or in a list of named sprite frames,
/// from a curve over its life.
class UVModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kFrameRandomOffset = 0x13740583u;
    static constexpr uint32_t kRowRandomOffset = 0xAF502044u;
    /// The most names a frame list tries. A scene's end index is any int: one at the largest would never end the loop
    /// (its index would wrap), and a list of a few thousand is far beyond any sheet's frames.
    static constexpr int64_t kMaxListedFrames = 4096;

    /// Sheet positions of the particles [from, to).
    void Update(const ParticleSystemParticles& ps, float* sheetIndices, size_t from, size_t to) const;
    /// In frame-list mode, rebuilds the list from the sprite-frame cache when it is marked dirty, from the start index
    /// to the end index but no more than `kMaxListedFrames` names.
    void RefreshFrames(std::vector<KPS_PARTICLEQUAD_VERTEX_INFO>& frames);
    void CheckConsistency();
    /// The tile counts as used: from 1 to the sides of the largest picture.
    void GetNumTiles(int& x, int& y) const;

    /// "enabled", "frameOverTime", "tilesX", "tilesY", "animationType", "rowIndex", "cycles", "randomRow".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(frameOverTime, "frameOverTime");
        stream.Transfer(tilesX, "tilesX");
        stream.Transfer(tilesY, "tilesY");
        stream.Transfer(animationType, "animationType");
        stream.Transfer(rowIndex, "rowIndex");
        stream.Transfer(cycles, "cycles");
        stream.Transfer(randomRow, "randomRow");
    }

    int32_t mode = kUVModeGrid;
    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = kUVWholeSheet;
    int32_t rowIndex = 0;
    float cycles = 1;
    bool randomRow = true;
    std::string frameNamePrefix;
    int32_t frameStartIndex = 0;
    int32_t frameEndIndex = 0;
    bool framesDirty = true;
};

}  // namespace KPS
