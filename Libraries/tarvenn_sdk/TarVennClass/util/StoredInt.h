#pragma once

#include <string>

/// An int of the platform's key-value store that is read once and written through. -1 stands for "not read yet", so a
/// value of -1 is looked up again each time.
class StoredInt {
public:
    explicit StoredInt(std::string key, int defaultValue = 0) : _key(std::move(key)), _default(defaultValue) {}

    int get();
    void set(int value);
    /// Stops at the ends of an int, as a count does.
    void add(int amount);

private:
    static constexpr int kUnread = -1;

    std::string _key;
    int _default;
    int _cache = kUnread;
};
