/*
 * An explosion or match is stopped at the dome as it breaks; a collision breaks it too, but isn't
 * stopped.
 */
#include "bubble/elements/obstacles/BsElm00047.h"

BsEventReturn BsElm00047::processEvent(BsEventType type, float time, const BsValue& data) {
    using enum BsEventType;
    BsEventReturn answer;
    answer.stop = type == Explode || type == MatchColor;
    answer.destroy = answer.stop || type == Collision;
    processDefaults({Drop, Dead, SetGrid}, type, time, data, answer);
    return answer;
}
