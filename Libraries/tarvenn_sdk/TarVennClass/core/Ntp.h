#pragma once

#include <string>

/// Asks a time server ("host" or "host:port") for the seconds since 1970. Blocks for the name lookup and for at most
/// five seconds more.
bool queryNtpTime(const std::string& server, long& seconds);
