/*
 * Shows the chains through one scene whose timelines come from `BsElm00054_Anim`, and refreshes
 * the bubble mark at binding, on skin changes and on each event.
 */
#include "bubble/level/physics/BsElmPhysic_00054_Anim.h"

#include "bubble/elements/obstacles/BsElm00054_Anim.h"
#include "bubble/level/physics/TableTilt.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

void BsElmPhysic_00054_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    // Without its scene the obstacle is left out of the picture; it still holds its place on the table.
    if (QCoreLayer* look = loadScene("elm_54")) faceCamera(look);
    playTimeline(BsElm00054_Anim::getIdleTimeline(*element));
    showBubbleMark();
}

void BsElmPhysic_00054_Anim::onSkinsChanged() {
    showBubbleMark();
}

void BsElmPhysic_00054_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                              const BsEventReturn& answer) {
    showBubbleMark();
    if (answer.destroy) {
        _playBreak();
        // Hides only the scene, not this node, after the break effect has been started.
        if (scene()) scene()->setVisible(false);
    } else if (type == BsEventType::MatchColor || type == BsEventType::Explode) {
        _playBreak();
        // A hit may have no timeline; the break effect and its sound play all the same.
        if (const char* timeline = BsElm00054_Anim::getHitTimeline(answer)) playTimeline(timeline);
    }
}

void BsElmPhysic_00054_Anim::_playBreak() {
    playLocalEffect("ef_elm_54", "爆炸");
    playSound("Ball_chain_break");
}
