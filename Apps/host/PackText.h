#pragma once

#include <string>

/// The desktop's own texts, from the pack's string table, so that they speak the player's language as the game does.
namespace host {

/// The text of that row, or the English given when the pack's table lacks it: a screen or a dialog of the desktop's
/// must never lose the words of its buttons.
std::string packText(int id, const char* english);

}  // namespace host
