/*
 * Drives TexBatchService through its public calls and, where a state is hard to reach, by filling
 * an area's record directly. A request moves an area from state 0 to 2 and, once its pictures are
 * packed, to 1, after which an event carries the area's name to listeners. Packing runs on after
 * the request returns, so tests that start it wait for the state or for MergeCenter to fall idle.
 * Queries by picture, atlas frame and font all answer from the same area record.
 */
#include <gtest/gtest.h>

#include "engine/core/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/scene/VuzBatchProtocol.h"
#include "support/Sandbox.h"
#include "support/Time.h"
#include "texmerge/MergeCenter.h"
#include "texmerge/TexBatchService.h"

namespace {

void writePicture(const std::filesystem::path& path) {
    // 12 * 12 * 4 = 576 bytes of 200, which gives an even grey that is also partly transparent.
    std::vector<uint8_t> rgba(12 * 12 * 4, 200);
    ASSERT_TRUE(engine::Image(12, 12, engine::PixelFormat::RGBA8888, rgba).saveToFile(path.string()));
}

mtp::RequestMergeImage imagesOf(const std::string& area, std::set<std::string> names, int version = 1) {
    mtp::RequestMergeImage request;
    request.areaId = area;
    request.version = version;
    request.singleImages = std::move(names);
    return request;
}

TEST(TexBatchService, MergesAnAreaAndKeepsItAcrossARestart) {
    const auto assets = support::useEmptyAssets();
    writePicture(assets / "a.png");
    writePicture(assets / "b.png");
    // The child ends before the checks below run, so what they see has to come from what it left
    // on disk.
    support::runInChildProcess([] {
        auto* service = mtp::TexBatchService::getInstance();
        EXPECT_EQ(service->getMergeResult("home").state, 0);
        int finished = 0;
        // Registered before the request, so the event can't slip by unheard. Its user data points
        // to the area's name as a std::string.
        engine::ScopedListener listener(engine::VuzBatchProtocol::kMergeFinishedEvent, [&](engine::CustomEvent& e) {
            if (*static_cast<std::string*>(e.userData) == "home") ++finished;
        });
        // preSetMerge only stores the request; requestMerge with the bare name starts it and uses
        // it up.
        service->preSetMerge(imagesOf("home", {"a.png", "b.png"}), {});
        service->requestMerge("home");
        service->requestMerge("home");  // nothing is pending any more
        EXPECT_EQ(service->getMergeResult("home").state, 2);
        // Waits for the state and the event together, as either may come first.
        ASSERT_TRUE(support::waitUntil([&] { return service->getMergeResult("home").state == 1 && finished; }));
        // Runs on a little longer so that a second event, caused by the repeated request, would
        // still be counted.
        support::runFor(0.2);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(service->getMergeResult("home").mergedPlists, std::set<std::string>{"mergetexture_home.plist"});
    });
    auto* service = mtp::TexBatchService::getInstance();
    const auto result = service->getMergeResult("home");
    EXPECT_EQ(result.state, 1);
    EXPECT_EQ(result.version, 1);
    EXPECT_EQ(result.mergedPlists, std::set<std::string>{"mergetexture_home.plist"});
    EXPECT_EQ(service->getMergeResultOfSigleImg("home", "a.png").state, 1);
    EXPECT_EQ(service->getMergeResultOfSigleImg("home", "zz.png").state, 2);

    // The same request again needs no packing; a higher version does.
    service->requestMerge(imagesOf("home", {"a.png"}), {});
    // The version decides, not the set of names: only a.png is asked for here, yet at version 1
    // the stored result for both pictures stands.
    EXPECT_FALSE(mtp::MergeCenter::getInstance()->isBusy());
    EXPECT_EQ(service->getMergeResult("home").state, 1);
    service->requestMerge(imagesOf("home", {"a.png"}, 2), {});
    EXPECT_TRUE(mtp::MergeCenter::getInstance()->isBusy());
    // Lets the version 2 merge finish, so that no work is left running when the test ends.
    ASSERT_TRUE(support::waitUntil([&] { return !mtp::MergeCenter::getInstance()->isBusy(); }));
}

TEST(TexBatchService, AnAreaOfPicturesThatAllFailToDecodeIsNotTakenAsMerged) {
    support::useEmptyAssets();
    support::writeAsset("broken.png", "not a picture");
    auto* service = mtp::TexBatchService::getInstance();
    service->requestMerge(imagesOf("cracked", {"broken.png"}), {});
    // Waits for the center to fall idle and not for state 1, which this area must not reach.
    ASSERT_TRUE(support::waitUntil([&] { return !mtp::MergeCenter::getInstance()->isBusy(); }));
    EXPECT_EQ(service->getMergeResult("cracked").state, mtp::kAreaMerging);
}

TEST(TexBatchService, AFrameOfASourceAtlasGetsItsAreasResult) {
    auto* service = mtp::TexBatchService::getInstance();
    // The record is filled by hand, so no picture has to exist and nothing is packed.
    mtp::ModAreaDat& dat = service->getArea("shop")->dat;
    dat.rawPlistInfo = {{"shop.plist", {"coin.png"}}, {"", {"lone.png"}}};
    dat.status = mtp::kAreaMerged;
    dat.version = 3;
    dat.plist = {"mergetexture_shop.plist"};
    const struct {
        const char* name;
        int state;
    } cases[] = {{"coin.png", mtp::kAreaMerged}, {"lone.png", mtp::kAreaMerged}, {"shop.plist", mtp::kAreaMerging}};
    // The lookup goes by frame name. Both frames get the area's version 3 and its one sheet; the
    // atlas's own name is no frame, so it gets the merging state, version 0 and no sheets.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = service->getMergeResultOfPlist("shop", c.name);
        EXPECT_EQ(result.state, c.state);
        EXPECT_EQ(result.version, c.state == mtp::kAreaMerged ? 3 : 0);
        EXPECT_EQ(result.mergedPlists.size(), c.state == mtp::kAreaMerged ? 1u : 0u);
    }

    std::vector<std::string> heard;
    engine::ScopedListener listener(engine::VuzBatchProtocol::kMergeFinishedEvent, [&](engine::CustomEvent& e) {
        heard.push_back(*static_cast<std::string*>(e.userData));
    });
    // Listeners are called before notifyMergeFinish returns, so the check can follow without
    // waiting.
    service->notifyMergeFinish("shop");
    EXPECT_EQ(heard, std::vector<std::string>{"shop"});
}

TEST(TexBatchService, FontAnswers) {
    support::useEmptyAssets();
    auto* service = mtp::TexBatchService::getInstance();
    mtp::RequestMergeFont1 fonts;
    fonts.fonts.push_back({"text.fnt", "text_home.fnt", "", "", "abc"});
    fonts.fonts.push_back({"title.fnt", "title.home.fnt", "", "", "a"});
    fonts.fonts.push_back({"body.fnt", "body_home", "", "", "a"});
    // No pictures are requested and none of the font files exists, so whatever the area lists
    // comes from the fonts alone.
    service->requestMerge(imagesOf("home", {}), fonts);
    const auto& dat = service->getArea("home")->dat;
    // The subset pages join the single images, named by the font cut before its last dot; with no picture to pack
    // the area stays in state 2.
    for (const char* page : {"text_home.png", "title.home.png", "body_home.png"}) {
        EXPECT_TRUE(dat.rawPlistInfo.at("").contains(page)) << page;
    }
    const struct {
        const char* font;
        const char* text;
        bool usable;
        int code;
        const char* name;
    } cases[] = {
        {"text.fnt", "ab", false, 0, "text_home.fnt"},  // the subset was never written
        {"text.fnt", "abz", false, 2, "text_home.fnt"},
        {"text_home.fnt", "", false, 10, ""},
        {"other.fnt", "", false, 4, ""},
    };
    // For text.fnt the subset was ordered with "abc": "ab" lies within it and gives code 0, while
    // the 'z' of "abz" gives code 2. Asking for the subset font itself gives 10, and a font the
    // area doesn't know gives 4; neither of these returns a name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        const auto answer = service->getMergeResultOfFnt("home", c.font, c.text);
        EXPECT_EQ(answer.usable, c.usable);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.newFntName, c.name);
    }

    // The switch is a global that acts on the whole process. With it off, the queries still
    // answer, with state 2 and code 0.
    mtp::__TextureBatchService_Enable = false;
    EXPECT_EQ(service->getMergeResult("home").state, 2);
    EXPECT_EQ(service->getMergeResultOfFnt("home", "text.fnt", "").code, 0);
}

}  // namespace
