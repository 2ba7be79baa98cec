/*
 * Serves the files of a folder over loopback HTTP and spoils chosen answers on demand. For each
 * GET the handler claims a fault, reads the file into memory, settles the status from the Range
 * header, records the hit and then streams the body through a chunk provider. The handler shares
 * State with the peer, so faults can be set and hits read under its mutex while requests run. Stop
 * has to wake a stalled slow body before it joins the server's thread.
 */
#include "tests/peers/content/ContentPeer.h"

#include "engine/text/FileRead.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace dm::tests
{

struct ContentPeer::State
{
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    ContentFault fault = ContentFault::None;
    std::string faultSuffix;
    // Requests the fault still applies to: -1 does not run out, 0 means used up. A count of 2
    // spoils two matching requests, and the third is served normally.
    int faultCount = -1;
    std::vector<ContentHit> hits;

    // The fault for a request of `path`, counted down when it applies.
    ContentFault Take(const std::string& path)
    {
        std::lock_guard lock(mutex);
        if (fault == ContentFault::None || faultCount == 0 || !path.ends_with(faultSuffix))
        {
            return ContentFault::None;
        }
        if (faultCount > 0)
        {
            --faultCount;
        }
        return fault;
    }
};

namespace
{

constexpr std::size_t kChunk = 16 * 1024;
constexpr std::size_t kMaxServedBytes = std::size_t{256} << 20;

// The empty test comes first because front() needs a character. A leading slash is refused because
// root / "/x" would discard the root; a request for "//x" produces such a path. Any ".." is
// refused, even inside a name such as "a..b".
bool SafeRelative(const std::string& path)
{
    return !path.empty() && path.find("..") == std::string::npos && path.find('\\') == std::string::npos &&
           path.front() != '/';
}

// "bytes=N-" gives N; anything else -1.
long long RangeStart(const std::string& header)
{
    if (!header.starts_with("bytes=") || !header.ends_with("-"))
    {
        return -1;
    }
    // "bytes=1024-" has 11 characters, so the 4 after the prefix are taken: "1024". The two checks
    // above guarantee at least 7 characters, so the subtraction cannot wrap.
    const std::string digits = header.substr(6, header.size() - 7);
    // Eighteen digits fit in a long long, so stoll below cannot throw for range.
    if (digits.empty() || digits.size() > 18 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
    {
        return -1;
    }
    return std::stoll(digits);
}

}  // namespace

ContentPeer::ContentPeer(std::filesystem::path root)
    : root_(std::move(root)), server_(std::make_unique<httplib::Server>()), state_(std::make_shared<State>())
{
    auto state = state_;
    // One request per connection: no idle keep-alive connection holds up Stop.
    server_->set_keep_alive_max_count(1);
    server_->Get(
        R"(/(.*))",
        [state, root = root_](const httplib::Request& req, httplib::Response& res)
        {
            // The capture leaves out the first slash: Url("/a.bin") arrives here as "a.bin", and
            // fault suffixes are matched against that form.
            const std::string path = req.matches[1];
            const std::string range = req.get_header_value("Range");
            // Claimed once per request and before the file is looked up, so a request for a
            // missing file also uses up one of the count.
            const ContentFault fault = state->Take(path);
            auto record = [&](int status)
            {
                std::lock_guard lock(state->mutex);
                state->hits.push_back({path, range, status});
            };
            // Served whole from memory: a bundle is tens of MB at most, and nothing but a regular file
            // is served (a FIFO there would hold the server's thread). The name a client asks stays below
            // the root; a folder the server's own operator linked into the root (the packaged bundles
            // as "Linux") is served like any other.
            dm::engine::text::FileRead read;
            if (fault != ContentFault::NotFound && SafeRelative(path))
            {
                read = dm::engine::text::ReadFile(root / path, kMaxServedBytes);
            }
            if (fault == ContentFault::NotFound || !SafeRelative(path) || !read)
            {
                res.status = 404;
                res.set_content("not found", "text/plain");
                record(404);
                return;
            }
            // Shared because the provider below still reads the bytes after this handler has
            // returned.
            auto body = std::make_shared<std::string>(std::move(read.bytes));
            if (fault == ContentFault::ChangedFile && !body->empty())
            {
                // XOR with a nonzero value is sure to change the byte while the length stays the
                // same. Only the copy in memory is altered, not the file on disk.
                body->back() = static_cast<char>(body->back() ^ 0x5a);
            }
            const long long start = RangeStart(range);
            std::size_t from = 0;
            if (start >= 0 && fault != ContentFault::IgnoreRange)
            {
                if (static_cast<std::size_t>(start) >= body->size())
                {
                    res.status = 416;
                    res.set_header("Content-Range", "bytes */" + std::to_string(body->size()));
                    record(416);
                    return;
                }
                from = static_cast<std::size_t>(start);
                res.status = 206;
                res.set_header("Content-Range", "bytes " + std::to_string(from) + "-" +
                                                    std::to_string(body->size() - 1) + "/" +
                                                    std::to_string(body->size()));
            }
            else
            {
                res.status = 200;
            }
            // Recorded before the body goes out, so a transfer that is cut or stalled still shows
            // up as a hit.
            record(res.status);
            const std::size_t length = body->size() - from;
            // Half of what this answer holds, not of the file: 100 bytes from 40 on leave 60, cut
            // after 30. With nothing to send, cutAt equals length and the answer ends normally.
            const std::size_t cutAt = fault == ContentFault::CutMidway ? length / 2 : length;
            res.set_chunked_content_provider(
                "application/octet-stream",
                [state, body, from, length, cutAt, fault](std::size_t offset, httplib::DataSink& sink)
                {
                    if (offset >= cutAt)
                    {
                        if (cutAt < length)
                        {
                            return false;  // drop the connection mid-body
                        }
                        sink.done();
                        return true;
                    }
                    // The first call sent up to 16 bytes; this one stalls until Stop or for 20
                    // seconds, then drops the connection. Waiting releases the mutex, so other
                    // requests go on. A body of 16 bytes or fewer has already finished above.
                    if (fault == ContentFault::SlowBody && offset > 0)
                    {
                        std::unique_lock lock(state->mutex);
                        state->wake.wait_for(lock, std::chrono::seconds(20), [&] { return state->stopping; });
                        return false;
                    }
                    const std::size_t n = std::min(
                        {kChunk, cutAt - offset, fault == ContentFault::SlowBody ? std::size_t{16} : kChunk});
                    // offset counts from the start of this answer, so the range start is added to
                    // reach the place in the file.
                    sink.write(body->data() + from + offset, n);
                    return true;
                });
        });
}

ContentPeer::~ContentPeer()
{
    Stop();
}

bool ContentPeer::Start(int port)
{
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                      : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0)
    {
        return false;
    }
    thread_ = std::make_unique<std::thread>([this] { server_->listen_after_bind(); });
    // Returning only once the server runs means that a Stop right after Start has a running server
    // to stop.
    while (!server_->is_running())
    {
        std::this_thread::yield();
    }
    return true;
}

void ContentPeer::Stop()
{
    {
        // Set under the mutex so that a slow body cannot check the flag, miss the notification and
        // then sleep on. The flag is not cleared again.
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    server_->stop();
    if (thread_ && thread_->joinable())
    {
        thread_->join();
    }
    // With the thread gone, a second call, such as the destructor's, has nothing left to join.
    thread_.reset();
}

std::string ContentPeer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void ContentPeer::SetFault(ContentFault fault, std::string pathSuffix, int count)
{
    std::lock_guard lock(state_->mutex);
    state_->fault = fault;
    state_->faultSuffix = std::move(pathSuffix);
    state_->faultCount = count;
}

std::vector<ContentHit> ContentPeer::Hits() const
{
    std::lock_guard lock(state_->mutex);
    return state_->hits;
}

void ContentPeer::ClearHits()
{
    std::lock_guard lock(state_->mutex);
    state_->hits.clear();
}

bool ContentPeer::ParseFault(const std::string& name, ContentFault& fault)
{
    // For an unknown name the caller's fault keeps its value.
    static const std::vector<std::pair<std::string, ContentFault>> names = {
        {"none", ContentFault::None},     {"ignore-range", ContentFault::IgnoreRange},
        {"cut", ContentFault::CutMidway}, {"404", ContentFault::NotFound},
        {"slow", ContentFault::SlowBody}, {"changed", ContentFault::ChangedFile},
    };
    for (const auto& [text, value] : names)
    {
        if (text == name)
        {
            fault = value;
            return true;
        }
    }
    return false;
}

}  // namespace dm::tests
