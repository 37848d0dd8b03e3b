/*
 * Implements the JSON writer and reader on top of rapidjson, which stays hidden behind their Impl
 * types. The writer passes each call straight to a streaming writer over a text buffer. The reader
 * parses the whole text once and then walks the document with a stack of pointers, whose top is
 * the object or array that lookups apply to. Each enter call pushes one entry, even for something
 * absent, so it must be paired with one leave.
 */
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/BoundedJson.h"
#include "particles/io/JsonRead.h"
#include "particles/io/JsonWrite.h"

namespace KPS {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                                 rapidjson::kWriteNanAndInfFlag>;

// A default value is JSON null, so the object, array, number and true tests all fail on it and
// reads fall through to zero.
const rapidjson::Value kMissing;  // stands for every member that is not there

}  // namespace

struct JsonWrite::Impl {
    rapidjson::StringBuffer buffer;
    // Keeps a reference to the buffer, which therefore has to be declared, and so constructed,
    // first.
    Writer writer{buffer};
};

JsonWrite::JsonWrite() : impl_(std::make_unique<Impl>()) {}
JsonWrite::~JsonWrite() = default;

void JsonWrite::key(const char* name) {
    impl_->writer.Key(name);
}
void JsonWrite::beginObject() {
    impl_->writer.StartObject();
}
void JsonWrite::endObject() {
    impl_->writer.EndObject();
}
void JsonWrite::beginArray() {
    impl_->writer.StartArray();
}
void JsonWrite::endArray() {
    impl_->writer.EndArray();
}
void JsonWrite::write(bool value) {
    impl_->writer.Bool(value);
}
void JsonWrite::write(double value) {
    impl_->writer.Double(value);
}
void JsonWrite::write(int64_t value) {
    impl_->writer.Int64(value);
}
void JsonWrite::write(uint64_t value) {
    impl_->writer.Uint64(value);
}
std::string JsonWrite::text() const {
    return {impl_->buffer.GetString(), impl_->buffer.GetSize()};
}

struct JsonRead::Impl {
    rapidjson::Document document;
    std::vector<const rapidjson::Value*> stack;
    bool parsed = false;

    const rapidjson::Value& top() const { return *stack.back(); }
    // The first member of that name, in document order.
    const rapidjson::Value& member(const char* name) const {
        const rapidjson::Value& object = top();
        if (!object.IsObject()) return kMissing;
        const size_t length = std::strlen(name);
        for (const auto& m : object.GetObject()) {
            // Comparing lengths first keeps a name from matching a longer one that starts with it.
            if (m.name.GetStringLength() == length && std::memcmp(m.name.GetString(), name, length) == 0) {
                return m.value;
            }
        }
        return kMissing;
    }
};

JsonRead::JsonRead(std::string_view text) : impl_(std::make_unique<Impl>()) {
    const auto result = base::parseBounded<rapidjson::kParseNanAndInfFlag>(impl_->document, text);
    impl_->parsed = !result.IsError() && impl_->document.IsObject();
    // The stack starts with one entry, so top() has something to return even after a failed parse.
    impl_->stack.push_back(impl_->parsed ? &impl_->document : &kMissing);
}

JsonRead::~JsonRead() = default;

bool JsonRead::parsed() const {
    return impl_->parsed;
}

void JsonRead::enterMember(const char* name) {
    currentKey_ = name;
    impl_->stack.push_back(&impl_->member(name));
}

size_t JsonRead::enterArray(const char* name) {
    enterMember(name);
    return impl_->top().IsArray() ? impl_->top().Size() : 0;
}

void JsonRead::enterElement(size_t i) {
    const rapidjson::Value& array = impl_->top();
    impl_->stack.push_back(array.IsArray() && i < array.Size() ? &array[static_cast<rapidjson::SizeType>(i)]
                                                               : &kMissing);
}

void JsonRead::leave() {
    // The root entry stays, so an extra call does not empty the stack.
    if (impl_->stack.size() > 1) impl_->stack.pop_back();
}

bool JsonRead::readBool(const char* name) {
    currentKey_ = name;
    // Only the literal true counts; a stored 1 reads as false.
    return impl_->member(name).IsTrue();
}

double JsonRead::readNumber() const {
    // Looks up the current key, so the caller has to set it first, as Transfer does.
    const rapidjson::Value& v = impl_->member(currentKey_.c_str());
    return v.IsNumber() ? v.GetDouble() : 0.0;
}

int64_t JsonRead::readInteger(const char* name) {
    currentKey_ = name;
    const rapidjson::Value& v = impl_->member(name);
    if (v.IsInt64()) return v.GetInt64();
    // Values above the signed range wrap, which keeps their low 32 bits for Transfer: 2^64 - 1
    // becomes -1 and then 0xFFFFFFFF.
    if (v.IsUint64()) return static_cast<int64_t>(v.GetUint64());
    // The bound lies just under 2^63, about 9.223e18, because converting a double outside the
    // range of int64_t is undefined. Fractions are cut toward zero, so -3.7 reads as -3.
    if (v.IsDouble() && std::isfinite(v.GetDouble()) && std::fabs(v.GetDouble()) < 9.2e18) {
        return static_cast<int64_t>(v.GetDouble());
    }
    return 0;
}

}  // namespace KPS
