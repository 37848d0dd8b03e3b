#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Layer.h"
#include "sandove/loaders/NodeLoaderLibrary.h"
#include "sandove/reader/NodeLoaderListener.h"
#include "sandove/reader/VUZMemberVariableAssigner.h"
#include "sandove/reader/VUZSelectorResolver.h"
#include "sandove/timeline/VUZAnimationManager.h"

/// The root of a scene file, and the base of every screen, popup and widget that is built from one. It collects the
/// scene's outlets, answers its buttons and plays its timelines by name.
///
///     auto* popup = QCoreLayer::Layer("pause");
///     popup->setOutletText("title", "Paused");
///     popup->bindControlSelector(this, "close", &MyScreen::onClose);
///     popup->playAnim("进入");
class QCoreLayer : public engine::Layer,
                   public sandove::VUZSelectorResolver,
                   public sandove::VUZMemberVariableAssigner,
                   public sandove::NodeLoaderListener,
                   public sandove::VUZAnimationManagerDelegate {
public:
    /// By class name.
    using Loaders = std::map<std::string, sandove::NodeLoader*>;

    /// The autoreleased root of the scene, with its autoplay timeline started. Null, after a log line, when the scene
    /// cannot be built or its root is of another kind. `size` is what its percentages refer to: the window by default.
    static QCoreLayer* Layer(const std::string& name);
    static QCoreLayer* Layer(const std::string& name, engine::Size size);
    static QCoreLayer* Layer(const std::string& name, sandove::NodeLoaderLibrary* library);
    static QCoreLayer* Layer(const std::string& name, sandove::NodeLoaderLibrary* library, engine::Size size);
    /// With further loaders.
    static QCoreLayer* Layer(const std::string& name, const Loaders& loaders);
    /// For a scene that the game cannot go on without: as `Layer`, but when the scene cannot be built it throws
    /// std::runtime_error with a message that names the file, which ends the game at its top level.
    static QCoreLayer* requireLayer(const std::string& name);
    /// The name of the scene below `root` that holds a barrier to touches, as a popup does, or nothing; an empty name
    /// for one that no scene holds. Hidden or not, for it may show: over a level's board it would take every shot.
    static std::optional<std::string> findTouchBarrier(const engine::Node& root);
    /// The same for a piece that is built from the scene `name`, when it is null.
    template <typename T>
    static T* requireBuilt(T* piece, std::string_view name) {
        if (!piece) throwUnbuilt(name);
        return piece;
    }
    [[noreturn]] static void throwUnbuilt(std::string_view name);
    /// An empty layer that stands in for the scene `name` when it cannot be built, so that what asks it for nodes or
    /// timelines goes on. It bears the scene's name, with which its lines and its missing outlets are told.
    static QCoreLayer* standIn(const std::string& name);
    /// For a piece that the game can go without: `build()`, or null after a log line when the piece lacks a node that
    /// it asked for with `requireOutlet`.
    template <typename Build>
    static auto buildOrLeaveOut(Build build) -> decltype(build()) {
        try {
            return build();
        } catch (const MissingOutlet& error) {
            logLeftOut(error);
            return nullptr;
        }
    }
    /// A new library of the default loaders and the one for this class.
    static sandove::NodeLoaderLibrary* getQCoreLayerLibrary();

    /// The name that the scene was loaded as; empty for a sub-scene.
    const std::string& getLayerName() const { return _layerName; }

    // Outlets

    /// For a piece that the layer can go without, which the caller leaves out when this gives null. A node of another
    /// kind than T is as good as missing: either gives null after a log line that names the file and the node (and, for
    /// the wrong kind, both kinds).
    template <typename T = engine::Node>
    T* getOutletByName(std::string_view name) const {
        engine::Node* node = lookUpOutlet(name);
        if constexpr (std::is_same_v<T, engine::Node>) {
            return node;
        } else {
            auto* outlet = dynamic_cast<T*>(node);
            if (node && !outlet) reportWrongKind(name, *node, typeid(T));
            return outlet;
        }
    }
    /// For a node without which the layer cannot work: as `getOutletByName`, but when the scene lacks it, or it is of
    /// another kind than T, it throws std::runtime_error with a message that names the file and the node. That ends
    /// the game at its top level, unless the piece is built through `buildOrLeaveOut`. A control is what a screen
    /// waits on, or leaves by, so one without an area to tap (see `requireArea`) is as good as missing too.
    template <typename T = engine::Node>
    T* requireOutlet(std::string_view name) const {
        engine::Node* node = findOutlet(name);
        if (!node) throwMissingOutlet(name);
        if constexpr (std::is_same_v<T, engine::Node>) {
            return node;
        } else {
            auto* outlet = dynamic_cast<T*>(node);
            if (!outlet) throwWrongKind(name, *node, typeid(T));
            if constexpr (std::is_base_of_v<engine::Control, T>) requireArea(name, *outlet);
            return outlet;
        }
    }
    /// The same for a control that the scene binds to a selector of this layer, not to an outlet, such as the close
    /// button of a panel: the first control of the scene bound to `selector`, or it throws as `requireOutlet` does. A
    /// node of another kind that the scene bound to it is told by its outlet name (else the selector) and both kinds.
    engine::Control* requireControl(std::string_view selector) const;
    /// The same for a timeline of the scene, such as the one by which a panel leaves when it is played with removal at
    /// its end: a missing timeline plays nothing and never ends, so such a panel would stay for good.
    void requireTimeline(std::string_view name) const;
    /// The same for a caller that expects misses.
    engine::Node* findOutlet(std::string_view name) const;
    /// As a node of kind T. A node of another kind is no miss to expect: it gives null after the line of
    /// `getOutletByName`.
    template <typename T>
    T* findOutlet(std::string_view name) const {
        engine::Node* node = findOutlet(name);
        auto* outlet = dynamic_cast<T*>(node);
        if (node && !outlet) reportWrongKind(name, *node, typeid(T));
        return outlet;
    }
    /// Shows or hides an outlet that the layer can go without.
    void setOutletVisible(std::string_view name, bool visible) const;
    /// Sets the text of a label outlet that the layer can go without.
    void setOutletText(std::string_view name, const std::string& text) const;
    /// Empty for a node that is no outlet.
    std::string getOutletNameByNode(const engine::Node* node) const;

    /// Makes a tap on the control of that name call the target, which is not retained.
    void bindControlSelector(engine::Ref* target, std::string_view name, sandove::ControlSelector selector) const;
    template <typename Target>
    void bindControlSelector(engine::Ref* target, std::string_view name,
                             void (Target::*member)(engine::Ref*, engine::Control::EventType)) const {
        bindControlSelector(target, name, sandove::asSelector(member));
    }

    // Timelines. Each of the three requests replaces the one before it.

    /// `onEnd` runs each time that the timeline ends, after the removal if there is one. With a delay the layer waits
    /// first, shown or hidden. It is shown when the timeline starts.
    virtual void playAnim(const std::string& name, std::function<void()> onEnd = {}, bool removeOnEnd = false,
                          float delay = 0, bool visibleWhileWaiting = false);
    virtual void playAnimN(const std::string& name, std::function<void(engine::Node*)> onEnd, float delay = 0,
                           bool visibleWhileWaiting = false);
    /// Keeps playing the timelines `prefix`1, `prefix`2 and so on in random order. `onEach` runs before each.
    virtual void playAnimInRange(const std::string& prefix, std::function<void()> onEach = {});
    /// Seconds; 0 for an unknown name.
    virtual float getAnimTime(const std::string& name) const;
    /// Empty when none is running.
    std::string getRunningSequenceName() const;
    sandove::VUZSequence* getSceneSequenceByName(std::string_view name) const;
    sandove::VUZAnimationManager* getSceneAnimationManager() const { return _player; }
    void setAnimationSpeed(float speed);
    /// Whether the autoplay timeline starts again whenever the layer enters the stage.
    void setResetAuto(bool reset) { _resetAuto = reset; }
    /// Kept for the screens that call it: the autoplay timeline restarts through `setResetAuto` alone.
    void resetSceneAutoAnim(engine::Node*) {}

    /// Ends a load: takes this layer's player, and hands on the others to the outlets that are layers too.
    virtual void setAnimManager(const sandove::AnimationManagerMap& players);
    virtual void playAnimDelayFinished();
    virtual void randomAnim();
    /// Forgets the timeline request, though not the timeline that is running.
    virtual void resetVar();

    // Input

    /// Claims and swallows the touches that begin inside the layer, for the three touch callbacks.
    void addTouchListener();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    /// The selector "onButtonClick".
    virtual void onButtonClick(engine::Ref* sender, engine::Control::EventType event);
    /// The selector "onCallFunc" of callback keyframes.
    void onSelectorCallBack(engine::Node* node);

    void onEnter() override;
    void onExit() override;

    sandove::ControlSelector onResolveVUZControlSelector(engine::Ref* target, const std::string& name) override;
    sandove::CallFuncSelector onResolveVUZCallFuncSelector(engine::Ref* target, const std::string& name) override;
    bool onAssignVUZMemberVariable(engine::Ref* target, const std::string& name, engine::Node* node) override;
    bool onAssignVUZCustomProperty(engine::Ref*, const std::string&, const engine::Value&) override { return true; }
    void onNodeLoaded(engine::Node*, sandove::NodeLoader*) override {}
    void completedAnimationSequenceNamed(const std::string& name, int sequenceId, int tag) override;

    /// Gets the layer, and the number of the timeline's callback keyframes that are left, this one included.
    std::function<void(engine::Node*, int)> callFuncCallback;
    std::function<void(engine::Ref*, engine::Control::EventType)> buttonClickCallback;
    std::function<void()> touchBeganCallback;
    std::function<void()> touchMovedCallback;
    std::function<void()> touchEndedCallback;

    /// The weights of the numbered timelines, for the picks after the first. Each request empties it.
    std::vector<int> randomAnimRatios;
    /// What `randomAnim` picks from when there are no numbered timelines. Each request empties it.
    std::vector<std::string> randomAnimNames;

private:
    /// What `requireOutlet` throws.
    struct MissingOutlet : std::runtime_error {
        MissingOutlet(std::string file, std::string node, std::string what, std::string asked = {},
                      std::string found = {});
        std::string file;
        std::string node;
        /// "node", or "timeline".
        std::string what;
        /// For a node of the wrong kind, the kind that was asked for and the kind that the scene gave; else empty.
        std::string asked;
        std::string found;
    };
    static void logLeftOut(const MissingOutlet& error);
    [[noreturn]] void throwMissingOutlet(std::string_view name, std::string_view kind = "outlet") const;
    /// Throws as for a node of another kind when the control covers less than a square point of the screen as it lies
    /// now (no size, or a scale of 0 on it or above it), so that no touch can land on it.
    void requireArea(std::string_view name, const engine::Control& control) const;
    [[noreturn]] void throwWrongKind(std::string_view name, const engine::Node& node,
                                     const std::type_info& asked) const;
    void reportWrongKind(std::string_view name, const engine::Node& node, const std::type_info& asked) const;
    /// The file that the outlets come from, for messages.
    std::string sceneFileName() const;
    engine::Node* lookUpOutlet(std::string_view name) const;
    void passOnPlayers(const sandove::AnimationManagerMap& players) const;
    void preloadSounds() const;
    void startAnim(const std::string& name, float delay, bool visibleWhileWaiting);
    /// 0 when the weights do not fit.
    int pickAnimNumber() const;

    std::string _layerName;
    engine::RefPtr<sandove::VUZAnimationManager> _player;
    std::map<std::string, engine::WeakRef<engine::Node>, std::less<>> _outlets;
    /// In the order of assignment.
    std::vector<std::pair<engine::WeakRef<engine::Node>, std::string>> _outletNames;

    std::string _playingAnimName;
    bool _removeOnAnimEnd = false;
    std::function<void()> _animEndCallback;
    std::function<void(engine::Node*)> _animEndNodeCallback;
    int _callFuncCount = 0;
    bool _resetAuto = false;

    bool _randomMode = false;
    std::string _randomAnimPrefix;
    int _randomAnimCount = 0;
};

using QCoreLayerLoader = sandove::LoaderOf<QCoreLayer>;
