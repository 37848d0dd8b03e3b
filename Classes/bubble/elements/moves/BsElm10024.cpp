#include "bubble/elements/moves/BsElm10024.h"

#include "bubble/elements/moves/MoveCounter.h"

using enum BsEventType;

BsEventReturn BsElm10024::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode;
    if (type == Round && isVisible() && isOwnRound(data)) _countDown(answer);
    // It follows its bubble when the board moves it, or another would come to share its cell.
    processDefaults({Drop, Dead, AttribsChanged, SetGrid}, type, time, data, answer);
    return answer;
}

void BsElm10024::_countDown(BsEventReturn& answer) {
    if (_counter-- <= 1) {
        _counter = kEvery;
        elements::addMoves(*game(), {{"gird_idx", element()->getGridIndex()}, {"delta_count", kTaken}});
    }
    answer.customAnimation.params[kCountdown] = _counter;
}
