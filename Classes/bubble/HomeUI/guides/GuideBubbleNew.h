#pragma once

#include <functional>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// Introduces a new element of the board, from a row of a guide table. Its caller adds and removes it; it also leaves
/// with the level that was running when it was made.
class GuideBubbleNew : public engine::Node {
public:
    /// The set of levels, each with a table of its own.
    enum LevelType : int { Ambrel = 0, Corvash = 1, Nimsa = 2, Taldo = 3 };

    static GuideBubbleNew* create() { return engine::create<GuideBubbleNew>(); }
    bool init() override;

    /// Finds the first row that belongs to the level.
    static bool existGuideInfo(LevelType type, int level, int& rowId);
    /// Does nothing while a row is showing.
    void show(LevelType type, int rowId, const std::function<void()>& onEnd);

private:
    static std::string _getCfgName(LevelType type);

    QCoreLayer* _scene = nullptr;
    bool _showing = false;
};
