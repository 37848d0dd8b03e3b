/*
 * Drives the one shared Director by hand, so that a test decides when frames pass, touches arrive
 * and drawing happens. The constructor gives the director a GL view or a headless size, then a
 * design size and a first scene. The destructor ends the director, so the lifetimes of two stages
 * must not overlap. Only stepping moves the clocks.
 */
#include "support/stage/Stage.h"

#include <cmath>
#include <stdexcept>

#include "base/Clock.h"
#include "engine/render/GLView.h"
#include "engine/scene/InputDispatcher.h"
#include "support/Time.h"

namespace support {

using namespace engine;

namespace {

Director& director() {
    return *Director::getInstance();
}

}  // namespace

Stage::Stage(Graphics graphics, Size size) {
    if (graphics != kNoGL) {
        std::string error;
        const GLView::Options options{.title = "Stage",
                                      .width = static_cast<int>(size.width),
                                      .height = static_cast<int>(size.height),
                                      .offscreen = graphics == kOffscreenGL};
        auto view = GLView::create(options, &error);
        if (!view) throw std::runtime_error(error);
        director().setGLView(std::move(view));
    } else {
        director().setHeadless(size);
    }
    director().setDesignResolutionSize(size.width, size.height);
    show(Scene::create());
}

Stage::~Stage() {
    director().end();
}

void Stage::show(Scene* scene) {
    director().replaceScene(scene);
    director().enterNextScene();
}

void Stage::step(int frames) {
    for (int i = 0; i < frames; ++i) stepBy(kFrame);
}

void Stage::stepBy(float dt) {
    // Both clocks move before the director, so code that reads them during the frame sees the time
    // at its end.
    base::WallClock::advance(dt);
    base::MonotonicClock::advance(dt);
    director().step(dt);
}

void Stage::run(double seconds) {
    // Rounds up, but takes off 1e-3 first so that a rounding error in the quotient adds no frame:
    // 0.5 s gives 30 frames, 0.51 s (30.6) gives 31.
    step(static_cast<int>(std::ceil(seconds / kFrame - 1e-3)));
}

void Stage::touchDown(Vec2 point, int id) {
    InputDispatcher::getInstance()->touchBegan(id, director().convertToUI(point));
}
void Stage::touchMove(Vec2 point, int id) {
    InputDispatcher::getInstance()->touchMoved(id, director().convertToUI(point));
}
void Stage::touchUp(Vec2 point, int id) {
    InputDispatcher::getInstance()->touchEnded(id, director().convertToUI(point));
}

void Stage::tap(Vec2 point) {
    touchDown(point);
    touchUp(point);
}

void Stage::tap(const Node* node) {
    tap(scene()->getDefaultCamera()->projectCenterOf(*node));
}

// Each frame passes before its move. With 10 frames the moves land at 10%, 20% and so on to 100%
// of the way, so the finger is already at `to` when it lifts.
void Stage::drag(Vec2 from, Vec2 to, int frames) {
    touchDown(from);
    for (int i = 1; i <= frames; ++i) {
        step();
        touchMove(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    }
    touchUp(to);
}

Image Stage::screenshot() {
    if (!director().getGLView()) throw std::logic_error("this stage has no GL");
    director().drawScene();
    return director().getGLView()->readPixels();
}

size_t Stage::drawCalls() {
    director().drawScene();
    return director().getRenderer()->getDrawnBatches();
}

Color3B Stage::pixelOf(const Image& image, int x, int y) {
    // Image rows count from the top: in a picture 1136 high, y = 0 reads row 1135.
    const auto bytes = image.getPixel(x, image.getHeight() - 1 - y);
    return {bytes[0], bytes[1], bytes[2]};
}

::testing::AssertionResult looksLike(Color3B actual, Color3B expected, int tolerance) {
    const int difference =
        std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    return ::testing::AssertionResult(difference <= tolerance) << fmt::format(
               "({}, {}, {}) against ({}, {}, {})", actual.r, actual.g, actual.b, expected.r, expected.g, expected.b);
}

}  // namespace support
