/*
 * Shows five stars and, by how many are lit, offers one of two answers: the e-mail for one to
 * four, the rating flow for five. Either answer is remembered through EvaluateModule and ends the
 * prompt. The close button ends it without storing an answer, so the prompt can come again at a
 * later level.
 */
#include "bubble/HomeUI/rating/EvaluateUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "bubble/HomeUI/rating/EvaluateModule.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "tarvenn_sdk/TarVennClass/platform/NativeUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

bool EvaluateUI::init() {
    if (!initWithScene("通用_评价界面_五星")) return false;
    // The prompt's way out: the stars and the answers are for the players who want them.
    _scene->requireOutlet<engine::Control>("btnClose");
    _scene->bindControlSelector(this, "btnClose", &EvaluateUI::_onCloseClick);
    _scene->bindControlSelector(this, "btn_email", &EvaluateUI::_onClickEmail);
    _scene->bindControlSelector(this, "btn_rate", &EvaluateUI::_onClickRate);
    for (int i = 0; i < kStars; ++i) {
        const std::string name = fmt::format("star_{}", i);
        _starButtons[i] = _scene->getOutletByName(name);
        _scene->bindControlSelector(this, name, &EvaluateUI::_onClickStar);
    }
    _refreshStart(0);
    return true;
}

void EvaluateUI::show(const Action& closeAction) {
    playOpenSound();
    enter("进入", closeAction);
}

void EvaluateUI::hide() {
    // The close action or the removal may release the last reference, and unlike `leave` this does
    // both at once, without waiting for the timeline.
    const engine::RefPtr keepAlive(this);
    _scene->playAnim("退出");
    runCloseAction();
    removeFromParent();
}

void EvaluateUI::_onClickStar(engine::Ref* sender, EventType) {
    const auto star = std::ranges::find(_starButtons, sender);
    // The third button has index 2 and gives 3 stars; a sender that is not among the buttons gives
    // 0.
    _refreshStart(star == _starButtons.end() ? 0 : static_cast<int>(star - _starButtons.begin()) + 1);
}

void EvaluateUI::_refreshStart(int stars) {
    for (int i = 0; i < kStars; ++i) _scene->setOutletVisible(fmt::format("star_{}_on", i), i < stars);
    // With 0 stars both answers stay hidden, as at the start.
    _scene->setOutletVisible("btn_email", stars > 0 && stars < kStars);
    _scene->setOutletVisible("btn_rate", stars == kStars);
}

void EvaluateUI::_onClickEmail(engine::Ref*, EventType) {
    _answer(NativeUtils::sendEmail);
}

void EvaluateUI::_onClickRate(engine::Ref*, EventType) {
    _answer(TarvennPlatform::showEvaluate);
}

void EvaluateUI::_answer(void (*open)()) {
    CoreFunc::playBtnEfx();
    open();
    // Stored before `hide` runs the close action, which thus already finds the prompt answered.
    EvaluateModule::getInstance()->setIsShow(true);
    hide();
}
