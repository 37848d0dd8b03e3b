#pragma once

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <string_view>

#include "base/Json.h"

namespace base {

/// Reads a text from outside into a RapidJSON document with the nesting bound of `Json::parse`, so that neither the
/// recursive parser nor whatever walks the document after it (a writer, a copy) can run out of stack on a text of deep
/// brackets. A refused text leaves the document null; the result says why, with a nesting too deep reported as
/// `kParseErrorTermination`. Include this only where the document is used: it brings RapidJSON's headers.
template <unsigned Flags = rapidjson::kParseDefaultFlags, typename Document>
rapidjson::ParseResult parseBounded(Document& document, std::string_view text) {
    using Ch = typename Document::Ch;
    using Size = rapidjson::SizeType;

    /// Hands each event on to the document, and stops the parser at the first container past the bound.
    struct DepthLimit {
        Document& into;
        int depth = 0;

        bool Null() { return into.Null(); }
        bool Bool(bool value) { return into.Bool(value); }
        bool Int(int value) { return into.Int(value); }
        bool Uint(unsigned value) { return into.Uint(value); }
        bool Int64(int64_t value) { return into.Int64(value); }
        bool Uint64(uint64_t value) { return into.Uint64(value); }
        bool Double(double value) { return into.Double(value); }
        bool RawNumber(const Ch* text, Size length, bool copy) { return into.RawNumber(text, length, copy); }
        bool String(const Ch* text, Size length, bool copy) { return into.String(text, length, copy); }
        bool Key(const Ch* text, Size length, bool copy) { return into.Key(text, length, copy); }
        bool StartObject() { return ++depth <= Json::kMaxDepth && into.StartObject(); }
        bool StartArray() { return ++depth <= Json::kMaxDepth && into.StartArray(); }
        bool EndObject(Size members) { return --depth, into.EndObject(members); }
        bool EndArray(Size elements) { return --depth, into.EndArray(elements); }
    };

    rapidjson::ParseResult result;
    auto generate = [&](Document& events) {
        rapidjson::MemoryStream stream(text.data(), text.size());
        DepthLimit limit{events};
        result = rapidjson::GenericReader<typename Document::EncodingType, typename Document::EncodingType>()
                     .template Parse<Flags>(stream, limit);
        return !result.IsError();
    };
    document.Populate(generate);
    if (result.IsError()) document.SetNull();
    return result;
}

}  // namespace base
