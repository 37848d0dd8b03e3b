#include "bubble/elements/transformers/BsElm10018.h"

#include "bubble/board/BsKind.h"
#include "bubble/elements/moves/BsElm10020.h"

using enum BsEventType;

BsEventReturn BsElm10018::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    // An explosion carries no neighbour's colour: it only destroys the bubble.
    answer.destroy = type == Explode;
    if (type == NeighborMatchColor) {
        addElement(answer, newElementHere(BsKind::kNormal, neighbourColor(data)));
        addElement(answer, newElementHere(BsElm10020::kKind, {}, BsElm10020::kMinusThree));
        answer.destroy = true;
    }
    // It follows its bubble when the board moves it, or another would come to share its cell.
    processDefaults({Drop, Dead, SetGrid}, type, time, data, answer);
    return answer;
}
