#pragma once

#include <string>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

/// Identifiers of Google server-bid points. The last one made for a show type is handed, once, to the next "admob"
/// pool preload of that show type, so that the network can tie the pool's load to the bid. Main thread only.
class GBidRequestIdentifierGenerator {
public:
    /// The install's random id, the time in milliseconds, the show type's word and four random characters. For a
    /// banner, interstitial or video it is also kept for the next pool preload, replacing the one kept before.
    static std::string generateIdentifier(AdShowType showType);
    /// The identifier kept for the show type, which is then forgotten; empty when there is none.
    static std::string getPoolIDentifier(AdShowType showType);

    static std::string identifierBanner;
    static std::string identifierInter;
    static std::string identifierVideo;

private:
    static std::string* _slotOf(AdShowType showType);
};

}  // namespace ad
