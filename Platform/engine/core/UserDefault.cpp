/*
 * Reads and writes typed settings through a key-value store that is asked for again on each call,
 * so a subclass that overrides `_store` redirects every access. Getters give the caller's default
 * when the store has no value. Setters and removal call `_onChanged` only when the store call
 * returns true. Seconds and bytes travel as an integer and as a Base64 text through the integer
 * and string methods, and so share their overrides and notifications.
 */
#include "engine/core/UserDefault.h"

#include <atomic>

#include "base/Base64.h"
#include "base/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TaskPool.h"
#include "kvstore/Store.h"

namespace engine {
namespace {

std::unique_ptr<UserDefault>& instance() {
    // The slot is never destroyed, so settings stay usable while statics are torn down at exit. A
    // replaced instance is destroyed at once, and pointers that `getInstance` gave before then
    // dangle.
    static auto* slot = new std::unique_ptr<UserDefault>(new UserDefault);
    return *slot;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    return instance().get();
}

void UserDefault::setInstance(std::unique_ptr<UserDefault> replacement) {
    instance() = std::move(replacement);
}

bool UserDefault::getBoolForKey(std::string_view key, bool fallback) {
    return _store()->getBool(key).value_or(fallback);
}

int UserDefault::getIntegerForKey(std::string_view key, int fallback) {
    return _store()->getInt32(key).value_or(fallback);
}

int64_t UserDefault::getSecondsForKey(std::string_view key) {
    return base::fromStoredSeconds(getIntegerForKey(key));
}

float UserDefault::getFloatForKey(std::string_view key, float fallback) {
    return _store()->getFloat(key).value_or(fallback);
}

double UserDefault::getDoubleForKey(std::string_view key, double fallback) {
    return _store()->getDouble(key).value_or(fallback);
}

std::string UserDefault::getStringForKey(std::string_view key, const std::string& fallback) {
    return _store()->getString(key).value_or(fallback);
}

std::string UserDefault::getDataForKey(std::string_view key, const std::string& fallback) {
    // The fallback is encoded only to pass through the string getter. A stored text that does not
    // decode, or decodes to nothing, gives the fallback as well.
    const std::string bytes = base::base64Decode(getStringForKey(key, base::base64Encode(fallback))).value_or("");
    return bytes.empty() ? fallback : bytes;
}

void UserDefault::setBoolForKey(std::string_view key, bool value) {
    if (_store()->setBool(key, value)) _onChanged(key);
}

void UserDefault::setIntegerForKey(std::string_view key, int value) {
    if (_store()->setInt32(key, value)) _onChanged(key);
}

void UserDefault::setSecondsForKey(std::string_view key, int64_t seconds) {
    setIntegerForKey(key, base::toStoredSeconds(seconds));
}

void UserDefault::setFloatForKey(std::string_view key, float value) {
    if (_store()->setFloat(key, value)) _onChanged(key);
}

void UserDefault::setDoubleForKey(std::string_view key, double value) {
    if (_store()->setDouble(key, value)) _onChanged(key);
}

void UserDefault::setStringForKey(std::string_view key, std::string_view value) {
    if (_store()->setString(key, value)) _onChanged(key);
}

void UserDefault::setDataForKey(std::string_view key, std::string_view bytes) {
    // No bytes have no text to write, and they remove the value rather than leave the bytes written before: a later
    // read then gives the caller's default, as it would for bytes that were never set.
    bytes.empty() ? deleteValueForKey(key) : setStringForKey(key, base::base64Encode(bytes));
}

void UserDefault::deleteValueForKey(std::string_view key) {
    if (_store()->remove(key)) _onChanged(key);
}

void UserDefault::flush() {
    // The game flushes in bursts; one that has not started yet covers the rest.
    static std::atomic<bool> waiting = false;
    // The first caller sets the flag and queues the task; callers that find it set leave. The task
    // clears it before it flushes, so that a call made during the flush queues another one, which
    // covers writes the running flush may have missed.
    if (waiting.exchange(true)) return;
    // The task owns a share of the store and does not touch this object, which may be replaced
    // before the task runs.
    TaskPool::getInstance()->enqueue(TaskPool::Queue::Io, [store = _store()] {
        waiting = false;
        store->flush();
    });
}

std::shared_ptr<kvstore::Store> UserDefault::_store() {
    return kvstore::Store::open("settings", FileUtils::getInstance()->getOriginWritablePath());
}

}  // namespace engine
