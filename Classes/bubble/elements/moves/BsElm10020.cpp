#include "bubble/elements/moves/BsElm10020.h"

#include "bubble/elements/moves/MoveCounter.h"

using enum BsEventType;

int BsElm10020::deltaOf(std::string_view style) {
    if (style == kMinusThree) return -3;
    if (style == kPlusThree) return 3;
    if (style == kPlusFive) return 5;
    if (style == kPlusOne) return 1;
    return 0;
}

void BsElm10020::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    // A piece without a style is worth nothing, as one with an unknown style.
    _delta = deltaOf(optionalValue(params, kStyle).asString());
}

BsEventReturn BsElm10020::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == Explode || type == MatchColor) {
        answer.add(BSR_BubbleAndGrid_Data{true});
        answer.add(BSR_Timer_Data{kTimer, time + kFlight});
        answer.customAnimation.duration = kFlight;
        _triggered = true;
    } else if (type == Timer && data.as<BSE_Timer_Data>().name == kTimer) {
        elements::addMoves(*game(), {{"delta_count", _delta}});
        answer.destroy = true;
    } else if (!_triggered) {
        // On its bubble it goes as every cover does: with a bubble that dies or loses its main element, it goes too,
        // and leaves no bubble of a lone cover in a cell that another will enter.
        processDefaults({Drop, Dead, AttribsChanged, SetGrid}, type, time, data, answer);
    }
    return answer;
}
