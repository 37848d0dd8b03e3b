#include "bubble_sdk/Utils/ConfigColoumn.h"

#include <fmt/format.h>

#include <stdexcept>

void ConfigColoumn::_throwMissing(int id) const {
    // A table that lacks a cell that the game reads is damaged; the message says which, and ends the game.
    throw std::out_of_range(fmt::format("The table {} has no cell {} in row {}", _table, _name, id));
}
