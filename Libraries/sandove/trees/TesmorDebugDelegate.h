#pragma once

#include <map>
#include <string>

namespace sandove {

/// A debugging tool's view of the trees of a manager; reports are built only while one is attached.
class TesmorDebugDelegate {
public:
    virtual ~TesmorDebugDelegate() = default;
    virtual void onTreeStart(const std::string& treeName) = 0;
    /// `values` is always empty.
    virtual void onTreeEnd(const std::string& treeName, int status,
                           const std::map<std::string, std::string>& values) = 0;
    virtual void onTreeStepStart(const std::string& treeName, const std::string& blockId) = 0;
    /// One line of JSON: "blockId", "errorDes", "errorType", "treeName".
    virtual void onTreeStepError(const std::string& report) = 0;
};

}  // namespace sandove
