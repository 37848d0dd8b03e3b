#include "host/Desktop.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fmt/ranges.h>

#include "base/Log.h"

namespace host::desktop {
namespace {

bool hasScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

/// Starts the program with one argument, never through a shell, and reaps it when it ends without waiting for it: a
/// browser may stay in the foreground for as long as it is open.
bool runApart(const std::string& program, const std::string& argument) {
    std::string name = program;
    std::string value = argument;
    char* const arguments[] = {name.data(), value.data(), nullptr};
    pid_t child = 0;
    if (const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ); error != 0) {
        base::logWarning("Cannot start {}: {}", program, std::strerror(error));
        return false;
    }
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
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
    base::logWarning("{}: {} [{}]", title, message, fmt::join(buttons, " | "));
    return std::nullopt;
}

bool openUrl(const std::string& url, const std::string& opener) {
    constexpr std::string_view kSchemes[] = {"https://", "http://", "mailto:"};
    constexpr const char* kDesktopOpener = "xdg-open";
    if (std::ranges::none_of(kSchemes, [&](std::string_view scheme) { return url.starts_with(scheme); })) return false;
    if (!opener.empty()) return runApart(opener, url);
    return hasScreen() && runApart(kDesktopOpener, url);
}

void quit() {
    SDL_Event event{.type = SDL_QUIT};
    if (hasScreen()) SDL_PushEvent(&event);
}

}  // namespace host::desktop
