#pragma once

#include <functional>
#include <string>

#include "bubble/board/BsBoard.h"
#include "bubble/board/view/BsBoardLayerInterface.h"
#include "bubble/board/view/BsBumpSpring.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"

class QCoreLayer;

/// The base of every element's view. It plays the animations that the element's answers ask for, wobbles when knocked,
/// is not drawn while off screen, and removes itself once its element's last animation has played.
/// Node comes first, so that its head shares the object's first cache line with the count.
class BsElmAnimNode : public engine::Node, public BsElementAnimationInterface {
public:
    ~BsElmAnimNode() override;

    using Node::init;
    virtual bool init(BsBoard* board, BsBoardLayerInterface* boardLayer);

    /// An override calls this first, then builds its scene.
    void onElementBinded(BsElementObj* element) override;
    void onElementDestroy(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onElementFreed() final { _element = nullptr; }

    /// Null when the animation has no builder.
    engine::ActionInterval* createBsAction(const BsActionAnimation& animation);
    /// Views call this first in `onEventResponsed`.
    void playResultAnimation(const BsEventReturn& answer);
    /// Knocks the view, which springs back by itself.
    void addSpeed(const engine::Vec2& speed);

    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    /// Null once the element has been destroyed: the view outlives it.
    BsElementObj* element() const { return _element; }
    BsBoard* board() const { return _board; }
    BsBoardLayerInterface* boardLayer() const { return _boardLayer; }
    BsGameInterface* game() const { return _board->getGameDelegate(); }

    // These cope with a scene that is missing.

    /// Makes a scene the view's picture, in place of any earlier one, and starts a timeline if one is named.
    QCoreLayer* loadScene(const std::string& name, const std::string& timeline = {});
    /// Null before `loadScene`, or when the scene is missing.
    QCoreLayer* scene() const { return _scene.get(); }
    /// Plays a timeline of that scene.
    void playTimeline(const std::string& timeline, std::function<void()> onEnd = {}) const;
    /// Keeps playing its timelines `prefix`1, `prefix`2 and so on, in random order.
    void playRandomIdle(const std::string& prefix) const;
    /// Writes a number into one of its labels.
    void showNumber(std::string_view outlet, int number) const;
    /// For a picture that tells a colour, or hides its bubble's, and has no colour-blind mark of its own: shows the
    /// mark of `color` over the rest, in its scene's sprite "mark" for one colour and "mark_pair" for two (the lower
    /// on the left unless `swapped`), and hides them while the mode is off. Call it again when the colour or the
    /// skins may have changed.
    void showColorMark(int color, bool swapped = false) const;
    /// The same for the colour of its bubble, either way round as the bubble shows it; called before the element is
    /// part of its bubble, it shows the mark a frame later.
    void showBubbleMark();
    /// Plays a scene of its own where the view stands, and removes it when the timeline is over. It goes on the bubble
    /// foreground layer unless another is given, and may outlive the view.
    QCoreLayer* playLocalEffect(const std::string& name, const std::string& timeline, Node* layer = nullptr) const;
    /// The same through the game, which takes the scene from its pool.
    void playGameEffect(const std::string& name, const std::string& timeline) const;
    /// A plain bubble of that colour on the fixed foreground layer, for a view that throws one into a cell: the caller
    /// places it, moves it and removes it. It may outlive the view.
    engine::Node* addThrownBubble(int color) const;
    /// Where a cell's centre is on the fixed foreground layer.
    engine::Vec2 foregroundPositionOf(int cell) const;
    void playSound(const std::string& name) const { game()->playSoundEffect(name); }
    /// Plays the sound of falling if the event is a drop.
    void playFallSound(BsEventType type) const;
    /// Whether the event is a death that asks for a burst.
    static bool isLoudDeath(BsEventType type, const BsValue& data) {
        return type == BsEventType::Dead && !data.as<BSE_Dead_Data>().silent;
    }

private:
    void _update(float dt);

    BsBoard* _board = nullptr;
    BsBoardLayerInterface* _boardLayer = nullptr;
    BsElementObj* _element = nullptr;
    int _instanceId = 0;
    int _animLevel = 0;
    /// The colour-blind mark has been looked for again once, after the element joined its bubble.
    bool _markLookedAgain = false;
    engine::WeakRef<QCoreLayer> _scene;
    BsBumpSpring _bump;
    /// What changed above the view while it was not visited.
    uint32_t _missedFlags = 0;
};
