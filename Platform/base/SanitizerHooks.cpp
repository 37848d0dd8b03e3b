// What the sanitizers are told in every test program, and in the game's own programs when they are built sanitized. An
// object of its own, linked whole: the sanitizers look these names up, and nothing of ours would pull them in.

#include "Sanitizers.h"

#ifdef BUBBLE_ADDRESS_SANITIZER
// The GL drivers that drawing programs load keep thread storage of their own. The address sanitizer's record of such
// storage can keep a block that was moved and freed, and its leak check at exit then reads freed memory and dies after
// the program has ended well; without that record only the storage of the program's own threads is searched for
// pointers.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// The GL driver is unloaded with its context, after which its one-time allocations would look like leaks: nothing is
// ever unloaded, so that the leak check still sees what points to them.
extern "C" int dlclose(void*) {
    return 0;
}

// The windowing library asks the message bus for the desktop session as video starts. With a display and no session
// bus, the bus library tries to start one for that display, fails, and loses a buffer of its own on the way: a block of
// that library's, which nothing of ours holds or could free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// A program that ended well prints nothing, not even the count of what was let pass above.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

#ifdef BUBBLE_THREAD_SANITIZER
// What is let pass, and why, is in the file that the build names here.
extern "C" const char* __tsan_default_options() {
    return "suppressions='" BUBBLE_THREAD_SUPPRESSIONS "'";
}
#endif
