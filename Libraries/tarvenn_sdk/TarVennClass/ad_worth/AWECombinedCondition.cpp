/*
 * Builds a tree of condition groups from nested configuration objects and evaluates it depth
 * first. `create` and `_init` call each other down the nesting, and `getResult` descends the same
 * way over `_children`, in the order in which they were read.
 */
#include "tarvenn_sdk/TarVennClass/ad_worth/AWECombinedCondition.h"

#include "tarvenn_sdk/TarVennClass/ad_worth/AWESingleCondition.h"

namespace ad::event {

AWECombinedCondition* AWECombinedCondition::create(const std::string& logic, const Object& members) {
    auto* group = new AWECombinedCondition;
    group->autorelease();
    group->_init(logic, members);
    return group;
}

void AWECombinedCondition::_init(const std::string& logic, const Object& members) {
    if (logic.starts_with("and")) {
        _logic = kAllOf;
    } else if (logic == "or") {
        _logic = kAnyOf;
    } else {
        _report(false, "【AWE】无法识别的逻辑运算符！");
        _logic = kAllOf;
    }
    for (const auto& [key, member] : members) {
        // The key becomes the nested group's logic text, so "and1" and "and2" can stand side by
        // side in one object.
        if (key == "or" || key.starts_with("and")) {
            _children.emplace_back(create(key, _objectOf(member)));
            continue;
        }
        AWESingleCondition* condition = AWESingleCondition::create(key, _objectOf(member));
        _report(condition != nullptr, "【AWE】初始化错误！");
        if (condition) _children.emplace_back(condition);
    }
}

bool AWECombinedCondition::getResult(const AdWorthEvent* event) {
    for (const auto& child : _children) {
        const bool holds = child->getResult(event);
        if (_logic == kAllOf && !holds) return false;
        if (_logic == kAnyOf && holds) return true;
    }
    // Reached when no child decided.
    return _logic == kAllOf;
}

}  // namespace ad::event
