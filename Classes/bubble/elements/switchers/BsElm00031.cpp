/*
 * Keeps one colour, which custom events named "mirror" replace, and answers colour matches with
 * it.
 */
#include "bubble/elements/switchers/BsElm00031.h"

using enum BsEventType;

// Empty for any other event name. The view calls this too, so both sides read an announcement
// alike.
std::optional<int> BsElm00031::announcedColor(const BsValue& data) {
    const auto call = data.as<BSE_Custom_Data>();
    if (call.name != "mirror") return std::nullopt;
    return optionalValue(call.params, "color").asInt();
}

BsEventReturn BsElm00031::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case Custom:
            if (const auto color = announcedColor(data)) {
                // MatchColor tests the member while the attribute carries the same value outward,
                // so the two must change together.
                _color = *color;
                answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kColor, _color}}});
            }
            break;
        case Explode: answer.destroy = true; break;
        case MatchColor: def_ProcessEvent_MatchColor(_color, time, data, answer); break;
        case ModifyAttribs: modifyAttribsButColor(data, answer); break;
        default: processBodyDefaults(type, time, data, answer);
    }
    return answer;
}
