#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Remembers what code asked the content for and did not get. The game copes with such gaps silently, so tools and
/// tests look here. Safe on any thread.
class MissingAssets {
public:
    /// `kind` is one word, such as "scene", "outlet", "timeline", "frame" or "sound".
    static void report(std::string_view kind, std::string_view name);
    /// Each "kind:name" once, sorted.
    static std::vector<std::string> list();
    static void clear();
};

}  // namespace engine
