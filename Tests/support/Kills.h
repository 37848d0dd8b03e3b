#pragma once

#include <functional>

/// Kills that land at a chosen step of what a process does, in place of a kill at a random moment that may never fall
/// where it matters.
namespace support {

/// Runs `body` in a child process and kills it as it is about to make its `call`th system call (counted from 0) of
/// those that change files, so that the calls before it are done and that one and any after it are not: opening to
/// create or write, writing, syncing, linking, renaming, truncating and removing. Looping `call` from 0 until this
/// gives false cuts the body short at every step where it can change what another process finds on disk, except for
/// stores into a shared map, which make no call. False when the body ended before that call; a body that throws or
/// fails a check fails the test. Only the calling thread is traced: threads and processes that the body starts run on,
/// and their calls are not counted.
bool killAtSystemCall(int call, const std::function<void()>& body);

}  // namespace support
