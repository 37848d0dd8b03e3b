/*
 * Times one auction over a fixed field of 180 pool units and 10 bidders. The setup plays the part
 * of the ad SDKs by calling their callbacks directly, so no ad is requested from a network by the
 * callbacks themselves. Only building and sorting the list is timed, and the result is divided by
 * the reference frame to compare across machines.
 */
#include <string>
#include <vector>

#include "host/DesktopJava.h"
#include "support/Figure.h"
#include "support/reference/ReferenceFrame.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAuction.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"

namespace {

constexpr int kPools = 6;
constexpr int kUnitsPerPool = 30;
constexpr int kBidders = 10;

/// The ready units of every pool and the priced bidders, ranked dearest first, as a page picks what to show.
const bench::Figure ranking("ranking 6 pools of 30 ready units and 10 priced bidders, in reference frames",
                            bench::atMost(0.05), [] {
                                const double referenceFrame = bench::referenceFrameSeconds();
                                host::installDesktopJava();
                                ad::AdAuction::Pools pools;
                                for (int p = 0; p < kPools; ++p) {
                                    const std::string name = "pool" + std::to_string(p);
                                    // A reference to the map's own entry, so the keys pushed below
                                    // land in the pool that the auction is given.
                                    auto& pool = pools[name] = engine::RefPtr<ad::AdPool>(ad::AdPool::create(name));
                                    for (int u = 0; u < kUnitsPerPool; ++u) {
                                        const std::string id = name + "_unit" + std::to_string(u);
                                        // The pool holds only ids, so the adapter below is
                                        // registered under the same id.
                                        pool->adKeys.push_back(id);
                                        auto* adapter = ad::AdAdapterFactory::getInstance()->getOrCreateAdapter(
                                            ad::INTERSTITIAL, id, "admob");
                                        // Reports the unit as loaded, since the figure is about
                                        // ready units.
                                        adapter->sdkCallbackOnAdLoaded();
                                    }
                                }
                                std::vector<ad::AdBidder*> bidders;
                                for (int b = 0; b < kBidders; ++b) {
                                    const std::string id = "bid" + std::to_string(b);
                                    ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getOrCreateAdapter(
                                        ad::INTERSTITIAL, "pangle", id);
                                    bidder->requestPrice(nullptr);
                                    // The price follows the request, as an answer would. Prices
                                    // rise from 0.5 for the first bidder to 1.4 for the tenth, so
                                    // the bidders are added cheapest first and the sort has to
                                    // reorder them.
                                    bidder->nativeCallbackOnPriceReady(0.5f + 0.1f * static_cast<float>(b));
                                    bidders.push_back(bidder);
                                }
                                const ad::AdBidder* best = nullptr;
                                const double seconds = bench::secondsPerCall([&] {
                                    // The list is built anew in each call; sorting the same one
                                    // again would time input that is already in order.
                                    auto ranked = ad::AdAuction::poolsToBiddables(pools, true);
                                    for (ad::AdBidder* bidder : bidders) ranked.emplace_back(bidder);
                                    ad::AdAuction::sortPrice(ranked);
                                    // Kept outside the timed function, so that the result of the
                                    // ranking is used.
                                    best = ranked.front().bidder;
                                });
                                // The front entry has a null bidder if a pool unit won. The huge
                                // figure then breaks the limit of 0.05, so a wrong ranking cannot
                                // pass as a quick one.
                                return best ? seconds / referenceFrame : 1e9;
                            });

}  // namespace
