/*
 * Creates scroll and table views and maps scene properties to their setters. A table property is
 * tried by TableViewLoader first, then by ScrollViewLoader, then by NodeLoader. A new table starts
 * with a built-in data source; sub-scene nodes that arrive later are appended to that source and
 * the table is reloaded to show them.
 */
#include "sandove/loaders/ScrollViewLoaders.h"

#include "engine/widgets/TableView.h"

namespace sandove {

using namespace engine;

namespace {

constexpr Size kFirstViewSize(200, 200);

/// Three cells of a fixed size, each with the node of its index, if there is one.
class SubSceneCells : public TableViewDataSource {
public:
    // Adds to the nodes already held, so a second list continues the indexes of the first.
    void append(const std::vector<Node*>& nodes) { _nodes.insert(_nodes.end(), nodes.begin(), nodes.end()); }

    // Does not depend on the nodes held: with one node, cells 1 and 2 stay empty; with five, the
    // last two are not shown.
    std::ptrdiff_t numberOfCellsInTableView(TableView*) override { return 3; }
    Size cellSizeForTable(TableView*) override { return {50, 50}; }

    TableViewCell* tableCellAtIndex(TableView* table, std::ptrdiff_t index) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) cell = TableViewCell::create();
        cell->setIdx(index);
        // A reused cell may still hold the node of its earlier index. Cleanup is off because that
        // node will be attached again when its index comes back.
        cell->removeAllChildrenWithCleanup(false);
        if (Node* node = index < std::ssize(_nodes) ? _nodes[index].get() : nullptr) {
            // The node may still hang in another cell that showed it before, and it can have only
            // one parent.
            node->removeFromParentAndCleanup(false);
            cell->addChild(node);
        }
        return cell;
    }

private:
    // Keeps the nodes alive while no cell holds them.
    std::vector<RefPtr<Node>> _nodes;
};

/// A table view that owns its first data source.
class SceneTableView : public TableView {
public:
    bool init() override {
        if (!initWithViewSize(kFirstViewSize)) return false;
        setDataSource(&_cells);
        setDirection(Direction::Vertical);
        return true;
    }

private:
    SubSceneCells _cells;
};

}  // namespace

Node* ScrollViewLoader::createNode(Node*, VUZReader&) {
    return ScrollView::create();
}

void ScrollViewLoader::onHandlePropTypeSize(const Property& property, Size value) {
    if (property.name == "contentSize") return property.as<ScrollView>().setViewSize(value);
    NodeLoader::onHandlePropTypeSize(property, value);
}

void ScrollViewLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    if (property.name == "clipsToBounds") return property.as<ScrollView>().setClippingToBounds(value);
    if (property.name == "bounces") return property.as<ScrollView>().setBounceable(value);
    NodeLoader::onHandlePropTypeCheck(property, value);
}

void ScrollViewLoader::onHandlePropTypeVUZFile(const Property& property, Node* value) {
    if (property.name == "container") return property.as<ScrollView>().setContainer(value);
    NodeLoader::onHandlePropTypeVUZFile(property, value);
}

void ScrollViewLoader::onHandlePropTypeFloat(const Property& property, float value) {
    if (property.name == "scale") return property.node->setScale(value);
    NodeLoader::onHandlePropTypeFloat(property, value);
}

void ScrollViewLoader::onHandlePropTypeIntegerLabeled(const Property& property, int value) {
    // The scene's integer has to be the enumerator's own value, since the braces convert it
    // without any mapping.
    if (property.name == "direction") return property.as<ScrollView>().setDirection(ScrollView::Direction{value});
    NodeLoader::onHandlePropTypeIntegerLabeled(property, value);
}

Node* TableViewLoader::createNode(Node*, VUZReader&) {
    return create<SceneTableView>();
}

// A table gets its content from its data source, so "container" is accepted and ignored here,
// before the scroll view's handler could set it.
void TableViewLoader::onHandlePropTypeVUZFile(const Property& property, Node* value) {
    if (property.name != "container") ScrollViewLoader::onHandlePropTypeVUZFile(property, value);
}

void TableViewLoader::onHandlePropTypeIntegerLabeled(const Property& property, int value) {
    if (property.name == "vordering")
        return property.as<TableView>().setVerticalFillOrder(TableView::VerticalFillOrder{value});
    ScrollViewLoader::onHandlePropTypeIntegerLabeled(property, value);
}

void TableViewLoader::onHandlePropTypeTableviewVuzFile(const Property& property, const std::vector<Node*>& value) {
    if (property.name != "tableviewVuzFile") return ScrollViewLoader::onHandlePropTypeTableviewVuzFile(property, value);
    auto& table = property.as<TableView>();
    // The cast succeeds only while the built-in source is in place; with any other source the
    // nodes are ignored. The reload makes the table ask for its cells again.
    if (auto* source = dynamic_cast<SubSceneCells*>(table.getDataSource())) {
        source->append(value);
        table.reloadData();
    }
}

}  // namespace sandove
