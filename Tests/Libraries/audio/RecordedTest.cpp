// What the player hears, recorded through SDL's disk driver: the card's own thread pulls the mix in real time and the
// driver writes it to a file as 32-bit float stereo.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "audio/Sound.h"
#include "audio/VuzWise.h"
#include "engine/core/FileUtils.h"
#include "sound/Types.h"
#include "support/Sandbox.h"
#include "support/Time.h"

namespace {

constexpr int kFramesPerMs = sound::kSampleRate / 1000;
/// A post sounds from the next render, and the driver writes a buffer as soon as it is mixed: windows start this much
/// after their cause.
constexpr int kLatencyMs = 20;
constexpr float kSilence = 1e-4f;

struct Window {
    float left = 0, right = 0, rms = 0;
    float peak() const { return std::max(left, right); }
};

class Recorded : public testing::Test {
protected:
    void SetUp() override {
        _file = support::scratchFolder() / "card.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", _file.c_str(), 1);
        engine::FileUtils::getInstance()->addSearchPath("bin/res_sound", true);
        _service = VuzWise::getInstance();
        ASSERT_TRUE(support::waitUntil([&] { return frames() > 0; }, 10)) << "the disk driver wrote nothing";
    }

    void TearDown() override { _service->applicationWillTerminate(); }

    /// Frames written so far.
    int64_t frames() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(_file, error);
        return error ? 0 : static_cast<int64_t>(size / (2 * sizeof(float)));
    }

    /// Lets the card play on for that long, rendering as a frame loop would. Returns the frame where it began.
    int64_t play(int ms) {
        const int64_t start = frames();
        EXPECT_TRUE(support::waitUntil([&] { return frames() >= start + int64_t{ms} * kFramesPerMs; }, 10));
        return start;
    }

    /// The peaks and loudness of the recording from `start`, skipping the latency, for `ms`.
    Window window(int64_t start, int fromMs, int ms) const {
        std::ifstream file(_file, std::ios::binary);
        const int64_t first = start + int64_t{fromMs + kLatencyMs} * kFramesPerMs;
        std::vector<float> samples(static_cast<size_t>(ms) * kFramesPerMs * 2);
        file.seekg(first * 2 * static_cast<int64_t>(sizeof(float)));
        file.read(reinterpret_cast<char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(float)));
        EXPECT_EQ(file.gcount(), static_cast<std::streamsize>(samples.size() * sizeof(float))) << "recording too short";

        Window result;
        double sum = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            float& peak = i % 2 ? result.right : result.left;
            peak = std::max(peak, std::abs(samples[i]));
            sum += double{samples[i]} * samples[i];
        }
        result.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
        return result;
    }

    std::filesystem::path _file;
    VuzWise* _service = nullptr;
};

TEST_F(Recorded, AnEventIsHeardWherePanPutsIt) {
    const int64_t quiet = play(300);
    EXPECT_LT(window(quiet, 0, 150).peak(), kSilence);

    Sound::shared()->postEvent("Ball_hit_v3", true, {{"Pan", 0}});
    const Window left = window(play(700), 0, 500);
    Sound::shared()->postEvent("Ball_hit_v3", true, {{"Pan", 1}});
    const Window right = window(play(700), 0, 500);

    EXPECT_GT(left.left, 0.05f);
    EXPECT_LT(left.right, left.left / 4);
    EXPECT_GT(right.right, 0.05f);
    EXPECT_LT(right.left, right.right / 4);
}

TEST_F(Recorded, MutingMusicLeavesEffects) {
    Sound::shared()->postEvent("BGM_Bamboo", false);
    const int64_t music = play(1500);
    EXPECT_GT(window(music, 1000, 300).peak(), 0.01f);

    Sound::shared()->enableMusic(false);
    const int64_t muted = play(1200);
    EXPECT_LT(window(muted, 700, 300).peak(), kSilence);

    Sound::shared()->playEffect("Sound_UI_Button");
    EXPECT_GT(window(play(400), 0, 200).peak(), 0.05f);
}

TEST_F(Recorded, AStopFadesOutAndEndsOnce) {
    // The same music twice from its start, as its loudness changes with its notes: the second time it is faded.
    constexpr int kPlayMs = 2500, kFadeMs = 1200, kThird = kFadeMs / 3;
    const auto thirds = [&](int64_t start) {
        return std::array{window(start, 0, kThird).rms, window(start, kThird, kThird).rms,
                          window(start, 2 * kThird, kThird).rms};
    };
    const VWReturn plain = _service->postEvent("BGM_Bamboo", false);
    play(kPlayMs);
    const auto full = thirds(play(kFadeMs + 100));
    _service->stop(plain);
    play(300);

    int ends = 0;
    const VWReturn music = _service->postEvent("BGM_Bamboo", false, [&] { ++ends; });
    ASSERT_NE(music.playingId, sound::kRefused);
    play(kPlayMs);
    _service->stop(music, kFadeMs, VWCurveType::Linear);
    const int64_t fading = play(kFadeMs + 600);
    const auto faded = thirds(fading);

    // A linear fade leaves on average 84%, 53% and 19% of the loudness in its thirds.
    for (size_t third = 0; third < 3; ++third) ASSERT_GT(full[third], 0.002f) << third;
    EXPECT_NEAR(faded[0] / full[0], 0.84, 0.15);
    EXPECT_NEAR(faded[1] / full[1], 0.53, 0.15);
    EXPECT_NEAR(faded[2] / full[2], 0.19, 0.15);
    EXPECT_LT(window(fading, kFadeMs + 100, 300).peak(), kSilence);
    EXPECT_EQ(ends, 1);
    play(200);
    EXPECT_EQ(ends, 1);
}

TEST_F(Recorded, TheBackgroundIsSilent) {
    Sound::shared()->postEvent("BGM_Bamboo", false);
    EXPECT_GT(window(play(1500), 1000, 300).peak(), 0.01f);

    _service->applicationDidEnterBackground();
    EXPECT_LT(window(play(900), 200, 500).peak(), kSilence);

    _service->applicationWillEnterForeground();
    EXPECT_GT(window(play(900), 300, 400).peak(), 0.01f);
}

TEST_F(Recorded, AfterAResetTheCardIsHeardAgain) {
    Sound::shared()->playEffect("Sound_UI_Button");
    EXPECT_GT(window(play(400), 0, 200).peak(), 0.05f);

    // The card is closed and opened again, which starts the driver's file anew.
    _service->clearAndReset();
    _service = VuzWise::getInstance();
    ASSERT_TRUE(support::waitUntil([&] { return frames() > 0; }, 10));
    Sound::shared()->playEffect("Sound_UI_Button");
    EXPECT_GT(window(play(400), 0, 200).peak(), 0.05f);
}

TEST_F(Recorded, ThirtyPopsAtOnceDoNotClip) {
    const char* pops[] = {"sfx_bubble_pop_00", "sfx_bubble_pop_01", "sfx_bubble_pop_02",  "sfx_bubble_pop_03",
                          "Sound_Bubble_1",    "Ball_hit_v3",       "Sound_Bubble_Shoot", "sg_1260_explode.mp3",
                          "Ball_bump_v3",      "Ball_drop_v3"};
    int posted = 0;
    for (int turn = 0; turn < 3; ++turn) {
        for (const char* pop : pops) posted += Sound::shared()->postEvent(pop, true).playingId != sound::kRefused;
    }
    ASSERT_EQ(posted, 30);

    const Window loud = window(play(900), -kLatencyMs, 800);
    EXPECT_GT(loud.peak(), 0.3f) << "too quiet to tell";
    EXPECT_LE(loud.peak(), 1.0f);
}

}  // namespace
