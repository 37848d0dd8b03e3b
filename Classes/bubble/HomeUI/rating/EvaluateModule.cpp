/*
 * Picks the levels after which the rating prompt may show, and keeps the player's answer in the
 * user defaults, so that it outlasts the session.
 */
#include "bubble/HomeUI/rating/EvaluateModule.h"

#include "bubble/HomeUI/rating/EvaluateUI.h"
#include "engine/core/UserDefault.h"

namespace {

constexpr char kAnsweredKey[] = "UserData_EvaluateLayerShow";
constexpr int kLevelsBetweenPrompts = 14;

}  // namespace

EvaluateModule* EvaluateModule::getInstance() {
    static EvaluateModule instance;
    return &instance;
}

bool EvaluateModule::isCanShow(int level) const {
    // Levels 14 and 28 pass and 15 does not. Level 0 needs the first test, since 0 % 14 is 0 as
    // well.
    return level >= 1 && level % kLevelsBetweenPrompts == 0 &&
           !engine::UserDefault::getInstance()->getBoolForKey(kAnsweredKey);
}

void EvaluateModule::setIsShow(bool answered) {
    engine::UserDefault::getInstance()->setBoolForKey(kAnsweredKey, answered);
}

void EvaluateModule::showEvaluateTips(const std::function<void()>& closeAction) {
    // A prompt that cannot be built is left out, and what waits for it goes on.
    if (EvaluateUI* prompt = EvaluateUI::create()) return prompt->show(closeAction);
    if (closeAction) closeAction();
}
