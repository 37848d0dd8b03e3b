// Without a sound card, or with banks that are missing or damaged, the game plays on unheard: one line in the log says
// why, and whoever waits for a sound to end still hears of it, once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "audio/Sound.h"
#include "audio/VuzWise.h"
#include "engine/core/FileUtils.h"
#include "sound/Types.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/Time.h"

namespace {

const char* const kEvents[] = {"Ball_hit_v3", "Sound_UI_Button", "BGM_Bamboo", "sg_a_15.mp3"};

std::string packed(const std::string& name) {
    std::ifstream file(support::contentFolder() / "bin/res_sound" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// The pack's banks, with another main bank in their place.
void shadowBanks(const std::string& mainBank) {
    for (const char* file : {"Init.bnk", "Main.txt"}) support::writeAsset(file, packed(file));
    support::writeAsset("Main.bnk", mainBank);
}

class Silent : public testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->addSearchPath("bin/res_sound", true); }

    /// Posts each event once, lets ten seconds of game time pass, and counts the ends of each accepted post.
    void postAll() {
        for (const char* event : kEvents) {
            const VWReturn posted = VuzWise::getInstance()->postEvent(event, true, [this, event] { ++ends[event]; });
            if (posted.playingId != sound::kRefused) accepted.push_back(event);
            EXPECT_NE(posted.playingId, sound::kNoInstance);
        }
        EXPECT_TRUE(ends.empty()) << "an end was reported inside the post";
        // The music loops, so it ends only when stopped.
        support::runFor(10);
        VuzWise::getInstance()->stop("BGM_Bamboo");
        support::runFor(1);
    }

    void expectEachAcceptedEndedOnce() const {
        for (const std::string& event : accepted) EXPECT_EQ(ends.count(event) ? ends.at(event) : 0, 1) << event;
        EXPECT_EQ(ends.size(), accepted.size());
    }

    std::vector<std::string> accepted;
    std::map<std::string, int> ends;
};

TEST_F(Silent, WithNoCardEveryPostEndsOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const support::LogCapture log;
    postAll();
    EXPECT_EQ(accepted.size(), std::size(kEvents));
    expectEachAcceptedEndedOnce();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("no audio device"), 1);
}

TEST_F(Silent, WithoutTheInitialBankNothingPlaysAndSettingsStillWork) {
    support::useEmptyAssets();
    const support::LogCapture log;
    postAll();
    EXPECT_TRUE(accepted.empty());
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(log.count("Init.bnk was not found"), 1);
    EXPECT_EQ(log.count("Sound is missing"), 1);

    Sound::shared()->enableMusic(false);
    EXPECT_FALSE(VuzWise::getInstance()->isBGMEnable());
    EXPECT_FALSE(Sound::shared()->isMusicEnable());
}

TEST_F(Silent, ADamagedBankIsRefusedWithOneLine) {
    std::string bank = packed("Main.bnk");
    bank.resize(bank.size() / 2);
    shadowBanks(bank);
    const support::LogCapture log;
    postAll();
    EXPECT_TRUE(accepted.empty());
    EXPECT_EQ(log.count("Main.bnk is damaged"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Silent, DamagedClipsStillReportTheirEndsOnce) {
    // The streams keep their length, so the bank reads, but nothing in them decodes. Only a card decodes.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (support::scratchFolder() / "card.raw").c_str(), 1);
    std::string bank = packed("Main.bnk");
    const size_t streams = bank.find('\n', bank.find('\n') + 1) + 1;
    for (size_t i = streams; i < bank.size(); ++i) bank[i] = static_cast<char>(i * 131);
    shadowBanks(bank);
    const support::LogCapture log;
    for (const char* event : kEvents) {
        ASSERT_NE(VuzWise::getInstance()->postEvent(event, true, [this, event] { ++ends[event]; }).playingId,
                  sound::kRefused);
        accepted.push_back(event);
    }
    ASSERT_TRUE(support::waitUntil([&] { return ends.size() == accepted.size(); }, 10));
    support::runFor(1);
    expectEachAcceptedEndedOnce();
    EXPECT_EQ(log.count("a clip is damaged"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    VuzWise::getInstance()->applicationWillTerminate();
}

}  // namespace
