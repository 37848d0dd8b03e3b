#include "engine/actions/Actions.h"
#include "engine/render/GLView.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/Figure.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kGroupSize = 10;

/// Shows a new scene of `count` nodes from `make`, in groups.
Scene* showScene(int count, const std::function<Node*()>& make) {
    Scene* scene = Scene::create();
    for (int i = 0; i < count / kGroupSize; ++i) {
        Node* group = Node::create();
        group->setPosition(static_cast<float>(i % 600), static_cast<float>(i % 1100));
        scene->addChild(group, i % 7);
        for (int j = 0; j < kGroupSize; ++j) group->addChild(make(), j % 3 - 1);
    }
    Director::getInstance()->replaceScene(scene);
    Director::getInstance()->step(kFrame);
    return scene;
}

/// How much longer `work` takes in a scene of 10,000 nodes than in one of 1,000, a busy level. Both outgrow a core's
/// first-level cache; a smaller scene fits it, and the ratio then measures the distance between the caches more than
/// the work. Where a core has a second-level cache of 2 MB, the 1,000 fit that one and the 10,000 do not.
double growth(const std::function<Node*()>& make, const std::function<void(Scene*)>& work) {
    // The scene is stepped on this thread alone, so its processor time counts, which leaves out the waits for a core.
    // The sizes do not take turns: a scene shown anew puts its nodes in the holes that the last one left, which made
    // stepping 10,000 half as slow again by the third round.
    const auto seconds = [&](int count) {
        Scene* scene = showScene(count, make);
        return bench::secondsPerCall([&] { work(scene); }, bench::Clock::Thread);
    };
    const double few = seconds(1000);
    return seconds(10000) / few;
}

void passOneFrame(Scene*) {
    Director::getInstance()->update(kFrame);
}

const bench::Figure visiting("visiting a moving scene, 10 times the nodes", bench::kLinear, [] {
    return growth(Node::create, [](Scene* scene) {
        scene->setPositionX(1 - scene->getPositionX());
        scene->visit(Renderer::getInstance(), Mat4(1), 0);
    });
});

const bench::Figure actions("stepping actions, 10 times the actions", bench::kLinear, [] {
    return growth(
        [] {
            Node* node = Node::create();
            auto* hop = EaseSineOut::create(MoveBy::create(0.3f, Vec2(0, 20)));
            node->runAction(RepeatForever::create(Sequence::create(hop, hop->reverse())));
            return node;
        },
        passOneFrame);
});

const bench::Figure shortActions("starting and ending actions, 10 times the actions", bench::kLinear, [] {
    return growth(Node::create, [](Scene* scene) {
        for (Node* group : scene->getChildren()) {
            for (Node* node : group->getChildren()) node->runAction(Show::create());
        }
        passOneFrame(scene);
    });
});

const bench::Figure timers("firing timers, 10 times the timers", bench::kLinear, [] {
    return growth(
        [] {
            Node* node = Node::create();
            node->schedule(
                "tick", [node](float dt) { node->setRotation(node->getRotation() + dt); }, 0.016f);
            node->scheduleUpdate();
            return node;
        },
        passOneFrame);
});

const bench::Figure still("allocations in 60 frames of a still scene", bench::atMost(0), [] {
    Director* director = Director::getInstance();
    director->setGLView(GLView::createOffscreen(640, 1136));
    if (!director->getGLView()) throw std::runtime_error("no GL");
    Scene* scene = showScene(200, [] { return LayerColor::create({40, 200, 90, 128}, 58, 58); });
    scene->schedule(
        "tick", [](float) {}, 0.1f);
    scene->runAction(DelayTime::create(1000));
    const ScopedListener afterDraw(Director::kAfterDrawEvent, [](CustomEvent&) {});
    const auto oneSecond = [director] {
        for (int i = 0; i < 60; ++i) director->step(kFrame);
    };
    oneSecond();
    return static_cast<double>(bench::countAllocations(oneSecond));
});

}  // namespace
