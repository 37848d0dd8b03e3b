#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vuzprotocol {

using AdCallback = std::function<void()>;

/// What shows the ads. This base has none, and calls no callback.
class VuzAdImpl {
public:
    virtual ~VuzAdImpl() = default;

    virtual void show(std::string /*placement*/, const AdCallback& /*done*/) {}
    virtual bool hasVideo(std::string /*placement*/) { return false; }
    virtual void showVideo(std::string /*placement*/, const AdCallback& /*rewarded*/, const AdCallback& /*failed*/) {}
    virtual void cancelShowCallback() {}
};

/// How scene trees show ads without knowing the ad layer. Main thread only.
class VuzAd {
public:
    static VuzAd* getInstance();

    void setVuzAdImpl(const std::shared_ptr<VuzAdImpl>& impl) { _impl = impl; }

    void show(const std::string& placement, const AdCallback& done);
    bool hasVideo(const std::string& placement);
    /// With no implementation at all, it fails at once.
    void showVideo(const std::string& placement, const AdCallback& rewarded, const AdCallback& failed);
    void cancelShowCallback();

private:
    std::shared_ptr<VuzAdImpl> _impl = std::make_shared<VuzAdImpl>();
};

}  // namespace vuzprotocol
