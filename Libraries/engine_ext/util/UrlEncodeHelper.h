#pragma once

#include <string>

/// Percent-encoding for query strings, with "+" for a space.
class UrlEncodeHelper {
public:
    static std::string url_encode(const std::string& text);
    /// Never fails: bad digits give some byte, and a "%" too near the end stays as it is.
    static std::string url_decode(const std::string& text);
};

/// The upper-case digit for 0 to 15.
char ToHex(unsigned char x);
