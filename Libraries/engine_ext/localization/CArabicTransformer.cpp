#include "engine_ext/localization/CArabicTransformer.h"

#include <fribidi.h>

#include <vector>

#include "engine_ext/localization/CArabicShaper.h"

std::string CArabicTransformer::TransformToString(const std::string& text) {
    constexpr size_t kMaxBytesPerCode = 4;
    std::vector<FriBidiChar> logical(text.size() + 1);
    const FriBidiStrIndex length = fribidi_charset_to_unicode(
        FRIBIDI_CHAR_SET_UTF8, text.c_str(), static_cast<FriBidiStrIndex>(text.size()), logical.data());

    std::vector<FriBidiChar> visual(logical.size());
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (!fribidi_log2vis(logical.data(), length, &direction, visual.data(), nullptr, nullptr, nullptr)) return text;

    std::string bytes(visual.size() * kMaxBytesPerCode, '\0');
    bytes.resize(fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, visual.data(), length, bytes.data()));
    static const CArabicShaper shaper;
    return shaper.reshape(bytes);
}
