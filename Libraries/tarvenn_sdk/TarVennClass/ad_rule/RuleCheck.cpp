/*
 * Passes each condition, true or false, to TRASSERT, then logs the message only for a false one.
 */
#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"

#include "base/Log.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"

namespace ad {

bool ruleCheck(bool condition, const std::string& message) {
    TRASSERT(condition, message);
    if (!condition) base::logWarning("{}", message);
    return condition;
}

}  // namespace ad
