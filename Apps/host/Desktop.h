#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What the Java part needs of the user's desktop. With no window on a real screen, nothing here shows or opens
/// anything. Main thread only.
namespace host::desktop {

/// "1920x1080"; the design size when there is no screen.
std::string resolution();

/// Shows a message box and waits for it. The index of the pressed button (the last one when the box is just closed), or
/// nothing when nobody could see it and it went to the log, buttons and all.
std::optional<int> showMessage(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons);

/// A text as the desktop's message box is handed it. The box draws each line's letters one after the other from the
/// left, so here every line is shaped and put in visual order as the game's labels do it, and a letter that went into a
/// ligature is left out.
std::string inBoxOrder(std::string_view text);

/// Hands a web or mail address to the user's browser or mail program, through `opener`: a program that takes the
/// address as its one argument and runs apart from the game. The desktop's own opener stands in for an empty one, and
/// only when there is a screen. Other schemes are refused, since servers name some of these addresses. True when the
/// opener was started.
bool openUrl(const std::string& url, const std::string& opener = "");

/// Ends the game as closing its window does.
void quit();

}  // namespace host::desktop
