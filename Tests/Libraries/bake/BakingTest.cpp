#include <gtest/gtest.h>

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
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {1, 0, 2}, {0, 1, 2}, {1, 0, 2}};
    for (int frame = 1; frame <= 4; ++frame) {
        model.drawOneFrame();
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
    model.addEventData("step");
    model.addEventData("dust");
    model.setBakeFinish(1.f);

    EXPECT_EQ(steady->getFrameChangeArr(), (std::vector<std::uint8_t>{0, 0, 0, 0x80}));
    EXPECT_EQ(steady->getPosArray().size(), 2u);
    EXPECT_EQ(steady->getPosArray()[0][0].x, 2);
    EXPECT_EQ(steady->getPosArray()[1][0].x, -2);
    EXPECT_EQ(steady->getMinXPos(), -2);
    EXPECT_EQ(steady->getMaxXPos(), 12);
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

TEST(Baking, BonePointsAreRelativeToTheirBegin) {
    VuzAnimationBakeModel model("hero", "run");
    model.addboneAttachNames("hand");
    model.bakeAModePointBeginPos("hand", {10, 20});
    model.drawOneFrame();
    model.bakeAModePoint("hand", {15, 18});
    EXPECT_EQ(model.getBoneAttachs().at("hand"), (std::vector<engine::Vec2>{{5, -2}}));
}

TEST(Baking, SlotKeysMustRunFromZero) {
    VuzAnimationBakeModel model("hero", "run");
    VuzSlotBakeModel slot("s", 3);
    model.addSlotByName(&slot);
    EXPECT_THROW(model.drawOneFrame(), std::out_of_range);
    VuzSlotBakeModel fresh("s", 0);
    EXPECT_THROW(fresh.bakeFrameSkip(), std::out_of_range);
}

}  // namespace
