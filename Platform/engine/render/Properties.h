#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A block of a material file: `kind [id] { ... }` around further blocks and `name = value` entries. A value runs to
/// the end of its line or to a closing brace; `//` starts a comment. The file itself is a block with no kind.
struct Properties {
    /// Gives nothing for text that breaks the grammar; `error` then names the line.
    static std::optional<Properties> parse(std::string_view text, std::string* error = nullptr);

    /// The value of the last entry of that name.
    std::string get(std::string_view name, std::string_view fallback = {}) const;

    std::string kind;
    std::string id;
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<Properties> blocks;
};

}  // namespace engine
