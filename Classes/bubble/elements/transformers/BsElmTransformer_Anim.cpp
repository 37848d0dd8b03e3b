/*
 * Shows a transformer from its Look alone, so a new kind needs only other values. Binding loads
 * the scene; each later answer may add a fall sound and a burst effect.
 */
#include "bubble/elements/transformers/BsElmTransformer_Anim.h"

using enum BsEventType;

void BsElmTransformer_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    if (!_look.randomIdle) {
        loadScene(_look.scene, _look.idle);
        return;
    }
    // The scene must be loaded before a random idle can be picked from it.
    loadScene(_look.scene);
    playRandomIdle(_look.idle);
}

void BsElmTransformer_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                             const BsEventReturn& answer) {
    playResultAnimation(answer);
    if (_look.fallSound) playFallSound(type);
    if ((type == Explode || type == NeighborMatchColor) && (answer.destroy || !_look.effectOnlyWhenChanged))
        playGameEffect(_look.effect, "爆炸");
}
