#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceNetStates.h"

namespace adsource {

AdSourceNetStates* AdSourceNetStates::getInstance() {
    static auto* instance = new AdSourceNetStates;
    return instance;
}

AdSourceNetStates::AdSourceNetStates() {
    for (int type = ADSOURCE_NET_GOOGLE_REFERRER_API; type <= ADSOURCE_NET_GOOGLE_S2S; ++type) {
        _states[static_cast<ADSOURCE_NET_TYPE>(type)] = ADSOURCE_NET_STATE_IDLE;
    }
}

bool AdSourceNetStates::isNetNeedSend(ADSOURCE_NET_TYPE type) const {
    const auto found = _states.find(type);
    return found == _states.end() || found->second != ADSOURCE_NET_STATE_SENDING;
}

}  // namespace adsource
