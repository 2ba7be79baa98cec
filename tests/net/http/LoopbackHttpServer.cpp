/*
 * Provides the loopback server and the client host that the HTTP tests share. The server runs its
 * accept loop on its own thread, while callbacks run on the test's thread whenever PumpUntil
 * drains the queue.
 */
#include "tests/net/http/LoopbackHttpServer.h"

namespace dm::tests
{

LoopbackHttpServer::LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()) {}

LoopbackHttpServer::LoopbackHttpServer(const std::string& certFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), tls_(true)
{
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        // Setting the flag under the mutex means that a Stall about to wait cannot miss the
        // wake-up. Stalled handlers are released before the join, which might otherwise last up to
        // ten seconds.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    server_->stop();
    if (thread_.joinable())
    {
        thread_.join();
    }
}

void LoopbackHttpServer::Start()
{
    // Binding here, before the thread starts, makes the port known to Url as soon as Start
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Connections queue from the bind on; wait for the accept loop so a quick stop cannot miss it.
    while (!server_->is_running())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::Stall(httplib::Response& response)
{
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::seconds(10), [this] { return stopping_; });
    response.set_content("late", "text/plain");
}

HttpTestHost::HttpTestHost(Ostrel::Net::HttpClientDef def)
    : client(std::make_unique<Ostrel::Net::HttpClient>(queue, std::move(def)))
{
    Ostrel::Net::HttpManager::SetClient(client.get());
}

HttpTestHost::~HttpTestHost()
{
    // Clears the shared pointer first, so HttpManager never holds a client that is already
    // destroyed.
    Ostrel::Net::HttpManager::SetClient(nullptr);
    client.reset();
}

bool HttpTestHost::PumpUntil(const std::function<bool()>& done)
{
    // Bounds the wait, so a callback that never comes gives false and not a hang.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > limit)
        {
            return false;
        }
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace dm::tests
