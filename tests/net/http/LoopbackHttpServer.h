#pragma once

#include "engine/platform/MainThreadQueue.h"

#include "net/http/HttpClient.h"
#include "net/http/HttpManager.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace dm::tests
{

/// A cpp-httplib server on an ephemeral loopback port, plain or TLS, run on its own thread.
class LoopbackHttpServer
{
public:
    /// Plain HTTP.
    LoopbackHttpServer();
    /// TLS with the given PEM certificate and key files.
    LoopbackHttpServer(const std::string& certFile, const std::string& keyFile);
    ~LoopbackHttpServer();

    httplib::Server& Routes() { return *server_; }
    /// Starts listening; call after the routes are set.
    void Start();
    std::string Url(const std::string& path) const;

    /// A handler that stalls until the server stops (for time-outs and abandoned requests).
    void Stall(httplib::Response& response);

private:
    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

/// The main-thread side of a test: a queue, a client bound to the helpers, and a bounded pump.
class HttpTestHost
{
public:
    explicit HttpTestHost(Ostrel::Net::HttpClientDef def = {});
    ~HttpTestHost();

    /// Drains the queue until `done` holds or 10 s of real time pass; false on the time limit.
    bool PumpUntil(const std::function<bool()>& done);

    dm::engine::platform::MainThreadQueue queue;
    std::unique_ptr<Ostrel::Net::HttpClient> client;
};

}  // namespace dm::tests
