/*
 * Passes ad requests on to the current implementation and settles what happens when that is null:
 * nothing is shown and no video is available.
 */
#include "engine_ext/services/VuzAd.h"

namespace vuzprotocol {

VuzAd* VuzAd::getInstance() {
    static auto* instance = new VuzAd;
    return instance;
}

void VuzAd::show(const std::string& placement, const AdCallback& done) {
    if (_impl) _impl->show(placement, done);
}

bool VuzAd::hasVideo(const std::string& placement) {
    return _impl && _impl->hasVideo(placement);
}

void VuzAd::showVideo(const std::string& placement, const AdCallback& rewarded, const AdCallback& failed) {
    if (_impl) {
        _impl->showVideo(placement, rewarded, failed);
    } else if (failed) {
        // Runs before showVideo() returns. It takes a null implementation to get here; the initial
        // base object calls neither callback.
        failed();
    }
}

void VuzAd::cancelShowCallback() {
    if (_impl) _impl->cancelShowCallback();
}

}  // namespace vuzprotocol
