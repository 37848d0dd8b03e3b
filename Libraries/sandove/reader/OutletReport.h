#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {
class Node;
}

/// How a piece built from a scene tells of a node that it asks for and the scene lacks, or gives another class: the
/// line names the file and the node, and for a wrong kind both kinds, and the outlet is listed as missing
/// (`outlet:FILE/NODE`), since to the piece a node of the wrong kind is as good as none. Every screen, popup and
/// widget tells them so, whatever builds it.
namespace sandove {

/// The name of a node class much as scene files name it: the classes of the engine and of the scene runtime without
/// their namespace.
std::string kindName(const std::type_info& kind);

/// The scene `file` has no node `name`.
void reportMissingOutlet(std::string_view file, std::string_view name);

/// The node `name` of the scene `file` is `node`, which is not of the kind `asked`.
void reportWrongKind(std::string_view file, std::string_view name, const engine::Node& node,
                     const std::type_info& asked);

}  // namespace sandove
