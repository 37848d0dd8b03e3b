#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

/// The answers of the Java side. Beyond the success flags and the data, their meaning is the Java side's own.
namespace TarvennSDK {

struct ThirdPartyLogInResult {
    bool isLoggedIn = false;
    std::string message;
};

struct SaveSnapshotResult {
    bool success = false;
    std::string message;
    long code = 0;
    bool hasConflict = false;
    /// Any bytes.
    std::string data;
    std::string description;
    long modifiedTime = 0;
    long playedTime = 0;
    long progress = 0;
};

struct LoadSnapshotResult {
    bool success = false;
    std::string message;
    std::string name;
    std::string description;
    long playedTime = 0;
    long progress = 0;
    /// Any bytes.
    std::string data;
};

/// Id, title, body, trigger time, repeat interval and state.
using Notification = std::tuple<std::string, std::string, std::string, long, long, int>;
using NotificationExtras = std::map<std::string, std::string>;

/// Notification times are seconds in native code and milliseconds in Java.
inline constexpr long kMillisPerSecond = 1000;

}  // namespace TarvennSDK
