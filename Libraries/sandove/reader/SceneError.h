#pragma once

#include <stdexcept>

namespace sandove {

/// Ends a load that met an unknown property type or a sub-scene that cannot be built. Its text names the file.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sandove
