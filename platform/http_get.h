// One HTTP GET for the version check: asynchronous on the user-interface
// thread's event loop, with a time-out, a cancel and a cap on the bytes read.
// The address comes from the user's settings, never from the program.
#pragma once

#include "platform/expected.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct HttpGetRequest {
    std::string url;                   // http:// or https://, UTF-8
    std::string userAgent;             // sent as the User-Agent header
    std::chrono::milliseconds timeout{15000}; // for the whole request
    std::size_t maxBytes = 1024;       // the body is cut here and the rest left unread
};

enum class HttpGetFailure {
    InvalidAddress, // not an http or https address
    TimedOut,       // no complete answer within the time-out
    Cancelled,      // cancel() was called
    Failed,         // the connection failed or the server answered with an error status
};

struct HttpGetError {
    HttpGetFailure kind;
    std::string message; // UTF-8, for the user; empty for a cancel
};

// The body (at most maxBytes) or why there is none.
using HttpGetResult = Expected<std::string, HttpGetError>;

// Starts the request at construction. `done` is called exactly once, from the
// event loop (never from inside the constructor or cancel()), unless the object
// is destroyed first: destruction ends the request without calling `done`.
// Needs a running Qt application.
class HttpGet {
public:
    HttpGet(HttpGetRequest request, std::function<void(HttpGetResult)> done);
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // Ends a running request; `done` then gets HttpGetFailure::Cancelled.
    void cancel();
    bool finished() const;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
