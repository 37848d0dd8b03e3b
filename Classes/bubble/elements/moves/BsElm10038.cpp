#include "bubble/elements/moves/BsElm10038.h"

#include "bubble/elements/moves/MoveCounter.h"

using enum BsEventType;

BsEventReturn BsElm10038::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == Explode || type == Collision) {
        elements::addMoves(*game(), {{"gird_idx", element()->getGridIndex()}, {"delta_count", kBonus}});
        answer.destroy = true;
    }
    // It follows its bubble when the board moves it, and dies with it, or another would come to share its cell.
    processDefaults({Drop, Dead, SetGrid}, type, time, data, answer);
    return answer;
}
