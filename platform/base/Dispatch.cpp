#include "base/Dispatch.h"

#include <algorithm>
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

class ThreadPool {
public:
    explicit ThreadPool(unsigned count) {
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
    }
    // Workers are detached at exit: the pool lives as long as the process.
    void submit(Block block) {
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

void SerialQueue::async(Block block) {
    {
        std::lock_guard lock(state_->mutex);
        state_->queue.push_back(std::move(block));
    }
    state_->wake.notify_all();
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
    async([&] {
        block();
        std::lock_guard lock(doneMutex);
        done = true;
        doneCv.notify_all();
    });
    std::unique_lock lock(doneMutex);
    doneCv.wait(lock, [&] { return done; });
}

const std::string& SerialQueue::label() const { return state_->label; }

}  // namespace base::dispatch
