#pragma once

namespace engine {
class Node;
}

namespace sandove {

class NodeLoader;

/// Hears that a node has its properties and its children.
class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() = default;
    virtual void onNodeLoaded(engine::Node* node, NodeLoader* loader) = 0;
};

}  // namespace sandove
