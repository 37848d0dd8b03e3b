#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpClient.h"

namespace engine {

/// One request on the network thread, which drives all transfers at once through libcurl. HttpClient and Downloader say
/// what to do with the bytes. The overrides run on that thread, except that a request which is never sent finishes
/// inside start().
class Transfer {
public:
    static void start(std::unique_ptr<Transfer> transfer);

    virtual ~Transfer() = default;

    /// False abandons the transfer.
    virtual bool receive(std::string_view bytes) = 0;
    virtual bool progress(int64_t /*received*/, int64_t /*expected*/) { return true; }
    /// `error` is empty when the whole answer arrived with a status from 200 to 299.
    virtual void finish(int status, std::string error) = 0;

    /// A time-out of 0 is none.
    HttpRequest request;
    /// Gives up when nothing arrives for this long; 0 never does.
    int stallSeconds = 0;
};

}  // namespace engine
