/*
 * Reads the platform's store while the cache holds `kUnread`, then answers from memory; `set`
 * updates both, and `add` goes through it.
 */
#include "tarvenn_sdk/TarVennClass/util/StoredInt.h"

#include "base/Numbers.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

int StoredInt::get() {
    if (_cache == kUnread) _cache = TarvennPlatform::getIntForKey(_key, _default);
    return _cache;
}

void StoredInt::add(int amount) {
    set(base::addedToCount(base::storedCount(get(), _key), amount, _key));
}

void StoredInt::set(int value) {
    _cache = value;
    TarvennPlatform::setIntForKey(_key, value);
}
