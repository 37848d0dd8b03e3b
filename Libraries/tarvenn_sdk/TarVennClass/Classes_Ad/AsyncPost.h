#pragma once

#include <functional>
#include <string>

namespace httplib {
class Result;
}

namespace ad {

/// Posts a JSON body to `host` + `path` on the shared worker pool and returns at once. `callback` runs exactly once,
/// on the worker, with the response or an error (an empty host, one that cannot be used, https with an unverified
/// certificate included); it must move anything it does to the main thread itself. Each post opens its own connection.
void asyncPost(const std::string& host, const std::string& path, const std::string& body,
               std::function<void(const httplib::Result&)> callback);

}  // namespace ad
