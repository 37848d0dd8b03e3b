#pragma once

#include <memory>

namespace kvstore {
class Store;
}

namespace vuzlog {

/// The memory-mapped store "vuz.tarvenn.log" in the writable folder: the event counter, the unsent events and the
/// request counter. Opened on first use; safe on any thread.
std::shared_ptr<kvstore::Store> logStore();

}  // namespace vuzlog
