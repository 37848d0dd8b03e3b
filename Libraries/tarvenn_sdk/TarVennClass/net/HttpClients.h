#pragma once

namespace TRUtils {

/// Has `stop` run at exit while the HTTP library is still whole, so that it may end or wait for requests under way.
/// The library keeps function-local statics for all of its clients, built on first use: some as a client is made, the
/// rest as the first answer is read. At exit they are torn down ahead of every handler registered before they were
/// built. So this builds the first kind and registers `stop`, and httpAnswered() registers it again behind the rest.
/// `stop` may thus run more than once. Call this before the first request that `stop` is to cover.
void stopBeforeHttpTeardown(void (*stop)());

/// Says that a request got an answer; called after each.
void httpAnswered();

}  // namespace TRUtils
