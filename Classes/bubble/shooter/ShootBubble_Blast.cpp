/*
 * Shows the affected cells while aiming; on firing, it queues the bursts at once with the flight
 * time as their delay, so they start as the projectile arrives.
 */
#include "bubble/shooter/ShootBubble_Blast.h"

#include "bubble/level/widgets/GamePowerSelectHighlight.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"

using namespace engine;

ShootBubble_Blast::ShootBubble_Blast(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                                     GamePowerSelectHighlight* highlight, const char* scene, const char* releaseScene)
    : ShootBubble_Booster(boardLayer, calculator, highlight), _releaseScene(releaseScene) {
    _playArmSound();
    _sceneLayer = _addScene(this, scene, kReadyTimeline);
}

void ShootBubble_Blast::onDragAimLine(bool found, const Path&, const Vec2& landing, int, AimHintState& hint) {
    // Firing is allowed even if no landing cell was found; then nothing is highlighted.
    hint = AimHintCanFire;
    _highlight->highlightClean();
    if (found) _highlight->highlightSet(_range(landing));
}

void ShootBubble_Blast::fire(const Path& path, const Vec2& landing, int) {
    _highlight->highlightClean();
    Sequence* flight = _flightTo(path, landing);
    auto* release = CallFunc::create([this] {
        // The effect goes to the parent, because the projectile removes itself right afterwards.
        QCoreLayer* effect = _addScene(getParent(), _releaseScene);
        effect->setPosition(getPosition());
        effect->playAnim(kReleaseTimeline, {}, true);
    });
    runAction(Sequence::create(flight, release, RemoveSelf::create()));
    _makeBigBomb(landing, flight->getDuration());
    _holdRound(flight->getDuration());
}
