/*
 * Flies a flock of balls from a badge near the middle of the window to the launcher. Each ball is
 * two nodes, the ball itself and a particle trail, which run separate but equal paths after the
 * same take-off delay and so stay together. Both end their own lives with a `RemoveSelf` at the
 * end of their sequence. Only the ball with the highest number carries the caller's callback.
 */
#include "bubble/level/powers/AddBubbleFlight.h"

#include <fmt/format.h>

#include "bubble/HomeUI/popups/PopupBalls.h"
#include "bubble/board/view/SceneEffect.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "particles/system/RParticleSystem.h"

using namespace engine;

namespace {

/// As a share of the window.
constexpr Vec2 kBadgePlace{0.5f, 0.55f};
constexpr float kMaskScale = 10;
/// Seconds.
constexpr float kTakeOffDelay = 0.8f;
// Seconds between the stop of the particles and the removal of their layer, so that those already
// in the air can fade.
constexpr float kTrailLinger = 3;
/// The balls fan out for this share of the way.
constexpr float kFanShare = 0.3f;
constexpr float kFanStepDegrees = 15;
/// Points per second. A flock comes home faster than one ball.
constexpr float kSpeed = 500;
// Used for the homing leg only; the fan-out leg goes at `kSpeed` for any count.
constexpr float kFlockSpeed = 800;

/// 0, 15, -15, 30 ... for an odd count, and -15, 15, -30, 30 ... for an even one.
float fanDegrees(int ball, int count) {
    // With 3 balls the pairs are 0, 1, 1, so one ball flies straight; with 2 they are 1 and 1, so
    // none does.
    const int pair = count % 2 == 1 ? (ball + 1) / 2 : ball / 2 + 1;
    return kFanStepDegrees * static_cast<float>(ball % 2 == 1 ? pair : -pair);
}

// The turning point lies at 30% of the straight way, swung around `from` by the fan angle. Times
// are taken from the straight distance, not from the bent path, so all balls of a flock land
// together. Over 1000 points the first leg takes 300 / 500 = 0.6 s, and the second 700 / 800 =
// 0.875 s, or 1.4 s for a single ball.
ActionInterval* flight(int ball, int count, const Vec2& from, const Vec2& to) {
    const float distance = glm::distance(from, to);
    const Vec2 turningPoint = from + rotated(to - from, glm::radians(fanDegrees(ball, count))) * kFanShare;
    const float homingSeconds = (1 - kFanShare) * distance / (count == 1 ? kSpeed : kFlockSpeed);
    return Sequence::create(EaseSineOut::create(MoveTo::create(kFanShare * distance / kSpeed, turningPoint)),
                            EaseSineIn::create(MoveTo::create(homingSeconds, to)));
}

QCoreLayer* addScene(const std::string& name, Node* parent, const Vec2& position) {
    QCoreLayer* scene = QCoreLayer::Layer(name);
    // A scene that cannot be built leaves an empty layer, which still times the flight.
    if (!scene) scene = QCoreLayer::standIn(name);
    parent->addChild(scene);
    scene->setPosition(position);
    return scene;
}

void showBadge(int count, Node* stage, const Vec2& position) {
    if (QCoreLayer* mask = playSceneOnce("道具_复活加球_蒙版", "进入", stage)) mask->setScale(kMaskScale);
    QCoreLayer* badge = addScene("道具_复活加球", stage, position);
    badge->setOutletText("lbNum", fmt::format("+{}", count));
    PopupBalls::follow(*badge, *badge);
    badge->playAnim("进入", [badge] { badge->playAnim("退出", {}, true); });
}

void launchTrail(ActionInterval* path, Node* stage, const Vec2& from) {
    QCoreLayer* trail = addScene("道具_复活加球_光圈拖尾", stage, from);
    auto* sparkles = trail->getOutletByName<KPS::RParticleSystem>("par");
    const auto play = [sparkles] {
        if (sparkles) sparkles->Play();
    };
    const auto stop = [sparkles] {
        if (sparkles) sparkles->Stop();
    };
    // Hidden while it waits, so that no trail shows at the badge before take-off.
    trail->runAction(Sequence::create(Hide::create(), DelayTime::create(kTakeOffDelay), Show::create(),
                                      CallFunc::create(play), path, CallFunc::create(stop),
                                      DelayTime::create(kTrailLinger), RemoveSelf::create()));
}

void launchBall(ActionInterval* path, Node* stage, const Vec2& from, const std::function<void()>& onArrival) {
    Node* ball = Node::create();
    stage->addChild(ball);
    ball->setPosition(from);
    // The layer sits at the origin of the moving node and is carried along by it. Its animation
    // gets the same delay as the path below.
    addScene("道具_复活加球_光圈", ball, Vec2(0))->playAnim("循环", {}, false, kTakeOffDelay);
    ball->runAction(
        Sequence::create(DelayTime::create(kTakeOffDelay), path, CallFunc::create(onArrival), RemoveSelf::create()));
}

}  // namespace

void playAddBubbleFlight(int count, const Vec2& launcher, const std::function<void()>& onArrival) {
    Node* stage = Director::getInstance()->getRunningScene();
    // Both ends are turned from world space into the stage's, where the nodes are placed and
    // moved.
    const Vec2 from = stage->convertToNodeSpace(Director::getInstance()->getWinSize().toVec2() * kBadgePlace);
    const Vec2 to = stage->convertToNodeSpace(launcher);
    showBadge(count, stage, from);
    for (int ball = 0; ball < count; ++ball) {
        launchTrail(flight(ball, count, from, to), stage, from);
        launchBall(
            flight(ball, count, from, to), stage, from, ball == count - 1 ? onArrival : [] {});
    }
}
