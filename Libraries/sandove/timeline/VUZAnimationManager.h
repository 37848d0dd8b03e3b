#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Control.h"
#include "sandove/reader/FrameLookup.h"
#include "sandove/reader/Placement.h"
#include "sandove/timeline/ScriptBindings.h"
#include "sandove/timeline/VUZAnimationManagerDelegate.h"
#include "sandove/timeline/VUZSequence.h"

namespace engine {
class ActionInterval;
class CallFunc;
class FiniteTimeAction;
}  // namespace engine

namespace sandove {

enum class AnimationCompleteType { CompleteAndPlayNext, Complete, Stop };

/// Whom an outlet or a callback of a scene file is meant for. Only callback keyframes may be notifications.
enum class TargetType : int32_t { None, DocumentRoot, Owner, Notification };

/// Plays the timelines of one scene, one at a time. A run is a set of engine actions: one for each animated property on
/// its node, and the channels and a completion timer on the scene's root. The root owns the player, which holds no node
/// alive.
class VUZAnimationManager : public engine::Ref {
public:
    /// Gets the scene's root.
    using CompletionFunction = std::function<void(engine::Node*, AnimationCompleteType)>;
    /// By property name.
    using Tracks = std::map<std::string, engine::RefPtr<VUZSequenceProperty>, std::less<>>;
    using TracksBySequence = std::map<int, Tracks>;

    static constexpr int kTrackTag = 101;
    static constexpr int kChannelTag = 1000000101;
    /// With the selector's name behind it, the event that goes out just before a callback keyframe calls its target.
    static constexpr std::string_view kCallbackEventPrefix = "__CallFuncSelector__";
    /// The event of a callback keyframe that is a notification. Its user data is the selector's name, a std::string.
    static constexpr std::string_view kWiseEvent = "VUZAnimationManager_ActionForCallbackChannel_VuzWiseEvent";

    VUZAnimationManager();
    ~VUZAnimationManager() override;

    /// The player of a scene's root; null for any other node.
    static VUZAnimationManager* fromNode(const engine::Node* node);

    // Playing. A run stops all actions of every animated node, and puts what it does not animate back as it was loaded.
    // An unknown name or id changes nothing.

    /// `tween` seconds put off the tracks and the end, but not the channels. `onEnd` also hears of chained timelines;
    /// `listener` is borrowed, and hears of one end only.
    void runAnimationsForSequenceIdTweenDuration(int id, float tween, CompletionFunction onEnd = {},
                                                 VUZAnimationManagerDelegate* listener = nullptr);
    void runAnimationsForSequenceNamedTweenDuration(std::string_view name, float tween, CompletionFunction onEnd = {});
    void runAnimationsForSequenceNamed(std::string_view name) { runAnimations(name); }
    void runAnimations(std::string_view name, float tween = 0) {
        runAnimationsForSequenceNamedTweenDuration(name, tween);
    }
    void runAnimations(int id, float tween) { runAnimationsForSequenceIdTweenDuration(id, tween); }
    void runAnimationsWithTag(int id, int tag);
    void runAnimationsWithListen(int id, VUZAnimationManagerDelegate* listener) {
        runAnimationsForSequenceIdTweenDuration(id, 0, {}, listener);
    }
    void stopAllNodeAction();
    /// Stops the run and shows the timeline's first frame.
    void refreshStatusOnFirstFream(int id, float tween);

    /// The speed of tracks, from the next run on. Channels and the end of a run keep their times.
    float getAnimationSpeed() const { return _speed; }
    void setAnimationSpeed(float speed) { _speed = speed; }
    /// Also changes the tracks that are running, those of sub-scenes included.
    void updateSpeed(float speed);

    /// Empty when idle.
    std::string getRunningSequenceName() const { return _running ? _running->getName() : std::string(); }
    const std::string& getLastCompletedSequenceName() const { return _lastCompletedName; }

    /// Retained if it is a Ref. A root that is a delegate itself hears in its place.
    void setDelegate(VUZAnimationManagerDelegate* delegate);
    VUZAnimationManagerDelegate* getDelegate() const { return _delegate; }
    void removeListener() { _listener = nullptr; }

    // The timelines.

    std::vector<engine::RefPtr<VUZSequence>>& getSequences() { return _sequences; }
    void setSequences(std::vector<engine::RefPtr<VUZSequence>> sequences) { _sequences = std::move(sequences); }
    VUZSequence* getSequence(int id) const;
    /// VUZSequence::kNone for an unknown name.
    int getSequenceId(std::string_view name) const;
    /// 0 for an unknown name, which is reported as missing.
    float getSequenceDuration(std::string_view name) const;
    VUZSequence* findSequence(std::string_view name) const;
    int getAutoPlaySequenceId() const { return _autoPlayId; }
    void setAutoPlaySequenceId(int id) { _autoPlayId = id; }

    // The scene, as the reader describes it.

    const std::string& getVUZFileName() const { return _fileName; }
    void setVUZFileName(std::string name) { _fileName = std::move(name); }
    engine::Node* getRootNode() const { return _root.get(); }
    void setRootNode(engine::Node* root) { _root = root; }
    void setOwner(engine::Ref* owner) { _owner = owner; }
    /// The root or the owner; null for the other types.
    engine::Ref* getTarget(TargetType type) const;
    engine::Size getRootContainerSize() const { return _rootContainerSize; }
    void setRootContainerSize(engine::Size size) { _rootContainerSize = size; }
    /// The parent's size, or the root's container for none.
    engine::Size getContainerSize(const engine::Node* parent) const;

    void addNode(engine::Node* node, TracksBySequence tracks);
    /// The living nodes that have tracks, in the order of adding.
    std::vector<engine::Node*> getAnimatedNodes() const;
    const TracksBySequence& getTracks(const engine::Node* node) const;
    /// What an animated property was when the scene was loaded; null when the file did not say.
    const engine::Value& getBaseValue(const engine::Node* node, std::string_view property) const;
    void setBaseValue(engine::Value value, engine::Node* node, const std::string& property);
    /// The sprite frame that a base value names.
    engine::Ref* getObject(const engine::Node* node, std::string_view property) const;
    void setObject(engine::Ref* object, engine::Node* node, const std::string& property);
    void moveAnimationsFromNode(engine::Node* from, engine::Node* to);

    // Actions. All are autoreleased, and null when there is nothing to do.

    /// One action that plays the node's tracks of that timeline, with its positions shifted by `offset`.
    virtual engine::ActionInterval* getNodeAniByName(std::string_view name, engine::Node* node,
                                                     engine::Vec2 offset) const;
    virtual engine::ActionInterval* getAction(const VUZKeyframe* from, const VUZKeyframe& to,
                                              const std::string& property, engine::Node* node) const;
    /// A sequence comes back as it is.
    static engine::ActionInterval* getEaseAction(engine::ActionInterval* action, VUZKeyframe::EasingType type,
                                                 const VUZKeyframe::EasingOptions& options);
    /// Whether `getAction` and `setAnimatedProperty` take a property of that name.
    virtual bool canAnimate(std::string_view property) const;
    /// Applies a value at once, or after `tween` seconds.
    virtual void setAnimatedProperty(const std::string& property, engine::Node* node, const engine::Value& value,
                                     engine::Ref* object, float tween);

    engine::ActionInterval* actionForCallbackChannel(const VUZSequenceProperty* channel) const;
    engine::ActionInterval* actionForSoundChannel(const VUZSequenceProperty* channel) const;
    static engine::ActionInterval* actionForWiseChannel(const VUZSequenceProperty* channel);
    static engine::ActionInterval* actionForShakeChannel(const VUZSequenceProperty* channel);
    static engine::ActionInterval* actionForShake2Channel(const VUZSequenceProperty* channel);

    // Sprite frames, which move when the scene's texture-merge area is merged.

    void setAreaId(const std::string& areaId);
    void setVUZRootPath(std::string path) { _rootPath = std::move(path); }
    void setReaderPlist(SheetSet sheets, SheetSet secondSet);
    const SheetSet& getReaderPlist() const { return _sheets; }
    void addDisplayFrameKeykframe(VUZKeyframe* keyframe) { _frameKeyframes.emplace_back(keyframe); }
    void addSpriteFrameForNode(engine::Node* node, const std::string& property, std::string frameName,
                               std::string sheet);
    /// With `useFallback`, a frame that is not found gives the placeholder picture.
    engine::SpriteFrame* getSpriteFrameByName(const std::string& frameName, const std::string& sheet, bool useFallback);
    /// Looks up every remembered frame again. Nodes show them from their next keyframe on.
    void resetSpriteFrameOfAllChildrenAnimtion();

    // What is kept for a script that controls the scene. Scenes here never are, so nothing fills these lists, and the
    // player does not act on them.

    /// A member function that a script calls on its target when a run ends.
    using CompletedSelector = void (engine::Ref::*)();

    void addDocumentOutletName(const std::string& name) { _document.bindings.outletNames.emplace_back(name); }
    void addDocumentOutletNode(engine::Node* node) { _document.bindings.outletNodes.emplace_back(node); }
    void addDocumentCallbackName(const std::string& name) { _document.bindings.callbackNames.emplace_back(name); }
    void addDocumentCallbackNode(engine::Node* node) { _document.bindings.callbackNodes.emplace_back(node); }
    /// Kept as the event's number.
    void addDocumentCallbackControlEvents(engine::Control::EventType events) {
        _document.bindings.callbackControlEvents.emplace_back(static_cast<int>(events));
    }
    const engine::ValueVector& getDocumentOutletNames() const { return _document.bindings.outletNames; }
    const std::vector<engine::RefPtr<engine::Node>>& getDocumentOutletNodes() const {
        return _document.bindings.outletNodes;
    }
    const engine::ValueVector& getDocumentCallbackNames() const { return _document.bindings.callbackNames; }
    const std::vector<engine::RefPtr<engine::Node>>& getDocumentCallbackNodes() const {
        return _document.bindings.callbackNodes;
    }
    const engine::ValueVector& getDocumentCallbackControlEvents() const {
        return _document.bindings.callbackControlEvents;
    }
    const engine::ValueVector& getKeyframeCallbacks() const { return _document.keyframeCallbacks; }
    const std::string& getDocumentControllerName() const { return _document.controllerName; }
    void setDocumentControllerName(std::string name) { _document.controllerName = std::move(name); }
    /// Kept under that name, in the place of the action that had it.
    void setCallFunc(engine::CallFunc* action, const std::string& name);
    /// The target is retained until the next call.
    void setAnimationCompletedCallback(engine::Ref* target, CompletedSelector selector);

protected:
    // What the player of another file format changes.
    /// `key` is the sound keyframe's list: file name, pitch, pan and gain.
    virtual engine::FiniteTimeAction* actionForSound(const engine::ValueVector& key) const;
    /// Where getNodeAniByName takes the node for a position keyframe.
    virtual engine::Vec2 placeKeyframe(const engine::Node& node, engine::Vec2 stored) const;
    /// Runs the action that ends a run.
    virtual void runCompletionTimer(engine::Node& root, engine::ActionInterval* timer) const;
    /// Stops that timer and the channels.
    virtual void stopChannels(engine::Node& root) const { root.stopAllActionsByTag(kChannelTag); }

private:
    struct FrameName {
        std::string frame;
        std::string sheet;
    };
    struct AnimatedNode {
        engine::WeakRef<engine::Node> node;
        TracksBySequence tracks;
        engine::ValueMap baseValues;
        std::map<std::string, engine::RefPtr<engine::Ref>, std::less<>> objects;
        std::map<std::string, FrameName> frameNames;
    };

    /// An empty entry for a node that has none.
    const AnimatedNode& entryOf(const engine::Node* node) const;
    AnimatedNode& editEntryOf(engine::Node* node);
    VUZSequence* requireSequence(std::string_view name) const;
    VUZAnimationManagerDelegate* chooseDelegate() const;

    /// Ends the run as stopped, with `next` in its place. False when a receiver of that notice began or ended a run
    /// itself, which then stands.
    bool stopRootNodeAction(VUZSequence* next = nullptr, CompletionFunction onEnd = {});
    void resetAllChildrenAnimtion(int id, float tween, bool startTracks);
    void setFirstFrame(engine::Node* node, const VUZSequenceProperty& track, float tween);
    void runAction(engine::Node* node, const VUZSequenceProperty& track, float tween) const;
    void runChannels(const VUZSequence& sequence, float tween);
    void sequenceCompleted();
    engine::FiniteTimeAction* actionForCallback(const std::string& selector, TargetType type) const;

    std::string _fileName;
    engine::WeakRef<engine::Node> _root;
    engine::WeakRef<engine::Ref> _owner;
    engine::Size _rootContainerSize;
    std::vector<engine::RefPtr<VUZSequence>> _sequences;
    int _autoPlayId = 0;
    std::deque<AnimatedNode> _nodes;
    std::unordered_map<const engine::Node*, AnimatedNode*> _entries;

    struct Document {
        std::string controllerName;
        ScriptBindings bindings;
        engine::ValueVector keyframeCallbacks;
        std::map<std::string, engine::RefPtr<engine::CallFunc>, std::less<>> callFuncs;
        engine::RefPtr<engine::Ref> completedTarget;
        CompletedSelector completedSelector = nullptr;
    };
    Document _document;

    engine::RefPtr<VUZSequence> _running;
    CompletionFunction _onEnd;
    /// Counts starts and stops.
    unsigned _runSerial = 0;
    float _speed = 1;
    int _previousTag = 0;
    int _currentTag = 0;
    std::string _lastCompletedName;
    VUZAnimationManagerDelegate* _delegate = nullptr;
    engine::RefPtr<engine::Ref> _retainedDelegate;
    VUZAnimationManagerDelegate* _listener = nullptr;

    std::string _areaId;
    engine::ScopedListener _mergeListener;
    std::string _rootPath;
    SheetSet _sheets;
    SheetSet _secondSet;
    Keyframes _frameKeyframes;
};

/// The players of one load, by the root of their scene.
using AnimationManagerMap = std::unordered_map<engine::Node*, engine::RefPtr<VUZAnimationManager>>;

}  // namespace sandove
