#pragma once

#include <utility>

#include "engine/core/Ref.h"

namespace engine {

/// Calls a member of a class derived from Ref through a pointer that was cast to a member of Ref. That is well defined,
/// but GCC's sanitizer looks for a Ref at the adjusted address, and finds none when Ref is not the first base.
/// (Written in the GNU form, which both GCC and Clang read.)
template <typename Member, typename... Args>
__attribute__((no_sanitize("vptr"))) void callSelector(Ref* target, Member Ref::*selector, Args&&... args) {
    (target->*selector)(std::forward<Args>(args)...);
}

}  // namespace engine
