#pragma once
// How long a server request may take, in seconds. Tests shorten them.
struct RequestTimeouts {
    double get = 15;     // GET
    double write = 10;   // POST, PUT, DELETE and the JSON-body requests
    double upload = 20;  // image uploads

    static RequestTimeouts current();
    static void set(const RequestTimeouts& timeouts);
};
