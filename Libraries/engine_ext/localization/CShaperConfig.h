#pragma once

#include <string>
#include <unordered_map>

/// The switches of CArabicShaper: six general ones, and one for each ligature under its name.
class CShaperConfig {
public:
    using Switches = std::unordered_map<std::string, bool>;

    /// The defaults: marks and tatweel stay, and only the ligatures that every Arabic font has are formed.
    static const Switches& autoConfig();
};
