/*
 * Turns XML property lists into Value trees and back, and reads the brace-wrapped number texts for
 * points, sizes and rectangles. Reading goes from parse() into read(), which calls readContainer()
 * for dictionaries and arrays, and that calls read() again for each child. One bad element makes
 * the whole parse fail, since the empty result passes up through every level. Writing mirrors this
 * with append(), which recurses over the value's type.
 */
#include "engine/core/Plist.h"

#include <pugixml.hpp>
#include <sstream>
#include <utility>

#include "base/Log.h"
#include "base/Strings.h"
#include "engine/core/FileUtils.h"

namespace engine::plist {
namespace {

// Bounds the recursion of read() and readContainer() on deeply nested input. The root is at depth
// 0, so an element at depth 101 fails the parse.
constexpr int kMaxDepth = 100;

bool isElement(pugi::xml_node node) {
    return node.type() == pugi::node_element;
}

std::optional<Value> read(pugi::xml_node node, int depth);

std::optional<Value> readContainer(pugi::xml_node node, bool isDictionary, int depth) {
    Value container = isDictionary ? Value(ValueMap()) : Value(ValueVector());
    // The key still waiting for its value, or null. It points into the document's own text, so it
    // is valid only while the document lives.
    const char* key = nullptr;
    for (const pugi::xml_node child : node) {
        if (!isElement(child)) continue;
        if (isDictionary && child.name() == std::string_view("key")) {
            key = child.child_value();
            continue;
        }
        auto value = read(child, depth + 1);
        // A dictionary value needs a key just before it. Taking the key below resets it to null,
        // so two values after one key fail here. A repeated key keeps its last value.
        if (!value || (isDictionary && !key)) return std::nullopt;
        if (isDictionary) {
            container.editMap()[std::exchange(key, nullptr)] = std::move(*value);
        } else {
            container.editVector().push_back(std::move(*value));
        }
    }
    return container;
}

std::optional<Value> read(pugi::xml_node node, int depth) {
    const std::string_view kind = node.name();
    if (depth > kMaxDepth) return std::nullopt;
    if (kind == "dict" || kind == "array") return readContainer(node, kind == "dict", depth);
    // Data and dates stay as their text, undecoded.
    if (kind == "string" || kind == "data" || kind == "date") return Value(node.child_value());
    if (kind == "integer") return Value(base::toInt(node.child_value()));
    if (kind == "real") return Value(base::toDouble(node.child_value()));
    if (kind == "true" || kind == "false") return Value(kind == "true");
    // Unknown elements end here, as does the null node that parse() passes when there is no root
    // element, because its name is empty.
    return std::nullopt;
}

void append(pugi::xml_node parent, const Value& value) {
    const auto appendText = [&](const char* kind) { parent.append_child(kind).text() = value.asString().c_str(); };
    switch (value.getType()) {
        // A null adds no element, so in an array the items after it move down one index.
        case Value::Type::None: return;
        case Value::Type::Byte:
        case Value::Type::Int: return appendText("integer");
        case Value::Type::Float:
        case Value::Type::Double: return appendText("real");
        case Value::Type::String: return appendText("string");
        case Value::Type::Bool: parent.append_child(value.asString().c_str()); return;
        case Value::Type::Vector: {
            const pugi::xml_node array = parent.append_child("array");
            for (const Value& item : value.asVector()) append(array, item);
            return;
        }
        case Value::Type::Map: {
            pugi::xml_node dictionary = parent.append_child("dict");
            for (const auto& [key, member] : value.asMap()) {
                // Skipped before the key is written, which would otherwise stand without a value.
                if (member.isNull()) continue;
                dictionary.append_child("key").text() = key.c_str();
                append(dictionary, member);
            }
            return;
        }
    }
}

/// The comma-separated numbers inside the braces; zeros unless there are exactly N.
template <size_t N>
std::array<float, N> numbersIn(std::string_view text) {
    std::array<float, N> numbers{};
    const auto pieces = base::split(text, ",");
    if (pieces.size() != N || !base::trim(text).starts_with('{')) return numbers;
    // "{{1,2},{3,4}}" splits into "{{1", "2}", "{3" and "4}}". Only opening braces are removed, so
    // toFloat() gets "2}" with its closing brace.
    for (size_t i = 0; i < N; ++i) numbers[i] = base::toFloat(base::replaceAll(pieces[i], "{", ""));
    return numbers;
}

}  // namespace

std::optional<Value> parse(std::string_view xml) {
    pugi::xml_document document;
    // The extra flag keeps text made only of spaces when it is an element's sole child, so a
    // string of one space doesn't read as empty.
    if (!document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) {
        return std::nullopt;
    }
    return read(document.child("plist").find_child(isElement), 0);
}

Value load(const std::string& name) {
    const auto xml = FileUtils::getInstance()->getContents(name);
    if (!xml) return {};
    auto value = parse(*xml);
    if (!value) base::logError("the property list {} is damaged", name);
    return std::move(value).value_or(Value());
}

std::string write(const Value& root) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node list = document.append_child("plist");
    list.append_attribute("version") = "1.0";
    append(list, root);

    std::ostringstream text;
    document.save(text);
    return text.str();
}

Vec2 parsePoint(std::string_view text) {
    const auto [x, y] = numbersIn<2>(text);
    return {x, y};
}

Size parseSize(std::string_view text) {
    return Size(parsePoint(text));
}

Rect parseRect(std::string_view text) {
    const auto [x, y, width, height] = numbersIn<4>(text);
    return {x, y, width, height};
}

}  // namespace engine::plist
