#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include "bubble/board/BsBoardInterface.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsCommonStateMachine.h"
#include "bubble/board/BsGameInterface.h"
#include "bubble/level/GameCreateParams.h"
#include "engine/scene/Layer.h"

namespace engine {
class Camera;
class FiniteTimeAction;
}  // namespace engine

class BsBoard;
class BsBoardLayer;
class BsBoardLayerController;
class BsBoardLayout;
class BsElmPhysic_Anim_Base;
class BsGameChecker;
class BsShooterCalculator;
class BubbleLoaderOsmian;
class DropFruitsEffect;
class GamePowerController;
class GamePowerSelectHighlight;
class LevelPlayData;
class MAddStepVideo;
class MComboLayer;
class MGameTopBar;
class MShooterUI;
class PhysicsWorld;
class QCoreLayer;
class RolePanda;
class ScreenRecord;
class ShootBubble;
class ShootColorGenerator;
class ShooterLayer;
class SkillsBarUI;
enum class RecordResult;

/// One play of one level. It builds the board, the shooter and the table, runs the rounds, serves the element kinds,
/// and ends with the save. Docs/level.md tells how it works.
///
/// `start` builds the parts over several frames, so the getters give null until then.
class BsGameLayer final : public engine::Layer,
                          public BsBoardInterface,
                          public BsGameInterface,
                          public BsCommonStateMachineInterface {
public:
    enum Status { kPlaying = 0, kWon = 1, kLost = 2 };

    /// Sent around the save of a win, with no data.
    static constexpr char kBeforeSaveEvent[] = "CustomEvent_GameOver_SaveProgress_Before";
    static constexpr char kAfterSaveEvent[] = "CustomEvent_GameOver_SaveProgress_After";

    /// Needs a running scene.
    static BsGameLayer* create(const GameCreateParams& params);
    ~BsGameLayer() override;

    /// Call it once the layer is in the scene. A second call does nothing.
    void start();

    int getLevel() const { return _params.levelIndex; }
    int getLevelMode() const { return _levelMode; }
    bool isPlayRecord() const { return _params.playRecord; }
    Status getStatus() const { return _status; }
    int getSumOfTarget() const;
    /// The queue is filled and no shot or round is under way.
    bool isWaitingForShot() const { return _queueFilled && _inputOpen; }
    /// The player can act and the opening has played: the start sequence is over or waits for a tutorial to be
    /// closed, and the top bar and the launcher have come to rest.
    bool hasOpeningPlayed() const;

    BsBoard* getBoard() const { return _board.get(); }
    BsBoardLayer* getBoardLayer() const { return _boardLayer; }
    BsShooterCalculator* getShooterCalculator() const { return _shooterCalculator; }
    ShooterLayer* getShooterLayer() const { return _shooterLayer; }
    MShooterUI* getShooterUI() const { return _shooterUI; }
    ShootColorGenerator* getShootColorGenerator() const { return _colorGenerator.get(); }
    GamePowerController* getGamePowerController() const { return _powerController.get(); }
    MGameTopBar* getGameTopBar() const { return _topBar; }
    LevelPlayData* getLevelPlayData() const { return _playData.get(); }
    ScreenRecord* getScreenRecord() const { return _screenRecord.get(); }
    /// No level attaches a booster bar, so this is null.
    SkillsBarUI* getSkillsBar() const { return _skillsBar; }
    /// For an owner that places a bar: it must be a child of this layer, and is handed back as null before it leaves.
    void setSkillsBar(SkillsBarUI* bar) { _skillsBar = bar; }
    RolePanda* getRolePanda() const { return _rolePanda; }
    GamePowerSelectHighlight* getSelectTagNormalLayer() const { return _selectTagNormal; }
    GamePowerSelectHighlight* getSelectTagInvalidLayer() const { return _selectTagInvalid; }
    GamePowerSelectHighlight* getSelectTagHighlightLayer() const { return _selectTagHighlight; }

    /// The launcher in the board layer's space.
    engine::Vec2 getShootOrginLocalPos() const { return _shootOrigin; }
    /// The launcher on the screen.
    engine::Vec2 getShootWorldPosForUI() const;
    /// Where a cell appears on the screen.
    engine::Vec2 gridToScreen(const engine::Vec2& grid) const;
    static engine::Ray getTouchRay(const engine::Camera* camera, const engine::Vec2& point);
    /// The point of the table that appears at a screen point.
    engine::Vec3 convetWorldPosToPhysicsNode(const engine::Vec2& point) const;

    void addToTop(engine::Node* node);
    /// For debugging: the next round wins.
    void setQuickPlay(bool on);
    /// For debugging: tilts the table.
    void test(float tilt);
    /// Levels keep no score.
    void addScore(int /*points*/, const engine::Vec2& /*position*/) {}

    static std::string getNormalBubbleSpriteName(int color);
    static std::string getScreenRecordCustomData();
    /// Closes the play record, writes it and uploads it. Does nothing in a replay.
    void finishRecord(RecordResult result);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onBoardEventQueueCleared() override;
    std::unique_ptr<BsElementInterface> createElementDelegate(int tid) override;
    void onElementObjCreated(BsElementObj* element) override;
    void onElementObjDestroyed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                               const BsEventReturn& answer) override;
    void onGridOccChaned(const std::set<int>&) override {}

    BsValue getValue(const std::string&) override { return {}; }
    void setValue(const std::string&, const BsValue&) override {}
    BsValue invokeMethod(const std::string& name, const BsValue& args) override;
    int getRandom() override;
    void playSoundEffect(const std::string& name) override;
    void printLog(const std::string& text, const std::string& tag, int level) override;
    std::string getNormalBubSpriteName(int color) override { return getNormalBubbleSpriteName(color); }
    std::string getBubbleMarkSpriteName(int color, bool swapped) override;
    void playEffect(const engine::Vec2& boardPosition, const std::string& effect, const std::string& timeline) override;

    void onAfterStateChanged(const std::string& from, const std::string& to) override;

private:
    using Next = std::function<void()>;
    /// A step of a sequence. It calls `next` when it is done, at once or later.
    using Step = void (BsGameLayer::*)(const Next& next);

    static constexpr float kDesignWidth = 640;
    /// Long enough to put the next build step into another frame.
    static constexpr float kFramePause = 0.017f;
    static constexpr int kIdle = -1;

    explicit BsGameLayer(const GameCreateParams& params);
    bool init() override;
    void _addBackground(float scale);
    /// Runs the actions in turn on a throw-away child.
    void _runSequence(std::vector<engine::FiniteTimeAction*> actions);
    void _refreshMirror(int color);
    /// Tells every element view that the pictures of the colours changed.
    void _repaintElements();

    // BsGameLayer_Start.cpp
    void _processNext();
    void _startProcess0(const Next& next);
    void _afterBoardBuilt();
    void _startProcess1(const Next& next);
    void _startProcess2(const Next& next);
    void _createQueue();
    void _chooseLuckyColor();
    void _createShooterLayer();
    void _addSwapButton();
    void _startProcess3(const Next& next);
    void _playOpening(const Next& next);
    void _fillQueue(const Next& next);
    void _showEnergyColorTips(const Next& next);
    void _applySuperProps(const Next& next);
    void _endTestOrTeachSwap(const Next& next);
    void _introduceElement(const Next& next);
    void _beginPlay(const Next& next);

    // BsGameLayer_Round.cpp
    void _createStateMachine();
    void _update(float dt);
    void _setInputOpen(bool open);
    void _onBubbleFired(ShootBubble* projectile, const engine::Vec2& landing);
    void _onShootBubbleChanged(float delay);
    void _showAura();
    void _hideAura();

    // BsGameLayer_AfterRound.cpp
    void _processAfterRound();
    void _checkStatus(const Next& next);
    void _countCombo(const Next& next);
    void _reactToRound(int atmosphere);
    void _closeBoosters(const Next& next);
    void _awaitScroll(const Next& next);
    void _offerMoreSteps(const Next& next);
    void _repairQueue(const Next& next);
    void _refillQueue(const Next& next);
    void _celebrate(const Next& next);
    void _endLevel(const Next& next);

    // BsGameLayer_End.cpp
    void _dropAllBubbles(float interval);
    void _raiseEndCounters();
    void _processGameSuccess();
    void _levelScucessDataSave();
    void _processGameFailed();
    void _levelFailedDataSave();

    // BsGameLayer_Table.cpp
    float _tableScale() const { return _boardWidth / kDesignWidth; }
    engine::Vec3 _toPhysicsSpace(const engine::Node& node) const;
    QCoreLayer* _addBucketHalf(const char* hiddenOutlet, int zOrder);
    void _buildTable();
    void _buildRocks(QCoreLayer& table);
    void _buildBucket();
    void _buildFruits();
    void _buildGoldRows();
    void _overrideActions();
    void _restoreActions();
    void _releaseView(engine::Node* node, bool jump);
    void _generateAndDropAllGoldBubble(const Next& done);
    void _dropGoldRow(int row);
    void _generateAndDropAllFruits(const Next& done);
    void _dropFruitBodies();
    void _moveFruits();
    void _moveFallingViews(float dt);
    void _playRollSound(float dt, int rolling);
    void _onCollision(int reporter, int other, float distance);
    /// `rock` indexes `_rockScenes`.
    void _onRockCollisionByBubble(float distance, size_t rock);
    void _onShooterCollisionByBubble(float distance);
    /// Bursts show no score either.
    void _onPopBubbleEffect(const engine::Vec2& /*position*/) {}

    // BsGameLayer_Services.cpp
    engine::Node* _createView(int tid);
    void _uncoverShadows(const engine::Vec2& grid);
    /// Counts one cleared bubble into the round, with a charge for each of its colours.
    void _countCleared(int colors, float charge);
    void _flyCollectedTarget(float worldScale, int gridIndex, int effectIndex);

    GameCreateParams _params;
    int _userGroup;
    int _staggerIndex;
    int _levelWidth;
    int _levelMode;
    float _bubbleRadius;
    float _boardWidth;
    float _tiltAngle;
    float _tableZ;
    engine::Vec3 _worldGravity;
    engine::Vec3 _fruitGravity;
    bool _showBucket;
    bool _showPanda;
    bool _jumpOut;

    bool _started = false;
    int _startStep = kIdle;
    bool _queueFilled = false;
    bool _startFinished = false;
    /// The step last begun waits for the player to close a tutorial.
    bool _startWaitsForPlayer = false;
    Status _status = kPlaying;
    int _afterRoundStep = kIdle;
    float _pendingScrollDuration = 0;
    size_t _recordRandomIndex = 0;
    engine::Vec2 _shootOrigin{0};
    std::vector<BsBubColor> _shootColors;
    std::map<int, int> _initialColorCounts;
    std::array<int, 2> _energyColors{};

    // The round under way.
    bool _inputOpen = false;
    /// The scenes that the level is built of are looked at once, when it first waits for a shot: later, a popup that
    /// the level hosts may still be leaving.
    bool _builtSceneChecked = false;
    engine::WeakRef<engine::Node> _flyingShot;
    engine::Vec2 _lastShotGrid{0};
    float _roundClearWeight = 0;
    float _roundDestroyedCount = 0;
    std::map<int, float> _roundColorWeights;
    std::set<int> _roundDroppedBubbles;

    std::unique_ptr<BsBoardLayout> _boardLayout;
    std::unique_ptr<BsBoard> _board;
    std::unique_ptr<BubbleLoaderOsmian> _bubbleLoader;
    std::unique_ptr<BsCommonStateMachine> _stateMachine;
    std::unique_ptr<PhysicsWorld> _physicsWorld;
    std::unique_ptr<GamePowerController> _powerController;
    std::unique_ptr<ShootColorGenerator> _colorGenerator;
    std::unique_ptr<BsGameChecker> _checker;
    std::unique_ptr<LevelPlayData> _playData;
    std::unique_ptr<ScreenRecord> _screenRecord;

    // Owned by their parents.
    engine::Node* _rootNode3D = nullptr;
    engine::Node* _tableNode = nullptr;
    engine::Node* _physicsNode = nullptr;  ///< board units: x across the table, y along it, z above it
    engine::Node* _effectNode = nullptr;
    BsBoardLayer* _boardLayer = nullptr;
    BsBoardLayerController* _boardController = nullptr;
    BsShooterCalculator* _shooterCalculator = nullptr;
    ShooterLayer* _shooterLayer = nullptr;
    MShooterUI* _shooterUI = nullptr;
    GamePowerSelectHighlight* _selectTagNormal = nullptr;
    GamePowerSelectHighlight* _selectTagInvalid = nullptr;
    GamePowerSelectHighlight* _selectTagHighlight = nullptr;
    MGameTopBar* _topBar = nullptr;
    QCoreLayer* _bottomBar = nullptr;
    std::vector<engine::Node*> _goldRowSprites;
    // These may stay null.
    MComboLayer* _comboLayer = nullptr;
    RolePanda* _rolePanda = nullptr;
    DropFruitsEffect* _dropFruits = nullptr;
    SkillsBarUI* _skillsBar = nullptr;
    MAddStepVideo* _addStepVideo = nullptr;
    QCoreLayer* _superRainbowAura = nullptr;

    /// The views that can fall, with the id of their body or 0. A key may outlive its view, so it is never followed.
    std::unordered_map<const engine::Node*, int> _viewBodyIds;
    std::map<int, engine::RefPtr<BsElmPhysic_Anim_Base>> _bodyViews;
    int _floorBodyId = 0;
    int _shooterBodyId = 0;
    std::map<int, size_t> _rockBodyIds;  ///< to the rock's index
    std::vector<QCoreLayer*> _rockScenes;
    std::optional<engine::Vec3> _bucketPosition;
    engine::Vec3 _floorPosition{0};  ///< under the screen's lower left corner
    float _logCountdown = 0;
    float _rollSoundCountdown = 0;

    engine::ListenerId _shootColorListener = 0;
};
