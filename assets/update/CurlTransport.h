#pragma once

#include "assets/update/DownloadTransport.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace dm::engine::platform
{
class MainThreadQueue;
}

namespace Ostrel::Net
{
class CurlWorker;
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

/// GETs on libcurl, run on the worker the HTTP client runs on too (`Ostrel::Net::CurlWorker`); each
/// event is handed to the main thread through its queue. TLS 1.2 or newer with certificate checks; only
/// https, or http to the loopback address; no credentials are ever attached. The body is handed on as it
/// arrives, never held whole.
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

    void Post(std::function<void()> work);

    dm::engine::platform::MainThreadQueue& mainThread_;
    CurlTransportDef def_;
    std::mutex activityMutex_;
    std::condition_variable activity_;
    std::uint64_t posted_ = 0;                         // guarded by activityMutex_
    std::uint64_t seen_ = 0;                           // guarded by activityMutex_
    std::unique_ptr<Ostrel::Net::CurlWorker> worker_;  // last: it stops before the rest goes
};

}  // namespace Resvault
