#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/widgets/Control.h"

class BsBoard;
class BsBoardLayer;
class QCoreLayer;
class SkillsBarUI;
namespace engine {
class ProgressTimer;
}

/// The charged butterfly beside the booster bar. Iron chains of the level's lucky colour send it energy as they
/// break; each full charge sends butterflies from the button onto coloured bubbles near the bottom of the board.
class SkillsBtnButterfly : public engine::Node {
public:
    /// A path given for the first butterflies of a level: where they land and what they attack, axial grid points.
    struct PresetPath {
        engine::Vec2 target, attack;
    };

    static SkillsBtnButterfly* create(SkillsBarUI* bar) { return engine::create<SkillsBtnButterfly>(bar); }
    SkillsBtnButterfly();
    using Node::init;
    bool init(SkillsBarUI* bar);

    /// A possible energy point at `position`, in `parent`'s space.
    void collectEnergy(int colour, engine::Vec2 position, engine::Node* parent);
    /// Sends every full charge; `done` runs after the last butterfly, or at once when none can be sent.
    void createButterflyToBoard(float delay, const std::function<void()>& done);
    void clearEnergy();
    bool isEnergyFull() const { return _energy >= _fullCount; }
    bool isDoubleMode() const { return _doubleMode; }
    void setToDoubleMode();
    engine::Node* getFlyTargetNode() const;
    void showGuide(std::function<void()> done);

    float getEnergy() const { return _energy; }
    int getCreatedCount() const { return _createdCount; }
    QCoreLayer* getScene() const { return _scene; }

    void _onClick(engine::Ref*, engine::Control::EventType);

private:
    void _refreshProgress();
    /// The ball of the lucky colour, in the skin of the colour-blind mode now.
    void _paintBall();
    void _getBatchs(std::vector<int>& slots, std::vector<int>& batch);
    void _createButterfly(float delay, const std::function<void()>& done);
    void _createButterfly(const std::vector<int>& batch, float delay, const std::function<void()>& done);
    void _arrive();
    const char* _byMode(const char* normal, const char* twice) const { return _doubleMode ? twice : normal; }

    float _fullCount = 0;
    float _energy = 0;
    QCoreLayer* _scene = nullptr;
    SkillsBarUI* _bar = nullptr;
    BsBoardLayer* _boardLayer = nullptr;
    BsBoard* _board = nullptr;
    engine::ProgressTimer* _progress = nullptr;
    int _luckyColour = 0;
    std::vector<std::vector<int>> _batches;
    int _shownMultiplier = 0;
    bool _doubleMode = false;
    int _createdCount = 0;
    std::vector<PresetPath> _presets;
};
