#pragma once
// Dispatch queues: the main queue (the main run loop), a global pool of worker threads, and serial
// queues that run one block at a time in order.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace base::dispatch {

using Block = std::function<void()>;

// Runs `block` on the main run loop, after what is already queued.
void main(Block block);
// Runs `block` on the main run loop after `seconds` on the loop's clock.
void after(double seconds, Block block);
// Runs `block` on a worker of the global pool.
void global(Block block);
// Waits until every block given to global() so far has finished (tests and shutdown).
void waitForGlobalIdle();
// How many blocks given to global() have not finished yet (queued or running).
std::size_t globalOutstanding();
// For the end of main: from now on blocks given to the pool or a serial queue are dropped (a
// serial queue's sync runs in place), and this waits up to `seconds` for those already given to
// finish, so none runs while static objects are destroyed.
void stopForExit(double seconds = 5);

class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(Block block);
    // Runs `block` on the queue and waits for it; safe to call from the queue itself.
    void sync(const Block& block);
    const std::string& label() const;

private:
    bool enqueue(Block block);
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace base::dispatch

namespace base {

// Runs `fn` once per flag, whichever thread gets there first; the others wait for it.
using OnceFlag = std::once_flag;
template <class Fn>
void once(OnceFlag& flag, Fn&& fn) {
    std::call_once(flag, std::forward<Fn>(fn));
}

}  // namespace base
