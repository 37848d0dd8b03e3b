#pragma once

#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "bubble/board/BsElementInterface.h"
#include "bubble/board/BsGridArea.h"

class BsBoard;

/// One layer of a bubble: an instance of a kind, with its cell, attributes and running skills. It owns the kind's
/// logic and knows its view. Members with an underscore are for the board and the bubble.
class BsElementObj {
public:
    BsElementObj(int instanceId, BsBoard* board, int tid, int grid, BsElementInitParams params,
                 std::unique_ptr<BsElementInterface> logic);
    ~BsElementObj();

    int getInstanceID() const { return _instanceId; }
    /// The kind.
    int getTid() const { return _tid; }
    int getAnimLevel() const { return _initParams.animLevel; }
    /// The id of its bubble, 0 while it has none.
    int getBubble() const { return _bubbleId; }
    BsBoard* getBoard() const { return _board; }
    int getGridIndex() const { return _gridIndex; }
    BsElementAnimationInterface* getAnimation() const { return _view; }
    const BsElementInitParams& getInitParams() const { return _initParams; }
    int getPriority(BsEventType type) const;
    int getPriorityForAttri(std::string_view /*name*/) const { return _initParams.defaultAttributePriority; }

    int getColor() const;
    /// The value, enabled or not; empty when there is none.
    BsValue getAttribute(std::string_view name) const;
    /// The value if it is enabled, else null.
    const BsValue* findEnabledAttribute(std::string_view name) const;
    bool isAttributeEnabled(std::string_view name) const { return findEnabledAttribute(name) != nullptr; }
    /// Writes every value, enabled or not.
    void getAttributeAll(BsValueMap& values) const;
    void getSkillsArray(std::vector<int>& skillIds) const { skillIds = _skills; }
    /// Adds the cells that it would cover if it stood on `grid`.
    void getOccArea(std::set<int>& area, int grid) const;
    void getOccArea(BsGridArea& area, int grid) const;

    void bindAnimation(BsElementAnimationInterface* view);

    BsEventReturn _receiveEvent(BsEventType type, float time, const BsValue& data);
    void _afterResponse(BsEventType type, float time, const BsValue& data, const BsEventReturn& answer);
    void _destroy(BsEventType type, float time, const BsValue& data, const BsEventReturn& answer);
    void _setGridIndex(int grid);
    void _setBubble(int bubbleId) { _bubbleId = bubbleId; }
    /// A new name becomes an enabled attribute.
    void _updateAttribs(const std::string& name, const BsValue& value);
    void _setAttributeEnable(std::string_view name, bool enabled);
    void _skillsAdd(int skillId) { _skills.push_back(skillId); }
    /// The first entry of the id goes; the rest keep their order.
    void _skillsRemove(int skillId);
    void _removeFromBubble();

private:
    // What the drop pass reads of every element comes first.
    int _tid;
    int _instanceId;
    int _gridIndex;
    int _bubbleId = 0;
    BsAttributeMap _attributes;
    BsElementInitParams _initParams;
    std::vector<engine::Vec2> _occOffsets;
    std::vector<int> _skills;
    BsBoard* _board;
    BsElementAnimationInterface* _view = nullptr;
    std::unique_ptr<BsElementInterface> _logic;
};
