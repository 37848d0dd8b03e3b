#include "tarvenn_sdk/TarVennClass/ad_worth/AWESingleCondition.h"

#include <fmt/format.h>

#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"

namespace ad::event {

AWESingleCondition* AWESingleCondition::create(const std::string& name, const Object& /*config*/) {
    // TODO(wire): ad::event::ConditionClass, the table of the condition kinds by name, and their classes. Until then
    // every name is of no known kind: the default kind, which never holds.
    _report(false, fmt::format("【AWE】无法识别的条件类型 {}！", name));
    auto* condition = new AWESingleCondition;
    condition->autorelease();
    return condition;
}

}  // namespace ad::event
