#include "base/Strings.h"
#include "engine_ext/util/UrlEncodeHelper.h"
#include "host/Desktop.h"
#include "host/Methods.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/CallNative.h"

namespace host {
namespace {

using java::kNativeUtils;
using java::kPlatform;
using Text = const std::string&;

constexpr const char* kTitle = "Bubble";

/// Through the table, so that tests see what would be opened.
bool open(Text url) {
    return !url.empty() && java::kEngineHelper.call<bool>("openURL", url);
}

/// A desktop has no app store, so the maker's web site stands in for its pages.
void openWebSite() {
    open(TarvennAppConfig::getInstance()->getWebSite());
}

void openStorePage(Text target) {
    if (!open(target)) openWebSite();
}

void composeMail(Text address, Text subject, Text body) {
    const auto escaped = [](Text text) { return base::replaceAll(UrlEncodeHelper::url_encode(text), "+", "%20"); };
    open("mailto:" + base::replaceAll(escaped(address), "%40", "@") + "?subject=" + escaped(subject) +
         "&body=" + escaped(body));
}

void offerUpdate(Text target, bool isForce) {
    answerLater([target, isForce] {
        const auto pressed =
            desktop::showMessage(kTitle, "A new version is available.", {"Update", isForce ? "Quit" : "Later"});
        if (pressed == 0) openStorePage(target);
        if (pressed && isForce) desktop::quit();
    });
}

void defineDialogs(JavaTable& table) {
    table.define(kPlatform, "showDialog", [](Text title, Text message, const java::Strings& buttons) {
        answerLater([=] {
            if (const auto pressed = desktop::showMessage(title, message, buttons))
                CallNative::nativeDialogCallBack(*pressed);
        });
    });
    table.define(kPlatform, "showUpdateGameDialog", offerUpdate);
    table.define(kPlatform, "forceUpdateGame", [](Text target) { offerUpdate(target, true); });
    table.define(kPlatform, "restartApplication", [](int) {
        answerLater([] {
            desktop::showMessage(kTitle, "The game has to close. Please start it again.", {"Close"});
            desktop::quit();
        });
    });
}

/// Settings pages that only a phone has.
void defineSystemPages(JavaTable& table) {
    for (const char* method : {"isPrivacySettingsButtonEnabled", "isAutoStartPermissionNeeded"})
        table.defineConstant(kPlatform, method, false);
    for (const char* method :
         {"showPrivacySettings", "showAutoStartPermissionDialog", "openAutoStartSettings", "jumpToAppSettings"})
        table.defineIgnored(kPlatform, method);
    table.defineConstant(kPlatform, "getAutoStartGuideText", std::optional<std::string>());
}

}  // namespace

void definePageMethods(JavaTable& table) {
    defineDialogs(table);
    defineSystemPages(table);

    table.define(java::kEngineHelper, "openURL", desktop::openUrl);
    for (const char* method : {"showMarket", "showMarketForTarvenn"}) table.define(kPlatform, method, openStorePage);
    for (const char* method : {"showSelfMarket", "showEvaluate"}) table.define(kPlatform, method, openWebSite);
    for (const char* method : {"ShowMoreApp", "ShowAdDeclare", "ShowOtherShare"})
        table.define(kNativeUtils, method, openWebSite);
    table.define(kPlatform, "sendMail", composeMail);
    table.define(kNativeUtils, "SendEmail", [] {
        composeMail(TarvennAppConfig::getInstance()->getServiceAddress("feedback_mail"), "Bubble feedback", "");
    });
}

}  // namespace host
