#pragma once

#include <functional>

// Runs `work` on a thread of its own and calls `idle` on the calling thread about every 30 ms
// until it is done, so that a long wait (a flush to the disk, a check inside SQLite) leaves
// the window taking its messages. `work` must not touch anything the idle calls may use.
// Without `idle` the work runs on the calling thread.
void RunWithIdle(const std::function<void()> &work, const std::function<void()> &idle);
