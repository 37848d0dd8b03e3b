#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// Loads the stand-in for a sub-scene.
class VUZFileLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeVUZFile(const Property& property, engine::Node* value) override;
};

}  // namespace sandove
