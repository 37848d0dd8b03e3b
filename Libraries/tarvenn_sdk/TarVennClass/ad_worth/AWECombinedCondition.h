#pragma once

#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/ad_worth/AWECondition.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEConfig.h"

namespace ad::event {

/// An all-of or any-of group of a value event's conditions. Its members are taken in byte order of their keys: "or"
/// is a nested any-of group, a key that begins with "and" a nested all-of group, any other key a single condition of
/// that kind. Evaluation stops at the first child that decides.
class AWECombinedCondition : public AWECondition {
public:
    /// Autoreleased. A logic text that begins with "and" is all-of, "or" any-of; anything else is all-of, with a
    /// message.
    static AWECombinedCondition* create(const std::string& logic, const Object& members);

    /// An empty all-of group holds; an empty any-of group does not.
    bool getResult(const AdWorthEvent* event) override;

private:
    static constexpr int kAnyOf = 0;
    static constexpr int kAllOf = 1;

    AWECombinedCondition() = default;
    void _init(const std::string& logic, const Object& members);

    int _logic = kAllOf;
    std::vector<engine::RefPtr<AWECondition>> _children;
};

}  // namespace ad::event
