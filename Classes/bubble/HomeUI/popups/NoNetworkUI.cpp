#include "bubble/HomeUI/popups/NoNetworkUI.h"

bool NoNetworkUI::init() {
    if (!initWithScene("通用_提示_无网络")) return false;
    _scene->bindControlSelector(this, "btnClose", &NoNetworkUI::_onCloseClick);
    _scene->playAnim("进入");
    return true;
}
