/*
 * Queues requests for detached worker threads, which each transfer one at a time and post the
 * result to the main queue, where the completion runs. A task stays in `live` from start() until
 * its completion's turn, a cancel or a stop of all transfers. The session, its workers and the
 * posted blocks share the state, whose mutex guards the queue, the live map, the next id and the
 * closing flag.
 */
#include "http/Session.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "base/Dispatch.h"
#include "http/Client.h"
#include "http/Transfer.h"

namespace http {

namespace {

struct Task {
    Session::TaskId id;
    Request request;
    Session::Completion completion;
    // Atomic because the workers read it without holding the mutex.
    std::atomic<bool> cancelled{false};
};

}  // namespace

struct Session::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Task>> queue;
    std::map<TaskId, std::shared_ptr<Task>> live;
    TaskId nextId = 1;
    bool closing = false;

    // Cancelled, or all transfers stopped: no completion will run.
    bool dropped(Task& task) {
        // Nothing to erase: cancel() has already taken the task out of `live`.
        if (task.cancelled) return true;
        if (!transfersStopped()) return false;
        std::lock_guard lock(mutex);
        live.erase(task.id);
        return true;
    }

    void run(const std::shared_ptr<State>& self) {
        while (true) {
            std::shared_ptr<Task> task;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return closing || !queue.empty(); });
                // Closing alone does not end a thread: it leaves only once the queue is empty, so
                // requests already started are still handled.
                if (queue.empty()) return;
                task = std::move(queue.front());
                queue.pop_front();
            }
            if (dropped(*task)) continue;
            detail::TransferHooks hooks;
            hooks.cancelled = &task->cancelled;
            Response response = detail::transfer(task->request, hooks);
            if (dropped(*task)) continue;
            // The task stays cancellable until its completion runs on the main queue.
            base::dispatch::main([self, task, response = std::move(response)] {
                {
                    // Released before the completion runs, so the completion may itself call
                    // start() or cancel(), which take the same mutex.
                    std::lock_guard lock(self->mutex);
                    self->live.erase(task->id);
                }
                // Checked again, as a cancel may have come between the post and this block.
                if (!task->cancelled && !transfersStopped() && task->completion) task->completion(response);
            });
        }
    }
};

Session::Session(unsigned threads) : state_(std::make_shared<State>()) {
    initialize();
    if (threads == 0) threads = 1;
    for (unsigned i = 0; i < threads; ++i) {
        // Each thread holds the state, so work in flight outlives the session object.
        std::thread([state = state_] { state->run(state); }).detach();
    }
}

Session::~Session() {
    {
        // Set under the mutex, so a worker about to wait cannot miss both the flag and the
        // wake-up.
        std::lock_guard lock(state_->mutex);
        state_->closing = true;
    }
    state_->wake.notify_all();
}

Session::TaskId Session::start(Request request, Completion completion) {
    auto task = std::make_shared<Task>();
    task->request = std::move(request);
    task->completion = std::move(completion);
    {
        std::lock_guard lock(state_->mutex);
        task->id = state_->nextId++;
        // Done under the same lock as the push, so no worker can finish the task before it is in
        // `live`.
        state_->live[task->id] = task;
        state_->queue.push_back(task);
    }
    state_->wake.notify_one();
    return task->id;
}

void Session::cancel(TaskId id) {
    std::lock_guard lock(state_->mutex);
    auto found = state_->live.find(id);
    if (found == state_->live.end()) return;
    found->second->cancelled = true;
    state_->live.erase(found);
}

std::size_t Session::pendingCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->live.size();
}

Session& Session::shared() {
    // Never deleted, so its destructor does not run at exit.
    static Session* session = new Session(4);
    return *session;
}

}  // namespace http
