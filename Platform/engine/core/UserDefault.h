#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kvstore {
class Store;
}

namespace engine {

/// The settings store: typed values by key. A write is cheap and lasts without a flush. Safe on any thread.
///
/// On its own it keeps a key-value store in the data folder; a higher layer may put a subclass in its place.
class UserDefault {
public:
    static UserDefault* getInstance();
    /// For start-up, before other threads use the store.
    static void setInstance(std::unique_ptr<UserDefault> instance);

    virtual ~UserDefault() = default;

    virtual bool getBoolForKey(std::string_view key, bool fallback = false);
    virtual int getIntegerForKey(std::string_view key, int fallback = 0);
    virtual float getFloatForKey(std::string_view key, float fallback = 0);
    virtual double getDoubleForKey(std::string_view key, double fallback = 0);
    virtual std::string getStringForKey(std::string_view key, const std::string& fallback = {});
    /// A moment in seconds since 1970, kept as an integer of 32 bits, wrapped from 2038 on as earlier versions wrote
    /// it (`base::toStoredSeconds`, `base::fromStoredSeconds`). 0 for none.
    int64_t getSecondsForKey(std::string_view key);
    /// Bytes are kept as a Base64 text.
    std::string getDataForKey(std::string_view key, const std::string& fallback = {});

    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int value);
    void setFloatForKey(std::string_view key, float value);
    void setDoubleForKey(std::string_view key, double value);
    void setStringForKey(std::string_view key, std::string_view value);
    void setSecondsForKey(std::string_view key, int64_t seconds);
    /// No bytes remove the value.
    void setDataForKey(std::string_view key, std::string_view bytes);
    void deleteValueForKey(std::string_view key);

    /// Starts writing through to the disk, against a power cut. It does not wait for the disk.
    void flush();

protected:
    virtual std::shared_ptr<kvstore::Store> _store();
    /// Called after a value was written or removed.
    virtual void _onChanged(std::string_view /*key*/) {}
};

}  // namespace engine
