#pragma once

#include <map>

namespace adsource {

/// The attribution queries whose send state is tracked.
enum ADSOURCE_NET_TYPE : int {
    ADSOURCE_NET_GOOGLE_REFERRER_API = 0,
    ADSOURCE_NET_FACEBOOK_API = 1,
    ADSOURCE_NET_S2S = 2,
    ADSOURCE_NET_IGNORE_S2S = 3,
    ADSOURCE_NET_LOGS = 4,
    ADSOURCE_NET_GOOGLE_S2S = 5,
};

enum ADSOURCE_NET_STATE : int {
    ADSOURCE_NET_STATE_IDLE = 0,
    ADSOURCE_NET_STATE_DONE = 1,
    ADSOURCE_NET_STATE_SENDING = 2,
    ADSOURCE_NET_STATE_FAILED = 3,
};

/// Which attribution queries are in flight in this run, so that none is sent twice at once. Never saved.
class AdSourceNetStates {
public:
    static AdSourceNetStates* getInstance();

    /// False only while the query is in flight.
    bool isNetNeedSend(ADSOURCE_NET_TYPE type) const;
    void onNetStateChanged(ADSOURCE_NET_TYPE type, ADSOURCE_NET_STATE state) { _states[type] = state; }

private:
    AdSourceNetStates();
    std::map<ADSOURCE_NET_TYPE, ADSOURCE_NET_STATE> _states;
};

}  // namespace adsource
