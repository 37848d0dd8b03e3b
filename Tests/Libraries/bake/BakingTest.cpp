/*
 * Bakes made-up meshes frame by frame and checks what is kept. Each frame is opened first, by
 * drawOneFrame on the model or startBakeOneFrame on a lone slot; then the slots take a mesh or a
 * skip, and the draw order follows. A slot appends an entry where the new mesh is seen to differ
 * and sets the matching bit in that frame's change byte, so a list that doesn't change keeps one
 * entry. setBakeFinish closes the bake and drops a slot that was never drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bake/VuzAnimationBakeModel.h"
#include "bake/VuzSpineBakeManage.h"

namespace {

using bake::VuzAnimationBakeModel;
using bake::VuzSlotBakeModel;

struct Mesh {
    engine::Vertex verts[3];
    std::uint16_t indices[3] = {0, 1, 2};
    explicit Mesh(float x) {
        verts[0].position = {x, 0, 0};
        verts[1].position = {x + 10, 0, 0};
        verts[2].position = {x, 10, 0};
        for (auto& v : verts) v.color = {255, 255, 255, 255};
    }
    // Points into this Mesh, so the Mesh has to live through the bakeFrameInfo call that takes it.
    bake::BakeTriangles triangles() { return {verts, indices, 3, 3}; }
};

engine::Texture* const kTexture = reinterpret_cast<engine::Texture*>(0x1000);

TEST(Baking, SlotsKeepOnlyWhatChanges) {
    // Once finished, the model and its slots belong to the loader's current bake.
    bake::VuzSpineBakeManage::getInstance()->startBake("hero");
    auto& model = *new VuzAnimationBakeModel("hero", "run");
    auto* steady = new VuzSlotBakeModel("steady", 0);
    auto* late = new VuzSlotBakeModel("late", 1);
    auto* never = new VuzSlotBakeModel("never", 2);
    for (auto* slot : {steady, late, never}) model.addSlotByName(slot);
    // Slot 2 is last in each order, so taking it out leaves {0, 1} and {1, 0} in turn.
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {1, 0, 2}, {0, 1, 2}, {1, 0, 2}};
    for (int frame = 1; frame <= 4; ++frame) {
        model.drawOneFrame();
        // Positions are stored as whole numbers cut towards zero: 2.9 becomes 2 and -2.9 becomes
        // -2, where rounding down would give -3.
        Mesh mesh(frame == 4 ? -2.9f : 2.9f);
        steady->bakeFrameInfo("body", "hero.png", kTexture, engine::BlendFunc::kAlphaPremultiplied, mesh.triangles());
        if (frame < 3) {
            late->bakeFrameSkip();
        } else {
            late->bakeFrameInfo("arm", "hero.png", kTexture, engine::BlendFunc::kAlphaPremultiplied, mesh.triangles());
        }
        never->bakeFrameSkip();
        model.updateDrawOrder(orders[std::size_t(frame - 1)]);
    }
    // Events go to the frame last opened, so both names share one entry for frame 4.
    model.addEventData("step");
    model.addEventData("dust");
    model.setBakeFinish(1.f);

    EXPECT_EQ(steady->getFrameChangeArr(), (std::vector<std::uint8_t>{0, 0, 0, 0x80}));
    EXPECT_EQ(steady->getPosArray().size(), 2u);
    EXPECT_EQ(steady->getPosArray()[0][0].x, 2);
    EXPECT_EQ(steady->getPosArray()[1][0].x, -2);
    EXPECT_EQ(steady->getMinXPos(), -2);
    // The far corner of frames 1 to 3 is at 12.9, cut to 12; frame 4 reaches just 7.1.
    EXPECT_EQ(steady->getMaxXPos(), 12);
    // The first mesh of this slot comes on frame 3 and becomes entry 0, so its change byte is 0;
    // the move on frame 4 sets 0x80.
    EXPECT_EQ(late->getFrameChangeArr(), (std::vector<std::uint8_t>{0x01, 0x01, 0, 0x80}));
    EXPECT_EQ(steady->getUvArray().size(), 1u);
    // The never-drawn slot is gone from the slots and from every draw order.
    EXPECT_EQ(model.getSlotArr().size(), 2u);
    EXPECT_EQ(model.getDrawOrderArr(), (std::vector<std::vector<int>>{{0, 1}, {1, 0}}));
    // A, B, A, B: the second B is kept although it is the last order stored.
    EXPECT_EQ(model.getDrawOrderArrIndex(), (std::vector<bake::DrawOrderMD>{{1, 0}, {2, 1}, {3, 0}, {4, 1}}));
    EXPECT_EQ(model.getEventArr(), (std::vector<bake::EventMD>{{4, {"step", "dust"}}}));
    EXPECT_EQ(model.getTotalBakeFrame(), 4);
    EXPECT_EQ(model.getLeftBottom(), engine::Vec2(-2, 0));
    EXPECT_EQ(model.getRightTopPos(), engine::Vec2(12, 10));
    EXPECT_EQ(model.getLeftBottomSubSizePos(), engine::Vec2(12, 10));
    EXPECT_EQ(model.getRightTopSubSizePos(), engine::Vec2(-2, 0));
    EXPECT_EQ(bake::VuzSpineBakeManage::getInstance()->getAnimateByName("hero", "run"), &model);
    bake::VuzSpineBakeManage::destoryInstance();
}

TEST(Baking, VerticesBeyondAnIntAreBoundedAtItsEnds) {
    const struct {
        float x;
        int minX;
        int maxX;
    } cases[] = {
        {1e10f, 0, std::numeric_limits<int>::max()},  // the other corners stay at 0
        {-1e10f, std::numeric_limits<int>::min(), 0},
        {std::nanf(""), 0, 0},
    };
    // Converting a float outside the range of int is undefined in C++, so the bounding has to come
    // before the conversion. NaN fails every ordered comparison and needs its own way to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        VuzSlotBakeModel slot("far", 0);
        slot.startBakeOneFrame();
        Mesh mesh(0);
        // All three corners share this x, so the 0 expected at the other end comes from bounds
        // that take in 0 from the start.
        for (auto& v : mesh.verts) v.position.x = c.x;
        slot.bakeFrameInfo("body", "hero.png", kTexture, engine::BlendFunc::kAlphaPremultiplied, mesh.triangles());
        EXPECT_EQ(slot.getMinXPos(), c.minX);
        EXPECT_EQ(slot.getMaxXPos(), c.maxX);
    }
}

TEST(Baking, ChangeBitsNameWhatMovedOn) {
    engine::Texture* const other = reinterpret_cast<engine::Texture*>(0x2000);
    const engine::BlendFunc additive = engine::BlendFunc::kAdditive;
    struct Frame {
        const char* attachment;
        engine::Texture* texture;
        engine::BlendFunc blend;
        engine::Color4B color;
        float u1;          // the middle vertex's u
        std::uint16_t i1;  // the middle index
        std::uint8_t change;
    };
    const engine::BlendFunc normal = engine::BlendFunc::kAlphaPremultiplied;
    const engine::Color4B white{255, 255, 255, 255};
    const Frame frames[] = {
        {"a", kTexture, normal, white, 0.5f, 1, 0},
        // Texture, coordinates and indices are looked at only when the attachment changes.
        {"a", other, normal, white, 0.7f, 2, 0},
        {"b", other, normal, white, 0.7f, 2, 0x02 | 0x20 | 0x40},
        // Blend, colour and alpha are looked at in every frame.
        {"b", other, additive, white, 0.7f, 2, 0x04},
        {"b", other, additive, {255, 0, 255, 255}, 0.7f, 2, 0x08},
        {"b", other, additive, {255, 0, 255, 128}, 0.7f, 2, 0x10},
        // Coordinates and indices are compared by their first, middle and last entries only.
        {"c", other, additive, {255, 0, 255, 128}, 0.7f, 2, 0},
    };
    VuzSlotBakeModel slot("s", 0);
    std::vector<std::uint8_t> expected;
    // The second frame changes texture, coordinates and indices under the old name, so its byte is
    // 0, and the three bits appear only when "b" arrives. "c" repeats the data of "b", so a new
    // name alone sets no bit.
    for (const Frame& f : frames) {
        slot.startBakeOneFrame();
        Mesh mesh(0);
        for (auto& v : mesh.verts) v.color = f.color;
        mesh.verts[1].texCoord = {f.u1, 0};
        mesh.indices[1] = f.i1;
        slot.bakeFrameInfo(f.attachment, "t.png", f.texture, f.blend, mesh.triangles());
        expected.push_back(f.change);
    }
    EXPECT_EQ(slot.getFrameChangeArr(), expected);
    EXPECT_EQ(slot.getTextureArray(), (std::vector<engine::Texture*>{kTexture, other}));
    EXPECT_EQ(slot.getUvArray().size(), 2u);
    EXPECT_EQ(slot.getIndicesArray().size(), 2u);
    // Alpha has a list apart from colour, so the frame that changes only the colour adds no second
    // 255.
    EXPECT_EQ(slot.getAlphaArray(), (std::vector<std::uint8_t>{255, 128}));

    // A change left in the unsampled entries of a longer list goes unseen.
    EXPECT_TRUE(VuzSlotBakeModel::_uvVectIsEqual({{0, 0}, {1, 1}, {5, 5}, {2, 2}, {3, 3}},
                                                 {{0, 0}, {9, 9}, {5, 5}, {9, 9}, {3, 3}}));
    // With two entries the middle one is also the last, at index 1.
    EXPECT_FALSE(VuzSlotBakeModel::_uvVectIsEqual({{0, 0}, {5, 5}}, {{0, 0}, {5, 6}}));
    EXPECT_TRUE(VuzSlotBakeModel::_indicesVectIsEqual({0, 1, 2, 3, 4}, {0, 9, 2, 9, 4}));
    // The first three entries agree, so it's the length that tells these apart.
    EXPECT_FALSE(VuzSlotBakeModel::_indicesVectIsEqual({0, 1, 2}, {0, 1, 2, 2}));
    EXPECT_TRUE(VuzSlotBakeModel::_indicesVectIsEqual({}, {}));
}

TEST(Baking, AReturnToAnEarlierDrawOrderIsIndexedUntilANewOneComes) {
    VuzAnimationBakeModel model("hero", "run");
    const std::vector<int> a{0, 1}, b{1, 0}, c{1};
    // Frame 4 repeats a, yet gets its own index entry {4, 0}; the order itself is stored once.
    for (const auto* order : {&a, &b, &a, &a, &c}) {
        model.drawOneFrame();
        model.updateDrawOrder(*order);
    }
    EXPECT_EQ(model.getDrawOrderArr(), (std::vector<std::vector<int>>{a, b, c}));
    EXPECT_EQ(model.getDrawOrderArrIndex(), (std::vector<bake::DrawOrderMD>{{1, 0}, {2, 1}, {3, 0}, {4, 0}, {5, 2}}));
}

TEST(Baking, BonePointsAreRelativeToTheirBegin) {
    VuzAnimationBakeModel model("hero", "run");
    model.addboneAttachNames("hand");
    model.bakeAModePointBeginPos("hand", {10, 20});
    model.drawOneFrame();
    // (15, 18) less the begin (10, 20) gives (5, -2).
    model.bakeAModePoint("hand", {15, 18});
    EXPECT_EQ(model.getBoneAttachs().at("hand"), (std::vector<engine::Vec2>{{5, -2}}));
}

TEST(Baking, ABakedBonePointIsSeenByNameAndByPositionAtOnce) {
    VuzAnimationBakeModel model("hero", "run");
    model.addboneAttachNames("hand");
    model.bakeAModePointBeginPos("hand", {10, 20});
    for (int frame = 1; frame <= 2; ++frame) {
        SCOPED_TRACE(frame);
        model.drawOneFrame();
        model.bakeAModePoint("hand", {10.f + float(frame), 20});
        // "arm" sorts before "hand", so its first point moves "hand" from position 0 to 1. A
        // position found earlier no longer holds, and the lookup by position has to follow at
        // once.
        model.bakeAModePoint("arm", {0, float(frame)});  // a name first met here
        for (const char* name : {"arm", "hand"}) {
            const int position = model.getBoneAttachsSearchIndex(name);
            ASSERT_NE(position, -1);
            EXPECT_EQ(model.getABakeModePoint(position, frame - 1), model.getABakeModePoint(name, frame - 1));
        }
    }
    EXPECT_EQ(model.getABakeModePoint(1, 1), engine::Vec2(2, 0));  // "hand", after "arm"
}

TEST(Baking, SlotKeysMustRunFromZero) {
    VuzAnimationBakeModel model("hero", "run");
    VuzSlotBakeModel slot("s", 3);
    model.addSlotByName(&slot);
    // The one slot has key 3, so key 0 is missing.
    EXPECT_THROW(model.drawOneFrame(), std::out_of_range);
    VuzSlotBakeModel fresh("s", 0);
    // No frame was opened on this slot, so there's no change byte to mark as skipped.
    EXPECT_THROW(fresh.bakeFrameSkip(), std::out_of_range);
}

}  // namespace
