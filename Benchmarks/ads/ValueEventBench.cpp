#include "AdShowHistory.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "host/DesktopJava.h"
#include "java/Class.h"
#include "support/Figure.h"
#include "support/reference/ReferenceFrame.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventUtils.h"

namespace {

constexpr int64_t kHistoryRows = 10000;

/// The file of this folder's "files": 200 events still short of their thresholds, so that every tick tries every
/// condition of every event, and sends nothing. An interstitial is shown before every tick, so that no answer of the
/// history is still known from the tick before.
const bench::Figure tick("the value-event tick with 200 events, over 10,000 shows, in reference frames",
                         bench::atMost(1), [] {
                             const double referenceFrame = bench::referenceFrameSeconds();
                             host::installDesktopJava().defineConstant(java::kPlatform, "isNetworkAvailable", true);
                             bench::fillTheAdShowHistory(kHistoryRows);
                             engine::FileUtils::getInstance()->addSearchPath(BUBBLE_ADS_BENCH_FILES, true);
                             ad::event::AdWorthEventDataUtils::getInstance();
                             auto* events = ad::event::AdWorthEventUtils::getInstance();
                             auto* scheduler = engine::Scheduler::getInstance();
                             if (!scheduler->isScheduled(events, ad::event::AdWorthEventUtils::kTickKey)) return 1e9;
                             const float interval = ad::event::AdWorthEventUtils::kTickSeconds;
                             return bench::secondsPerCall(bench::addAnInterstitialShow,
                                                          [&] { scheduler->update(interval); }) /
                                    referenceFrame;
                         });

}  // namespace
