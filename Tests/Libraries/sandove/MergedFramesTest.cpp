/*
 * Follows one picture from a file to a frame in its area's merged sheet. The test writes the
 * picture into empty assets and registers a merge for the area, which the first lookup starts. It
 * then waits for the merge to end, because the same lookup gives null before that and a frame
 * afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "sandove/reader/FrameLookup.h"
#include "support/Sandbox.h"
#include "support/Time.h"
#include "texmerge/TexBatchService.h"

namespace {

// Frames of an area come from its merged sheet once the merge is current; before that the pending request starts.
TEST(MergedFrames, ComeFromTheAreasMergedSheet) {
    const auto assets = support::useEmptyAssets();
    // Ten by ten pixels of four bytes each, 400 bytes of 255, make an opaque white picture.
    std::vector<uint8_t> rgba(10 * 10 * 4, 255);
    ASSERT_TRUE(engine::Image(10, 10, engine::PixelFormat::RGBA8888, rgba).saveToFile((assets / "a.png").string()));
    auto* service = mtp::TexBatchService::getInstance();
    mtp::RequestMergeImage request;
    request.areaId = "home";
    request.singleImages = {"a.png"};
    service->preSetMerge(request, {});

    EXPECT_EQ(sandove::findMergedFrame("home", "a.png"), nullptr);
    EXPECT_TRUE(sandove::mergedSheetsOf("home").empty());
    EXPECT_EQ(service->getMergeResult("home").state, 2);  // the lookup started the pending merge
    ASSERT_TRUE(support::waitUntil([&] { return service->getMergeResult("home").state == 1; }));

    EXPECT_EQ(sandove::mergedSheetsOf("home"), sandove::SheetSet{"mergetexture_home.plist"});
    engine::SpriteFrame* frame = sandove::findMergedFrame("home", "a.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(),
              engine::TextureCache::getInstance()->getTextureForKey(engine::FileUtils::getInstance()->getInsyncPath() +
                                                                    "mergeTexture/mergetexture_home.webp"));
    // An empty area name finds nothing, even though the picture is by now merged for "home".
    EXPECT_EQ(sandove::findMergedFrame("", "a.png"), nullptr);
}

}  // namespace
