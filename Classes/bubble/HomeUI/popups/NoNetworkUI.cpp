#include "bubble/HomeUI/popups/NoNetworkUI.h"

#include "bubble/app/BsGameMgr.h"

bool NoNetworkUI::init() {
    if (!initWithScene("通用_提示_无网络")) return false;
    // Its only way out: without it the notice would hold every touch for good.
    _scene->requireOutlet<engine::Control>("btnClose");
    _scene->bindControlSelector(this, "btnClose", &NoNetworkUI::_onCloseClick);
    _scene->playAnim("进入");
    return true;
}

void NoNetworkUI::popUp() {
    if (NoNetworkUI* notice = create()) BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(notice);
}
