/*
 * Turns a list of prop codes into calls to SkillsGenerator. The layer kept by init() is used later
 * without a check, so init() fails on null. Butterflies carry `done` on to the generator; the
 * rainbow does not use it.
 */
#include "bubble/SkillsModule/SuperPropsGameStart.h"

#include "bubble/SkillsModule/SkillsGenerator.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/level/BsGameLayer.h"

namespace {

/// Where the butterflies take off, on the screen of the design.
constexpr engine::Vec2 kButterflyStart{320, 620};

}  // namespace

bool SuperPropsGameStart::init(BsGameLayer* layer) {
    _layer = layer;
    return layer && Node::init();
}

void SuperPropsGameStart::applyProps(const std::vector<int>& props, const std::function<void()>& done) {
    bool butterflies = false;
    for (const int prop : props) {
        if (prop == kRainbow) {
            _createRainbow(done);
        } else if (prop == kButterflies) {
            _createButterfly(done);
            butterflies = true;
        }
    }
    // An empty list or {2} sends no butterflies, so `done` must run here or the caller would hear
    // nothing.
    if (!butterflies && done) done();
}

void SuperPropsGameStart::_createRainbow(const std::function<void()>&) {
    const int slot = SkillsGenerator::getRainbowSlot(_layer);
    // A negative slot means no place in the queue, and the rainbow is dropped.
    if (slot >= 0) SkillsGenerator::createRainbow(_layer, slot);
}

void SuperPropsGameStart::_createButterfly(const std::function<void()>& done) {
    const auto* props = SuperPropsModule::getInstance();
    const int count = props->isFull() ? props->getDoubleButterflyGenCount() : props->getNormalButterflyGenCount();
    SkillsGenerator::generateButterfly(count, _layer->convertToNodeSpace(kButterflyStart), _layer->getBoardLayer(),
                                       _layer, done);
}
