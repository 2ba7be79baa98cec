#pragma once

#include "assets/update/DownloadTransport.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace dm::engine::platform
{
class MainThreadQueue;
}

namespace Resvault
{

struct CurlTransportDef
{
    /// A transfer that receives nothing for this long fails (a backstop; the downloader's own stall
    /// time-out on the game clock usually acts first).
    long lowSpeedSeconds = 60;
    long connectTimeoutSeconds = 15;
    /// Certificate authorities to trust instead of the system's (empty: the system's store).
    std::string caFile;
    /// Body bytes waiting for the main thread before a transfer is held back.
    std::size_t maxPendingBytes = 8u << 20;
};

/// GETs on libcurl, run on one worker thread; each event is handed to the main thread through its
/// queue. TLS 1.2 or newer with certificate checks; only https, or http to the loopback address; no
/// credentials are ever attached. The body is handed on as it arrives, never held whole.
class CurlTransport final : public DownloadTransport
{
public:
    explicit CurlTransport(dm::engine::platform::MainThreadQueue& mainThread, CurlTransportDef def = {});
    /// Stops the worker; running transfers are dropped without events.
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    std::unique_ptr<Transfer> Send(const TransferRequest& request, TransferSink& sink) override;

    /// Blocks until the worker has handed something to the main thread since the last call, or until
    /// `timeout` passes; true when something was handed. For hosts and tests that wait for the network.
    bool WaitForActivity(std::chrono::milliseconds timeout);

private:
    struct Job;
    class Handle;

    void Run();
    void Post(std::function<void()> work);

    // What a transfer handle needs to wake the worker; it outlives the transport, which empties it.
    struct Waker
    {
        std::mutex mutex;
        void* multi = nullptr;  // CURLM*, null once the transport is gone
        void Wake();
    };

    dm::engine::platform::MainThreadQueue& mainThread_;
    CurlTransportDef def_;
    void* multi_ = nullptr;  // CURLM*
    std::shared_ptr<Waker> waker_;
    std::mutex mutex_;
    std::deque<std::shared_ptr<Job>> incoming_;  // guarded by mutex_
    bool stopping_ = false;                      // guarded by mutex_
    std::mutex activityMutex_;
    std::condition_variable activity_;
    std::uint64_t posted_ = 0;  // guarded by activityMutex_
    std::uint64_t seen_ = 0;    // guarded by activityMutex_
    std::thread worker_;
};

}  // namespace Resvault
