#pragma once

#include <string>

#include "tarvenn_sdk/TarVennClass/ad_worth/AWECondition.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEConfig.h"

namespace ad::event {

/// One condition of a value event, of the kind that its key in the file names.
class AWESingleCondition : public AWECondition {
public:
    /// Autoreleased. A name of no known kind gives a condition that never holds, with a message.
    static AWESingleCondition* create(const std::string& name, const Object& config);

    bool getResult(const AdWorthEvent* /*event*/) override { return false; }

protected:
    AWESingleCondition() = default;
};

}  // namespace ad::event
