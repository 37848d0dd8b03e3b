/*
 * Puts the node on its element's current cell after every event, whatever the answer says.
 */
#include "bubble/elements/winged/BsElmBat_AgentAnim.h"

void BsElmBat_AgentAnim::onEventResponsed(BsElementObj* element, BsEventType, float, const BsValue&,
                                          const BsEventReturn&) {
    setPosition(board()->getLayout()->gridToBoard(BsGrid::indexToGrid(element->getGridIndex())));
}
