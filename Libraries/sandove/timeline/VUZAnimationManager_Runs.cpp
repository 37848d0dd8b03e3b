#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "sandove/timeline/VUZAnimationManager.h"

namespace sandove {

using engine::Node;
using engine::RefPtr;

namespace {

void setTrackSpeeds(const Node& node, float speed) {
    std::vector<engine::Action*> tracks;
    engine::ActionManager::getInstance()->getActionsByTag(VUZAnimationManager::kTrackTag, &node, tracks);
    for (engine::Action* track : tracks) {
        if (auto* wrapper = dynamic_cast<engine::Speed*>(track)) wrapper->setSpeed(speed);
    }
    for (const auto& child : node.getChildren()) setTrackSpeeds(*child, speed);
}

}  // namespace

void VUZAnimationManager::runAnimationsForSequenceIdTweenDuration(int id, float tween, CompletionFunction onEnd,
                                                                  VUZAnimationManagerDelegate* listener) {
    const RefPtr<VUZSequence> sequence = getSequence(id);
    if (!sequence) return;

    const RefPtr<VUZAnimationManager> keepAlive = this;
    if (!stopRootNodeAction(sequence, std::move(onEnd))) return;
    resetAllChildrenAnimtion(id, tween, true);
    _listener = listener;
    runChannels(*sequence, tween);
}

void VUZAnimationManager::runAnimationsForSequenceNamedTweenDuration(std::string_view name, float tween,
                                                                     CompletionFunction onEnd) {
    if (const VUZSequence* sequence = requireSequence(name)) {
        runAnimationsForSequenceIdTweenDuration(sequence->getSequenceId(), tween, std::move(onEnd));
    }
}

void VUZAnimationManager::runAnimationsWithTag(int id, int tag) {
    _previousTag = std::exchange(_currentTag, tag);
    runAnimationsForSequenceIdTweenDuration(id, 0);
}

void VUZAnimationManager::stopAllNodeAction() {
    const RefPtr<VUZAnimationManager> keepAlive = this;
    _previousTag = _currentTag;
    if (!stopRootNodeAction()) return;
    for (const AnimatedNode& entry : _nodes) {
        if (const auto node = entry.node.lock(); node && !entry.tracks.empty()) node->stopAllActions();
    }
}

void VUZAnimationManager::refreshStatusOnFirstFream(int id, float tween) {
    const RefPtr<VUZAnimationManager> keepAlive = this;
    if (stopRootNodeAction()) resetAllChildrenAnimtion(id, tween, false);
}

void VUZAnimationManager::updateSpeed(float speed) {
    _speed = speed;
    if (_root) setTrackSpeeds(*_root.get(), speed);
}

VUZAnimationManagerDelegate* VUZAnimationManager::chooseDelegate() const {
    auto* root = dynamic_cast<VUZAnimationManagerDelegate*>(_root.get());
    return root ? root : _delegate;
}

bool VUZAnimationManager::stopRootNodeAction(VUZSequence* next, CompletionFunction onEnd) {
    const RefPtr<Node> root = _root.lock();
    const RefPtr<VUZSequence> stopped = std::exchange(_running, next);
    const CompletionFunction onStop = std::exchange(_onEnd, std::move(onEnd));
    const unsigned serial = ++_runSerial;
    if (root) stopChannels(*root);
    if (!stopped) return true;

    const auto tell = [&](VUZAnimationManagerDelegate* receiver) {
        if (receiver) receiver->stopAnimationSequenceNamed(stopped->getName(), stopped->getSequenceId(), _previousTag);
    };
    if (onStop) onStop(root, AnimationCompleteType::Stop);
    tell(chooseDelegate());
    tell(std::exchange(_listener, nullptr));
    return serial == _runSerial;
}

void VUZAnimationManager::runChannels(const VUZSequence& sequence, float tween) {
    Node* root = _root.get();
    if (!root) return;

    auto* completionTimer = engine::Sequence::create(engine::DelayTime::create(sequence.getDuration() + tween),
                                                     engine::CallFunc::create([player = engine::WeakRef(this)] {
                                                         if (player) player.lock()->sequenceCompleted();
                                                     }));
    const std::initializer_list<engine::ActionInterval*> actions = {
        actionForCallbackChannel(sequence.getCallbackChannel()), actionForSoundChannel(sequence.getSoundChannel()),
        actionForWiseChannel(sequence.getWiseChannel()), actionForShakeChannel(sequence.getShakeChannel()),
        actionForShake2Channel(sequence.getShake2Channel())};
    for (engine::ActionInterval* action : actions) {
        if (!action) continue;
        action->setTag(kChannelTag);
        root->runAction(action);
    }
    runCompletionTimer(*root, completionTimer);
}

void VUZAnimationManager::runCompletionTimer(Node& root, engine::ActionInterval* timer) const {
    timer->setTag(kChannelTag);
    root.runAction(timer);
}

void VUZAnimationManager::sequenceCompleted() {
    const RefPtr<VUZSequence> sequence = std::exchange(_running, nullptr);
    const RefPtr<Node> root = _root.lock();
    if (!sequence || !root) return;

    const CompletionFunction onEnd = std::exchange(_onEnd, nullptr);
    const std::string& name = sequence->getName();
    const int id = sequence->getSequenceId();
    const bool chains = sequence->getChainedSequenceId() != VUZSequence::kNone;
    _lastCompletedName = name;

    if (onEnd) onEnd(root, chains ? AnimationCompleteType::CompleteAndPlayNext : AnimationCompleteType::Complete);
    if (auto* delegate = chains ? chooseDelegate() : nullptr) {
        delegate->completedAnimationAndPlayNextSequenceNamed(name, id, _currentTag);
    }
    if (auto* delegate = chooseDelegate()) delegate->completedAnimationSequenceNamed(name, id, _currentTag);
    if (auto* listener = std::exchange(_listener, nullptr)) {
        const RefPtr<engine::Ref> keepAlive = dynamic_cast<engine::Ref*>(listener);
        if (chains) listener->completedAnimationAndPlayNextSequenceNamed(name, id, _currentTag);
        listener->completedAnimationSequenceNamed(name, id, _currentTag);
    }
    if (chains) runAnimationsForSequenceIdTweenDuration(sequence->getChainedSequenceId(), 0, onEnd);
}

}  // namespace sandove
