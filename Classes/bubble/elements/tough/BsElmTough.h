#pragma once

#include "bubble/board/BsElmBase.h"

/// What the sturdy kinds share: hit points shown by their views, and the blast on their own bubble.
class BsElmTough : public BsElmBase {
public:
    /// The view parameter: the hit points left.
    static constexpr char kBlood[] = "blood";

    /// The hit points that an answer reports; a missing report counts as none left.
    static int bloodOf(const BsEventReturn& answer) {
        const auto found = answer.customAnimation.params.find(kBlood);
        return found == answer.customAnimation.params.end() ? 0 : found->second.asInt();
    }

protected:
    static void reportBlood(BsEventReturn& answer, int hitPoints) { answer.customAnimation.params[kBlood] = hitPoints; }
    /// Explodes its own bubble at once, and goes.
    void selfBlast(float time, BsEventReturn& answer) const {
        answer.add(newSkill({element()->getBubble(), BsEventType::Explode, time}));
        answer.destroy = true;
    }
};
