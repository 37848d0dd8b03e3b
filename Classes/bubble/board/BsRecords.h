#pragma once

// The payloads of events (BSE_) and the results of answers (BSR_). Each travels as an int-key map whose keys 0, 1, ...
// are its members in order; reading a map that lacks one throws std::out_of_range.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bubble/board/BsElementParams.h"
#include "bubble/board/BsEvent.h"

/// The exception: it travels as the string-key map itself, and any other payload reads as no options.
struct BSE_Explode_Data {
    static constexpr BsEventType kEvent = BsEventType::Explode;
    BsValueMap options{};

    BsValue serialize() const { return options; }
    void deserialize(const BsValue& value) { options = value.asValueMap(); }
};

/// Runs a named function of the element.
struct BSE_Custom_Data {
    static constexpr BsEventType kEvent = BsEventType::Custom;
    std::string name{};
    BsValueMap params{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

struct BSE_Collision_Data {
    static constexpr BsEventType kEvent = BsEventType::Collision;
    int bubbleId = 0;  ///< the shot bubble

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

struct BSE_Drop_Data {
    static constexpr BsEventType kEvent = BsEventType::Drop;
    BsActionAnimation animation{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

struct BSE_MatchColor_Data {
    static constexpr BsEventType kEvent = BsEventType::MatchColor;
    int color = 0;    ///< the bits that the group was searched with
    int matchId = 0;  ///< the skill that carries the group's events
    BsValueMap params{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

struct BSE_NeighborMatchColor_Data {
    static constexpr BsEventType kEvent = BsEventType::NeighborMatchColor;
    int matchColor = 0;
    int elementColor = 0;  ///< of the element that burst
    int matchId = 0;

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

struct BSE_Dead_Data {
    static constexpr BsEventType kEvent = BsEventType::Dead;
    BsActionAnimation animation{};
    bool silent = true;  ///< views show no burst

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

struct BSE_AfterSkillsEventApply_Data {
    static constexpr BsEventType kEvent = BsEventType::AfterSkillsEventApply;
    int skillId = 0;
    bool delivered = false;  ///< the message's target still existed

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

struct BSE_Round_Data {
    static constexpr BsEventType kEvent = BsEventType::Round;
    float time = 0;
    std::set<int> kinds{};  ///< the kinds that the round concerns
    BsValueMap params{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

struct BSE_ModifyAttribs_Data {
    static constexpr BsEventType kEvent = BsEventType::ModifyAttribs;
    BsActionAnimation animation{};
    BsValueMap values{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

struct BSE_SetGrid_Data {
    static constexpr BsEventType kEvent = BsEventType::SetGrid;
    int grid = 0;
    bool apply = true;
    BsActionAnimation animation{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

struct BSE_Timer_Data {
    static constexpr BsEventType kEvent = BsEventType::Timer;
    std::string name{};
    BsValueMap params{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

/// Queues events for bubbles as one skill of the answering element.
struct BSR_NewSkills_Data {
    static constexpr BsResponseType kResponse = BsResponseType::NewSkills;
    int skillId = 0;
    std::vector<BsEvent> events{};
    std::vector<int> hangBubbles{};  ///< kept from falling until the last event is delivered

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

/// Changes the answering element's attributes.
struct BSR_UpdateAttribs_Data {
    static constexpr BsResponseType kResponse = BsResponseType::UpdateAttribs;
    BsValueMap values{};
    std::vector<std::pair<std::string, bool>> enables{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

/// Puts an element on top of an existing bubble.
struct BSR_NewElement_Data {
    static constexpr BsResponseType kResponse = BsResponseType::NewElement;
    int bubbleId = 0;
    BsElementCreateParams element{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

struct BSR_NewBubble_Data {
    static constexpr BsResponseType kResponse = BsResponseType::NewBubble;
    int bubbleId = 0;
    std::vector<BsElementCreateParams> elements{};  ///< lowest first

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

/// Moves the answering element.
struct BSR_ChangeGrid_Data {
    static constexpr BsResponseType kResponse = BsResponseType::ChangeGrid;
    int grid = 0;
    bool apply = true;

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

/// Takes the answering element's bubble off the grid, or puts it back.
struct BSR_BubbleAndGrid_Data {
    static constexpr BsResponseType kResponse = BsResponseType::BubbleAndGrid;
    bool detach = false;

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

/// Sends the answering element a timer event.
struct BSR_Timer_Data {
    static constexpr BsResponseType kResponse = BsResponseType::Timer;
    std::string name{};
    float time = 0;  ///< board time
    BsValueMap params{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

/// Books cells, so that other elements choose other targets.
struct BSR_GridTag_Data {
    static constexpr BsResponseType kResponse = BsResponseType::GridTagAdd;
    int bookingId = 0;
    float expiry = 0;  ///< board time
    std::set<int> grids{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};
