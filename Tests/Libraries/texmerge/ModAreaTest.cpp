/*
 * Checks the saved state of a merge area and the center that works through merge tasks. An area
 * keeps its state in dat, loads it from UserDefault when built and writes it back at once or after
 * a delay. The center runs one task at a time, lets the others wait and reports a stored atlas to
 * the delegate of its area. Merging goes on while a test waits, so its results are checked after
 * waitUntil.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/Time.h"
#include "texmerge/MergeCenter.h"
#include "texmerge/ModArea.h"

namespace {

// Records the ids in the order of the calls, so a test can compare both number and sequence. It
// must outlive the areas that point to it.
struct Delegate : mtp::ModAreaDelegate {
    void areaTextureSaved(const std::string& id, const std::set<std::string>& names) override {
        saved.push_back(id);
        plists = names;
    }
    void areaDealTextureFinish(const std::string& id) override { finished.push_back(id); }
    std::vector<std::string> saved, finished;
    std::set<std::string> plists;
};

TEST(ModArea, StateOutlivesARestart) {
    // The first area lives in a child process, so the one built below shares no memory with it and
    // can get these values only from storage.
    support::runInChildProcess([] {
        mtp::ModArea area("level3", nullptr);
        EXPECT_EQ(area.getMainDataKey(), "mergetexture_level3");
        EXPECT_EQ(area.getSaveFileNamePrefix(), "mergeTexture/mergetexture_level3");
        EXPECT_FLOAT_EQ(area.getMergeScale(), 1);
        area.dat.status = 1;
        area.dat.version = 4;
        area.dat.scale = 0.5f;
        area.dat.plist = {"a.plist"};
        area.dat.oldFntInfo["f.fnt"] = {"f_new.fnt", true};
        mtp::stringInsertToUtf32CodePoint("ab\xe4\xb8\xad", area.dat.newFntInfo["f_new.fnt"].charSet);
        area.dat.newFntInfo["f_new.fnt"].isMerged = true;
        area.dat.rawPlistInfo = {{"", {"x.png"}}, {"s.plist", {"1", "2"}}};
        area.dat.sigleFrameNames = {"x.png"};
        area.saveDataNoDelay();
    });
    mtp::ModArea area("level3", nullptr);
    const mtp::ModAreaDat& d = area.dat;
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.version, 4);
    EXPECT_FLOAT_EQ(area.getMergeScale(), 0.5f);
    EXPECT_EQ(d.plist, std::set<std::string>{"a.plist"});
    EXPECT_EQ(d.oldFntInfo.at("f.fnt").newFntName, "f_new.fnt");
    EXPECT_TRUE(d.oldFntInfo.at("f.fnt").needPickFnt);
    EXPECT_EQ(d.newFntInfo.at("f_new.fnt").charSet, (mtp::CharSet{'a', 'b', 0x4E2D}));
    EXPECT_TRUE(d.newFntInfo.at("f_new.fnt").isMerged);
    EXPECT_EQ(d.rawPlistInfo, (mtp::NameMap{{"", {"x.png"}}, {"s.plist", {"1", "2"}}}));
    EXPECT_EQ(d.sigleFrameNames, std::set<std::string>{"x.png"});

    // The JSON breaks off before its closing braces. Such a state is logged once with its key, and
    // the area starts from the defaults.
    engine::UserDefault::getInstance()->setStringForKey("mergetexture_bad", "{\"dat\": {\"status\": 1");
    support::LogCapture log;
    mtp::ModArea bad("bad", nullptr);
    EXPECT_EQ(log.count("mergetexture_bad"), 1);
    EXPECT_EQ(bad.dat.status, 0);
    EXPECT_FLOAT_EQ(bad.dat.scale, 1);
}

TEST(ModArea, DelayedSavesCoalesce) {
    auto* store = engine::UserDefault::getInstance();
    mtp::ModArea area("a", nullptr);
    area.dat.version = 1;
    area.saveData(0.1f);
    area.dat.version = 2;
    area.saveData(0.1f);
    // Nothing may be written before the delay has run, and 0.2 seconds cover the 0.1 asked for.
    // The store then holds the version set last, 2. A delay of 0 writes within the call.
    EXPECT_EQ(store->getStringForKey("mergetexture_a"), "");
    support::runFor(0.2);
    EXPECT_NE(store->getStringForKey("mergetexture_a").find("\"version\":2"), std::string::npos);
    area.dat.version = 3;
    area.saveData(0);
    EXPECT_NE(store->getStringForKey("mergetexture_a").find("\"version\":3"), std::string::npos);
}

class MergeCenterTest : public testing::Test {
protected:
    void SetUp() override {
        const auto assets = support::useEmptyAssets();
        // Four bytes of 255 per pixel make an opaque white picture of 16 by 16.
        std::vector<uint8_t> rgba(16 * 16 * 4, 255);
        ASSERT_TRUE(engine::Image(16, 16, engine::PixelFormat::RGBA8888, rgba).saveToFile((assets / "p.png").string()));
        ASSERT_TRUE(engine::Image(16, 16, engine::PixelFormat::RGBA8888, rgba).saveToFile((assets / "q.png").string()));
    }
    Delegate delegate;
};

TEST_F(MergeCenterTest, OneTaskAtATimeEachToItsArea) {
    mtp::ModArea first("one", &delegate), second("two", &delegate);
    first.reqVersion = 7;
    auto* center = mtp::MergeCenter::getInstance();
    center->startMerge(&first, {{"", {"p.png"}}});
    // The first task is still running, so this one queues and is the one counted as waiting.
    center->startMerge(&second, {{"", {"p.png", "q.png"}}});
    EXPECT_TRUE(center->isBusy());
    EXPECT_EQ(center->waitingCount(), 1u);
    ASSERT_TRUE(support::waitUntil([&] { return delegate.saved.size() == 2; }));
    EXPECT_EQ(delegate.saved, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(delegate.finished, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(first.dat.status, 1);
    // The version requested before the merge becomes the area's own version once the merge has
    // succeeded.
    EXPECT_EQ(first.dat.version, 7);
    EXPECT_EQ(second.dat.plist, std::set<std::string>{"mergetexture_two.plist"});
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("q.png"), nullptr);
    const std::string folder = engine::FileUtils::getInstance()->getInsyncPath() + "mergeTexture/";
    EXPECT_TRUE(std::filesystem::exists(folder + "mergetexture_two.webp"));
    EXPECT_FALSE(center->isBusy());
}

TEST_F(MergeCenterTest, DropsTasksThatFindNothingOrKeepFailing) {
    mtp::ModArea empty("empty", &delegate), failing("failing", &delegate), fine("fine", &delegate);
    // The failing area's output folder does not exist, so every write fails.
    failing.setAreaId("x/none/failing");
    auto* center = mtp::MergeCenter::getInstance();
    // No picture is found, so the task is dropped within the call and the center is idle right
    // after it.
    center->startMerge(&empty, {{"", {"missing.png"}}});
    EXPECT_FALSE(center->isBusy());
    center->startMerge(&failing, {{"", {"p.png"}}});
    center->startMerge(&fine, {{"", {"q.png"}}});
    // A saved atlas alone is not enough, as the center may still be at work. The extra half second
    // gives a late report from a dropped task time to show up.
    ASSERT_TRUE(support::waitUntil([&] { return !delegate.saved.empty() && !center->isBusy(); }));
    support::runFor(0.5);
    EXPECT_EQ(delegate.saved, std::vector<std::string>{"fine"});
    EXPECT_EQ(failing.dat.status, 0);
    EXPECT_FALSE(center->isBusy());
    EXPECT_EQ(center->waitingCount(), 0u);
}

}  // namespace
