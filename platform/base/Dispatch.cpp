#include "base/Dispatch.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "base/RunLoop.h"

namespace base::dispatch {

void main(Block block) { RunLoop::main().post(std::move(block)); }

void after(double seconds, Block block) { RunLoop::main().schedule(seconds, std::move(block)); }

namespace {

// Every block of the pool and the serial queues, counted from submission to its end, so the
// process can let them finish before its static objects are destroyed under them.
class ExitGate {
public:
    // False once the process is exiting: the block must not be queued.
    bool admit() {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        ++pending_;
        return true;
    }
    void finished() {
        std::lock_guard lock(mutex_);
        if (--pending_ == 0) idle_.notify_all();
    }
    void close(std::chrono::duration<double> limit) {
        std::unique_lock lock(mutex_);
        closed_ = true;
        idle_.wait_for(lock, limit, [this] { return pending_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable idle_;
    std::size_t pending_ = 0;
    bool closed_ = false;
};

ExitGate& gate() {
    static auto* g = new ExitGate;  // never destroyed: workers may outlive every static
    return *g;
}

// Blocks still queued when the gate closes run all the same; the gate only stops new ones.
class ThreadPool {
public:
    explicit ThreadPool(unsigned count) {
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
    }
    // Workers are detached at exit: the pool lives as long as the process.
    void submit(Block block) {
        if (!gate().admit()) return;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(block));
            ++outstanding_;
        }
        wake_.notify_one();
    }
    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return outstanding_ == 0; });
    }
    std::size_t outstanding() {
        std::lock_guard lock(mutex_);
        return outstanding_;
    }

private:
    void work() {
        while (true) {
            Block block;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !queue_.empty(); });
                block = std::move(queue_.front());
                queue_.pop_front();
            }
            block();
            block = nullptr;
            gate().finished();
            std::lock_guard lock(mutex_);
            if (--outstanding_ == 0) idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Block> queue_;
    std::size_t outstanding_ = 0;
    std::vector<std::thread> workers_;
};

ThreadPool& pool() {
    static ThreadPool* p = [] {
        auto* created = new ThreadPool(std::max(4u, std::thread::hardware_concurrency()));
        return created;
    }();
    return *p;
}

}  // namespace

void global(Block block) { pool().submit(std::move(block)); }

void waitForGlobalIdle() { pool().waitIdle(); }

std::size_t globalOutstanding() { return pool().outstanding(); }

void stopForExit(double seconds) { gate().close(std::chrono::duration<double>(seconds)); }

struct SerialQueue::State {
    std::string label;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Block> queue;
    bool stopping = false;
    std::thread::id workerId;
    std::thread worker;
};

SerialQueue::SerialQueue(std::string label) : state_(std::make_shared<State>()) {
    state_->label = std::move(label);
    auto state = state_;
    state_->worker = std::thread([state] {
        {
            std::lock_guard lock(state->mutex);
            state->workerId = std::this_thread::get_id();
        }
        while (true) {
            Block block;
            {
                std::unique_lock lock(state->mutex);
                state->wake.wait(lock, [&] { return state->stopping || !state->queue.empty(); });
                if (state->queue.empty()) return;
                block = std::move(state->queue.front());
                state->queue.pop_front();
            }
            block();
            block = nullptr;
            gate().finished();
        }
    });
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    // Blocks already queued still run before the worker ends.
    if (state_->worker.get_id() == std::this_thread::get_id())
        state_->worker.detach();
    else
        state_->worker.join();
}

void SerialQueue::async(Block block) { enqueue(std::move(block)); }

bool SerialQueue::enqueue(Block block) {
    if (!gate().admit()) return false;
    {
        std::lock_guard lock(state_->mutex);
        state_->queue.push_back(std::move(block));
    }
    state_->wake.notify_all();
    return true;
}

void SerialQueue::sync(const Block& block) {
    bool onQueue;
    {
        std::lock_guard lock(state_->mutex);
        onQueue = state_->workerId == std::this_thread::get_id();
    }
    if (onQueue) {  // already on the queue: run in place rather than wait on ourselves
        block();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneCv;
    bool done = false;
    const bool queued = enqueue([&] {
        block();
        std::lock_guard lock(doneMutex);
        done = true;
        doneCv.notify_all();
    });
    if (!queued) {  // exiting: nothing new runs on the queue, so run it here
        block();
        return;
    }
    std::unique_lock lock(doneMutex);
    doneCv.wait(lock, [&] { return done; });
}

const std::string& SerialQueue::label() const { return state_->label; }

}  // namespace base::dispatch
