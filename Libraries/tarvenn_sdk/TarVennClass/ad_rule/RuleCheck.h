#pragma once

#include <string>

namespace ad {

/// A configuration check of the rule files: a failed one goes to the SDK assertion and to the log as a warning, and
/// the reader carries on with its fallback. Returns the condition.
bool ruleCheck(bool condition, const std::string& message);

}  // namespace ad
