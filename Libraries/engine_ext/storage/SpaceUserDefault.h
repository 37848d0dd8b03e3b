#pragma once

#include <optional>

#include "engine/core/UserDefault.h"

/// The settings store, kept in the default synced space. A value that older versions left in the platform's preference
/// store moves over when it is first read, and is dropped there when it is first written.
class SpaceUserDefault final : public engine::UserDefault {
public:
    bool getBoolForKey(std::string_view key, bool fallback) override;
    int getIntegerForKey(std::string_view key, int fallback) override;
    float getFloatForKey(std::string_view key, float fallback) override;
    double getDoubleForKey(std::string_view key, double fallback) override;
    std::string getStringForKey(std::string_view key, const std::string& fallback) override;

private:
    std::shared_ptr<kvstore::Store> _store() override;
    void _onChanged(std::string_view key) override;

    template <typename T, typename Setter>
    T _readThrough(const char* oldGetter, std::string_view key, const T& fallback, Setter setter);
};
