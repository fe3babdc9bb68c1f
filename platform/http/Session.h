#pragma once
// Runs requests on the session's own network threads and delivers each outcome on the main queue.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "http/Request.h"
#include "http/Response.h"

namespace http {

class Session {
public:
    using Completion = std::function<void(const Response&)>;
    using TaskId = std::uint64_t;

    explicit Session(unsigned threads = 2);
    // Requests already started still complete; the threads end once they are idle.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Thread-safe. `completion` runs on the main queue with the reply or the transport error.
    TaskId start(Request request, Completion completion);
    // The completion of `task` will not run: cancelling on the main thread holds even when the
    // transfer has just finished. Unknown or finished tasks are ignored.
    void cancel(TaskId task);
    // Thread-safe. Tasks started whose completion has neither run nor been cancelled.
    std::size_t pendingCount() const;

    // A session for callers that keep none of their own.
    static Session& shared();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace http
