#pragma once

namespace engine {

/// A node whose drawing can be held back, so that its owner can queue many of one texture in a row.
class DelayDrawProtocol {
public:
    virtual ~DelayDrawProtocol() = default;

    void enableDelayDraw(bool enable = true) { _delayDrawEnabled = enable; }
    bool isDelayDrawEnabled() const { return _delayDrawEnabled; }
    /// Queues, once, what the last draw held back.
    virtual void delayDraw() = 0;

private:
    bool _delayDrawEnabled = false;
};

}  // namespace engine
