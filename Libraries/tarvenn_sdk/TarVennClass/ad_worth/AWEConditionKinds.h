#pragma once

#include "tarvenn_sdk/TarVennClass/ad_worth/AWESingleCondition.h"

// The builders of the condition kinds, by family; each answers null for a kind of another family.
namespace ad::event {

/// Play time, login days, levels, user attributes and the install channel.
AWESingleCondition* _createPlayCondition(ConditionClass kind, const Object& config);
/// Value counters, ad shows and prices, and the send history of events.
AWESingleCondition* _createWorthCondition(ConditionClass kind, const Object& config);

/// A condition that compares one measured value with its "value" through its "relp".
template <typename T>
class AWECValueCompare : public AWESingleCondition {
protected:
    AWECValueCompare(const Object& config, T fallback) {
        _initOperator(_operator, config);
        if constexpr (std::is_same_v<T, int>) {
            _value = _initInt("value", fallback, config, true);
        } else {
            _value = _initFloat("value", fallback, config, true);
        }
    }
    template <typename M>
    bool holds(M measured) const {
        return _operator.compare(measured, _value);
    }

    T _value{};
    AWERelationalOperator _operator;
};

}  // namespace ad::event
