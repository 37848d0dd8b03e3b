#include "tarvenn_sdk/TarVennClass/net/ServerSendController.h"

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

struct Gap {
    int fromDay;
    int seconds;
};

/// Latest first. The day of the first launch is day 0.
constexpr Gap kGaps[] = {{6, 600}, {3, 300}};

}  // namespace

ServerSendController* ServerSendController::getInstance() {
    static auto* instance = new ServerSendController;
    return instance;
}

ServerSendController::ServerSendController()
    : _firstLaunchDay(TarvennFile::getInstance()->getFirstLaunchSec() / kSecondsPerDay) {}

bool ServerSendController::isSendCheckOk(SERVER_TYPE type) const {
    return isSendCheckOk(_lastSendSec.at(type), 0, _firstLaunchDay, getTime());
}

bool ServerSendController::isSendCheckOk(int64_t lastSendSec, int /*unused*/, int64_t firstLaunchDay,
                                         int64_t nowSec) const {
    if (lastSendSec == 0) return true;
    const int64_t day = nowSec / kSecondsPerDay - firstLaunchDay;
    for (const Gap& gap : kGaps) {
        if (day >= gap.fromDay) return nowSec - lastSendSec >= gap.seconds;
    }
    return day >= 0;
}

void ServerSendController::onSendSuccess(SERVER_TYPE type) {
    _lastSendSec.at(type) = getTime();
}

void ServerSendController::resetAllOnPause() {
    if (ad::AdUtils::shared()->getAdShowing()) return;
    _lastSendSec = {};
}
