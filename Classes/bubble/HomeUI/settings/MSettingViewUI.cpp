#include "bubble/HomeUI/settings/MSettingViewUI.h"

#include "base/Utf8.h"
#include "bubble/HomeUI/rating/EvaluateUI.h"
#include "bubble/HomeUI/settings/SettingModule.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/ToastUI.h"
#include "engine/core/UserDefault.h"
#include "engine/text/Label.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/platform/NativeUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

/// The first `count` characters of a UTF-8 text (the whole text when it is shorter), where a cut by bytes would split
/// a character that a stored id may hold. A byte that is no part of a whole character, as a damaged store may hold,
/// counts as one and shows as the replacement character, so that the label is given whole characters only.
std::string leadingCharacters(const std::string& text, size_t count) {
    const std::u32string characters = base::utf8::toUtf32Lossy(text);
    return *base::utf8::fromUtf32(std::u32string_view(characters).substr(0, count));
}

}  // namespace

bool MSettingViewUI::init() {
    if (!initPanel("关卡外_设置界面", "btnClose")) return false;
    _scene->setOutletVisible("btn_privacy", TarvennSdk::getInstance()->isPrivacySettingsButtonEnabled());
    _scene->bindControlSelector(this, "btn_rate", &MSettingViewUI::onEvaluateClick);
    _scene->bindControlSelector(this, "btn_contact", &MSettingViewUI::onEmailClick);
    _scene->bindControlSelector(this, "btn_privacy", &MSettingViewUI::onPrivacyClick);
    _scene->bindControlSelector(this, "btn_debug", &MSettingViewUI::onClickDebug);
    return true;
}

void MSettingViewUI::refreshState() {
    SettingsPanel::refreshState();
    _scene->setOutletVisible("vibrate_mark", !SettingModule::getInstance()->getVibrateEnable());
}

void MSettingViewUI::open(const Action& done) {
    constexpr size_t kShownIdLength = 7;
    refreshState();
    playOpenSound();
    _closeAction = done;
    _scene->playAnim("进入");
    const std::string id = TarvennFile::getInstance()->getRandomUUID();
    _scene->setOutletText("lbl_device_id", leadingCharacters(id, kShownIdLength) + "...");
}

void MSettingViewUI::close() {
    runCloseAction();
    leave("退出");
}

void MSettingViewUI::onEvaluateClick(engine::Ref*, EventType) {
    CoreFunc::playBtnEfx();
    if (EvaluateUI* prompt = EvaluateUI::create()) prompt->show(nullptr);
}

void MSettingViewUI::onEmailClick(engine::Ref*, EventType) {
    NativeUtils::sendEmail();
}

void MSettingViewUI::onPrivacyClick(engine::Ref*, EventType) {
    TarvennSdk::getInstance()->showGDPRPrivacySettings();
}

void MSettingViewUI::onClickDebug(engine::Ref*, EventType) {
    static int taps = 0;
    if (++taps != kDebugUnlockTaps) return;
    auto* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey(CoreFunc::kLogSwitchKey, !settings->getBoolForKey(CoreFunc::kLogSwitchKey));
    ToastUI::getInstance()->show("GM status changed");
}
