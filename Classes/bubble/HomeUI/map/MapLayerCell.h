#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

class QCoreLayer;
namespace engine {
class Label;
}

/// A stretch of the map: one route scene with a level node on each placeholder. It is reused for any run of levels.
/// A level outside that run throws std::out_of_range.
class MapLayerCell : public engine::Node {
public:
    enum class State { Locked, Passed, Current, Hidden };

    static MapLayerCell* create(const std::string& sceneName) { return engine::create<MapLayerCell>(sceneName); }
    bool init(const std::string& sceneName);

    /// Levels above `visibleLimit` are hidden.
    void refresh(int firstLevel, int unlockedLevel, int visibleLimit);
    void setStatus(int level, State state);
    /// Plays the entry of the stars.
    void showStar(int level, int, int);
    /// Reveals a hidden level.
    void showLevelNode(int level);

    /// The level at a world point, or -1.
    int checkClickLevelNode(engine::Vec2 worldPoint) const;
    engine::Vec2 getLevelNodeWorldPos(int level) const;
    int getLevelFrom() const { return _firstLevel; }
    int getLevelTo() const { return _firstLevel + static_cast<int>(_entries.size()) - 1; }
    const std::string& getSceneName() const { return _sceneName; }
    /// Of the route scene, in level order.
    const std::vector<engine::Vec2>& getLevelPositions() const { return _positions; }

private:
    using Node::init;

    struct Entry {
        QCoreLayer* node;
        QCoreLayer* stars;
        engine::Label* label;
    };

    const Entry& _entry(int level) const { return _entries.at(level - _firstLevel); }

    std::string _sceneName;
    engine::Node* _levelNode = nullptr;
    std::vector<engine::Vec2> _positions;
    std::vector<Entry> _entries;
    int _firstLevel = 0;
};
