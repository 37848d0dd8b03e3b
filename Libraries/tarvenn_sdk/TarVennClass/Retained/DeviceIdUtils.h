#pragma once

#include <string>

/// The device identifier that statistics carry. Once the platform has given a real one, it stays for the install.
class DeviceIdUtils {
public:
    /// Empty while the platform has none.
    static std::string getDeviceId();
};
