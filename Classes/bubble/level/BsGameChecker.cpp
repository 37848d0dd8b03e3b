#include "bubble/level/BsGameChecker.h"

#include "bubble/board/BsBoard.h"
#include "bubble/board/BsKind.h"

int BsGameChecker::getSumOfTarget() const {
    const auto isTarget = [this](const BsElementObj* element) {
        if (_levelMode == kStoryTargets) return element->getTid() == BsKind::kStoryTarget;
        return _levelMode == kClearColors && element->getAttribute(BsAttr::kColor).asInt() != 0;
    };
    int sum = 0;
    for (const BsBubbleObj* bubble : _board->getAttachedBubbles()) {
        sum += std::ranges::any_of(bubble->getElements(), isTarget);
    }
    return sum;
}

BsGameChecker::Verdict BsGameChecker::check(int movesLeft) const {
    if (_quickPlay || getSumOfTarget() == 0) return kWon;
    // No moves left, and fewer than none (a count that only damage brings below 0), both lose: a negative count
    // would otherwise play on for ever, as no shot brings it to 0.
    return movesLeft > 0 ? kPlaying : kLost;
}
