#include "host/Desktop.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <thread>

#include <fmt/ranges.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/text/BidiText.h"

namespace host::desktop {
namespace {

/// What the shaper leaves where a letter went into a ligature.
constexpr char32_t kJoinedLetter = 0xFEFF;

bool hasScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

/// With no window of its own to belong to, the box may be one that lays out text itself, as a desktop toolkit's does.
/// The box of an X11 window is drawn by SDL, letter by letter as the letters come.
bool drawsLetterByLetter(SDL_Window* owner) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return owner && driver && std::string_view(driver) == "x11";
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

/// The pressed button, or nothing when the box could not be shown. The title is left as it is, since the window manager
/// draws it.
std::optional<int> showBox(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons) {
    SDL_Window* const owner = SDL_GL_GetCurrentWindow();
    const auto forBox = [ordered = drawsLetterByLetter(owner)](const std::string& text) {
        return ordered ? inBoxOrder(text) : text;
    };
    const std::string boxMessage = forBox(message);
    std::vector<std::string> labels;
    std::ranges::transform(buttons, std::back_inserter(labels), forBox);
    std::vector<SDL_MessageBoxButtonData> choices;
    for (const std::string& label : labels)
        choices.push_back({.buttonid = static_cast<int>(choices.size()), .text = label.c_str()});
    const SDL_MessageBoxData box{.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 .window = owner,
                                 .title = title.c_str(),
                                 .message = boxMessage.c_str(),
                                 .numbuttons = static_cast<int>(choices.size()),
                                 .buttons = choices.data()};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return std::nullopt;
    return pressed < 0 ? box.numbuttons - 1 : pressed;
}

}  // namespace

std::string resolution() {
    SDL_DisplayMode mode{};
    if (!hasScreen() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return "640x1136";
    return fmt::format("{}x{}", mode.w, mode.h);
}

std::string inBoxOrder(std::string_view text) {
    const engine::BidiText bidi(base::utf8::toUtf32Lossy(text), engine::BidiText::Direction::Auto);
    const std::u32string& shaped = bidi.getShaped();
    std::string ordered;
    std::vector<size_t> line;
    for (size_t begin = 0; begin <= shaped.size();) {
        const size_t end = std::min(shaped.find(U'\n', begin), shaped.size());
        line.resize(end - begin);
        std::iota(line.begin(), line.end(), begin);
        bidi.toVisualOrder(line);
        for (const size_t index : line)
            if (shaped[index] != kJoinedLetter) base::utf8::append(ordered, shaped[index]);
        if (end < shaped.size()) ordered += '\n';
        begin = end + 1;
    }
    return ordered;
}

std::optional<int> showMessage(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons) {
    if (hasScreen())
        if (const auto pressed = showBox(title, message, buttons)) return pressed;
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
