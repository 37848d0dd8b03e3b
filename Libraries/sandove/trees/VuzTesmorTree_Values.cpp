/*
 * Edits the manager's lists and computes strings and numbers for the tree, with each call finished
 * when it returns. Methods that take a block id change a list and mark the start of a step first;
 * the others only return a value and mark nothing. Where an operation can fail, the error goes to
 * processError and a value method still returns something, such as 0. The methods keep no state of
 * their own, though randOperator advances the C library's shared generator.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "sandove/trees/TesmorVuzManager.h"
#include "sandove/trees/VuzTesmorTree.h"

// Lists, texts and numbers. Arguments named ...Var are names of tree-local values.

namespace vuz {

namespace {

/// The operations of numberOperator, by code.
float (*const kNumberOperations[])(float) = {
    [](float x) { return std::fabs(x); }, [](float x) { return std::floor(x); },
    [](float x) { return std::ceil(x); }, [](float x) { return std::sqrt(x); },
    [](float x) { return std::sin(x); },  [](float x) { return std::cos(x); },
    [](float x) { return std::tan(x); },  [](float x) { return std::asin(x); },
    [](float x) { return std::acos(x); }, [](float x) { return std::atan(x); },
    [](float x) { return std::log(x); },  [](float x) { return std::log10(x); },
    [](float x) { return std::exp(x); },  [](float x) { return static_cast<float>(std::pow(10.0, double(x))); },
};

/// "%f", as the C library writes it (infinities and NaN included).
std::string fixed(float value) {
    char text[64];
    // The result is the length the whole text needs, even if the buffer cut it, so one call tells
    // whether it fitted. For 1.5 the text is 1.500000, eight characters.
    const int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    if (length < 0) return {};
    if (static_cast<size_t>(length) < sizeof text) return std::string(text, static_cast<size_t>(length));
    // One extra byte for the terminating null that snprintf writes; pop_back removes it again, so
    // the size counts only the text.
    std::string long_(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(long_.data(), long_.size(), "%f", static_cast<double>(value));
    long_.pop_back();
    return long_;
}

}  // namespace

// Both list and value are used as given, not looked up as names of tree-local values.
void VuzTesmorTree::globalListVarAdd(std::string blockId, std::string list, std::string value) {
    onTreeStepStart(blockId);
    _tesmorVuzManager->listVarAdd(list, value);
}

float VuzTesmorTree::globalListVarCount(std::string list) {
    return _tesmorVuzManager->listVarCount(list);
}

void VuzTesmorTree::globalListVarDeleteAll(std::string blockId, std::string list) {
    onTreeStepStart(blockId);
    _tesmorVuzManager->listVarDeleteAll(list);
}

void VuzTesmorTree::globalListVarDeleteOne(std::string blockId, std::string list, int32_t index) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    _tesmorVuzManager->listVarDeleteOne(list, index, error);
    processError(blockId, error);
}

// No block id comes in, so the error is reported without one. The manager's result is returned
// afterwards even if an error was set.
float VuzTesmorTree::globalListVarFindValueID(std::string list, std::string value) {
    TesmorErrorInfo error;
    const float index = _tesmorVuzManager->listVarFindValueID(list, value, error);
    processError({}, error);
    return index;
}

bool VuzTesmorTree::globalListVarHasValue(std::string list, std::string value) {
    return _tesmorVuzManager->listVarHasValue(list, value);
}

std::string VuzTesmorTree::globalListVarIndexValue(std::string list, int32_t index) {
    TesmorErrorInfo error;
    std::string value = _tesmorVuzManager->listVarIndexValue(list, index, error);
    processError({}, error);
    return value;
}

void VuzTesmorTree::globalListVarInsertBefore(std::string blockId, std::string list, int32_t index, std::string value) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    _tesmorVuzManager->listVarInsertBefore(list, index, value, error);
    processError(blockId, error);
}

void VuzTesmorTree::globalListVarReplace(std::string blockId, std::string list, int32_t index, std::string value) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    _tesmorVuzManager->listVarReplace(list, index, value, error);
    processError(blockId, error);
}

// An exact comparison of bytes, so case and trailing spaces count.
bool VuzTesmorTree::stringEqual(std::string aVar, std::string bVar) {
    const std::string a = getLocalTreeString(aVar);
    return a == getLocalTreeString(bVar);
}

// Counts bytes, not characters: a Chinese character stored as three bytes of UTF-8 adds 3.
float VuzTesmorTree::stringLen(std::string textVar) {
    return static_cast<float>(getLocalTreeString(textVar).size());
}

std::string VuzTesmorTree::stringLink(std::string aVar, std::string bVar) {
    std::string a = getLocalTreeString(aVar);
    return a + getLocalTreeString(bVar);
}

std::string VuzTesmorTree::stringLinkMoreOperator(std::string aVar, std::string bVar, std::string cVar,
                                                  std::string dVar, std::string eVar) {
    std::string text;
    for (const std::string* name : {&aVar, &bVar, &cVar, &dVar, &eVar}) text += getLocalTreeString(*name);
    return text;
}

// An empty part is found in every text, also in an empty one, so the answer is then true.
bool VuzTesmorTree::findSubString(std::string textVar, std::string partVar) {
    const std::string text = getLocalTreeString(textVar);
    return text.find(getLocalTreeString(partVar)) != std::string::npos;
}

// Takes the text itself, unlike its neighbours, which take variable names.
float VuzTesmorTree::stringToFloat(std::string text) {
    return TesmorNumbers::parse(text);
}

// Gives six decimals: 0.1 becomes 0.100000, and 0.0000001 becomes 0.000000.
std::string VuzTesmorTree::floatToString(float value) {
    return fixed(value);
}

std::string VuzTesmorTree::floatFormat(float value, int32_t decimals) {
    // The exact value of the smallest float has 149 decimals: past them every float shows only zeros, so a longer count
    // from a tree file pads no further.
    constexpr int32_t kMostDecimals = std::numeric_limits<float>::digits - std::numeric_limits<float>::min_exponent;
    decimals = std::min(decimals, kMostDecimals);
    std::string text = fixed(value);
    const size_t point = text.find('.');
    // In the C locale every finite value is written with a point, so only infinities and NaN come
    // through here.
    if (point == std::string::npos) {
        if (decimals <= 0) return decimals == 0 ? text : text + ".";
        return text + "." + std::string(static_cast<size_t>(decimals), '0');
    }
    // Digits are cut, not rounded: 3.7 with 0 decimals gives 3, and 1.999 with 2 gives 1.99.
    if (decimals == 0) return text.substr(0, point);
    // Six for a finite value, as fixed writes it. Asking for 8 decimals of 1.5 therefore appends
    // two zeros to 1.500000.
    const int64_t after = static_cast<int64_t>(text.size() - point - 1);
    if (decimals > after) return text + std::string(static_cast<size_t>(decimals - after), '0');
    // A negative count cuts into the integer digits, and keeps the whole text where that would go before its start.
    const int64_t length = static_cast<int64_t>(point) + 1 + decimals;
    // For 123.456 the point is at index 3. A count of -1 keeps 3 characters, 123; -2 keeps 12; -5
    // gives length -1 and so the whole text. The 64-bit sum cannot overflow, even for the lowest
    // count.
    return length < 0 ? text : text.substr(0, static_cast<size_t>(length));
}

float VuzTesmorTree::numberOperator(std::string nameVar, int32_t operation) {
    const float value = getLocalTreeFloat(nameVar);
    // The code is an index into the table, valid from 0 to 13, so reordering entries would change
    // what existing trees compute.
    if (operation < 0 || operation >= static_cast<int32_t>(std::size(kNumberOperations))) {
        TesmorErrorInfo error;
        error.set(TesmorErrorInfo::kTree, "数学处理类型[{}]，我不认识", operation);
        processError({}, error);
        return 0;
    }
    // Trigonometric entries work in radians. Input outside a function's domain is not reported:
    // the square root of -1 returns NaN.
    return kNumberOperations[operation](value);
}

float VuzTesmorTree::numModOperator(std::string dividendVar, std::string divisorVar) {
    const float divisor = getLocalTreeFloat(divisorVar);
    // The divisor is read first, so a zero, negative zero included, returns before the dividend is
    // read.
    if (divisor == 0) {
        TesmorErrorInfo error;
        error.set(TesmorErrorInfo::kTree, "被除数不能是0，亲");
        processError({}, error);
        return 0;
    }
    // The result takes the sign of the dividend: -7 with divisor 3 gives -1, not 2.
    return std::fmod(getLocalTreeFloat(dividendVar), divisor);
}

// Rounds to the nearest whole number; nothing here is random. 2.5 gives 3 and -2.5 gives -2.
// Adding the half in double matters: in float, the largest value below 0.5 would reach 1 and round
// up.
std::string VuzTesmorTree::numRandOperator(std::string nameVar) {
    // Half up on both sides of zero; NaN has no nearest number and gives 0, and the 32-bit limits hold the rest.
    const double value = std::floor(static_cast<double>(getLocalTreeFloat(nameVar)) + 0.5);
    if (std::isnan(value)) return "0";
    constexpr double kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
    // Clamped before the cast, because converting an out-of-range double to int32_t is undefined.
    // 3000000000 gives 2147483647.
    return std::to_string(static_cast<int32_t>(std::clamp(value, kLow, kHigh)));
}

float VuzTesmorTree::randOperator(std::string aVar, std::string bVar) {
    const float a = getLocalTreeFloat(aVar);
    const float b = getLocalTreeFloat(bVar);
    // Sorting the bounds lets the two variables come in either order.
    const float low = std::min(a, b), high = std::max(a, b);
    const float span = high - low;
    // Runs from 0 to 1 with both ends possible, so either bound can be returned. With bounds 2 and
    // 6, a draw of 0.25 gives 3.
    const double r = static_cast<double>(std::rand()) / RAND_MAX;
    return static_cast<float>(low + r * span);
}

}  // namespace vuz
