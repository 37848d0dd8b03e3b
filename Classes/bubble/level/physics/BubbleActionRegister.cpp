/*
 * Turns the numbered animations of element logic into engine actions. Each builder reads its
 * parameters by key and returns an action that has not started yet; `init` hands the whole table
 * to the factory, which can then look a builder up by number. The builders share one signature, so
 * that the table can hold plain function pointers, and most of them need no run data.
 */
#include "bubble/level/physics/BubbleActionRegister.h"

#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsGrid.h"
#include "bubble/board/BsPaperPlaneAction.h"
#include "bubble/board/view/BsActionFactory.h"
#include "bubble/board/view/BsBoardLayerInterface.h"
#include "bubble/board/view/SceneEffect.h"
#include "bubble_sdk/Utils/ui/BsRotateAroundAction.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

using Animation = const BsActionAnimation&;
using RunData = const BsActionRunData&;

/// Seconds for a walker to go one cell.
constexpr float kWalkStep = 7.0f / 15;

float number(Animation animation, std::string_view key) {
    return requiredValue(animation.params, key).asFloat();
}

Vec2 targetOf(Animation animation) {
    return {number(animation, "tar_pos_x"), number(animation, "tar_pos_y")};
}

ActionInterval* moveAndVanish(Animation animation, RunData) {
    const float duration = number(animation, "duration");
    // The two parts follow one another, so the whole takes 1.2 times `duration`: for 1 second, 0.8
    // of moving and then 0.4 of shrinking.
    return Sequence::create(MoveTo::create(duration * 0.8f, targetOf(animation)), ScaleTo::create(duration * 0.4f, 0));
}

ActionInterval* moveSteadily(Animation animation, RunData) {
    return MoveTo::create(number(animation, "duration"), targetOf(animation));
}

ActionInterval* moveWithRunUp(Animation animation, RunData data) {
    return EaseBackIn::create(moveSteadily(animation, data));
}

ActionInterval* setOpacity(Animation animation, RunData) {
    // Takes effect at once, as the fade lasts 0 seconds. The parameter must lie between 0 and 255,
    // or the cast wraps it.
    return FadeTo::create(0, static_cast<uint8_t>(requiredValue(animation.params, "opacity").asInt()));
}

ActionInterval* orbit(Animation animation, RunData) {
    const float degrees = requiredValue(animation.params, "ccw").asBool() ? -60 : 60;
    const Vec2 center(number(animation, "x"), number(animation, "y"));
    return EaseBackIn::create(BsRotateAroundAction::create(0.5f, center, degrees));
}

ActionInterval* flyPaperPlane(Animation animation, RunData) {
    return BsPaperPlaneAction::createAction(animation.params);
}

ActionInterval* splashPaint(Animation animation, RunData data) {
    const std::string timeline = BsColorUtils::colorToName(requiredValue(animation.params, "color").asInt());
    // The splash runs when the action is played, after this builder has returned, so it captures
    // copies of the values and not the animation. The board layer is held as a bare pointer and
    // must still exist then.
    const auto splash = [timeline, position = targetOf(animation), degrees = number(animation, "rotate"),
                         boardLayer = data.boardLayer] {
        if (auto* scene = playSceneOnce("ef_elm_32_1", timeline, boardLayer->getBubbleForegroundLayer(), position)) {
            if (Node* head = scene->getOutletByName("rotate")) head->setRotation(degrees);
        }
    };
    // A sequence of a single call, to give the callback the interval type that builders return.
    return Sequence::create(ActionList{CallFunc::create(splash)});
}

ActionInterval* pop(Animation, RunData) {
    return Sequence::create(ScaleTo::create(0.15f, 1.15f), ScaleTo::create(0.15f, 1));
}

/// Each entry names a cell, and the time in steps at which the walker sets out for it.
ActionInterval* walk(Animation animation, RunData data) {
    // `freeAt` is the step at which the walker has finished its last move. For times 0, 1 and 4 it
    // sets out twice without a pause, is free at 2, waits 2 steps (about 0.93 seconds) and moves
    // again, which makes 5 steps in all. Times must rise by at least 1 from entry to entry: an
    // earlier one isn't waited for and sets `freeAt` back.
    ActionList steps;
    int freeAt = 0;
    for (const BsValue& entry : requiredValue(animation.params, "grid_array").asValueArray()) {
        const int time = entry.at("time").asInt();
        // Where the walker faces is its view's concern, but a step without it is malformed.
        static_cast<void>(entry.at("dir"));
        if (time > freeAt) steps.push_back(DelayTime::create(static_cast<float>(time - freeAt) * kWalkStep));
        const Vec2 cell = data.boardLayer->getLayout()->gridToBoard(BsGrid::indexToGrid(entry.at("grid").asInt()));
        steps.push_back(EaseSineIn::create(MoveTo::create(kWalkStep, cell)));
        freeAt = time + 1;
    }
    return Sequence::create(steps);
}

constexpr std::pair<int, ActionInterval* (*)(Animation, RunData)> kBuilders[] = {
    {2, moveAndVanish}, {3, moveWithRunUp}, {4, setOpacity},         {5, orbit}, {6, moveSteadily},
    {7, flyPaperPlane}, {8, splashPaint},   {BsActionId::kPop, pop}, {10, walk},
};

}  // namespace

BubbleActionRegister* BubbleActionRegister::getInstance() {
    static auto* instance = new BubbleActionRegister;
    return instance;
}

void BubbleActionRegister::init() {
    // The flag is set before the loop, so a repeated call registers nothing twice.
    if (std::exchange(_registered, true)) return;
    for (const auto& [id, builder] : kBuilders) BsActionFactory::getInstance()->registerCreateFunc(id, builder);
}
