#include <gtest/gtest.h>

#include <limits>

#include <cmath>

#include "particles/core/Rand.h"
#include "particles/modules/ColorModules.h"
#include "particles/modules/SizeModules.h"
#include "particles/modules/UVModule.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"

namespace KPS {
namespace {

// n particles half way through a life of 2 s, moving along x at the given speeds.
ParticleSystemParticles halfLived(std::initializer_list<float> speeds) {
    ParticleSystemParticles ps;
    for (float speed : speeds) {
        ParticleSystemParticle p;
        p.velocity = {speed, 0, 0};
        p.startLifetime = 2;
        p.lifetime = 1;
        p.randomSeed = static_cast<uint32_t>(ps.array_size()) * 977u;
        ps.AddParticle(p);
    }
    return ps;
}

void makeLinear(MinMaxCurve& curve) {
    curve.minMaxState = kMMCCurve;
    SetPolynomialCurveToLinear(curve.maxCurve(), curve.polyCurves.max);
    curve.Rebuild();
}

TEST(ColorModule, MultipliesByTheColour) {
    ColorModule module;
    module.gradient.maxColor = {255, 0, 0, 128};
    const ParticleSystemParticles ps = halfLived({0});
    uint32_t colors[] = {ColorRGBA32(100, 100, 100, 100).Packed()};
    module.Update(ps, colors, 0, 1);
    EXPECT_EQ(ColorRGBA32::FromPacked(colors[0]), ColorRGBA32(100, 0, 0, 50));

    ParticleSystemParticle record;
    record.randomSeed = 5;
    module.gradient.minMaxState = kMMGTwoColors;
    module.gradient.minColor = {0, 0, 0, 0};
    module.gradient.maxColor = {255, 255, 255, 255};
    uint32_t single = 0xFFFFFFFFu;
    module.UpdateSingle(record, single);
    const uint32_t c = (255 * GetParticleRandomByte(5, ColorModule::kRandomOffset)) >> 8;
    EXPECT_EQ(single & 0xFFu, c);
}

TEST(SizeModules, NeverNegativeAndBySpeedInItsRange) {
    SizeModule size;
    size.curve.scalar = -1;
    ParticleSystemParticles ps = halfLived({5, 20});
    float sizes[] = {3, 3};
    size.Update(ps, sizes, 0, 2);
    EXPECT_EQ(sizes[0], 0);

    ParticleSystemReadOnlyState settings;
    settings.globalScale = engine::Vec3(1);
    SizeBySpeedModule bySpeed;
    makeLinear(bySpeed.curve);
    bySpeed.range = {0, 10};
    float bySpeedSizes[] = {2, 2};
    bySpeed.Update(settings, ps, bySpeedSizes, 0, 2);
    EXPECT_FLOAT_EQ(bySpeedSizes[0], 1);  // speed 5 of (0, 10) reads the curve at 0.5
    EXPECT_FLOAT_EQ(bySpeedSizes[1], 2);  // speed 20 is clamped to 1
    // A range that a scene's setter stored unchecked reads, past its end that is no number, as (0, 1).
    bySpeed.range = {std::nanf(""), 10};
    float unchecked[] = {2, 2};
    bySpeed.Update(settings, ps, unchecked, 0, 2);
    EXPECT_FLOAT_EQ(unchecked[0], 2);
    EXPECT_FLOAT_EQ(unchecked[1], 2);

    bySpeed.range = {5, 5};
    bySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(bySpeed.range.x, 4.999f);
    ColorBySpeedModule colorBySpeed;
    colorBySpeed.range = {5, 5};
    colorBySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(colorBySpeed.range.x, 4.999f);
}

TEST(UVModule, SheetPositions) {
    const ParticleSystemParticles ps = halfLived({0, 0});
    float sheet[2] = {-1, -1};
    UVModule uv;
    uv.Update(ps, sheet, 0, 2);
    EXPECT_EQ(sheet[0], 0);  // a constant 1 with one cycle ends where it began: the first tile

    const struct {
        int tilesX, tilesY, row;
        float want;
    } rows[] = {
        {4, 2, 1, 0.75f},  // the second of two rows, half way through
        {5, 5, 1, 0.3f},   // the fixed row is row 1, not the row before it
        {0, 0, 0, 0.5f},   // no tiles stand for one
        // No sheet has more tiles a side than the largest picture has pixels: the counts' product stays an int.
        {65536, 65536, 0, 0.5f / 8192},
        {46341, 46341, 0, 0.5f / 8192},
    };
    for (const auto& c : rows) {
        uv.animationType = kUVSingleRow;
        uv.randomRow = false;
        uv.tilesX = c.tilesX;
        uv.tilesY = c.tilesY;
        uv.rowIndex = c.row;
        uv.frameOverTime.scalar = 0.5f;
        uv.Update(ps, sheet, 0, 1);
        EXPECT_NEAR(sheet[0], c.want, 1e-6f) << c.tilesX << "x" << c.tilesY;
    }

    uv.randomRow = true;
    uv.tilesX = uv.tilesY = 3;
    uv.Update(ps, sheet, 0, 2);
    for (float s : sheet) EXPECT_TRUE(s >= 0 && s < 1) << s;
}

TEST(UVModule, ConsistencyBringsSettingsIntoTheSheet) {
    UVModule uv;
    const struct {
        float cycles, wantCycles;
        int row, wantRow, type, wantType;
    } cases[] = {
        {2.7f, 2, 5, 1, 7, 1},
        {0.5f, 1, -3, 0, -1, 0},
        {std::nanf(""), 1, 0, 0, 0, 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), 0, 0, 0, 0},
        {1e30f, 1e30f, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        uv.tilesY = 2;
        uv.cycles = c.cycles;
        uv.rowIndex = c.row;
        uv.animationType = c.type;
        uv.frameOverTime.scalar = 3;
        uv.CheckConsistency();
        EXPECT_EQ(uv.cycles, c.wantCycles) << c.cycles;
        EXPECT_EQ(uv.rowIndex, c.wantRow);
        EXPECT_EQ(uv.animationType, c.wantType);
        EXPECT_EQ(uv.frameOverTime.scalar, 1);
    }
}

TEST(UVModule, FrameListNeedsARangeOfNames) {
    UVModule uv;
    uv.mode = kUVModeFrameList;
    uv.frameNamePrefix = "spark_";
    uv.frameStartIndex = uv.frameEndIndex = 3;
    std::vector<KPS_PARTICLEQUAD_VERTEX_INFO> frames(2);
    uv.RefreshFrames(frames);
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_TRUE(uv.framesDirty);
    uv.frameStartIndex = 1;
    uv.RefreshFrames(frames);  // no such frames are known: the list is rebuilt empty
    EXPECT_TRUE(frames.empty());
    EXPECT_FALSE(uv.framesDirty);

    // An end at the largest int ends, within the names that a list tries.
    uv.frameEndIndex = std::numeric_limits<int32_t>::max();
    uv.framesDirty = true;
    uv.RefreshFrames(frames);
    EXPECT_FALSE(uv.framesDirty);
}

}  // namespace
}  // namespace KPS
