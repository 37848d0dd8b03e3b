/*
 * Puts three new bubbles, each holding one butterfly, on the bomb's own cell, and explodes them at
 * the moment the bomb goes off. The new bubbles enter the answer ahead of the skill that targets
 * them.
 */
#include "bubble/elements/bombs/BsElm00037.h"

#include "bubble/elements/winged/BsElm00050.h"

namespace {

constexpr int kButterflyCount = 3;

}  // namespace

void BsElm00037::goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) {
    std::vector<BsEvent> releases;
    for (int i = 0; i < kButterflyCount; ++i) {
        const BsElementCreateParams butterfly = newElement(BsElm00050::kKind, element()->getGridIndex());
        // Drawn here because the new bubble and its explode event must name the same id.
        const int bubbleId = board()->createInstanceId();
        answer.add(BSR_NewBubble_Data{bubbleId, {butterfly}});
        releases.emplace_back(bubbleId, time, BSE_Explode_Data{});
    }
    // Its explosions all carry an empty map, that of the shot too.
    if (type == BsEventType::Collision)
        releases.emplace_back(data.as<BSE_Collision_Data>().bubbleId, time, BSE_Explode_Data{});
    answer.add(BSR_NewSkills_Data{board()->createInstanceId(), std::move(releases)});
}
