/*
 * Keeps one mutex-guarded list of callbacks, which Drain takes out whole and runs in the order
 * they were posted.
 */
#include "engine/time/MainThread.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
};
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(Q().mutex);
    Q().items.push_back(std::move(fn));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        // Only the swap is locked; a callback that calls Post would otherwise deadlock on this
        // non-recursive mutex.
        std::lock_guard<std::mutex> lock(Q().mutex);
        batch.swap(Q().items);
    }
    for (auto& fn : batch) fn();
}

void MainThread::Clear() {
    std::lock_guard<std::mutex> lock(Q().mutex);
    Q().items.clear();
}

}  // namespace engine
