#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventLogger.h"

#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventQueue.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventStorage.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogRequestHandle.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogTokenHandle.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace vuzlog {

namespace {

constexpr const char* kTimerKey = "vuzGoogleLogSchedulerName";

}  // namespace

std::atomic<bool> VuzEventLogger::isFlushing{false};
std::atomic<VuzEventLogger*> VuzEventLogger::_instance{nullptr};
std::mutex VuzEventLogger::_instanceMutex;

VuzEventLogger::VuzEventLogger() = default;
VuzEventLogger::~VuzEventLogger() = default;

VuzEventLogger* VuzEventLogger::getInstance() {
    if (auto* logger = _instance.load()) return logger;
    const std::lock_guard lock(_instanceMutex);
    if (!_instance.load()) {
        auto* logger = new VuzEventLogger;
        logger->_init();
        _instance = logger;
    }
    return _instance.load();
}

void VuzEventLogger::DestoryInstance() {
    const std::lock_guard lock(_instanceMutex);
    VuzEventLogger* logger = _instance.exchange(nullptr);
    if (!logger) return;
    engine::Scheduler::getInstance()->post([logger] {
        engine::Scheduler::getInstance()->unschedule(logger, kTimerKey);
        delete logger;
    });
}

void VuzEventLogger::_init() {
    _queue = std::make_unique<VuzEventQueue>();
    VuzEventStorage::initInSingleThread();
    // The scheduler is the main thread's, and the first event may come from any thread.
    engine::Scheduler::getInstance()->post([this] {
        engine::Scheduler::getInstance()->schedule(
            this, kTimerKey, [this](float) { _flushDueToScheduler(); }, kFlushIntervalSeconds);
    });
}

void VuzEventLogger::trackEvent(const std::string& name) {
    _track(VuzLogEvent::makeEvent(name));
}

void VuzEventLogger::trackEvent(const std::string& name, const std::map<std::string, std::string>& properties) {
    _track(VuzLogEvent::makeEvent(name, properties));
}

void VuzEventLogger::trackFirebaseEvent(const std::string& name, const VuzLogEvent::Properties& properties) {
    _track(VuzLogEvent::makeEventFromFirebase(name, properties));
}

void VuzEventLogger::_track(EventPtr event) {
    _queue->addEvent(std::move(event));
    _checkQueueSize();
    VuzLogTokenHandle::updateToken();
}

void VuzEventLogger::_checkQueueSize() {
    if (_queue->size() >= kFlushThreshold) _flushDueToListFull();
}

void VuzEventLogger::_flushDueToListFull() {
    _postFlush();
}

void VuzEventLogger::_flushDueToScheduler() {
    _postFlush();
}

void VuzEventLogger::_postFlush() {
    engine::Scheduler::getInstance()->post([this] { _prepareToFlush(); });
}

bool VuzEventLogger::_checkIsCanSend() const {
    return TarvennPlatform::isNetworkAvailable() && !VuzLogTokenHandle::getToken().empty();
}

void VuzEventLogger::forcedFlush() {
    _prepareToFlush();
}

void VuzEventLogger::_prepareToFlush() {
    if (isFlushing) return;
    if (!_checkIsCanSend()) {
        VuzEventStorage::persist(_queue->exportAllEvents());
        return;
    }
    if (isFlushing.exchange(true)) return;
    VuzEventStorage::readFromFile([this](std::unique_ptr<EventList> stored) { _sendCallback(std::move(stored)); });
}

void VuzEventLogger::_sendCallback(std::unique_ptr<EventList> stored) {
    _queue->addEvent(*stored);
    _flush();
}

void VuzEventLogger::_flush() {
    if (_queue->size() > 0) {
        VuzLogRequestHandle::sendEvent(*_queue);
    } else {
        isFlushing = false;
    }
}

void VuzEventLogger::onPause() {
    _flushDueToOnPause();
}

void VuzEventLogger::_flushDueToOnPause() {
    if (!isFlushing && _checkIsCanSend() && !isFlushing.exchange(true)) {
        VuzEventStorage::onPausePersistAndRead(*_queue);
        _flush();
        return;
    }
    // At once, not on the task pool: the app may be suspended or killed before a queued task runs.
    VuzEventStorage::_persist(*_queue->exportAllEvents());
}

void VuzEventLogger::onResume() {
    VuzLogTokenHandle::updateToken();
    _prepareToFlush();
}

void VuzEventLogger::deleteEvents(std::unique_ptr<std::set<uint32_t>> ids) {
    std::shared_ptr<const std::set<uint32_t>> sent = std::move(ids);
    _queue->clearEvents(*sent);
    VuzEventStorage::removeEvents(sent);
}

void VuzEventLogger::saveEventsToFile() {
    VuzEventStorage::persist(_queue->exportAllEvents());
}

}  // namespace vuzlog
