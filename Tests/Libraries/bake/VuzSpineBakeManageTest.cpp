/*
 * Baked animations are written to .vb files, loaded through the single VuzSpineBakeManage and
 * compared with what went in. makeModel and writeHero supply a file of two animations. A load
 * registers a file under its key, and a request by key and name then parses the record and keeps
 * the model. Files are loaded at once, on a worker and by byte range through a Java runtime, and
 * some are cut, damaged or missing; fresh bakes are saved too. The manager is shared state, so a
 * test that uses it ends with destoryInstance.
 */
#include <gtest/gtest.h>

#include <memory>

#include <filesystem>
#include <fstream>
#include "bake/VuzAnimationBakeModel.h"
#include "bake/VuzBakeSpineIO.h"
#include "bake/VuzSpineBakeManage.h"

#include "engine/core/EngineConfig.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "java/Runtime.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/Time.h"

namespace {

using bake::VuzAnimationBakeModel;
using bake::VuzSlotBakeModel;
using bake::VuzSpineBakeManage;

// An animation of two frames and one slot whose second frame moves and fades it.
std::unique_ptr<VuzAnimationBakeModel> makeModel(const std::string& name, VuzSlotBakeModel*& slot) {
    // The caller gets the slot through the reference as well, because the model does not free it:
    // writeHero and the failed-write test delete theirs themselves.
    auto model = std::make_unique<VuzAnimationBakeModel>("hero", name);
    slot = new VuzSlotBakeModel("arm", 1);
    slot->addPosArray({{-5, 0}, {10, 0}, {0, 10}});
    slot->addPosArray({{-6, 1}, {11, 1}, {1, 11}});
    // One set of texture coordinates, indices and colour serves both frames; positions, alpha and
    // change bytes have an entry per frame.
    slot->addUvArray({{0, 0}, {1, 0}, {0, 1}});
    slot->addIndicesArray({0, 1, 2});
    slot->addColorToArray({255, 255, 255});
    slot->addAlphaToArray(255);
    slot->addAlphaToArray(100);
    slot->addFrameChangeToArr(0);
    slot->addFrameChangeToArr(0x90);
    slot->initBakeFrameInfos();
    model->setSlotArr({{1, slot}});
    model->setDrawOrderArr({{1}});
    model->setDrawOrderArrIndex({{0, 0}});
    model->setEventArr({{2, {"step", "dust"}}});
    model->setBoneAttachs({{"hand", {{1, 2}, {3, 4}}}});
    model->setTotalBakeFrame(2);
    model->setCurrentFrameRate(15);
    model->setLastDrawOverTime(0.5f);
    // The smallest x of both frames, set by the first corner of the second. Being other than 0, it
    // shows whether the bounds survive a round trip.
    model->setMinXPos(-6);
    return model;
}

// The directory must end in a separator, as the file name is appended to it as it stands.
std::string writeHero(const std::string& dir) {
    VuzSlotBakeModel* slot = nullptr;
    auto run = makeModel("run", slot);
    VuzSlotBakeModel* slot2 = nullptr;
    auto idle = makeModel("idle", slot2);
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot stand
    // in a function that returns a string.
    EXPECT_TRUE(
        spine::VuzBakeSpineIO::getInstance()->write(dir + "hero.vb", {{"run", run.get()}, {"idle", idle.get()}}));
    // The slots may go only once the file is written, since write reads them through the models.
    delete slot;
    delete slot2;
    return dir + "hero.vb";
}

TEST(VuzSpineBakeManage, ModelsReadBackAsWrittenAndAreShared) {
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    writeHero(dir);
    auto* manager = VuzSpineBakeManage::getInstance();
    manager->loadAnimationFile("hero", dir, false);
    std::vector<std::string> names;
    manager->fetchAnimations("hero", names);
    // Written as run, idle but listed in alphabetical order.
    EXPECT_EQ(names, (std::vector<std::string>{"idle", "run"}));

    VuzAnimationBakeModel* run = manager->getAnimateByName("hero", "run");
    ASSERT_TRUE(run);
    // A second request gives the same object, so callers share it and must not delete it.
    EXPECT_EQ(manager->getAnimateByName("hero", "run"), run);
    EXPECT_EQ(run->getAimationName(), "run");
    EXPECT_EQ(run->getTotalBakeFrame(), 2);
    EXPECT_EQ(run->getCurrentFrameRate(), 15);
    EXPECT_EQ(run->getLastDrawOverTime(), 0.5f);
    EXPECT_EQ(run->getMinXPos(), 0);  // bounds are not read back
    EXPECT_EQ(run->getEventArr(), (std::vector<bake::EventMD>{{2, {"step", "dust"}}}));
    // Points count from 0 here: index 1 of bone 0 is {3, 4}, the second point of "hand".
    EXPECT_EQ(run->getABakeModePoint(0, 1), engine::Vec2(3, 4));
    int cursor = 0;
    VuzSlotBakeModel* slot = run->getSlotByDrawOrder(0, 2, cursor);
    ASSERT_TRUE(slot);
    bake::BKAE_FRAME_PLAY play;
    // The slot sets up play before getTriangles fills it. Frames count from 1 there, so 2 gives
    // the second entries of makeModel: x -6 and alpha 100.
    slot->initBKAE_FRAME_PLAY(play);
    ASSERT_TRUE(slot->getTriangles(2, play));
    EXPECT_EQ(play.ownVerts[0].position.x, -6.f);
    EXPECT_EQ(play.color.a, 100);

    EXPECT_EQ(manager->getAnimateByName("hero", "walk"), nullptr);
    EXPECT_EQ(manager->getAnimateByName("villain", "run"), nullptr);
    names.clear();
    manager->fetchAnimations("villain", names);
    EXPECT_TRUE(names.empty());
    VuzSpineBakeManage::destoryInstance();
}

TEST(VuzSpineBakeManage, AReleasedKeyLoadsAgain) {
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    writeHero(dir);
    auto* manager = VuzSpineBakeManage::getInstance();
    manager->loadAnimationFile("hero", dir, false);
    ASSERT_TRUE(manager->getAnimateByName("hero", "idle"));
    manager->releaseAimationFile("hero");
    // A request does not load the file by itself: after a release it gives null until
    // loadAnimationFile is called again.
    EXPECT_EQ(manager->getAnimateByName("hero", "idle"), nullptr);
    manager->loadAnimationFile("hero", dir, false);
    EXPECT_TRUE(manager->getAnimateByName("hero", "idle"));
    VuzSpineBakeManage::destoryInstance();
}

TEST(VuzSpineBakeManage, TruncatedOrMissingFilesGiveNoModel) {
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    const std::string whole = *engine::FileUtils::getInstance()->getContents(writeHero(dir));
    auto* manager = VuzSpineBakeManage::getInstance();
    // The file ends in an eight-byte trailer. A cut at 0 leaves nothing, one at 5 less than a
    // trailer, and one just before the end shifts the bytes read as the trailer by one.
    for (std::size_t cut : {std::size_t(0), std::size_t(5), whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        // A key per cut, so that no index or model from an earlier round can answer.
        const std::string key = "cut" + std::to_string(cut);
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(whole.substr(0, cut), dir + key + ".vb"));
        support::LogCapture log;
        manager->loadAnimationFile(key, dir, false);
        EXPECT_EQ(manager->getAnimateByName(key, "run"), nullptr);
        EXPECT_EQ(manager->getAnimateByName(key, "idle"), nullptr);
        // Both requests together may log one line at most, so a bad file does not repeat its
        // message with each request.
        EXPECT_LE(log.lines().size(), 1u);
    }
    {
        // A record whose bytes are damaged inside a sound index.
        std::string damaged = whole;
        // The damage lies at the front, among the records, so the names can still be listed. It
        // hits one of the two records, and the other still gives its model.
        for (std::size_t i = 0; i < 12; ++i) damaged[i] = char(0xff);
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(damaged, dir + "damaged.vb"));
        manager->loadAnimationFile("damaged", dir, false);
        // Capture begins after the load, so the one line counted comes from the request for the
        // damaged record.
        support::LogCapture log;
        std::vector<std::string> names;
        manager->fetchAnimations("damaged", names);
        int models = 0;
        for (const auto& name : names) models += manager->getAnimateByName("damaged", name) != nullptr;
        EXPECT_EQ(models, 1);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    manager->loadAnimationFile("absent", dir, false);
    EXPECT_EQ(manager->getAnimateByName("absent", "run"), nullptr);
    VuzSpineBakeManage::destoryInstance();
}

TEST(VuzSpineBakeManage, TheWorkerHandsTheFileBackOnTheMainThread) {
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    writeHero(dir);
    auto* manager = VuzSpineBakeManage::getInstance();
    manager->loadAnimationFileAsync("hero", dir, false);
    // The same key again, while the first request may still be under way; the repeat must not
    // disturb it.
    manager->loadAnimationFileAsync("hero", dir, false);
    // Waited for by the clock: a busy machine may keep the worker from running for many steps.
    EXPECT_TRUE(support::waitUntil([&] { return manager->getAnimateByName("hero", "run") != nullptr; }));
    // A stopped worker is started again by the next request.
    manager->_release();
    // The copy provides a key that was not loaded before, so a model for it can come only from the
    // restarted worker.
    std::filesystem::copy_file(dir + "hero.vb", dir + "villain.vb");
    manager->loadAnimationFileAsync("villain", dir, false);
    EXPECT_TRUE(support::waitUntil([&] { return manager->getAnimateByName("villain", "idle") != nullptr; }));
    // The worker is told to stop: this returns.
    VuzSpineBakeManage::destoryInstance();
}

TEST(VuzBakeSpineIO, AFailedWriteKeepsTheOldFile) {
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    const std::string path = writeHero(dir);
    const std::string before = *engine::FileUtils::getInstance()->getContents(path);
    support::LogCapture log;
    VuzSlotBakeModel* slot = nullptr;
    auto run = makeModel("run", slot);
    // One null model fails the whole write, even beside a sound one, and so does an empty set. In
    // both cases the old bytes must stay.
    EXPECT_FALSE(spine::VuzBakeSpineIO::getInstance()->write(path, {{"run", run.get()}, {"idle", nullptr}}));
    EXPECT_FALSE(spine::VuzBakeSpineIO::getInstance()->write(path, {}));
    EXPECT_EQ(*engine::FileUtils::getInstance()->getContents(path), before);
    // Missing folders are not created; the write fails instead.
    EXPECT_FALSE(spine::VuzBakeSpineIO::getInstance()->write(dir + "no/such/folder/x.vb", {{"run", run.get()}}));
    delete slot;
}

TEST(VuzSpineBakeManage, BakedModelsAreWrittenOnePerKey) {
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    // A file that is only loaded, with one of its two animations asked for, is not written again without the other.
    const std::string hero = *engine::FileUtils::getInstance()->getContents(writeHero(dir));
    auto* manager = VuzSpineBakeManage::getInstance();
    manager->loadAnimationFile("hero", dir, false);
    ASSERT_NE(manager->getAnimateByName("hero", "run"), nullptr);
    VuzSlotBakeModel* s = nullptr;
    for (const char* key : {"bat", "rainbow", ""}) {
        manager->startBake(key);
        // release() gives up the test's ownership: the manager must keep the model until the save.
        manager->setCurrentAnimationBakeModel("fly", makeModel("fly", s).release());
    }
    manager->startBake("bat");
    auto second = makeModel("fly", s);
    // "bat" already has a "fly", so the manager does not take this one and the test still owns it.
    // Had it been taken, the save below would read the slot deleted on the next line.
    manager->setCurrentAnimationBakeModel("fly", second.get());  // the first stays
    delete s;
    // The path is passed without its closing separator, which the save adds itself;
    // loadAnimationFile is given the path with one.
    EXPECT_TRUE(manager->endBakeSaveToFile(dir.substr(0, dir.size() - 1)));
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(dir + "bat.vb"));
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(dir + "rainbow.vb"));
    // The empty key gives no file, yet the save as a whole still succeeds.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(dir + ".vb"));
    EXPECT_EQ(*engine::FileUtils::getInstance()->getContents(dir + "hero.vb"), hero);
    VuzSpineBakeManage::destoryInstance();
}

// The app's Java part as far as bake files need it: byte ranges of files by path, each read counted.
struct RangeReader : java::Runtime {
    std::vector<std::string> calls;
    // Matches on the class alone; call then tells the two methods apart by name.
    bool has(const java::Method& method) override { return method.className == "org/bubble/lib/BinaryFileUtils"; }
    std::optional<java::Value> call(const java::Method& method, std::span<const java::Value> args) override {
        calls.push_back(method.name);
        // Opened at its end, so that tellg gives the size against which the ranges are checked.
        std::ifstream file(std::get<std::string>(args[0]), std::ios::binary | std::ios::ate);
        if (!file) return java::Value();
        const auto size = std::int64_t(file.tellg());
        const auto read = [&](std::int64_t offset, int length) -> java::Value {
            // A range that does not lie wholly within the file gives an empty value, not a shorter
            // read.
            if (offset < 0 || length < 0 || offset + length > size) return {};
            java::Bytes bytes(static_cast<std::size_t>(length));
            file.seekg(offset).read(reinterpret_cast<char*>(bytes.data()), length);
            return bytes;
        };
        if (method.name == "loadData") return read(std::get<int>(args[1]), std::get<int>(args[2]));
        // std::get throws if the read gave no bytes, so the file needs at least eight here; the
        // shortest one in the test below has 12.
        const auto trailer = std::get<java::Bytes>(read(size - 8, 8));
        java::Ints words(2);
        // Four bytes form a word, lowest byte first: 2c 01 00 00 gives 0x2c + 0x01 * 256 = 300.
        for (int i = 0; i < 8; ++i) words[std::size_t(i / 4)] |= trailer[std::size_t(i)] << (8 * (i % 4));
        return words;
    }
};

TEST(VuzSpineBakeManage, FilesReadThroughTheAppByRange) {
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    writeHero(dir);
    engine::FileUtils::getInstance()->addSearchPath(dir);
    auto* manager = VuzSpineBakeManage::getInstance();
    // Without the app's Java part nothing is indexed.
    manager->loadAnimationFile("hero", dir, true);
    EXPECT_EQ(manager->getAnimateByName("hero", "run"), nullptr);
    manager->releaseAimationFile("hero");

    auto java = std::make_shared<RangeReader>();
    java::Runtime::install(java);
    // The index comes by range; with whole files kept, records parse from memory.
    manager->loadAnimationFile("hero", dir, true);
    std::vector<std::string> names;
    manager->fetchAnimations("hero", names);
    EXPECT_EQ(names, (std::vector<std::string>{"idle", "run"}));
    // One call reads the trailer and one the index. The request for "run" below must not add a
    // third.
    EXPECT_EQ(java->calls, (std::vector<std::string>{"getLastTwoIntegers", "loadData"}));
    EXPECT_NE(manager->getAnimateByName("hero", "run"), nullptr);
    EXPECT_EQ(java->calls.size(), 2u);
    manager->releaseAimationFile("hero");

    // Without them, each record is read by range on its first request.
    engine::EngineConfig::setCharacterVbCache(false);
    manager->loadAnimationFile("hero", dir, true);
    VuzAnimationBakeModel* idle = manager->getAnimateByName("hero", "idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->getTotalBakeFrame(), 2);
    EXPECT_EQ(manager->getAnimateByName("hero", "idle"), idle);
    // Two calls from the first load, two from this one and one for the record of "idle"; the
    // repeated request adds none.
    EXPECT_EQ(java->calls.size(), 5u);
    EXPECT_EQ(java->calls.back(), "loadData");

    // A file shorter than its trailer says gives no index.
    manager->releaseAimationFile("hero");
    // Now bytes 4 to 11 stand where the trailer is looked for, and these belong to a record.
    std::filesystem::resize_file(dir + "hero.vb", 12);
    manager->loadAnimationFile("hero", dir, true);
    names.clear();
    manager->fetchAnimations("hero", names);
    EXPECT_TRUE(names.empty());
    // The installed runtime is global, so it is taken out before another test runs.
    java::Runtime::install(nullptr);
    VuzSpineBakeManage::destoryInstance();
}

}  // namespace
