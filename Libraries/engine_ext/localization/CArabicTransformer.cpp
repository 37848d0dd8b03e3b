#include "engine_ext/localization/CArabicTransformer.h"

#include <fribidi.h>

#include <vector>

#include "base/Utf8.h"
#include "engine_ext/localization/CArabicShaper.h"

std::string CArabicTransformer::TransformToString(const std::string& text) {
    // The text comes from language tables that a patch can replace: it is decoded here, each ill-formed byte becoming
    // U+FFFD, because the bidi library's own UTF-8 reader trusts a lead byte and reads on past the end of the text.
    if (text.empty()) return text;
    const std::u32string codes = base::utf8::toUtf32Lossy(text);
    std::vector<FriBidiChar> logical(codes.begin(), codes.end());
    const auto length = static_cast<FriBidiStrIndex>(logical.size());

    std::vector<FriBidiChar> visual(logical.size());
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (!fribidi_log2vis(logical.data(), length, &direction, visual.data(), nullptr, nullptr, nullptr)) return text;

    const auto bytes = base::utf8::fromUtf32(std::u32string(visual.begin(), visual.end()));
    if (!bytes) return text;
    static const CArabicShaper shaper;
    return shaper.reshape(*bytes);
}
