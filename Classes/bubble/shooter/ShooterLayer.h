#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "bubble/shooter/ShootBubble.h"
#include "bubble/shooter/ShooterProcessor.h"
#include "engine/scene/Layer.h"

class AimLine;
class GamePowerSelectHighlight;
class MGameTopBar;
class MShooterUI;
class QCoreLayer;
class ScreenRecord;

/// Turns touches into aims and shots. It lies on the tilted board, directly under the board layer and with the same
/// coordinates. Docs/shooter.md tells how it works.
class ShooterLayer final : public engine::Layer {
public:
    struct CreateParams {
        BsBoardLayer* boardLayer = nullptr;
        BsShooterCalculator* calculator = nullptr;
        MShooterUI* shooterUI = nullptr;
        GamePowerSelectHighlight* canFireHighlight = nullptr;
        GamePowerSelectHighlight* cannotFireHighlight = nullptr;
        GamePowerSelectHighlight* brightHighlight = nullptr;
        // The recorder, the bar and the callbacks may be left out.
        ScreenRecord* screenRecord = nullptr;
        MGameTopBar* topBar = nullptr;
        std::function<void(ShootBubble*, const engine::Vec2& landing)> onFired{};
        std::function<void()> onAimStart{};
        std::function<void()> onAimEnd{};
        float boardWidth = 0;
    };

    /// Degrees from straight up.
    static constexpr float kMaxAimAngle = 80;

    static ShooterLayer* create(const CreateParams& params);

    /// Switching it off also cancels the aim.
    void setTouchEnable(bool enabled);
    /// The shots that cost a move.
    int getUseStepCount() const { return _useStepCount; }
    BsBoardLayer* getBoardLayer() const { return _params.boardLayer; }
    engine::Vec2 getLauncherPosition() const;
    /// The cell that the hint marks, if releasing now would fire.
    std::optional<engine::Vec2> getAimedGrid() const;
    /// Where a projectile that is aimed at a point would land, without showing anything.
    std::optional<engine::Vec2> predictLanding(const ShootBubble& projectile, const engine::Vec2& point);
    void findIntersectGrid(const engine::Vec2& a, const engine::Vec2& b, std::vector<engine::Vec2>& grids) const;

    // For tutorials: aim and release at a point of the screen.
    void invokeTouchMove(const engine::Vec2& screenPos);
    void invokeTouchEnd(const engine::Vec2& screenPos);

    // For replays: the steps of a touch, at points of the board layer.
    void beginAimAt(const engine::Vec2& point);
    void moveAimTo(const engine::Vec2& point);
    /// Records where the finger left, and releases where the aim last was: a finger that moves and lifts between
    /// two frames does not move the shot.
    void endAimAt(const engine::Vec2& point);

    engine::Vec2 worldPosToScreenPos(const engine::Vec3& point) const;
    /// The point of this layer under a screen point that is measured from the top left.
    engine::Vec2 worldPosToBoardPos(const engine::Vec2& position) const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

private:
    struct AimRecord {
        engine::Vec2 grid;
        engine::Vec2 position;
    };

    explicit ShooterLayer(const CreateParams& params);
    bool init() override;

    void _aimStart(const engine::Vec2& position);
    void _aimMoving(const engine::Vec2& position);
    void _aimEnd(const engine::Vec2& position);
    void _aimCancel();
    /// Whether a shot may be fired.
    bool _aim(const engine::Vec2& position);
    void _aimAndRemember(const engine::Vec2& position);
    bool _isWithinAimAngle(const engine::Vec2& position) const;
    bool _trace(const ShootBubble& projectile, const engine::Vec2& position, engine::Vec2& landing, bool& reachable);
    void _showHint(AimHintState state, int style, bool found);
    /// A finger often slips while it lifts. The cell that it rested on wins if the shot would do more there.
    void _undoSlip();
    void _fire();
    ShootBubble* _projectile() const;
    void _record(void (ScreenRecord::*step)(const engine::Vec2&), const engine::Vec2& point) const;
    engine::Vec2 _touchPosToLocalPos(const engine::Vec2& screenPos) const;
    void _handleScanningAirBubble(bool scanning) const;
    void _handleCanonAnimation(std::vector<int> ids);

    CreateParams _params;
    BsBoard* _board;
    ShooterProcessor _processor;
    AimLine* _aimLine = nullptr;
    QCoreLayer* _hint = nullptr;

    ShootBubble::Path _aimLines;
    std::vector<engine::Vec2> _crossedGrids;
    engine::Vec2 _reachGrid{0};
    int _reachGridIndex = -1;
    bool _lastAimValid = false;
    std::optional<AimHintState> _hintState;
    int _lastAimLineStyle = -1;
    std::vector<AimRecord> _aimRecords;
    std::vector<int> _bubblesAroundAim;
    engine::Vec2 _currentAimPos{0};
    /// Where the finger is. It is aimed at once a frame.
    engine::Vec2 _pendingAimPos{0};
    int _useStepCount = 0;
    bool _touchEnabled = true;
};
