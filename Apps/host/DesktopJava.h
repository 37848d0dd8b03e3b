#pragma once

#include <string>

#include "host/JavaTable.h"

namespace host {

struct DesktopOptions {
    /// Must equal "package" in ad.json. It is also the key of packed assets.
    std::string packageName = "com.tarvenn.bubble";
    int versionCode = 1;
    /// A file that analytics events are appended to, one JSON line each. $BUBBLE_ANALYTICS_LOG when empty; with
    /// neither, events go nowhere.
    std::string analyticsLog;
    /// What the attribution class stores as the advertising id. A desktop has none, and attribution asks its gateway
    /// nothing without one.
    std::string advertisingId;
    /// The program that opens web and mail addresses, given each as its one argument. $BUBBLE_OPENER when empty; with
    /// neither, the desktop's own, and only on a real screen.
    std::string opener;
};

/// Installs the desktop's Java part, which answers as a phone would, and connects the engine to it. Call it on the main
/// thread, once the data folder is set and before the game starts. The table lives until another part is installed.
JavaTable& installDesktopJava(const DesktopOptions& options = {});

}  // namespace host
