/*
 * A failed blocking check opens a one-button dialog, and pressing the button logs the message and
 * ends the process with a failure code.
 */
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"

#include <cstdlib>

#include "base/Log.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace {

constexpr const char* kDialogTitle = "Assertion failed!";

}  // namespace

void TRASSERT(bool condition, const std::string& message, AssertLevel level) {
    if (condition || level != AssertLevel::Blocking) return;
    // The callback copies the message because it can run after the caller's string is gone.
    TarvennPlatform::getInstance()->showDialog(kDialogTitle, message, {"退出"}, [message](int button) {
        if (button != 0) return;
        base::logError("{} {}", kDialogTitle, message);
        std::exit(EXIT_FAILURE);
    });
}
