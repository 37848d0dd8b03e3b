#pragma once

#include <concepts>
#include <type_traits>

namespace KPS {

/// The plain numbers and flags that the four stream classes store themselves; every other stored type brings a
/// `Transfer(stream)` of its own.
template <class T>
concept BasicTransferValue = std::is_arithmetic_v<T>;

/// Streams that fill the values they are given, as opposed to those that store them.
template <class Stream>
concept ReadingStream = Stream::kReading;

}  // namespace KPS
