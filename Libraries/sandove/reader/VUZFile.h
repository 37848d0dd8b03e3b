#pragma once

#include "engine/scene/Node.h"

namespace sandove {

/// Stands for a sub-scene while its properties are read. The reader then puts the sub-scene's root in its place.
class VUZFile : public engine::Node {
public:
    static VUZFile* create() { return engine::create<VUZFile>(); }

    engine::Node* getVUZFileNode() const { return _fileNode; }
    void setVUZFileNode(engine::Node* root) { _fileNode = root; }

private:
    engine::RefPtr<engine::Node> _fileNode;
};

}  // namespace sandove
