#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// Loads scroll views. Their "contentSize" is the size of the window onto the content.
class ScrollViewLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeSize(const Property& property, Size value) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
    void onHandlePropTypeVUZFile(const Property& property, engine::Node* value) override;
    void onHandlePropTypeFloat(const Property& property, float value) override;
    void onHandlePropTypeIntegerLabeled(const Property& property, int value) override;
};

/// Loads table views, with a data source that shows copies of a sub-scene until the game sets its own.
class TableViewLoader : public ScrollViewLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeVUZFile(const Property& property, engine::Node* value) override;
    void onHandlePropTypeIntegerLabeled(const Property& property, int value) override;
    void onHandlePropTypeTableviewVuzFile(const Property& property, const std::vector<engine::Node*>& value) override;
};

}  // namespace sandove
