#pragma once

// Which sanitizers a build runs under, in one name for both compilers: GCC says so with __SANITIZE_ADDRESS__ and
// __SANITIZE_THREAD__, Clang only through __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define BUBBLE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BUBBLE_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define BUBBLE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BUBBLE_THREAD_SANITIZER 1
#endif
#endif
