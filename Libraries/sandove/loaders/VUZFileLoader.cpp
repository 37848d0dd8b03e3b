#include "sandove/loaders/VUZFileLoader.h"

#include "sandove/reader/VUZFile.h"

namespace sandove {

using namespace engine;

Node* VUZFileLoader::createNode(Node*, VUZReader&) {
    return VUZFile::create();
}

void VUZFileLoader::onHandlePropTypeVUZFile(const Property& property, Node* value) {
    // A custom property is applied to the sub-scene's root, which is no holder.
    auto* holder = dynamic_cast<VUZFile*>(property.node);
    if (holder && property.name == "vuzFile") return holder->setVUZFileNode(value);
    NodeLoader::onHandlePropTypeVUZFile(property, value);
}

}  // namespace sandove
