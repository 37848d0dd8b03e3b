/*
 * Counts its own visits as frames and rewrites the label about every half second, so that the
 * figures stay readable; the label is a child, drawn by the base class's visit.
 */
#include "shell/StatsOverlay.h"

#include <fmt/format.h>

#include "base/Clock.h"
#include "engine/render/Renderer.h"
#include "engine/text/Label.h"

namespace shell {

using namespace engine;

namespace {

constexpr double kRefreshSeconds = 0.5;
constexpr float kFontSize = 22;
constexpr float kMargin = 8;

}  // namespace

void StatsOverlay::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    const double now = base::MonotonicClock::nowSeconds();
    if (!_label) {
        _label = Label::createWithSystemFont("", "Helvetica", kFontSize);
        _label->enableOutline(Color4B(Color3B::kBlack), 2);
        _label->setAnchorPoint({0, 0});
        _label->setPosition(kMargin, kMargin);
        addChild(_label);
        _countingSince = now;
    } else {
        // The first visit only starts the clock, so intervals are counted: visits at 0, 0.25 and
        // 0.5 seconds make 2 frames in 0.5 seconds, 4 fps.
        ++_frames;
    }

    if (now - _countingSince >= kRefreshSeconds) {
        _label->setString(fmt::format("{} vertices\n{} draw calls\n{:.1f} fps", renderer->getDrawnVertices(),
                                      renderer->getDrawnBatches(), _frames / (now - _countingSince)));
        _countingSince = now;
        _frames = 0;
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace shell
