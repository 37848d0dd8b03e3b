#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

/// Damaged records in the wire format of protocol buffers, read as far as they are whole.
namespace base {

/// The length of the run of whole top-level fields at the start of the bytes, up to the first that is cut short, that
/// forms no field, or whose bytes `decodes` refuses.
size_t wholeFieldsPrefix(std::string_view bytes, const std::function<bool(std::string_view field)>& decodes);

/// Reads into a message (a protobuf message) those fields, each of which decodes on its own, and no part of the rest:
/// the parser keeps what it met before a fault, even part of a field, which a save would write out again.
template <class Message>
void parseWholeFields(std::string_view bytes, Message& message) {
    const std::unique_ptr<Message> field(message.New());
    const size_t whole = wholeFieldsPrefix(bytes, [&field](std::string_view one) {
        return field->ParseFromArray(one.data(), static_cast<int>(one.size()));
    });
    message.ParseFromArray(bytes.data(), static_cast<int>(whole));
}

}  // namespace base
