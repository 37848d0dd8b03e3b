#pragma once

#include <string>

namespace base {

/// True, and the wait starts again, when the key is new or last passed `intervalMs` or more ago. Main thread only.
bool passRateLimit(const std::string& key, float intervalMs);

}  // namespace base
