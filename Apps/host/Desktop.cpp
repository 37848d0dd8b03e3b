#include "host/Desktop.h"

#include <SDL.h>

#include <algorithm>

#include "base/Log.h"

namespace host::desktop {
namespace {

bool hasScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

}  // namespace

std::string resolution() {
    SDL_DisplayMode mode{};
    if (!hasScreen() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return "640x1136";
    return fmt::format("{}x{}", mode.w, mode.h);
}

std::optional<int> showMessage(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons) {
    std::vector<SDL_MessageBoxButtonData> choices;
    for (const std::string& label : buttons)
        choices.push_back({.buttonid = static_cast<int>(choices.size()), .text = label.c_str()});
    const SDL_MessageBoxData box{.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 .title = title.c_str(),
                                 .message = message.c_str(),
                                 .numbuttons = static_cast<int>(choices.size()),
                                 .buttons = choices.data()};
    int pressed = -1;
    if (hasScreen() && SDL_ShowMessageBox(&box, &pressed) == 0) return pressed < 0 ? box.numbuttons - 1 : pressed;
    base::logWarning("{}: {}", title, message);
    return std::nullopt;
}

bool openUrl(const std::string& url) {
    constexpr std::string_view kSchemes[] = {"https://", "http://", "mailto:"};
    if (std::ranges::none_of(kSchemes, [&](std::string_view scheme) { return url.starts_with(scheme); })) return false;
    return hasScreen() && SDL_OpenURL(url.c_str()) == 0;
}

void quit() {
    SDL_Event event{.type = SDL_QUIT};
    if (hasScreen()) SDL_PushEvent(&event);
}

}  // namespace host::desktop
