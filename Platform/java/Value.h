#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace java {

using Strings = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;
using Ints = std::vector<int>;
using StringMap = std::map<std::string, std::string>;

/// An argument or result of a Java method. The first alternative stands for both `void` and `null`.
using Value =
    std::variant<std::monostate, bool, int, int64_t, float, double, std::string, Strings, Bytes, Ints, StringMap>;

/// How a C++ type is spelled in a method signature.
template <class T>
inline constexpr std::string_view kDescriptor = T::kCannotBePassedToJava;
template <>
inline constexpr std::string_view kDescriptor<void> = "V";
template <>
inline constexpr std::string_view kDescriptor<bool> = "Z";
template <>
inline constexpr std::string_view kDescriptor<int> = "I";
template <>
inline constexpr std::string_view kDescriptor<int64_t> = "J";
template <>
inline constexpr std::string_view kDescriptor<float> = "F";
template <>
inline constexpr std::string_view kDescriptor<double> = "D";
template <>
inline constexpr std::string_view kDescriptor<std::string> = "Ljava/lang/String;";
template <>
inline constexpr std::string_view kDescriptor<const char*> = kDescriptor<std::string>;
template <>
inline constexpr std::string_view kDescriptor<Strings> = "[Ljava/lang/String;";
template <>
inline constexpr std::string_view kDescriptor<Bytes> = "[B";
template <>
inline constexpr std::string_view kDescriptor<Ints> = "[I";
template <>
inline constexpr std::string_view kDescriptor<StringMap> = "Ljava/util/Map;";

/// The signature of a method with these types: `signatureOf<bool, int, float>()` is "(IF)Z".
template <class Result, class... Args>
std::string signatureOf() {
    std::string signature = "(";
    ((signature += kDescriptor<std::decay_t<const Args&>>), ...);
    signature += ')';
    signature += kDescriptor<Result>;
    return signature;
}

}  // namespace java
