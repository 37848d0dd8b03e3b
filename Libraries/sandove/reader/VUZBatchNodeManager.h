#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace sandove {

/// Hears that the pictures of a scene file have moved to other sheets.
class VUZBatchNodeListener {
public:
    virtual ~VUZBatchNodeListener() = default;
    virtual void onListener() = 0;
};

/// Knows the living batch scenes by file name. A listener removes itself before it dies.
class VUZBatchNodeManager {
public:
    static VUZBatchNodeManager* getInstance();

    void addListener(const std::string& fileName, VUZBatchNodeListener* listener);
    void removeListener(const std::string& fileName, VUZBatchNodeListener* listener);
    void removeListener(VUZBatchNodeListener* listener);
    void dispatchEvent(const std::string& fileName);

private:
    std::unordered_map<std::string, std::vector<VUZBatchNodeListener*>> _listeners;
};

}  // namespace sandove
