/*
 * Plays the germ's effects: one in the cell that an infection reports, and a blast when the germ
 * is destroyed by anything but a drop or a Dead event.
 */
#include "bubble/elements/spreaders/BsElm10013_Anim.h"

using enum BsEventType;

void BsElm10013_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_10013", "常态");
}

void BsElm10013_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    // _infect sets this cell once it has replaced a shot.
    if (const BsValue& cell = optionalValue(answer.customAnimation.params, "tar_grid"); !cell.isNull()) {
        game()->playEffect(board()->getLayout()->gridToBoard(BsGrid::indexToGrid(cell.asInt())), "ef_elm_10013_1",
                           "生成");
    }
    if (answer.destroy && type != Drop && type != Dead)
        playLocalEffect("ef_elm_10013", "爆炸", boardLayer()->getFixedForegroundLayer());
}
