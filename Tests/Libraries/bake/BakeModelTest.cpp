/*
 * Plays baked slots and animations back from hand-made data. A slot holds lists of positions,
 * texture coordinates, colours and the like, and one change byte a frame; initBakeFrameInfos turns
 * the bytes into entry numbers for each frame, so it has to run after the bytes are added.
 * getTriangles takes a frame counted from 1 and a cursor prepared by initBKAE_FRAME_PLAY, and
 * fills the vertices from the entries in force on that frame. The animation model adds draw order,
 * bone tracks and events.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "bake/VuzAnimationBakeModel.h"
#include "bake/VuzSlotBakeModel.h"
#include "engine/scene/Node.h"
#include "support/stage/Stage.h"

namespace {

using bake::BAKE_POS_INT;
using bake::BKAE_FRAME_PLAY;
using bake::Tex2F;
using bake::VuzSlotBakeModel;

// A triangle slot over `frames` frames whose change bytes are given; every list has entries enough for them.
VuzSlotBakeModel makeSlot(const std::vector<std::uint8_t>& changes) {
    // Entry 0 of each list holds from the first frame, and a set bit for positions, colour or
    // alpha appends the entry that frame moves on to: {0, 0x80} gives two position lists. Texture
    // coordinates get no second list here; a test that needs one adds it and derives the infos
    // again.
    VuzSlotBakeModel slot("arm", 2);
    for (auto c : changes) slot.addFrameChangeToArr(c);
    slot.addPosArray({{0, 0}, {10, 0}, {0, 10}});
    slot.addUvArray({{0, 0}, {1, 0}, {0, 1}});
    slot.addIndicesArray({0, 1, 2});
    slot.addColorToArray({255, 255, 255});
    slot.addAlphaToArray(255);
    for (auto c : changes) {
        if (c & bake::kChangePositions) slot.addPosArray({{4, -8}, {14, -8}, {4, 2}});
        if (c & bake::kChangeColor) slot.addColorToArray({10, 20, 30});
        if (c & bake::kChangeAlpha) slot.addAlphaToArray(128);
    }
    slot.initBakeFrameInfos();
    return slot;
}

TEST(BakeSlot, ChangeBytesMoveTheEntriesFromTheirFrameOn) {
    // 0x88 joins the position bit 0x80 and the colour bit 0x08, so the fifth frame moves both on
    // to entry 1 and leaves alpha at 0. The infos are counted from 0, so that frame is infos[4].
    const auto slot = makeSlot({0, 0, 0, 0, 0x88, 0, 0x01});
    const auto& infos = slot.getFrameInfos();
    ASSERT_EQ(infos.size(), 7u);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(infos[f], bake::BakeFrameInfo{}) << f;
    for (int f = 4; f < 7; ++f) {
        EXPECT_EQ(infos[f].positions, 1);
        EXPECT_EQ(infos[f].color, 1);
        EXPECT_EQ(infos[f].alpha, 0);
    }
    EXPECT_FALSE(slot.getFrameSkip(6));
    EXPECT_TRUE(slot.getFrameSkip(7));
}

TEST(BakeSlot, PositionsInterpolateOnlyWhenAskedAndChanged) {
    // Frame 4 moves the first corner from (0, 0) to (4, -8). A fraction of 0.25 gives (1, -2), and
    // the origin (100, 200) makes that (101, 198).
    const auto slot = makeSlot({0, 0, 0, 0x80});
    const struct {
        float fraction;
        bool interpolate;
        float x, y;
    } cases[] = {
        {0.25f, true, 1, -2},   // a quarter of the way from frame 3
        {0.f, true, 4, -8},     // no fraction: the frame itself
        {0.25f, false, 4, -8},  // the fraction is ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        BKAE_FRAME_PLAY cursor;
        slot.initBKAE_FRAME_PLAY(cursor);
        engine::Vertex verts[3];
        ASSERT_TRUE(slot.getTriangles(4, cursor, {100, 200}, c.fraction, verts, c.interpolate, {}));
        EXPECT_FLOAT_EQ(verts[0].position.x, 100 + c.x);
        EXPECT_FLOAT_EQ(verts[0].position.y, 200 + c.y);
        EXPECT_EQ(cursor.triangles.vertCount, 3);
        EXPECT_EQ(cursor.triangles.indexCount, 3);
    }
}

TEST(BakeSlot, AWrittenCursorLeavesUnchangedAttributes) {
    const auto slot = makeSlot({0, 0});
    BKAE_FRAME_PLAY cursor;
    slot.initBKAE_FRAME_PLAY(cursor);
    engine::Vertex verts[3];
    ASSERT_TRUE(slot.getTriangles(1, cursor, {0, 0}, 0, verts, true, {}));
    EXPECT_EQ(verts[1].texCoord, engine::Vec2(1, 0));
    // A mark in the caller's buffer, which lasts only if the next call leaves the coordinates
    // alone. A caller that changes buffers under the same cursor has to clear written, or the new
    // buffer never gets its unchanged attributes.
    verts[1].texCoord = {9, 9};
    ASSERT_TRUE(slot.getTriangles(2, cursor, {0, 0}, 0, verts, true, {}));
    EXPECT_EQ(verts[1].texCoord, engine::Vec2(9, 9));
    // A cleared written flag writes them again.
    cursor.written = false;
    ASSERT_TRUE(slot.getTriangles(2, cursor, {0, 0}, 0, verts, true, {}));
    EXPECT_EQ(verts[1].texCoord, engine::Vec2(1, 0));
}

TEST(BakeSlot, ColourAndAlphaFollowTheirEntries) {
    const auto slot = makeSlot({0, 0x18});
    BKAE_FRAME_PLAY cursor;
    slot.initBKAE_FRAME_PLAY(cursor);
    // Without a vertex buffer the call fills the cursor's ownVerts and points triangles at it, so
    // the triangles are good only while that vector keeps its storage.
    ASSERT_TRUE(slot.getTriangles(2, cursor));
    ASSERT_EQ(cursor.ownVerts.size(), 3u);
    EXPECT_EQ(cursor.ownVerts[2].color, engine::Color4B(10, 20, 30, 128));
    EXPECT_EQ(cursor.triangles.verts, cursor.ownVerts.data());
}

TEST(BakeSlot, FramesAndEntriesOutsideTheListsDrawNothing) {
    auto slot = makeSlot({0, 0x80});
    slot.addFrameChangeToArr(0x80);  // a third frame naming a position list that was never stored
    // The infos must be derived again for the added frame, which asks for position entry 2 when
    // only 0 and 1 are stored.
    slot.initBakeFrameInfos();
    BKAE_FRAME_PLAY cursor;
    slot.initBKAE_FRAME_PLAY(cursor);
    engine::Vertex verts[3];
    // Frame 3 exists but lacks its positions; 0, 4 and -1 lie outside the frames 1 to 3.
    for (int frame : {0, 3, 4, -1}) {
        SCOPED_TRACE(frame);
        EXPECT_FALSE(slot.getTriangles(frame, cursor, {0, 0}, 0, verts, true, {}));
        EXPECT_FALSE(slot.getTriangles(frame, cursor));
    }
    // An index list naming a vertex the frame lacks.
    VuzSlotBakeModel bad("leg", 0);
    bad.addFrameChangeToArr(0);
    bad.addPosArray({{0, 0}});
    bad.addIndicesArray({0, 0, 5});
    bad.initBakeFrameInfos();
    bad.initBKAE_FRAME_PLAY(cursor);
    EXPECT_FALSE(bad.getTriangles(1, cursor, {0, 0}, 0, verts, true, {}));
}

TEST(BakeSlot, LongestPositionListSizesTheBuffer) {
    VuzSlotBakeModel slot("tail", 0);
    slot.addPosArray({{0, 0}, {1, 1}, {2, 2}});
    slot.addPosArray({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // A buffer of this size would be two vertices short for the second list, so buffers go by
    // getMaxVertCount.
    EXPECT_EQ(slot.getVertCount(), 3);
    EXPECT_EQ(slot.getMaxVertCount(), 5);
}

TEST(BakeSlot, SignExtendedPositionsAndSwappedCorners) {
    VuzSlotBakeModel slot("s", 0);
    slot.addFrameChangeToArr(0);
    slot.addPosArray({{-32768, 0}, {0, 0}, {0, 0}, {0, 0}});
    slot.addUvArray({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    slot.initBakeFrameInfos();
    BKAE_FRAME_PLAY cursor;
    slot.initBKAE_FRAME_PLAY(cursor);
    EXPECT_EQ(cursor.color, engine::Color4B(255, 255, 255, 255));
    engine::Vertex verts[4];
    // The stored coordinates give way to the corners of this rectangle, starting at (0.75, 1) and
    // going round by (0.25, 1) and (0.25, 0.5) to (0.75, 0.5).
    bake::VuzSkinInfo swap{{0.25f, 0.5f}, {0.75f, 1.0f}, {1, 1, 1, 1}, "gem.png", ""};
    ASSERT_TRUE(slot.getTriangles(1, cursor, {0, 0}, 0, verts, false, swap));
    EXPECT_EQ(verts[0].position.x, -32768.f);
    EXPECT_EQ(verts[0].texCoord, engine::Vec2(0.75f, 1.0f));
    EXPECT_EQ(verts[1].texCoord, engine::Vec2(0.25f, 1.0f));
    EXPECT_EQ(verts[2].texCoord, engine::Vec2(0.25f, 0.5f));
    EXPECT_EQ(verts[3].texCoord, engine::Vec2(0.75f, 0.5f));
    // Six coordinates don't match four corners, so calUV gives back the first list as it is.
    const std::vector<std::vector<Tex2F>> six{{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0}, {0.5f, 1}}};
    EXPECT_EQ(VuzSlotBakeModel::calUV(six, swap), six.front());
}

TEST(BakeSlot, SkippedFramesCountUpToOneBelowTheFrameCount) {
    VuzSlotBakeModel slot("s", 0);
    for (int i = 0; i < 10; ++i) slot.addFrameChangeToArr(bake::kChangeSkip);
    slot.initBakeFrameInfos();
    BKAE_FRAME_PLAY cursor;
    // Ten frames bound the count at 9, so the calls past that add nothing.
    for (int i = 1; i <= 12; ++i) slot.setFrameSkip(1, cursor);
    EXPECT_EQ(cursor.skippedFrames, 9);
    EXPECT_THROW(slot.setFrameSkip(11, cursor), std::out_of_range);
}

TEST(BakeSlot, TexturesFollowTheirEntry) {
    auto* a = reinterpret_cast<engine::Texture*>(0x10);
    auto* b = reinterpret_cast<engine::Texture*>(0x20);
    VuzSlotBakeModel none("s", 0);
    none.addFrameChangeToArr(0);
    none.initBakeFrameInfos();
    EXPECT_EQ(none.getTexture(1), nullptr);
    VuzSlotBakeModel one("s", 0);
    one.addTextureToArray(a);
    for (int i = 0; i < 3; ++i) one.addFrameChangeToArr(0);
    one.initBakeFrameInfos();
    EXPECT_EQ(one.getTexture(3), a);
    VuzSlotBakeModel two("s", 0);
    two.addTextureToArray(a);
    two.addTextureToArray(b);
    // 0x02 on the fifth frame moves on to b; frame 6 is past the end and has no texture.
    for (std::uint8_t c : {0, 0, 0, 0, 0x02}) two.addFrameChangeToArr(c);
    two.initBakeFrameInfos();
    EXPECT_EQ(two.getTexture(4), a);
    EXPECT_EQ(two.getTexture(5), b);
    EXPECT_EQ(two.getTexture(6), nullptr);
}

TEST(BakeSlot, ATextureCoordinateChangeIsSeenOnTheFrameOfTheNewList) {
    VuzSlotBakeModel slot = makeSlot({0, 0, bake::kChangeUv, 0});
    slot.addUvArray({{1, 1}, {0, 1}, {1, 0}});
    slot.initBakeFrameInfos();
    // The third byte brings in the new list, so 3 is the one frame seen as a change; 0 and 5 lie
    // outside the four frames and give false.
    for (const auto& [frame, changed] :
         std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, false}, {3, true}, {4, false}, {5, false}}) {
        EXPECT_EQ(slot.isUVChange(frame), changed) << frame;
    }
    // With one list there is nothing to change to, whatever the change bytes say.
    VuzSlotBakeModel single = makeSlot({0, bake::kChangeUv});
    EXPECT_FALSE(single.isUVChange(2));
}

TEST(BakeAnimation, DrawOrderAppliesFromTheFrameAfterItsOwn) {
    VuzSlotBakeModel s0("a", 0), s1("b", 1);
    bake::VuzAnimationBakeModel model("hero", "run");
    model.setSlotArr({{0, &s0}, {1, &s1}});
    model.setDrawOrderArr({{0, 1}, {1, 0}});
    // Each pair is a frame and an order number. {10, 1} is stored for frame 10 but takes hold at
    // frame 11.
    model.setDrawOrderArrIndex({{0, 0}, {10, 1}});
    EXPECT_EQ(model.getSlotCount(), 2);
    EXPECT_EQ(model.getAllSlotKey(), (std::vector<int>{0, 1}));
    // Keeps the place in the index list between calls. It goes back to 0 below when a shorter list
    // is set, since the old place may not exist there.
    int cursor = 0;
    for (int frame = 1; frame <= 10; ++frame) EXPECT_EQ(model.getSlotByDrawOrder(0, frame, cursor), &s0) << frame;
    EXPECT_EQ(model.getSlotByDrawOrder(0, 11, cursor), &s1);
    EXPECT_EQ(model.getSlotByDrawOrder(2, 11, cursor), nullptr);
    // An order naming a slot outside the table, or an entry naming no order, draws nothing.
    model.setDrawOrderArr({{0, 7}});
    model.setDrawOrderArrIndex({{0, 3}});
    cursor = 0;
    EXPECT_EQ(model.getSlotByDrawOrder(0, 1, cursor), nullptr);
    model.setDrawOrderArrIndex({{0, 0}});
    // Position 1 of the order names slot 7, which isn't in the table.
    EXPECT_EQ(model.getSlotByDrawOrder(1, 1, cursor), nullptr);
    EXPECT_EQ(model.getSlotByDrawOrder(0, 1, cursor), &s0);
}

TEST(BakeAnimation, BoneTracksByNameOrder) {
    bake::VuzAnimationBakeModel model;
    EXPECT_EQ(model.getBoneAttachsSearchIndex("a"), -1);
    // Positions follow the sorted names, not the order written here: a is 0, b is 1, c is 2. A
    // name's position can therefore move when the map changes.
    model.setBoneAttachs({{"b", {{1, 1}}}, {"a", {{2, 2}, {3, 3}}}, {"c", {}}});
    EXPECT_EQ(model.getBoneAttachsSearchIndex("a"), 0);
    EXPECT_EQ(model.getBoneAttachsSearchIndex("b"), 1);
    EXPECT_EQ(model.getBoneAttachsSearchIndex("c"), 2);
    EXPECT_EQ(model.getBoneAttachsSearchIndex("z"), -1);
    EXPECT_EQ(model.getABakeModePoint(0, 1), engine::Vec2(3, 3));
    EXPECT_EQ(model.getABakeModePoint("b", 0), engine::Vec2(1, 1));
    // An empty track, a position past the end and a negative frame all give (0, 0), so a caller
    // can't tell them from a point that lies there.
    EXPECT_EQ(model.getABakeModePoint(2, 0), engine::Vec2(0, 0));
    EXPECT_EQ(model.getABakeModePoint(5, 0), engine::Vec2(0, 0));
    EXPECT_EQ(model.getABakeModePoint("a", -1), engine::Vec2(0, 0));
    // A new map replaces the positions with its own tracks.
    model.setBoneAttachs({{"z", {{7, 7}}}});
    EXPECT_EQ(model.getABakeModePoint(0, 0), engine::Vec2(7, 7));
    EXPECT_EQ(model.getABakeModePoint(1, 0), engine::Vec2(0, 0));
}

TEST(BakeAnimation, EventsFireAtTheirFramesTimeWithEveryName) {
    support::Stage stage;
    auto* node = stage.add(engine::Node::create());
    bake::VuzAnimationBakeModel model("hero", "run");
    model.setCurrentFrameRate(30);
    // An event falls due at frame / rate: 15 / 30 is 0.5 s and 30 / 30 is 1 s.
    model.setEventArr({{15, {"step", "dust"}}, {30, {"land"}}});
    std::vector<std::string> heard;
    model.handleEventByFrame(node, {});  // without a callback nothing is scheduled
    EXPECT_FALSE(node->isScheduled("spine-wwise:15"));
    model.handleEventByFrame(node, [&](const std::string& name) { heard.push_back(name); });
    EXPECT_TRUE(node->isScheduled("spine-wwise:15"));
    EXPECT_TRUE(node->isScheduled("spine-wwise:30"));
    stage.stepBy(0.45f);
    EXPECT_TRUE(heard.empty());
    stage.stepBy(0.1f);  // frame 15 at 30 frames a second is 0.5 s in
    EXPECT_EQ(heard, (std::vector<std::string>{"step", "dust"}));
    stage.stepBy(0.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"step", "dust", "land"}));
    stage.stepBy(1);
    EXPECT_EQ(heard.size(), 3u);

    // At a rate of nought (a node's speed 0.05) the animation stands still and never reaches its events.
    auto* still = stage.add(engine::Node::create());
    // Dividing by this rate gives no due time, so nothing may be scheduled.
    model.setCurrentFrameRate(0);
    model.handleEventByFrame(still, [&](const std::string& name) { heard.push_back(name); });
    EXPECT_FALSE(still->isScheduled("spine-wwise:15"));
    stage.stepBy(1);
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
