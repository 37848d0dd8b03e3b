#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Clock.h"
#include "host/DesktopJava.h"
#include "support/Sandbox.h"
#include "support/Time.h"

/// The desktop's Java part, recording, on a clock that stands at noon (UTC) of some day, and on a device with memory to
/// spare: the machine's own figure would refuse shows and preloads whenever it runs short.
class SdkFixture : public testing::Test {
protected:
    using Arguments = host::JavaTable::Arguments;
    using Calls = std::vector<Arguments>;

    static constexpr long kDay = 86400;
    static constexpr long kNoon = 20000 * kDay + kDay / 2;
    static constexpr int kFreeMemoryMegabytes = 4096;

    SdkFixture() {
        base::WallClock::setSeconds(kNoon);
        base::MonotonicClock::advance(0);
        table.defineConstant(java::kPlatform, "getAvailableMemory", kFreeMemoryMegabytes);
        table.startRecording();
    }

    static void configure(const std::string& lines) { support::writeAsset("app.txt", "version=3\n" + lines); }

    host::JavaTable& table = host::installDesktopJava();
};
