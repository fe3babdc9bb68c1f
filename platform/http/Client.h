#pragma once
// The blocking transfer: runs one request to its end on the calling thread, never needing the main
// run loop, and never longer than the request's time-out.
#include "http/Request.h"
#include "http/Response.h"

namespace http {

Response perform(const Request& request);

// Prepares the transport once per process; perform() and the session call it themselves.
void initialize();

}  // namespace http
