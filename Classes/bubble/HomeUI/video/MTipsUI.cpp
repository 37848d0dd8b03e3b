/*
 * Builds a panel from a scene and passes its button presses on to replaceable callbacks. The
 * scene's selector names resolve to the option methods, which call `_choose` with an index from 0
 * to 2; an option that is not set ignores the press.
 */
#include "bubble/HomeUI/video/MTipsUI.h"

#include "base/Log.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/QCoreHelper.h"

MTipsUI* MTipsUI::popUp(const std::string& sceneName, std::string_view wayOut, std::string_view exit) {
    // The checks run before the panel joins the prompt layer, so a rejected one is never put on
    // screen.
    auto* panel = QCoreLayer::buildOrLeaveOut([&] {
        QCoreLayer* root = QCoreLayer::Layer(sceneName, QCoreHelper::getNodeLoaderLibrary());
        auto* tips = dynamic_cast<MTipsUI*>(root);
        if (!tips && root) base::logError("The root of the scene '{}' is no MTipsUI", sceneName);
        if (tips) tips->requireControl(wayOut);
        if (tips) tips->requireTimeline(exit);
        return tips;
    });
    if (!panel) return nullptr;
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(panel);
    return panel;
}

sandove::ControlSelector MTipsUI::onResolveVUZControlSelector(engine::Ref* target, const std::string& name) {
    // Selectors aimed at another target are not resolved here, even under the same name.
    if (target != this) return nullptr;
    if (name == "option1Click") return sandove::asSelector(&MTipsUI::option1Click);
    if (name == "option2Click") return sandove::asSelector(&MTipsUI::option2Click);
    if (name == "option3Click") return sandove::asSelector(&MTipsUI::option3Click);
    return nullptr;
}

void MTipsUI::_choose(size_t option, engine::Ref* sender, engine::Control::EventType event) {
    // A copy, as the option may replace itself.
    if (const Option chosen = _options[option]) chosen(sender, event);
}
