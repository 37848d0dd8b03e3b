/*
 * Passes MatchColor, ModifyAttribs and AttribsChanged to processDefaults and adds nothing of its
 * own.
 */
#include "bubble/elements/collectables/BsElm10004.h"

using enum BsEventType;

void BsElm10004::processOther(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) {
    processDefaults({MatchColor, ModifyAttribs, AttribsChanged}, type, time, data, answer);
}
