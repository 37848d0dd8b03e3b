// The game's own bank, from the pack's bytes to mixed samples.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "base/Json.h"
#include "sound/Mixer.h"
#include "support/Sandbox.h"

namespace {

// Object 1 is the emitter for the whole fixture. A post is not heard until listen() commits and
// mixes, so a test sets pan, switches or states and posts first, then listens. Successive listen()
// calls cover successive seconds of the same playback.
class GameBank : public testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(support::contentFolder() / "bin/res_sound/Main.bnk", std::ios::binary);
        _bank = sound::Bank::parse({std::istreambuf_iterator<char>(file), {}});
        ASSERT_TRUE(_bank);
        _mixer.objects[1] = {};
    }

    // The lookup makes an event the bank lacks fail by name here instead of as unexplained silence
    // later. Ids are incremented before use, so the first post gets 1 and no two posts of a test
    // share one.
    void post(std::string_view event) {
        ASSERT_TRUE(_bank->find(sound::idOf(event))) << event;
        _mixer.post(_bank, {1, ++_lastId, sound::idOf(event)}, {});
    }

    /// The left and right peaks of the next second.
    std::array<float, 2> listen() {
        std::array<float, 2> peaks{};
        // Each turn commits and then mixes 240 frames, which is 480 interleaved floats: even
        // indexes are left, odd ones right. What commit() returns is added to the running count of
        // ends.
        for (int frame = 0; frame < sound::kSampleRate; frame += 240) {
            _ends += _mixer.commit().size();
            std::array<float, 480> block{};
            _mixer.mix(block);
            for (size_t i = 0; i < block.size(); ++i) peaks[i % 2] = std::max(peaks[i % 2], std::abs(block[i]));
        }
        return peaks;
    }

    std::shared_ptr<const sound::Bank> _bank;
    sound::Mixer _mixer{64};
    sound::PlayingId _lastId = 0;
    size_t _ends = 0;
};

TEST_F(GameBank, AnEffectIsHeardWhereItIsPannedAndEndsOnce) {
    _mixer.objects[1].pan = 0;
    post("Ball_hit_v3");
    const auto [left, right] = listen();
    EXPECT_GT(left, 0.1f);
    EXPECT_LT(right, left / 4);
    // The effect is shorter than a second, so the next second must be exactly zero. This listen
    // also goes on committing, so an end reported twice would make the count below 2.
    EXPECT_EQ(listen()[0], 0);
    EXPECT_EQ(_ends, 1u);
}

TEST_F(GameBank, MusicDoesNotStackAndMutingItLeavesEffects) {
    post("BGM_Bamboo");
    post("BGM_Bamboo");
    EXPECT_GT(listen()[0], 0.02f);
    EXPECT_EQ(_mixer.sounding().size(), 1u);

    post("muteBGM");
    // The result is dropped: the music may still sound during the second in which the mute takes
    // hold, and only the one after it must be exactly zero.
    listen();
    EXPECT_EQ(listen()[0], 0);
    post("Sound_UI_Button");
    EXPECT_GT(listen()[0], 0.1f);
}

TEST_F(GameBank, ASwitchOrAStateChoosesTheClip) {
    // One event over two of the pack's clips: a short tap, and music that is still playing a second later.
    std::ifstream file(support::contentFolder() / "bin/res_sound/Main.bnk", std::ios::binary);
    const std::string packed{std::istreambuf_iterator<char>(file), {}};
    // The pack is one line, then a line of JSON, then data. If the first line were "AB" and the
    // second "{}", table would be 3 and data 6, and the JSON would have length 6 - 1 - 3 = 2.
    const size_t table = packed.find('\n') + 1, data = packed.find('\n', table) + 1;
    const base::Json events = base::Json::parse(packed.substr(table, data - 1 - table));
    const auto clip = [&](const char* event, const char* value) {
        base::Json::Object chosen = events[event]["clips"][0].asObject();
        chosen["case"] = value;
        return chosen;
    };
    // Only the JSON line is replaced, by a table whose single event is Step; the first line and
    // the data are carried over byte for byte.
    const auto bankChoosingBy = [&](const char* key) {
        const base::Json step = base::Json::Object{
            {key, "Surface"},
            {"clips", base::Json::Array{clip("Sound_UI_Button", "Grass"), clip("BGM_Bamboo", "Gravel")}}};
        return sound::Bank::parse(packed.substr(0, table) + base::Json(base::Json::Object{{"Step", step}}).dump() +
                                  "\n" + packed.substr(data));
    };

    // A value that matches no clip ("Mud"), or none set at all, is expected to give the tap, which
    // is the first clip listed.
    const struct {
        const char* key;
        const char* value;
        bool isMusic;
    } cases[] = {{"switch", "Gravel", true},
                 {"switch", "Grass", false},
                 {"switch", "Mud", false},
                 {"state", "Gravel", true},
                 {"state", nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.value ? c.value : "unset"));
        _bank = bankChoosingBy(c.key);
        ASSERT_TRUE(_bank);
        // A new mixer keeps the music and values of one case out of the next. It has no objects
        // yet, so object 1 is added again.
        _mixer = sound::Mixer(64);
        _mixer.objects[1] = {};
        if (c.value) {
            // A switch is set on one object, while a state belongs to the whole mixer.
            auto& values = std::string_view(c.key) == "switch" ? _mixer.objects[1].switches : _mixer.states;
            values[sound::idOf("Surface")] = sound::idOf(c.value);
        }
        post("Step");
        EXPECT_GT(listen()[0], 0.01f);
        EXPECT_EQ(listen()[0] > 0, c.isMusic);
    }
}

}  // namespace
