#pragma once

#include "net/http/CurlWorker.h"
#include "net/http/HttpRequest.h"
#include "net/http/HttpTask.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace dm::engine::platform
{
class MainThreadQueue;
}

namespace Ostrel::Net
{

struct HttpClientDef
{
    /// Answers longer than this are cut off and fail, so a server that never ends cannot eat memory.
    std::size_t maxBodyBytes = 64u * 1024u * 1024u;
    /// Certificate authorities to trust instead of the system's (empty: the system's store).
    std::string caFile;
};

/// Runs HTTP requests on one worker thread and hands each finished request to the main thread.
/// Only http and https are spoken; https requires TLS 1.2 or newer and a certificate that verifies
/// for the host. No credentials are ever attached on the caller's behalf (no netrc, no ambient auth).
class HttpClient
{
public:
    using Completion = std::function<void(const HttpRequest&)>;

    HttpClient(dm::engine::platform::MainThreadQueue& mainThread, HttpClientDef def = {});
    /// Stops the worker at once; requests still running are dropped without completion.
    ~HttpClient();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// A request that starts when the returned task is started. Any thread.
    HttpTask Prepare(HttpRequestSpec spec, Completion completion);

private:
    struct Transfer;

    void Finish(Transfer& transfer, int curlCode);

    dm::engine::platform::MainThreadQueue& mainThread_;
    HttpClientDef def_;
    std::unique_ptr<CurlWorker> worker_;  // last: it stops before the rest goes
};

}  // namespace Ostrel::Net
