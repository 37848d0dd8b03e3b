#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogEvent.h"

namespace vuzlog {

class VuzEventQueue;

/// Turns the cloud log's events into queued records and decides when they are sent and when they go to the store.
/// A flush is asked for at 20 queued events, every 60 s, when forced, on resume and on pause; it sends when there is a
/// network and a token, else it stores the queue. One flush runs at a time. Tracking is safe on any thread; the rest
/// runs on the main thread.
class VuzEventLogger {
public:
    static constexpr int kFlushThreshold = 20;
    static constexpr float kFlushIntervalSeconds = 60;

    static VuzEventLogger* getInstance();
    /// Stops the timer and drops the queue.
    static void DestoryInstance();

    void trackEvent(const std::string& name);
    void trackEvent(const std::string& name, const std::map<std::string, std::string>& properties);
    void trackFirebaseEvent(const std::string& name, const VuzLogEvent::Properties& properties);

    /// The flush decision, now, on the calling thread.
    void forcedFlush();
    void onPause();
    void onResume();

    /// After a reply that ends the batch: these events leave the queue and the store.
    void deleteEvents(std::unique_ptr<std::set<uint32_t>> ids);
    /// After a reply that keeps the batch: the whole queue moves to the store.
    void saveEventsToFile();

    VuzEventQueue& queue() { return *_queue; }

    /// Set while a flush reads the store or its request is out; the request's reply clears it.
    static std::atomic<bool> isFlushing;

private:
    VuzEventLogger();
    ~VuzEventLogger();

    void _init();
    void _track(EventPtr event);
    void _checkQueueSize();
    /// The two posted triggers: the queue reached the threshold, or the timer fired.
    void _flushDueToListFull();
    void _flushDueToScheduler();
    /// Runs the flush decision on the main thread, later, never inside the caller.
    void _postFlush();
    bool _checkIsCanSend() const;
    void _prepareToFlush();
    void _sendCallback(std::unique_ptr<EventList> stored);
    void _flush();
    void _flushDueToOnPause();

    std::unique_ptr<VuzEventQueue> _queue;

    static std::atomic<VuzEventLogger*> _instance;
    static std::mutex _instanceMutex;
};

}  // namespace vuzlog
