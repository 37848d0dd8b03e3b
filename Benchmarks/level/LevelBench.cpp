/*
 * Runs the real game off screen through a driver and measures its frames, draw calls, aiming and
 * speed. Each figure builds its own Play, opens a fixture level in it, and then steps, touches or
 * queries that level. Game manager, view and renderer are reached as shared objects, so they are
 * of use only once a Play exists.
 */
#include <iostream>
#include <stdexcept>

#include "bubble/app/BsGameMgr.h"
#include "bubble/app/BsGameScene.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsRecords.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble/shooter/ShooterLayer.h"
#include "drive/GameDriver.h"
#include "engine/core/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "support/Figure.h"
#include "support/levels/FixtureLevel.h"
#include "support/reference/ReferenceFrame.h"

namespace {

// Times a single run, for work that moves the level on and can't be repeated from the same state.
double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The real game, off screen.
struct Play {
    explicit Play(bool draw)
        : driver({.dataFolder = engine::FileUtils::getInstance()->getDataFolder(),
                  .contentFolder = BUBBLE_CONTENT_DIR,
                  .language = "en",
                  .offscreen = true,
                  .draw = draw,
                  .seed = 1},
                 std::cerr) {
        // Loading ends here, so it is in no figure's time and a level can be opened at once.
        driver.finishLoading();
    }

    /// Returns when the player can shoot.
    BsGameLayer& open(const std::string& fixture) {
        driver.openLevel(support::useFixtureLevel(fixture) + 1);
        return *BsGameMgr::getInstance()->getGameScene()->getGameLayer();
    }

    void frame() {
        driver.step();
        engine::GLView::getCurrent()->finish();
    }

    /// One frame with the aim somewhere new.
    void sweepAim() {
        // The aim moves 7 units a frame, from x = 40 to 593, and starts over after 80 frames.
        driver.touchMove({40 + sweep++ * 7 % 560, 600});
        engine::GLView::getCurrent()->finish();
    }

    drive::GameDriver driver;
    int sweep = 0;
};

const bench::Figure aiming("a frame of 150 bubbles while aiming, in reference frames", bench::atMost(3), [] {
    Play play(true);
    play.open("wall_of_150");
    // The touch is not lifted, so the moves that follow all belong to one aim.
    play.driver.touchDown({320, 600});
    const double seconds = bench::secondsPerCall([&] { play.sweepAim(); });
    return seconds / bench::referenceFrameSeconds();
});

const bench::Figure drawCalls("draw calls for 150 bubbles while aiming", bench::atMost(40), [] {
    Play play(true);
    play.open("wall_of_150");
    play.driver.touchDown({320, 600});
    size_t most = 0;
    // 80 frames are one full sweep, so each aim position is drawn once, and the most expensive one
    // decides.
    for (int frame = 0; frame < 80; ++frame) {
        play.sweepAim();
        most = std::max<size_t>(most, engine::Renderer::getInstance()->getDrawnBatches());
    }
    return most;
});

const bench::Figure drop("the worst frame of a 200-bubble drop, in reference frames", bench::atMost(8), [] {
    Play play(true);
    // Each frame counts with its best time of several drops, so that other load counts little.
    std::vector<double> best(180, std::numeric_limits<double>::max());
    for (int run = 0; run < 3; ++run) {
        BsBoard* board = play.open("drop_of_200").getBoard();
        // Bursting the top row takes away what the rest hangs from. The events bear the board's
        // present time, so the frames timed below deliver them.
        for (const BsBubbleObj* bubble : board->getAttachedBubbles()) {
            if (bubble->getGrid().y == 0) board->pushEvent({bubble->getID(), board->getTime(), BSE_Explode_Data()});
        }
        // Frame n is compared with frame n of the other runs: times of 9, 5 and 6 ms count as 5.
        // The slowest of these best times is the result.
        for (double& seconds : best) seconds = std::min(seconds, secondsOf([&] { play.frame(); }));
        // Bubbles left over would mean that the 180 frames did not cover the whole drop.
        if (!board->getBubbles().empty()) throw std::runtime_error("not every bubble fell");
    }
    return std::ranges::max(best) / bench::referenceFrameSeconds();
});

const bench::Figure undrawn("speed without drawing, in times real time", bench::atLeast(30), [] {
    Play play(false);
    BsGameLayer& level = play.open("wall_of_150");
    const float start = level.getBoard()->getTime();
    const double seconds = secondsOf([&] {
        for (int shot = 0; shot < 30; ++shot) {
            // The taps spread over the width: x = 40, 170, 300, 430, 560, then 130 as the
            // remainder wraps.
            play.driver.tap({40 + shot * 130 % 560, 600});
            if (!play.driver.waitUntil([&] { return level.isWaitingForShot(); }, 20)) {
                throw std::runtime_error("a round did not end");
            }
        }
    });
    // Board time gained per second of real time: 60 s of play in 2 s gives 30, the least that
    // passes.
    return (level.getBoard()->getTime() - start) / seconds;
});

const bench::Figure aims("1,000 aims, in reference frames", bench::atMost(10), [] {
    Play play(true);
    const BsGameLayer& level = play.open("wall_of_150");
    play.driver.wait(3);
    ShooterLayer& shooter = *level.getShooterLayer();
    const ShootBubble& shot = *level.getShooterUI()->commonBubbleTop();
    // One timed call is the whole thousand, so the bound of 10 leaves a single aim a hundredth of
    // a reference frame.
    const double seconds = bench::secondsPerCall([&] {
        for (int i = 0; i < 1000; ++i) {
            // The angles run from -79 to 78.842 in steps of 0.158, with 0 at i = 500, so both
            // sides are covered evenly.
            const engine::Vec2 point = shooter.getLauncherPosition() + BsMathUtils::rotation2dir(0.158f * i - 79);
            if (!shooter.predictLanding(shot, point)) throw std::runtime_error("an aim found no cell");
        }
    });
    return seconds / bench::referenceFrameSeconds();
});

}  // namespace
