/*
 * Runs the packer from pictures and source atlases to written files, and tests its helpers for
 * trimming, unpremultiplying, listing a folder and reading a source atlas on their own. The
 * fixture writes a small set of sound and damaged assets for each test that uses it; a test fills
 * a PackCfg and packAndWait() gathers the statuses until a final one. In these tests a job that
 * writes atlases reports 0 then 1, a layout-only job 4 then 1, and a failed job only 5. A request
 * whose only picture is missing calls nothing back, so it cannot go through packAndWait().
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Plist.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/Time.h"
#include "texmerge/pack/ImagePacking.h"

namespace {

// Red equals alpha and the other channels are 0, so an alpha of 0 gives an image of zero bytes
// throughout.
engine::Image solid(int w, int h, uint8_t alpha = 255) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 3] = alpha;
    return engine::Image(w, h, engine::PixelFormat::RGBA8888, rgba);
}

TEST(ImagePacking, TrimKeepsAMarginAndTheParity) {
    engine::Image image = solid(10, 10, 0);
    // Makes the pixel in column 2, row 3 the only visible one.
    image.getData()[(3 * 10 + 2) * 4 + 3] = 255;
    pkr::Sprite s;
    ASSERT_TRUE(pkr::deal_single_img_metrics(image, s, true));
    // The kept box spans columns 0 to 3 and rows 1 to 4: the pixel, a margin around it, and an
    // even size because the source's 10 is even.
    EXPECT_EQ(std::tie(s.src_x, s.src_y, s.width, s.height), std::make_tuple(0, 1, 4, 4));
    // The offset runs from the source's centre to the box's, with y upwards: the centres are (5,
    // 5) and (2, 3), so x is 2 - 5 = -3 and y is 5 - 3 = 2.
    EXPECT_EQ(std::tie(s.offset_x, s.offset_y), std::make_tuple(-3, 2));
    EXPECT_EQ(std::tie(s.source_width, s.source_height), std::make_tuple(10, 10));

    // A picture with nothing visible keeps one pixel at offset 0, never an empty size, and here
    // the parity is not kept.
    pkr::Sprite empty;
    pkr::deal_single_img_metrics(solid(6, 4, 0), empty, true);
    EXPECT_EQ(std::tie(empty.width, empty.height, empty.offset_x, empty.offset_y), std::make_tuple(1, 1, 0, 0));
}

// A pixel of alpha 0 stays as it is, since there is nothing to divide by. In the last pixel 200 *
// 255 / 100 is 510 and must stop at 255 instead of wrapping, while 10 gives 25.5, cut to 25.
TEST(ImagePacking, UnpremultiplyStaysWithinEightBits) {
    uint8_t pixels[] = {100, 50, 0, 128, 9, 9, 9, 0, 200, 10, 0, 100};
    pkr::unpremultiplyAlpha(pixels, 3, 1);
    // The 198 lies below the exact 100 * 255 / 128 = 199.2, so these bytes fix the function's own
    // rounding, and a more exact formula would fail here.
    const uint8_t expected[] = {198, 99, 0, 128, 9, 9, 9, 0, 255, 25, 0, 100};
    EXPECT_TRUE(std::equal(std::begin(pixels), std::end(pixels), std::begin(expected)));
}

// Holds the statuses of one job in the order they came, and a copy of its latest report.
struct Reports {
    std::vector<int> statuses;
    pkr::CallBackParam last;
};

// Starts a job and returns once its latest status is 1 or 5, the two that end a job. If neither
// comes in time the test is marked as failed and whatever has arrived is returned.
Reports packAndWait(const pkr::PackCfg& cfg) {
    // Shared with the callback, so that a report which comes after the wait has given up still has
    // somewhere to go.
    auto reports = std::make_shared<Reports>();
    pkr::packImages(cfg, [reports](pkr::CallBackParam* param) {
        reports->statuses.push_back(param->status);
        reports->last = *param;
    });
    EXPECT_TRUE(support::waitUntil([&] {
        return !reports->statuses.empty() && (reports->statuses.back() == 1 || reports->statuses.back() == 5);
    }));
    return *reports;
}

TEST(ImagePacking, TheImagesOfAFolderGoByTheirLastExtension) {
    const std::filesystem::path folder = support::scratchFolder() / "pictures";
    std::filesystem::create_directories(folder / "sub.png");
    // Only regular files count, and the match is by case: the folder "sub.png", "d.PNG" and
    // "g.jpeg" are left out. A file named just "webp" is taken although it has no dot.
    for (const char* name : {"a.png", "b.jpg", "c.webp", "webp", "d.PNG", "e.png.txt", "f.tar.png", "g.jpeg"})
        std::ofstream(folder / name) << "x";
    std::vector<std::string> images = pkr::getImagesFromDir(folder.string());
    // A folder is listed in no fixed order, so the names are sorted before they are compared.
    std::ranges::sort(images);
    const std::string dir = folder.string() + "/";
    EXPECT_EQ(images, (std::vector<std::string>{dir + "a.png", dir + "b.jpg", dir + "c.webp", dir + "f.tar.png",
                                                dir + "webp"}));
    // A folder that is not there gives an empty list and a message on the error stream, not an
    // exception.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(pkr::getImagesFromDir((folder / "none").string()).empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open"), std::string::npos);
}

// Gives each test its own small set of assets: two sound pictures, one that cannot be decoded, and
// a source atlas with two good frames and one without a rectangle.
class ImagePackingFiles : public testing::Test {
protected:
    void SetUp() override {
        assets = support::useEmptyAssets();
        // A fatal failure in SetUp keeps the test body from running on incomplete assets.
        ASSERT_TRUE(solid(30, 20).saveToFile((assets / "a.png").string()));
        ASSERT_TRUE(solid(20, 20).saveToFile((assets / "b.png").string()));
        support::writeAsset("broken.png", "not a picture");
        // A source atlas of two 8 x 8 frames on a 16 x 8 texture.
        ASSERT_TRUE(solid(16, 8).saveToFile((assets / "sheet.png").string()));
        support::writeAsset("sheet.plist", R"(<plist version="1.0"><dict><key>frames</key><dict>
            <key>f1.png</key><dict><key>textureRect</key><string>{{0,0},{8,8}}</string>
              <key>spriteOffset</key><string>{0,0}</string><key>spriteSourceSize</key><string>{8,8}</string>
              <key>textureRotated</key><false/></dict>
            <key>f2.png</key><dict><key>textureRect</key><string>{{8,0},{8,8}}</string>
              <key>spriteOffset</key><string>{0,0}</string><key>spriteSourceSize</key><string>{8,8}</string>
              <key>textureRotated</key><false/></dict>
            <key>nokeys.png</key><dict><key>spriteOffset</key><string>{0,0}</string></dict>
            </dict><key>metadata</key><dict><key>format</key><integer>3</integer>
            <key>realTextureFileName</key><string>sheet.png</string></dict></dict></plist>)");
        // The closing slash matters: the tests build their expected paths by plain joining, such
        // as out + "merged.plist".
        out = support::scratchFolder().string() + "/";
    }

    std::filesystem::path assets;
    std::string out;
};

TEST_F(ImagePackingFiles, WritesAtlasesAndReportsTwice) {
    pkr::PackCfg cfg;
    // An empty list of names asks for all frames of the source atlas, so f1.png and f2.png are
    // both expected below.
    cfg.plists = {{"sheet.plist", {}}};
    // One picture that cannot be decoded and one that does not exist do not fail the job as long
    // as others can be packed.
    cfg.images = {"a.png", "b.png", "broken.png", "missing.png"};
    cfg.name = "merged";
    cfg.out_dir = out;
    const Reports reports = packAndWait(cfg);
    EXPECT_EQ(reports.statuses, (std::vector<int>{0, 1}));
    // A single atlas takes the bare name; a number is added only when there are several, as
    // SplitsIntoNumberedAtlases shows.
    ASSERT_EQ(reports.last.plist_files, std::vector<std::string>{out + "merged.plist"});
    EXPECT_TRUE(std::filesystem::exists(out + "merged.png"));
    const auto plist = engine::plist::parse(engine::FileUtils::getInstance()->getStringFromFile(out + "merged.plist"));
    ASSERT_TRUE(plist);
    std::set<std::string> names;
    for (const auto& [name, frame] : (*plist)["frames"].asMap()) names.insert(name);
    // The undecodable image and the frame without its rectangle are left out; the rest are there.
    EXPECT_EQ(names, (std::set<std::string>{"a.png", "b.png", "f1.png", "f2.png"}));

    // The last report alone is enough to load the atlas, after which its frames are found by their
    // own names.
    pkr::cacheParamsImages(reports.last);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("f2.png"), nullptr);
}

TEST_F(ImagePackingFiles, AFrameThatLeavesItsTextureIsLeftOutWithALine) {
    // The line says which of its numbers leave the frame out.
    constexpr const char* kLeaves = "leaves its texture";
    constexpr const char* kNoPicture = "that no picture can have";
    // Each row breaks one value and leaves the other two sound, so that only that value can be the
    // reason. The 1e30 and 3000000000 also lie beyond the largest 32-bit int, 2147483647.
    const struct {
        const char* rect;
        const char* offset;
        const char* size;
        const char* says;
    } cases[] = {
        {"{{8,0},{1073741824,8}}", "{0,0}", "{8,8}", kLeaves},  // far wider than its 16 x 8 texture
        {"{{0,0},{1e30,4}}", "{0,0}", "{8,8}", kLeaves},
        {"{{12,0},{8,8}}", "{0,0}", "{8,8}", kLeaves},  // past the right edge
        {"{{-4,0},{8,8}}", "{0,0}", "{8,8}", kLeaves},
        {"{{8,0},{8,8}}", "{1e30,0}", "{8,8}", kNoPicture},
        {"{{8,0},{8,8}}", "{0,0}", "{3000000000,8}", kNoPicture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect);
        // Doubled braces come out of fmt as single ones, and each lone pair takes one of the three
        // values. The sound f1.png stands beside the bad frame to show that only the bad one is
        // dropped.
        support::writeAsset("bad.plist", fmt::format(R"(<plist version="1.0"><dict><key>frames</key><dict>
            <key>f1.png</key><dict><key>textureRect</key><string>{{{{0,0}},{{8,8}}}}</string>
              <key>spriteOffset</key><string>{{0,0}}</string><key>spriteSourceSize</key><string>{{8,8}}</string>
              <key>textureRotated</key><false/></dict>
            <key>bad.png</key><dict><key>textureRect</key><string>{}</string>
              <key>spriteOffset</key><string>{}</string><key>spriteSourceSize</key><string>{}</string>
              <key>textureRotated</key><false/></dict>
            </dict><key>metadata</key><dict><key>format</key><integer>3</integer>
            <key>realTextureFileName</key><string>sheet.png</string></dict></dict></plist>)",
                                                     c.rect, c.offset, c.size));
        pkr::PackCfg cfg;
        cfg.plists = {{"bad.plist", {}}};
        cfg.name = "merged";
        cfg.out_dir = out;
        // Made anew for each case, so the counts below cover this job alone.
        support::LogCapture log;
        const Reports reports = packAndWait(cfg);
        EXPECT_EQ(reports.statuses, (std::vector<int>{0, 1}));
        EXPECT_EQ(log.count("bad.png"), 1);
        EXPECT_EQ(log.count(c.says), 1);
        const auto plist =
            engine::plist::parse(engine::FileUtils::getInstance()->getStringFromFile(out + "merged.plist"));
        ASSERT_TRUE(plist);
        EXPECT_EQ((*plist)["frames"].asMap().size(), 1u);
        EXPECT_EQ((*plist)["metadata"]["size"].asString(), "{12,12}");  // the frame and its padding of 2 a side
    }
}

TEST_F(ImagePackingFiles, AScaleThatNoAtlasCanTakeFailsTheJob) {
    // The NaN needs its own case because it compares false with every bound, so a test for "too
    // small or too large" lets it pass.
    for (const float scale : {1e30f, -1e30f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        SCOPED_TRACE(scale);
        pkr::PackCfg cfg;
        cfg.images = {"a.png"};
        cfg.name = "scaled";
        cfg.out_dir = out;
        cfg.scale = scale;
        // The failure is the only report: no 0 comes before it.
        EXPECT_EQ(packAndWait(cfg).statuses, (std::vector<int>{5}));
    }
}

TEST_F(ImagePackingFiles, ADamagedSourceAtlasGivesNothingAndALogLine) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile("sheet.plist");
    // Half of the text ends before the dictionaries are closed, so it is no valid property list.
    support::writeAsset("cut.plist", text.substr(0, text.size() / 2));
    support::LogCapture log;
    std::vector<pkr::Image_st> images;
    pkr::Image_st::CreateImages(engine::FileUtils::getInstance()->fullPathForFilename("cut.plist"), {}, 1, images);
    EXPECT_TRUE(images.empty());
    EXPECT_EQ(log.count("cut.plist"), 1);
}

TEST_F(ImagePackingFiles, SplitsIntoNumberedAtlases) {
    pkr::PackCfg cfg;
    cfg.images = {"a.png", "b.png"};
    // Only the named frames are taken: f2.png is left out, and the unknown absent.png is passed
    // over without failing the job.
    cfg.plists = {{"sheet.plist", {"f1.png", "absent.png"}}};
    cfg.padding = 6;  // packing sizes 38 x 28, 28 x 28 and 16 x 16 in bins of 40 x 40
    cfg.width = cfg.height = 48;
    cfg.name = "m";
    cfg.out_dir = out;
    const Reports reports = packAndWait(cfg);
    // No two of the three sizes fit in one bin, turned or not: even the shortest sides of the two
    // smallest, 28 and 16, add up to 44, more than 40. Each therefore gets an atlas of its own.
    ASSERT_EQ(reports.last.image_files.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::filesystem::exists(out + "m-" + std::to_string(i) + ".png")) << i;
}

TEST_F(ImagePackingFiles, FailedWritesAndEmptyRequests) {
    pkr::PackCfg cfg;
    cfg.images = {"a.png"};
    cfg.name = "m";
    // The folder is not made on demand, so the write fails.
    cfg.out_dir = out + "no/such/folder/";
    EXPECT_EQ(packAndWait(cfg).statuses, std::vector<int>{5});

    cfg.out_dir = out;
    // A layout-only job reports the atlas sizes and writes no file. It must run before anything
    // writes to out, or the check for m.png would find an older file.
    cfg.layout_only = true;
    const Reports layout = packAndWait(cfg);
    EXPECT_EQ(layout.statuses, (std::vector<int>{4, 1}));
    EXPECT_EQ(layout.last.sizes.size(), 1u);
    EXPECT_TRUE(layout.last.plist_files.empty());
    EXPECT_FALSE(std::filesystem::exists(out + "m.png"));

    // Pictures that are all undecodable make nothing, which is no success.
    for (const bool layoutOnly : {false, true}) {
        // The empty result must fail in both modes, also where no file would have been written
        // anyway.
        cfg.layout_only = layoutOnly;
        cfg.images = {"broken.png"};
        EXPECT_EQ(packAndWait(cfg).statuses, std::vector<int>{5}) << layoutOnly;
        EXPECT_FALSE(std::filesystem::exists(out + "m.plist"));
    }

    bool called = false;
    pkr::PackCfg nothing;
    // Unlike broken.png, which exists and ends with status 5, a picture that cannot be found
    // leaves no job to run, and the callback stays silent.
    nothing.images = {"missing.png"};
    pkr::packImages(nothing, [&](pkr::CallBackParam*) { called = true; });
    // Silence has no event to wait for, so the test gives a late callback a little time to show
    // up.
    support::runFor(0.1);
    EXPECT_FALSE(called);
}

TEST_F(ImagePackingFiles, EitherImageFormatReportsAFailedWrite) {
    const struct {
        bool webp;
        const char* file;
    } cases[] = {{false, "m.png"}, {true, "m.webp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        pkr::PackCfg cfg;
        cfg.images = {"a.png"};
        cfg.name = "m";
        cfg.webp = c.webp;
        cfg.out_dir = out;
        const Reports written = packAndWait(cfg);
        EXPECT_EQ(written.statuses, (std::vector<int>{0, 1}));
        ASSERT_EQ(written.last.image_files, std::vector<std::string>{out + c.file});
        const auto image = engine::Image::load(out + c.file);
        ASSERT_TRUE(image);
        // The size in the report is that of the written picture, which is read back here from
        // either format.
        EXPECT_EQ(image->getWidth(), int(written.last.sizes[0].width));
        EXPECT_EQ(image->getHeight(), int(written.last.sizes[0].height));
        // The property list can be written and the picture cannot: a folder stands in its place.
        std::filesystem::remove(out + c.file);
        // The picture has to be removed first, since a folder cannot be made where a file of that
        // name stands.
        std::filesystem::create_directory(out + c.file);
        EXPECT_EQ(packAndWait(cfg).statuses, std::vector<int>{5});
        std::filesystem::remove(out + c.file);
    }
}

TEST_F(ImagePackingFiles, SourceAtlasesReadTheirMetadataAndFormat) {
    // Format 2 names its keys differently; ratios of the metadata are scaled, a frame's own ratio is not.
    support::writeAsset("two.plist", R"(<plist version="1.0"><dict><key>frames</key><dict>
        <key>turned.png</key><dict><key>frame</key><string>{{2,3},{4,6}}</string>
          <key>offset</key><string>{1,-1}</string><key>sourceSize</key><string>{8,8}</string>
          <key>rotated</key><true/><key>scaleRatio</key><real>0.5</real></dict>
        <key>plain.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>
          <key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{2,2}</string>
          <key>rotated</key><false/></dict>
        </dict><key>metadata</key><dict><key>format</key><integer>2</integer>
        <key>pixelFormat</key><string>RGB888</string><key>size</key><string>{16,8}</string>
        <key>scaleRatio</key><real>0.5</real><key>realTextureFileName</key><string>sheet.png</string></dict>
        </dict></plist>)");
    // Without metadata: the format 3 keys, four bytes a pixel and no texture.
    support::writeAsset("bare.plist", R"(<plist version="1.0"><dict><key>frames</key><dict>
        <key>f.png</key><dict><key>textureRect</key><string>{{1,1},{3,3}}</string>
          <key>spriteOffset</key><string>{0,0}</string><key>spriteSourceSize</key><string>{3,3}</string>
          <key>textureRotated</key><false/></dict></dict></dict></plist>)");
    auto* files = engine::FileUtils::getInstance();
    std::vector<pkr::Image_st> images;
    // Entries are appended to images, so the second call adds to the first one's. The unknown
    // none.png adds nothing, which leaves two entries and then one.
    pkr::Image_st::CreateImages(files->fullPathForFilename("two.plist"), {"turned.png", "plain.png", "none.png"}, 2,
                                images);
    pkr::Image_st::CreateImages(files->fullPathForFilename("bare.plist"), {}, 2, images);
    ASSERT_EQ(images.size(), 3u);
    // The entries keep the order in which the names were asked for; sorted by name, plain.png
    // would come first.
    const pkr::Image_st& turned = images[0];
    EXPECT_EQ(turned.name, "turned.png");
    EXPECT_TRUE(turned.rotated);
    // The list gives the size 4 x 6 before the turn; a turned frame has its sides swapped to 6 x
    // 4, while its corner stays at (2, 3).
    EXPECT_EQ(turned.rect, engine::Rect(2, 3, 6, 4));  // as it lies in the texture
    EXPECT_EQ(turned.offset, engine::Vec2(1, -1));
    EXPECT_FLOAT_EQ(turned.scale, 0.5f);
    // This is a code for the format, not a count of bytes: the four-byte default of the bare atlas
    // below has the code 2.
    EXPECT_EQ(turned.pixel_format, 3);
    EXPECT_EQ(turned.texture_size, engine::Size(16, 8));
    EXPECT_EQ(turned.path, files->fullPathForFilename("sheet.png"));
    // The metadata's 0.5 times the 2 passed in gives 1. The turned frame's own 0.5 was kept as it
    // stood.
    EXPECT_FLOAT_EQ(images[1].scale, 1.0f);
    const pkr::Image_st& bare = images[2];
    EXPECT_EQ(bare.rect, engine::Rect(1, 1, 3, 3));
    EXPECT_EQ(bare.pixel_format, 2);
    EXPECT_TRUE(bare.path.empty());
    // With no ratio in the file, the 2 passed in stands alone.
    EXPECT_FLOAT_EQ(bare.scale, 2.0f);
}

}  // namespace
