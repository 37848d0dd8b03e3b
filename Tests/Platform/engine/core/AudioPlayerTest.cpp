/*
 * Plays one sound at ordinary, out-of-range and non-finite volumes through a recording output, and
 * checks that what arrives lies within 0 to 1, with NaN as silence.
 */
#include "engine/core/AudioPlayer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "support/Sandbox.h"

using namespace engine;

namespace {

/// Keeps the volume of every play.
struct Recorder : AudioPlayer::Output {
    explicit Recorder(std::vector<float>& volumes) : volumes(volumes) {}
    int play(const std::string&, bool, float volume) override {
        volumes.push_back(volume);
        // The count after the push serves as the id, so ids start at 1.
        return static_cast<int>(volumes.size());
    }
    void stop(int) override {}
    bool preload(const std::string&) override { return true; }
    void uncache(const std::string&) override {}

    std::vector<float>& volumes;
};

TEST(AudioPlayer, HandsItsOutputVolumesFromSilentToFull) {
    support::writeFile(support::useEmptyAssets() / "s.wav", "");
    std::vector<float> volumes;
    AudioPlayer& player = *AudioPlayer::getInstance();
    player.setOutput(std::make_unique<Recorder>(volumes));
    constexpr float kHuge = std::numeric_limits<float>::max();
    const struct {
        float asked, given;
    } cases[] = {{0.5f, 0.5f}, {1, 1}, {0, 0}, {-0.5f, 0}, {2, 1}, {kHuge, 1}, {INFINITY, 1}, {-INFINITY, 0}, {NAN, 0}};
    for (const auto& c : cases) EXPECT_NE(player.play("s.wav", false, c.asked), AudioPlayer::kInvalidId) << c.asked;
    // The player is a shared instance and the recorder refers to a local vector, so it is detached
    // before that vector goes.
    player.setOutput(nullptr);
    // Must hold before the loop, which pairs the two lists by index.
    ASSERT_EQ(volumes.size(), std::size(cases));
    for (size_t i = 0; i < volumes.size(); ++i) EXPECT_EQ(volumes[i], cases[i].given) << cases[i].asked;
}

}  // namespace
