#pragma once
// The blocking transfer: runs one request to its end on the calling thread, never needing the main
// run loop, and never longer than the request's time-out.
#include <functional>

#include "http/Request.h"
#include "http/Response.h"

namespace http {

Response perform(const Request& request);

// For a program that is ending: every transfer under way, on any thread, ends with Cancelled
// within about a second, every later one ends so at once with nothing sent, and no session
// completion or download callback runs any more. False lets transfers go again (tests).
void stopTransfers(bool stopped = true);
bool transfersStopped();

// While a transfer on the calling thread waits (before it sends, then about once a second at
// least), `check` says whether to give it up: true ends it with Cancelled. For a thread that
// cannot get back to its own loop to learn that the program is asked to end (the main thread in
// a blocking request). An empty check takes it away.
void setWaitCheck(std::function<bool()> check);

// Prepares the transport once per process; perform() and the session call it themselves.
void initialize();

}  // namespace http
