#pragma once

#include <string>
#include <vector>

namespace sound {

/// Where banks are looked for: the newest base path first, and in each the language's sub-folder before itself.
class BankFiles {
public:
    /// Takes a folder as `engine::FileUtils` names it. False for an empty one.
    bool addBasePath(const std::string& folder);
    /// False for a name that is no plain folder name.
    bool setLanguage(const std::string& language);
    /// The full path, or empty.
    std::string find(const std::string& file) const;

private:
    std::vector<std::string> _basePaths;
    std::string _language;
};

}  // namespace sound
