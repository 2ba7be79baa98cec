#pragma once

#include "net/http/HttpRequest.h"
#include "net/http/HttpTask.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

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

    void Enqueue(std::unique_ptr<Transfer> transfer);
    void Run();
    void Finish(Transfer& transfer, int curlCode);

    dm::engine::platform::MainThreadQueue& mainThread_;
    HttpClientDef def_;
    void* multi_ = nullptr;  // CURLM*, touched by the worker except for wake-ups
    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> incoming_;  // guarded by mutex_
    bool stopping_ = false;                           // guarded by mutex_
    std::thread worker_;
};

}  // namespace Ostrel::Net
