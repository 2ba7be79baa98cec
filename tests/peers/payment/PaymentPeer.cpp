/*
 * Runs an HTTPS server on its own thread that records receipt posts and answers them from a queue.
 * Start binds the port, launches the thread and returns once the server is running; the post
 * handler then takes the next scripted answer, or the fallback when the queue is empty. The
 * handler and the public methods share State under one mutex, so scripts can be changed and posts
 * read while the server runs. Stop wakes a delayed answer before it joins the thread.
 */
#include "tests/peers/payment/PaymentPeer.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <utility>

namespace dm::tests
{

// The mutex guards all the other fields. The handler holds its own shared_ptr to this, so it does
// not depend on the PaymentPeer object itself.
struct PaymentPeer::State
{
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::deque<PaymentAnswer> script;
    PaymentAnswer fallback;
    std::vector<PaymentPost> posts;
};

std::string PaymentPeer::PackedResult(std::int32_t resultType)
{
    std::string body{'\x01', '\x00'};
    if (resultType != 0)
    {
        // The key byte is 11 * 8 = 88, or 0x58, with wire type 0. For 401 the loop then emits 0x91
        // and 0x03, giving 01 00 58 91 03 in all. Zero is the field's default and is left out, so
        // the result is just 01 00.
        body.push_back(static_cast<char>(11 << 3));  // field 11 (resultType), varint
        // int32 varints are sign-extended to 64 bits.
        auto value = static_cast<std::uint64_t>(static_cast<std::int64_t>(resultType));
        // Seven bits go out per turn, lowest first, with the top bit set while more follow. A
        // negative value takes ten bytes because of the sign extension.
        do
        {
            const auto low = static_cast<std::uint8_t>(value & 0x7F);
            value >>= 7;
            body.push_back(static_cast<char>(value != 0 ? (low | 0x80) : low));
        } while (value != 0);
    }
    return body;
}

PaymentPeer::PaymentPeer(const std::filesystem::path& certificate, const std::filesystem::path& key)
    : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())),
      state_(std::make_shared<State>())
{
    auto state = state_;
    // With a single worker, a connection kept open after its answer would hold up the next one.
    server_->set_keep_alive_max_count(1);
    // One connection at a time: the library's TLS server races with itself across its worker threads
    // (the thread sanitizer sees it), and the receipt tests need no parallel answers.
    server_->new_task_queue = [] { return new httplib::ThreadPool(1); };
    const auto answer = [state](const httplib::Request& req, httplib::Response& res)
    {
        PaymentAnswer reply;
        {
            std::unique_lock lock(state->mutex);
            state->posts.push_back({req.path, std::vector<std::uint8_t>(req.body.begin(), req.body.end())});
            if (!state->script.empty())
            {
                reply = state->script.front();
                state->script.pop_front();
            }
            else
            {
                reply = state->fallback;
            }
            if (reply.delay.count() > 0)
            {
                // The wait releases the mutex, so Posts and Script stay usable during the delay,
                // and Stop can end it early.
                state->wake.wait_for(lock, reply.delay, [&] { return state->stopping; });
            }
        }
        res.status = reply.status;
        // No result type gives an empty body, while a result type of 0 gives the two bytes 01 00.
        const std::string body = reply.resultType ? PackedResult(*reply.resultType) : std::string();
        if (!reply.closeMidBody)
        {
            res.set_content(body, "application/octet-stream");
            return;
        }
        // Promise the whole body and the rest of a long one, send one byte, then drop the connection.
        res.set_content_provider(body.size() + 64, "application/octet-stream",
                                 [body](std::size_t offset, std::size_t, httplib::DataSink& sink)
                                 {
                                     // The first call sends one byte and the second, at offset 1,
                                     // returns false, which aborts the response. A two-byte body
                                     // promises 66 bytes, so the client sees a truncated answer.
                                     if (offset == 0)
                                     {
                                         sink.write(body.data(), 1);
                                         return true;
                                     }
                                     return false;
                                 });
    };
    server_->Post("/rest/verify/googleproto", answer);
    server_->Post("/rest/verify/appleproto", answer);
}

PaymentPeer::~PaymentPeer()
{
    Stop();
}

bool PaymentPeer::Start()
{
    if (!server_->is_valid())
    {
        return false;
    }
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
    {
        return false;
    }
    thread_ = std::make_unique<std::thread>([this] { server_->listen_after_bind(); });
    // Returning earlier would let a caller connect, or call Stop, before the server is accepting.
    while (!server_->is_running())
    {
        std::this_thread::yield();
    }
    return true;
}

void PaymentPeer::Stop()
{
    {
        std::lock_guard lock(state_->mutex);
        // The flag is set under the mutex so that a handler about to wait cannot miss it;
        // otherwise the join could last for the whole delay.
        state_->stopping = true;
    }
    state_->wake.notify_all();
    server_->stop();
    if (thread_ && thread_->joinable())
    {
        thread_->join();
    }
    thread_.reset();
}

std::string PaymentPeer::Root() const
{
    return "https://127.0.0.1:" + std::to_string(port_);
}

void PaymentPeer::Script(std::vector<PaymentAnswer> answers)
{
    std::lock_guard lock(state_->mutex);
    // Replaces whatever answers are still queued instead of adding to them.
    state_->script.assign(answers.begin(), answers.end());
}

void PaymentPeer::SetDefault(PaymentAnswer answer)
{
    std::lock_guard lock(state_->mutex);
    state_->fallback = answer;
}

std::vector<PaymentPost> PaymentPeer::Posts() const
{
    std::lock_guard lock(state_->mutex);
    return state_->posts;
}

}  // namespace dm::tests
