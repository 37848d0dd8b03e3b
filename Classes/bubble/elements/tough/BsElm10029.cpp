/*
 * Wears down by one hit point per neighbouring group and reports what is left to the view.
 */
#include "bubble/elements/tough/BsElm10029.h"

using enum BsEventType;

BsEventReturn BsElm10029::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == Explode || type == HangGroup) {
        // Zeroed before the report, so the view sees none left however worn it was.
        _hitPoints = 0;
        reportBlood(answer, _hitPoints);
        if (type == HangGroup) selfBlast(time, answer);
        answer.destroy = true;
    }
    if (type == NeighborMatchColor) _wear(data, answer);
    processDefaults({Drop, Dead, SetGrid}, type, time, data, answer);
    return answer;
}

void BsElm10029::_wear(const BsValue& data, BsEventReturn& answer) {
    // A matchId counts once: ids 7, 7 and 9 leave 1, 1 and 0 points.
    if (!_wornBy.insert(data.as<BSE_NeighborMatchColor_Data>().matchId).second) return;
    reportBlood(answer, --_hitPoints);
    answer.destroy = _hitPoints < 1;
}
