#pragma once

#include <utility>
#include <vector>

#include "bubble/board/BsValue.h"

/// What can happen to a bubble or an element. The payload records are in BsRecords.h.
enum class BsEventType {
    Custom = 1,                 ///< BSE_Custom_Data
    Explode = 2,                ///< BSE_Explode_Data, or nothing
    Collision = 3,              ///< BSE_Collision_Data: a shot bubble landed next to this one
    Drop = 4,                   ///< BSE_Drop_Data
    MatchColor = 5,             ///< BSE_MatchColor_Data: member of a same-colour group
    NeighborMatchColor = 6,     ///< BSE_NeighborMatchColor_Data: a neighbour burst in a group
    Dead = 7,                   ///< BSE_Dead_Data
    AfterSkillsEventApply = 8,  ///< BSE_AfterSkillsEventApply_Data: a message of this element's skill was handled
    ShotLanded = 10,            ///< nothing: sent to the shot bubble itself
    Round = 11,                 ///< BSE_Round_Data
    ModifyAttribs = 12,         ///< BSE_ModifyAttribs_Data
    AttribsChanged = 13,        ///< nothing: the bubble's merged attributes differ after an event
    Turn = 15,                  ///< an int, whose sign gives the sense
    SetGrid = 16,               ///< BSE_SetGrid_Data
    StateSwitch = 17,           ///< nothing: an element with two states applies the present one again
    HangGroup = 18,             ///< nothing: the bubble's group consists only of bubbles that can hang
    Timer = 19,                 ///< BSE_Timer_Data
    GridOccChanged = 20,        ///< nothing: another bubble entered or left one of this bubble's cells
};

/// What an element can ask of the board.
enum class BsResponseType {
    NewSkills = 1,      ///< BSR_NewSkills_Data
    UpdateAttribs = 2,  ///< BSR_UpdateAttribs_Data
    NewElement = 3,     ///< BSR_NewElement_Data
    CancelSkill = 4,    ///< an int: the skill id
    NewBubble = 5,      ///< BSR_NewBubble_Data
    ChangeGrid = 6,     ///< BSR_ChangeGrid_Data
    BubbleAndGrid = 7,  ///< BSR_BubbleAndGrid_Data
    Timer = 8,          ///< BSR_Timer_Data
    GridTagAdd = 9,     ///< BSR_GridTag_Data
    GridTagRemove = 10  ///< an int: the booking id
};

/// Something that happens to the bubble or element `target` at a board time.
struct BsEvent {
    BsValueMap extra;
    BsEventType type{};
    float time = 0;
    int target = 0;
    BsValue data;

    BsEvent() = default;
    BsEvent(int target, BsEventType type, float time, BsValue data = {})
        : type(type), time(time), target(target), data(std::move(data)) {}
    /// An event of the type that the payload record belongs to.
    template <class Payload>
    requires requires { Payload::kEvent; }
    BsEvent(int target, float time, const Payload& payload)
        : BsEvent(target, Payload::kEvent, time, payload.serialize()) {}

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

/// The actions of BsActionFactory that more than one file names.
namespace BsActionId {
inline constexpr int kFall = 1;
inline constexpr int kPop = 9;
}  // namespace BsActionId

/// An animation that the view builds through BsActionFactory.
struct BsActionAnimation {
    int id = 0;  ///< below 1: none
    float duration = 0;
    BsValueMap params{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

/// What a kind's logic tells its own view. The view outlives its element by at least `duration`.
struct BsCustomAnimation {
    float duration = 0;
    BsValueMap params{};
};

/// An element's answer to one event.
struct BsEventReturn {
    std::vector<std::pair<BsResponseType, BsValue>> results;  ///< applied in order
    BsCustomAnimation customAnimation;
    BsActionAnimation actionAnimation;
    bool destroy = false;  ///< remove the element once the results are applied
    bool stop = false;     ///< keep the event from the bubble's remaining elements

    /// Appends one of the BSR_ records.
    template <class Result>
    void add(const Result& result) {
        add(Result::kResponse, result.serialize());
    }
    void add(BsResponseType type, BsValue value) { results.emplace_back(type, std::move(value)); }
};
