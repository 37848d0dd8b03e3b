#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace KPS {

/// A growable array of plain values that grows to exactly the count it needs and never shrinks its storage. It can
/// also lie over storage it does not own (an external block): that storage is never freed or reallocated, and the
/// first growth past it moves the elements into storage of the array's own.
template <class T>
class dynamic_array {
    static_assert(std::is_trivially_destructible_v<T>, "particle arrays hold plain values, moved as bytes");

public:
    static constexpr std::align_val_t kAlignment{16};

    dynamic_array() = default;
    dynamic_array(const dynamic_array& other) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept { swap(other); }
    dynamic_array& operator=(const dynamic_array& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept {
        dynamic_array(std::move(other)).swap(*this);
        return *this;
    }
    ~dynamic_array() { release(); }

    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    bool owns_storage() const { return owned_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }

    /// New entries are left uninitialised.
    void resize_uninitialized(size_t n) {
        reserve(n);
        size_ = n;
    }
    void reserve(size_t n) {
        if (n <= capacity_) return;
        T* grown = allocate(n);
        const size_t count = size_;
        if (count != 0) std::memcpy(static_cast<void*>(grown), data_, count * sizeof(T));
        release();
        data_ = grown;
        size_ = count;
        capacity_ = n;
        owned_ = true;
    }
    void push_back(const T& value) {
        const T copy = value;  // the value may live in this array
        resize_uninitialized(size_ + 1);
        data_[size_ - 1] = copy;
    }
    T* insert(T* where, const T& value) {
        const size_t at = static_cast<size_t>(where - data_);
        const T copy = value;
        resize_uninitialized(size_ + 1);
        std::memmove(static_cast<void*>(data_ + at + 1), data_ + at, (size_ - 1 - at) * sizeof(T));
        data_[at] = copy;
        return data_ + at;
    }
    void erase(T* first, T* last) {
        std::memmove(static_cast<void*>(first), last, static_cast<size_t>(end() - last) * sizeof(T));
        size_ -= static_cast<size_t>(last - first);
    }
    void clear() { size_ = 0; }
    /// Replaces the contents by a copy of [first, last), which must not lie in this array.
    void assign(const T* first, const T* last) {
        const size_t n = static_cast<size_t>(last - first);
        resize_uninitialized(n);
        if (n != 0) std::memcpy(static_cast<void*>(data_), first, n * sizeof(T));
    }
    /// Lies over n elements of storage that someone else owns and keeps alive.
    void assign_external(T* block, size_t n) {
        release();
        data_ = block;
        size_ = capacity_ = n;
        owned_ = false;
    }
    void swap(dynamic_array& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(owned_, other.owned_);
    }

private:
    static T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
    void release() {
        if (owned_ && data_ != nullptr) ::operator delete(data_, kAlignment);
        data_ = nullptr;
        size_ = capacity_ = 0;
        owned_ = false;
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    bool owned_ = false;
};

}  // namespace KPS
