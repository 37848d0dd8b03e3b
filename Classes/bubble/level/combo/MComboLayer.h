#pragma once

#include "engine/scene/Layer.h"

class BsGameLayer;

/// Counts the rounds in a row that removed bubbles, and praises them with a number, a word and a glow.
class MComboLayer : public engine::Layer {
public:
    struct Result {
        int count = 0;
        /// The highest threshold that the count has reached, 0 being the top one; -1 for none.
        int level = -1;
        /// The strength of the glow shown, 0 to 2; -1 for none.
        int atmosphere = -1;

        bool operator==(const Result&) const = default;
    };

    static MComboLayer* create(BsGameLayer* /*level*/) { return engine::create<MComboLayer>(); }
    bool init() override;

    /// Call it after each round. The praise appears at `position`, a point of the running scene.
    Result comboLogic(int cleared, bool levelWon, const engine::Vec2& position);

private:
    /// Builds and drops each scene that a combo may show, so that their pictures are read before play.
    static void _readAheadScenes();

    int _comboCount = 0;
    int _comboLevel = -1;
    int _missCount = 0;
};
