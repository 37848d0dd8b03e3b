#pragma once

#include <map>
#include <string>
#include <string_view>

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// The loaders of a load, by the class names that scene files use.
class NodeLoaderLibrary : public engine::Ref {
public:
    /// A shared library of the default loaders.
    static NodeLoaderLibrary* getInstance();
    static void destroyInstance();
    /// An autoreleased one, for a caller that adds loaders of its own.
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();

    void registerDefaultNodeLoaders();
    /// Retains the loader. A name keeps the first loader that it was given.
    void registerNodeLoader(std::string_view className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className) { _loaders.erase(className); }
    NodeLoader* getNodeLoader(std::string_view className) const;
    /// Forgets every loader. Unless `releaseLoaders` is set, the library's references pass to the caller.
    void purge(bool releaseLoaders);

private:
    template <typename Loader>
    void add(std::string_view className) {
        registerNodeLoader(className, engine::makeRef<Loader>());
    }

    std::map<std::string, engine::RefPtr<NodeLoader>, std::less<>> _loaders;
};

}  // namespace sandove
