#pragma once

#include <initializer_list>

#include "bubble/board/BsBoard.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsElementInterface.h"

/// The base of every kind's logic: short ways to the element's surroundings, and the default answers to events. A
/// handler adds to the answer and never clears it.
class BsElmBase : public BsElementInterface {
public:
    /// An override calls this first. The element has no bubble yet.
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;

protected:
    BsElementObj* element() const { return _element; }
    BsBoard* board() const { return _element->getBoard(); }
    BsGameInterface* game() const { return board()->getGameDelegate(); }
    BsBubbleObj* bubble() const { return board()->getBubble(_element->getBubble()); }
    /// The element's own cell in axial coordinates.
    engine::Vec2 grid() const { return BsGrid::indexToGrid(_element->getGridIndex()); }

    /// An empty skill with a fresh id.
    BSR_NewSkills_Data newSkill() const { return {board()->createInstanceId()}; }
    /// A new element of a kind, from its template and with a fresh id.
    BsElementCreateParams newElement(int tid, int grid) const;
    /// Draws one of the game's random numbers, modulo a `count` above 0.
    size_t randomIndex(size_t count) const { return static_cast<size_t>(game()->getRandom()) % count; }
    /// Whether the payload of a round event names this element's kind.
    bool isOwnRound(const BsValue& data) const;

    /// A new bubble of one such element. The bubble's id is drawn first.
    BSR_NewBubble_Data newBubble(int tid, int grid) const;
    /// The same for a plain bubble of a colour.
    BSR_NewBubble_Data newColoredBubble(int color, int grid) const;
    /// A skill of one event.
    BSR_NewSkills_Data newSkill(BsEvent event) const { return {board()->createInstanceId(), {std::move(event)}}; }
    /// The explosion of the shot that the payload of a collision names.
    static BsEvent explodeCollider(float time, const BsValue& data);

    /// Whether the element's cell is within the visible rows.
    bool isVisible() const { return board()->isWithinMaxVisibleRow(grid()); }
    bool hasMainElement() const;
    /// The cells from the next one in `direction` to a wall or the end of the visible rows. None unless it is one of
    /// the six steps, as the line might never end.
    std::vector<engine::Vec2> lineFrom(engine::Vec2 cell, const engine::Vec2& direction) const;

    /// Takes the bubble off the grid to wait for "suspend_end", which the level sends once the board is quiet.
    static void suspend(BsEventReturn& answer);
    /// Whether the payload of a custom event is that signal.
    static bool isSuspendEnd(const BsValue& data) { return data.as<BSE_Custom_Data>().name == "suspend_end"; }

    /// Runs the default handler of `type` if it is among `handled`.
    void processDefaults(std::initializer_list<BsEventType> handled, BsEventType type, float time, const BsValue& data,
                         BsEventReturn& answer) const;
    /// The same for what nearly every kind leaves to the defaults: drop, dead, modify attributes and set grid.
    void processBodyDefaults(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) const;
    /// Those, and attributes changed, so that a cover goes when its bubble's main element has gone.
    void processCoverDefaults(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) const;

    /// Each of these two plays the payload's animation and destroys the element.
    void def_processEvent_Drop(float time, const BsValue& data, BsEventReturn& answer) const;
    void def_ProcessEvent_Dead(float time, const BsValue& data, BsEventReturn& answer) const;
    void def_ProcessEvent_SetGrid(float time, const BsValue& data, BsEventReturn& answer) const;
    /// Takes the new values of those attributes that the element has enabled.
    void def_ProcessEvent_ModifyAttribs(float time, const BsValue& data, BsEventReturn& answer) const;
    /// Takes all the new values, enabled or not, except the colour.
    static void modifyAttribsButColor(const BsValue& data, BsEventReturn& answer);
    /// Destroys the element when its bubble has no main element.
    void def_ProcessEvent_AttribsChanged(float time, const BsValue& data, BsEventReturn& answer) const;
    /// When the match meets `ownColor`, destroys the element and tells its neighbours.
    void def_ProcessEvent_MatchColor(int ownColor, float time, const BsValue& data, BsEventReturn& answer) const;
    void def_PushNeighborMatchColorEvent(const engine::Vec2& grid, int matchId, int matchColor, int ownColor,
                                         float time, BSR_NewSkills_Data& skill) const;

private:
    BsElementObj* _element = nullptr;
};
