/*
 * Polls an async future every 30 ms and calls `idle` between the waits. get() then rethrows, on
 * the calling thread, any exception `work` threw.
 */
#include "base/Background.h"

#include <chrono>
#include <future>

void RunWithIdle(const std::function<void()> &work, const std::function<void()> &idle)
{
    if (!idle) {
        work();
        return;
    }
    std::future<void> done = std::async(std::launch::async, work);
    while (done.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready)
        idle();
    done.get();
}
