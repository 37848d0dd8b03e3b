/*
 * Answers the game's requests to show a dialog, open a page or write a mail with the means of a
 * desktop. Page and mail requests end in the table's own openURL method, which hands the address
 * to the desktop. Dialogs are put off with answerLater, so the request has returned before a
 * message box appears. System pages without a counterpart get fixed answers or do nothing.
 */
#include <cstdlib>

#include "base/Strings.h"
#include "engine_ext/util/UrlEncodeHelper.h"
#include "host/Desktop.h"
#include "host/Methods.h"
#include "host/PackText.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/CallNative.h"

namespace host {
namespace {

using java::kNativeUtils;
using java::kPlatform;
using Text = const std::string&;

constexpr const char* kTitle = "Bubble";
constexpr const char* kFeedbackSubject = "Bubble feedback";
/// The dialogs' texts in the string table, which speaks the player's language.
constexpr int kUpdateText = 916004;
constexpr int kUpdateButton = 916005;
constexpr int kLaterButton = 916006;
constexpr int kQuitButton = 916007;
constexpr int kRestartText = 916008;
constexpr int kCloseButton = 916009;

/// Through the table, so that tests see what would be opened.
bool open(Text url) {
    // An empty address counts as not opened and makes no call, which is what lets the callers
    // below try their fallback.
    return !url.empty() && java::kEngineHelper.call<bool>("openURL", url);
}

/// A desktop has no app store, so the maker's web site stands in for its pages.
void openWebSite() {
    open(TarvennAppConfig::getInstance()->getWebSite());
}

/// The game's page for ratings, or the web site when the pack names none.
void openRatingPage() {
    if (!open(TarvennAppConfig::getInstance()->getServiceAddress("rating_page"))) openWebSite();
}

void openStorePage(Text target) {
    if (!open(target)) openWebSite();
}

void composeMail(Text address, Text subject, Text body) {
    // A plus sign in a mailto address stands for itself, so a space has to travel as %20 or the
    // mail would show pluses between its words.
    const auto escaped = [](Text text) { return base::replaceAll(UrlEncodeHelper::url_encode(text), "+", "%20"); };
    // The escaped at sign is put back in the address alone: a%40b becomes a@b, while one in the
    // subject or the body stays escaped.
    open("mailto:" + base::replaceAll(escaped(address), "%40", "@") + "?subject=" + escaped(subject) +
         "&body=" + escaped(body));
}

void offerUpdate(Text target, bool isForce) {
    // The target is captured by copy, because the caller's string may be gone by the time the
    // dialog opens.
    answerLater([target, isForce] {
        const auto pressed =
            desktop::showMessage(kTitle, packText(kUpdateText, "A new version is available."),
                                 {packText(kUpdateButton, "Update"),
                                  isForce ? packText(kQuitButton, "Quit") : packText(kLaterButton, "Later")});
        // Button 0 is the update. An empty answer matches neither test. When the update is forced,
        // pressing either button quits, so button 0 first opens the store page and then ends the
        // game.
        if (pressed == 0) openStorePage(target);
        if (pressed && isForce) desktop::quit();
    });
}

void defineDialogs(JavaTable& table) {
    table.define(kPlatform, "showDialog", [](Text title, Text message, const java::Strings& buttons) {
        // Title, message and buttons are copied into the later call. Without a pressed button no
        // callback is sent.
        answerLater([=] {
            if (const auto pressed = desktop::showMessage(title, message, buttons))
                CallNative::nativeDialogCallBack(*pressed);
        });
    });
    table.define(kPlatform, "showUpdateGameDialog", offerUpdate);
    table.define(kPlatform, "forceUpdateGame", [](Text target) { offerUpdate(target, true); });
    table.define(kPlatform, "restartApplication", [](int) {
        answerLater([] {
            desktop::showMessage(kTitle, packText(kRestartText, "The game has to close. Please start it again."),
                                 {packText(kCloseButton, "Close")});
            // Quits whatever showMessage returned.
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
    // The empty optional still carries its type, so the method is registered as returning a string
    // and answers null.
    table.defineConstant(kPlatform, "getAutoStartGuideText", std::optional<std::string>());
}

/// The program named for opening addresses, if any.
std::string openerOf(const DesktopOptions& options) {
    // The option wins over the environment. A variable that is not set gives a null pointer, which
    // must not reach the std::string.
    if (!options.opener.empty()) return options.opener;
    const char* fromEnvironment = std::getenv("BUBBLE_OPENER");
    return fromEnvironment ? fromEnvironment : "";
}

}  // namespace

void definePageMethods(JavaTable& table, const DesktopOptions& options) {
    defineDialogs(table);
    defineSystemPages(table);

    // The opener is worked out once, at this definition; a later change to the environment has no
    // effect.
    table.define(java::kEngineHelper, "openURL",
                 [opener = openerOf(options)](Text url) { return desktop::openUrl(url, opener); });
    for (const char* method : {"showMarket", "showMarketForTarvenn"}) table.define(kPlatform, method, openStorePage);
    table.define(kPlatform, "showSelfMarket", openWebSite);
    table.define(kPlatform, "showEvaluate", openRatingPage);
    for (const char* method : {"ShowMoreApp", "ShowAdDeclare", "ShowOtherShare"})
        table.define(kNativeUtils, method, openWebSite);
    table.define(kPlatform, "sendMail", composeMail);
    // With no address there is nobody to write to, so no composer opens.
    table.define(kNativeUtils, "SendEmail", [] {
        const std::string address = TarvennAppConfig::getInstance()->getServiceAddress("feedback_mail");
        if (!address.empty()) composeMail(address, kFeedbackSubject, "");
    });
}

}  // namespace host
