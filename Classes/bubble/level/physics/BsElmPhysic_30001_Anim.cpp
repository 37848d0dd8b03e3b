/*
 * Shows a cub that idles, fidgets on a random timer and leaves when its element is destroyed.
 * Binding picks the scene and starts the tick; the destroying event stops the tick, passes the
 * cub's cell, scale and kind to the level, then removes the node.
 */
#include "bubble/level/physics/BsElmPhysic_30001_Anim.h"

#include <fmt/format.h>

#include <cstdlib>

#include "bubble/level/physics/BsElmPhysic_30001.h"
#include "bubble/level/physics/TableTilt.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

namespace {

constexpr const char* kTickKey = "___up_key__";
constexpr int kCubKinds = 3;

float secondsUntilFidget() {
    // Gives 5 to 15 seconds; a draw halfway through the range gives 10. Adding 1.0 makes the sum a
    // double, which keeps `RAND_MAX + 1` from overflowing an int.
    return static_cast<float>(5 + 10 * (std::rand() / (RAND_MAX + 1.0)));
}

}  // namespace

void BsElmPhysic_30001_Anim::onElementBinded(BsElementObj* element) {
    const std::string area =
        requiredValue(element->getInitParams().initialParams, BsElmPhysic_30001::kAreaParam).asString();
    // The count is shared by all cubs, so the kinds take turns: 2, 3, 1, then 2 again.
    static int boundCount = 0;
    _effectIndex = ++boundCount % kCubKinds + 1;

    _scene = QCoreLayer::Layer(fmt::format("elm_30001_{}", _effectIndex));
    // Without its scene the cub is left out; it falls all the same.
    if (!_scene) return;
    addChild(_scene);
    // An area with an unknown name gets the three-cell picture.
    const bool threeBlocks = area != BsElmPhysic_30001::kSevenCells;
    for (const auto& [outlet, shown] : {std::pair("area_3", threeBlocks), {"area_7", !threeBlocks}}) {
        if (Node* picture = _scene->getOutletByName(outlet)) {
            picture->setVisible(shown);
            faceCamera(picture);
        }
    }
    _playIdle();
    _idleTimer = secondsUntilFidget();
    schedule(kTickKey, [this](float dt) { _tick(dt); });
}

void BsElmPhysic_30001_Anim::_playIdle() {
    _scene->playAnim(fmt::format("待机{}", std::rand() % 2 + 1));
}

void BsElmPhysic_30001_Anim::_tick(float dt) {
    _idleTimer -= dt;
    if (_idleTimer > 0) return;
    _idleTimer = secondsUntilFidget();
    // The callback returns to one of the two idle timelines after the fidget.
    _scene->playAnim("待机3", [this] { _playIdle(); });
}

void BsElmPhysic_30001_Anim::onEventResponsed(BsElementObj* element, BsEventType, float, const BsValue&,
                                              const BsEventReturn& answer) {
    if (!answer.destroy) return;
    // Stops the timer so that no fidget starts on a cub that is leaving.
    unschedule(kTickKey);
    board()->getGameDelegate()->invokeMethod("panda_addTarget", BsValueMap{{"grid_idx", element->getGridIndex()},
                                                                           {"w_scale", CoreFunc::getWorldScale(this)},
                                                                           {"efx_idx", _effectIndex}});
    CoreFunc::delayNodeFunction([this] { removeFromParent(); }, this, 0);
}
