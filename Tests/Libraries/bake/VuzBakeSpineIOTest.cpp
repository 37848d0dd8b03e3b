/*
 * Records and models are built in memory, passed through the shared VuzBakeSpineIO and compared on
 * the other side. The first test goes from record to model, with numbers too wide for the model's
 * fields. The second goes from model to record and then reads that record into an empty model, so
 * what the record cannot carry shows up as missing.
 */
#include <gtest/gtest.h>

#include "bake/VuzAnimationBakeModel.h"
#include "bake/VuzBakeSpineIO.h"
#include "bake/VuzSpineBakeProto.pb.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace {

// A record's numbers are narrowed on reading: positions to the low 16 bits of their truncated value, colours, alphas
// and change bytes to 8 bits, indices to 16.
TEST(VuzBakeSpineIO, ReadingNarrowsTheRecordsNumbers) {
    const struct {
        float position;
        std::uint32_t wide;
        std::int16_t narrowPosition;
        std::uint8_t narrowByte;
        std::uint16_t narrowIndex;
    } cases[] = {
        {-1.7f, 300, -1, 44, 300},
        {40000.f, 0x1ff, -25536, 0xff, 0x1ff},
        {-32768.f, 70000, -32768, 0x70, 4464},
        {2.9f, 255, 2, 255, 255},
    };
    // In the second row 40000 - 65536 gives -25536. In the third 70000 - 65536 gives the index
    // 4464, which is 0x1170, so its low byte is 0x70. 300 is 0x12c, hence the byte 44.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        VuzSpineBakeProto::VuzAnimationBakeModel record;
        record.set_animatename("run");
        record.set_totalbakeframe(1);
        auto& slotRecord = (*record.mutable_slotarr())[0];
        slotRecord.set_slotname("arm");
        auto* point = slotRecord.mutable_posarray()->add_bakeposarr()->add_pos();
        point->set_x(c.position);
        point->set_y(-c.position);
        auto* colour = slotRecord.add_colorarr();
        colour->set_r(c.wide);
        colour->set_g(c.wide);
        colour->set_b(c.wide);
        slotRecord.add_alphaarray(c.wide);
        slotRecord.mutable_indicesarray()->add_indicesarr()->add_indices(c.wide);
        slotRecord.add_framechangearr(c.wide);

        bake::VuzAnimationBakeModel model("", "run");
        spine::VuzBakeSpineIO::getInstance()->readAnimationBakeModel(record, &model, "");
        bake::VuzSlotBakeModel* slot = model.getSlotFromKey(0);
        ASSERT_NE(slot, nullptr);
        ASSERT_EQ(slot->getPosArray().size(), 1u);
        EXPECT_EQ(slot->getPosArray()[0][0].x, c.narrowPosition);
        // Negating -32768 in int gives 32768, which the cast wraps to -32768 again, just as
        // reading does with the record's y of 32768.
        EXPECT_EQ(slot->getPosArray()[0][0].y, std::int16_t(-c.narrowPosition));
        EXPECT_EQ(slot->getColorArray()[0], engine::Color3B(c.narrowByte, c.narrowByte, c.narrowByte));
        EXPECT_EQ(slot->getAlphaArray()[0], c.narrowByte);
        EXPECT_EQ(slot->getIndicesArray()[0][0], c.narrowIndex);
        EXPECT_EQ(slot->getFrameChangeArr()[0], c.narrowByte);
        // Reading made this slot and the model does not free it, so the test must.
        delete slot;
    }
}

// A slot record names its textures by file name alone; reading does not bring them back.
TEST(VuzBakeSpineIO, SlotTexturesAreWrittenByFileName) {
    const auto texture = [](const std::string& path) {
        engine::Image image(1, 1, engine::PixelFormat::RGBA8888, std::vector<std::uint8_t>(4, 255));
        image.setFilePath(path);
        return engine::RefPtr<engine::Texture>(engine::Texture::create(std::move(image)));
    };
    // These references outlive the slot, which is declared after them and so destroyed first.
    const auto nested = texture("a/b/c.png"), plain = texture("plain.png");
    bake::VuzSlotBakeModel slot("arm", 0);
    slot.addTextureToArray(nested.get());
    slot.addTextureToArray(plain.get());
    VuzSpineBakeProto::VuzSlotBakeModel record;
    spine::VuzBakeSpineIO::getInstance()->_writeSlotBakeModel(&slot, record);
    ASSERT_EQ(record.texfilenamearr_size(), 2);
    EXPECT_EQ(record.texfilenamearr(0), "c.png");
    EXPECT_EQ(record.texfilenamearr(1), "plain.png");

    bake::VuzSlotBakeModel back("", 0);
    spine::VuzBakeSpineIO::getInstance()->_readSlotBakeModel(record, &back, "", {});
    EXPECT_TRUE(back.getTextureArray().empty());
}

}  // namespace
