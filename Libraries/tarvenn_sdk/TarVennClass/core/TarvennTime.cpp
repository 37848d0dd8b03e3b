#include "tarvenn_sdk/TarVennClass/core/TarvennTime.h"

#include <cstdlib>
#include <thread>
#include <utility>

#include "base/Clock.h"
#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/core/Ntp.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"

namespace {

constexpr long kToleranceSeconds = 3;
constexpr float kTickSeconds = 100;
constexpr int kTicksBetweenCalibrations = 5;

}  // namespace

void updateTimeInfo(TarvennTimeInfo& info, long candidate) {
    info.clientTimestamp = TarvennTime::getClientTimestamp();
    info.isServerTime = std::abs(candidate - info.clientTimestamp) > kToleranceSeconds;
    info.timestamp = info.isServerTime ? candidate : info.clientTimestamp;
    info.recordTime = info.timestamp;
    info.utcTime = base::WallClock::utc(info.timestamp);
    info.localTime = base::WallClock::local(info.timestamp);
}

TarvennTime* TarvennTime::getInstance() {
    // Never destroyed and its worker never joined, so that exit does not wait for a time server.
    static auto* instance = new TarvennTime;
    return instance;
}

TarvennTime::TarvennTime() : _baseMillis(base::MonotonicClock::nowMs()) {
    updateTimeInfo(_last, getClientTimestamp());
    std::thread(&TarvennTime::workerFunction, this).detach();
    engine::Scheduler::getInstance()->schedule(
        this, "TarvennTimeCalibrateTime", [this](float) { _onTick(); }, kTickSeconds);
}

long TarvennTime::getClientTimestamp() {
    return base::WallClock::nowSeconds();
}

TarvennTimeInfo TarvennTime::getTimeInfo() const {
    const std::lock_guard lock(_mutex);
    TarvennTimeInfo info = _last;
    updateTimeInfo(info, _last.timestamp + (base::MonotonicClock::nowMs() - _baseMillis) / 1000);
    return info;
}

void TarvennTime::calibrateTime() {
    if (_isBusy) return;
    std::string server = TarvennAppConfig::getInstance()->getNtpServer();
    const std::lock_guard lock(_mutex);
    _requestedServer = std::move(server);
    _wakeUp.notify_one();
}

void TarvennTime::_onTick() {
    if (getTimeInfo().isCalibrated && _ticks < kTicksBetweenCalibrations) {
        ++_ticks;
        return;
    }
    calibrateTime();
    _ticks = 1;
}

void TarvennTime::workerFunction() {
    while (true) {
        std::unique_lock lock(_mutex);
        _wakeUp.wait(lock, [this] { return !_requestedServer.empty(); });
        _isBusy = true;
        const std::string server = std::exchange(_requestedServer, {});
        lock.unlock();
        _updateTimeInfoWithServer(server);
    }
}

bool TarvennTime::_updateTimeInfoWithServer(const std::string& server) {
    long seconds = 0;
    const bool answered = queryNtpTime(server, seconds);
    const std::lock_guard lock(_mutex);
    if (answered) {
        _baseMillis = base::MonotonicClock::nowMs();
        updateTimeInfo(_last, seconds);
        _last.isCalibrated = true;
    }
    _isBusy = false;
    return answered;
}
