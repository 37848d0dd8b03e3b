/*
 * Counts the hits that iron chains take for their bubble. Explosions and matches share one
 * counter, and a match is also reported to the game with its colour and cell.
 */
#include "bubble/elements/obstacles/BsElm00054.h"

namespace {

constexpr char kLayers[] = "血量";
constexpr char kBoosterMark[] = "标记x";

}  // namespace

void BsElm00054::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    _layers = element->getAttribute(kLayers).asInt();
}

BsEventReturn BsElm00054::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == BsEventType::Explode) {
        _hit(data.asValueMap(), answer);
    } else if (type == BsEventType::MatchColor) {
        const auto match = data.as<BSE_MatchColor_Data>();
        _hit(match.params, answer);
        game()->invokeMethod(
            "func_onIronChainBloodDrop",
            BsValueMap{{"color", match.color}, {"blood_drop", 1}, {"grid_index", element()->getGridIndex()}});
    } else {
        processBodyDefaults(type, time, data, answer);
    }
    return answer;
}

// With 2 layers a plain hit leaves 1, and the next leaves 0 and destroys the chains. Both are
// stopped, so the last layer still shields the bubble; only a booster's hit goes on to it.
void BsElm00054::_hit(const BsValueMap& options, BsEventReturn& answer) {
    answer.add(BSR_UpdateAttribs_Data{{{kLayers, --_layers}}});
    const bool booster = options.contains(kBoosterMark);
    if (booster) _layers = 0;
    answer.customAnimation.params["blood"] = _layers;
    answer.stop = !booster;
    answer.destroy = _layers <= 0;
}
