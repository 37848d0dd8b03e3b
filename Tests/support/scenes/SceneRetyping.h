#pragma once

#include <map>
#include <string>
#include <string_view>

namespace support {

/// By outlet name, the new class of its node. An empty name stands for the scene's root; an empty class takes the
/// outlet name away from the node, as if the scene had no such node.
using SceneClasses = std::map<std::string, std::string>;

/// The message of a scene file with those nodes given other classes, as damaged or hot-updated content can: it still
/// parses, and a piece built from it finds its nodes of other kinds than it knows. Throws std::invalid_argument for a
/// message that does not parse or a name that no node of it bears.
std::string retypeScene(std::string_view message, const SceneClasses& classes);

/// The message of a scene file with every size of the node of that outlet name set to `width` by `height`, as a damaged
/// scene can give a button: it still parses, and the node is read with that size. Throws as `retypeScene` does.
std::string resizeScene(std::string_view message, const std::string& outlet, float width, float height);

/// The message of a scene file with the node of that outlet name scaled by `x` and `y`, in place of any scale it gave.
/// Throws as `retypeScene` does.
std::string rescaleScene(std::string_view message, const std::string& outlet, float x, float y);

}  // namespace support
