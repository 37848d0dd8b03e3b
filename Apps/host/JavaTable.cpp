/*
 * Maps each method description to a shared function body and keeps a log of calls that grows only
 * while recording is on. One mutex guards the map, the flag and the log. A call looks up its body
 * and logs itself under the mutex, then runs the body with the mutex released.
 */
#include "host/JavaTable.h"

#include "base/Log.h"

namespace host {

void JavaTable::_define(java::Method method, Body body) {
    const std::lock_guard lock(_mutex);
    _methods[std::move(method)] = std::make_shared<const Body>(std::move(body));
}

void JavaTable::remove(java::Class type, std::string_view name) {
    const std::lock_guard lock(_mutex);
    std::erase_if(_methods,
                  [&](const auto& entry) { return entry.first.className == type.name() && entry.first.name == name; });
}

void JavaTable::startRecording() {
    const std::lock_guard lock(_mutex);
    _isRecording = true;
    _calls.clear();
}

void JavaTable::stopRecording() {
    const std::lock_guard lock(_mutex);
    _isRecording = false;
    _calls = {};
}

std::vector<JavaTable::Call> JavaTable::calls() const {
    const std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<JavaTable::Arguments> JavaTable::callsOf(std::string_view name) const {
    std::vector<Arguments> result;
    for (Call& call : calls()) {
        // The loop walks a copy of the log, so moving the arguments out leaves the recorded calls
        // intact.
        if (call.method.name == name) result.push_back(std::move(call.args));
    }
    return result;
}

bool JavaTable::has(const java::Method& method) {
    const std::lock_guard lock(_mutex);
    return _methods.contains(method);
}

std::optional<java::Value> JavaTable::call(const java::Method& method, std::span<const java::Value> args) {
    std::unique_lock lock(_mutex);
    const auto found = _methods.find(method);
    const auto body = found == _methods.end() ? nullptr : found->second;
    if (body && _isRecording) _calls.push_back({method, {args.begin(), args.end()}});
    // The mutex is not recursive: a body that calls or defines another method here would deadlock
    // if it were still held.
    lock.unlock();

    if (body) return (*body)(args);
    base::logWarning("The desktop has no Java method {}.{}{}", method.className, method.name, method.signature);
    return std::nullopt;
}

}  // namespace host
