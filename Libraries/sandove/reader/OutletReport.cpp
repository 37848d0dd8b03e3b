/*
 * Writes the log line for an outlet that is absent or of the wrong class, and lists both cases
 * under the same "file/node" key. Class names are made readable from the runtime type information
 * first.
 */
#include "sandove/reader/OutletReport.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "base/Log.h"
#include "engine/core/MissingAssets.h"
#include "engine/scene/Node.h"

namespace sandove {

std::string kindName(const std::type_info& kind) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. On failure
    // it gives null, and the raw name is used.
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status),
                                                           std::free);
    std::string name = demangled ? demangled.get() : kind.name();
    for (const std::string_view space : {"engine::", "sandove::"}) {
        // Only a leading namespace goes: "engine::Sprite" becomes "Sprite", while template
        // arguments keep theirs.
        if (name.starts_with(space)) name.erase(0, space.size());
    }
    return name;
}

void reportMissingOutlet(std::string_view file, std::string_view name) {
    base::logWarning("The scene {} has no node {}", file, name);
    engine::MissingAssets::report("outlet", fmt::format("{}/{}", file, name));
}

void reportWrongKind(std::string_view file, std::string_view name, const engine::Node& node,
                     const std::type_info& asked) {
    base::logWarning("The node {} of the scene {} is a {} where a {} is asked for, and is taken as missing", name, file,
                     kindName(typeid(node)), kindName(asked));
    engine::MissingAssets::report("outlet", fmt::format("{}/{}", file, name));
}

}  // namespace sandove
