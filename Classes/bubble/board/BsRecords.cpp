/*
 * Turns records into values and back, nested records and lists included. BS_RECORD hands a
 * record's members to Codec::pack and Codec::unpack, which number them from 0 and pass them one at
 * a time to the encode or decode overload for their type. Both directions share one member list,
 * so writer and reader agree on the keys. BsActionAnimation is written by hand because its keys
 * have a gap.
 */
#include "bubble/board/BsRecords.h"

#include <type_traits>

namespace {

/// Converts the members of records to and from values, by their type.
struct Codec {
    template <class... Members>
    static BsValue pack(const Members&... members) {
        // The comma fold runs from left to right, so the keys ascend and the end is the right hint
        // for each.
        BsValueMapIntKey map;
        int key = 0;
        (map.emplace_hint(map.end(), key++, encode(members)), ...);
        return map;
    }

    // Throws at the first key that is missing, when the members before it have already been
    // decoded.
    template <class... Members>
    static void unpack(const BsValue& value, Members&... members) {
        int key = 0;
        (decode(value.at(key++), members), ...);
    }

    // Tries the type's own serialize first, then a direct conversion, and takes what is left for a
    // container: a std::set<int> becomes an array in ascending order.
    template <class T>
    static BsValue encode(const T& member) {
        if constexpr (requires { member.serialize(); }) {
            return member.serialize();
        } else if constexpr (std::is_convertible_v<T, BsValue>) {
            return member;
        } else {
            BsValueArray array;
            array.reserve(member.size());
            for (const auto& item : member) array.push_back(encode(item));
            return array;
        }
    }
    // This overload and those below are preferred to the template for their own types, which need
    // another form, such as a map keyed by attribute name or event type.
    static BsValue encode(BsEventType type) { return static_cast<int>(type); }
    static BsValue encode(const engine::Vec2& point) { return pack(point.x, point.y); }
    static BsValue encode(const std::pair<std::string, bool>& pair) { return pack(pair.first, pair.second); }
    static BsValue encode(const BsAttributeMap& attributes) {
        BsValueMap map;
        for (const auto& [name, attribute] : attributes) map.emplace(name, attribute.serialize());
        return map;
    }
    static BsValue encode(const std::map<BsEventType, int>& priorities) {
        BsValueMapIntKey map;
        for (const auto& [type, priority] : priorities) map.emplace(static_cast<int>(type), priority);
        return map;
    }

    // Adds to what a container already holds instead of clearing it, so an exact copy needs a
    // fresh record.
    template <class T>
    static void decode(const BsValue& value, T& member) {
        if constexpr (requires { member.deserialize(value); }) {
            member.deserialize(value);
        } else {
            for (const BsValue& entry : value.asValueArray()) {
                typename T::value_type item{};
                decode(entry, item);
                // Inserting at the end suits vectors and sets alike; for a set the position is
                // only a hint.
                member.insert(member.end(), std::move(item));
            }
        }
    }
    static void decode(const BsValue& value, int& member) { member = value.asInt(); }
    static void decode(const BsValue& value, float& member) { member = value.asFloat(); }
    static void decode(const BsValue& value, bool& member) { member = value.asBool(); }
    static void decode(const BsValue& value, std::string& member) { member = value.asString(); }
    static void decode(const BsValue& value, BsValue& member) { member = value; }
    static void decode(const BsValue& value, BsValueMap& member) { member = value.asValueMap(); }
    static void decode(const BsValue& value, BsEventType& type) { type = static_cast<BsEventType>(value.asInt()); }
    static void decode(const BsValue& value, engine::Vec2& point) { unpack(value, point.x, point.y); }
    static void decode(const BsValue& value, std::pair<std::string, bool>& pair) {
        unpack(value, pair.first, pair.second);
    }
    // Merges: an attribute that is already there is decoded over, and one that the value lacks
    // stays.
    static void decode(const BsValue& value, BsAttributeMap& attributes) {
        for (const auto& [name, attribute] : value.asValueMap()) attributes[name].deserialize(attribute);
    }
    static void decode(const BsValue& value, std::map<BsEventType, int>& priorities) {
        for (const auto& [type, priority] : value.asIntKeyMap()) {
            priorities[static_cast<BsEventType>(type)] = priority.asInt();
        }
    }
};

}  // namespace

// Key 2 is unused in animations.
BsValue BsActionAnimation::serialize() const {
    // Emplaced, since an initialiser list would copy the parameters twice; every drop carries some.
    BsValueMapIntKey map;
    map.emplace_hint(map.end(), 0, id);
    map.emplace_hint(map.end(), 1, duration);
    map.emplace_hint(map.end(), 3, params);
    return BsValue(std::move(map));
}

void BsActionAnimation::deserialize(const BsValue& value) {
    Codec::unpack(value, id, duration);
    // Read apart from the others, as unpack would look for it under key 2.
    params = value.at(3).asValueMap();
}

// Defines both directions from one list of members, in the order of their keys.
#define BS_RECORD(Record, ...)                        \
    BsValue Record::serialize() const {               \
        return Codec::pack(__VA_ARGS__);              \
    }                                                 \
    void Record::deserialize(const BsValue& source) { \
        Codec::unpack(source, __VA_ARGS__);           \
    }

// The order of the members is the format. BsEvent puts type at 0, time at 1, target at 2, data at
// 3 and extra at 4; a member inserted before data would shift the last two, and values written
// earlier would be misread. One added at the end keeps the old keys, but reading a value without
// it throws.
BS_RECORD(BsEvent, type, time, target, data, extra)
BS_RECORD(BsAttribute, enabled, value)
BS_RECORD(BsElementCreateParams, tid, instanceId, grid, initParams)
BS_RECORD(BsElementInitParams, defaultEventPriority, defaultAttributePriority, animLevel, occupiedGrid, attributes,
          initialParams, eventPriorities)
BS_RECORD(BSE_Custom_Data, name, params)
BS_RECORD(BSE_Collision_Data, bubbleId)
BS_RECORD(BSE_Drop_Data, animation)
BS_RECORD(BSE_MatchColor_Data, color, matchId, params)
BS_RECORD(BSE_NeighborMatchColor_Data, matchColor, elementColor, matchId)
BS_RECORD(BSE_Dead_Data, animation, silent)
BS_RECORD(BSE_AfterSkillsEventApply_Data, skillId, delivered)
BS_RECORD(BSE_Round_Data, time, kinds, params)
BS_RECORD(BSE_ModifyAttribs_Data, animation, values)
BS_RECORD(BSE_SetGrid_Data, grid, apply, animation)
BS_RECORD(BSE_Timer_Data, name, params)
BS_RECORD(BSR_NewSkills_Data, skillId, events, hangBubbles)
BS_RECORD(BSR_UpdateAttribs_Data, values, enables)
BS_RECORD(BSR_NewElement_Data, bubbleId, element)
BS_RECORD(BSR_NewBubble_Data, bubbleId, elements)
BS_RECORD(BSR_ChangeGrid_Data, grid, apply)
BS_RECORD(BSR_BubbleAndGrid_Data, detach)
BS_RECORD(BSR_Timer_Data, name, time, params)
BS_RECORD(BSR_GridTag_Data, bookingId, expiry, grids)
