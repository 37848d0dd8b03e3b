#pragma once

#include <memory>
#include <string>

namespace vuz {

class VuzTesmorTree;

/// Told when a tree's run ends. A tree holds its delegates through their handles, which empty when a delegate is
/// destroyed, so a tree that outlives a delegate never reaches it.
class VuzTesmorTreeDelegate {
public:
    using Handle = std::shared_ptr<VuzTesmorTreeDelegate*>;

    virtual void onTreeRunningEnd(VuzTesmorTree* tree, int status, std::string instanceName) = 0;
    const Handle& getDelegateHandle() const { return _handle; }

protected:
    VuzTesmorTreeDelegate() = default;
    VuzTesmorTreeDelegate(const VuzTesmorTreeDelegate&) = delete;
    ~VuzTesmorTreeDelegate() { *_handle = nullptr; }

private:
    Handle _handle = std::make_shared<VuzTesmorTreeDelegate*>(this);
};

}  // namespace vuz
