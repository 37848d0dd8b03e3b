#pragma once

namespace TRUtils {

/// Has `stop` run at exit while the HTTP library is still whole, so that it may end or wait for requests under way.
/// The library keeps function-local statics for all of its clients, built on first use: one as a client is made, one
/// as the first line of the first answer is read, whatever happens after it. At exit they are torn down ahead of every
/// handler registered before they were built. So the first call has a client read a whole answer from memory, which
/// builds them all, before `stop` is registered. Call this before the first request that `stop` is to cover.
void stopBeforeHttpTeardown(void (*stop)());

}  // namespace TRUtils
