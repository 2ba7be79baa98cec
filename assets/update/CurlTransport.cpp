/*
 * Downloads over libcurl on a worker thread and reports to a sink on the main thread. Send checks
 * the address and gives a Job to the worker; curl's callbacks then turn headers, body pieces and
 * the end of the transfer into closures on the main thread's queue, in that order. Worker and main
 * thread share two atomics per job: the abort flag, and the count of body bytes still queued,
 * which pauses a transfer when the main thread falls behind. Each closure holds its job alive and
 * checks the abort flag before it touches the sink.
 */
#include "assets/update/CurlTransport.h"

#include "engine/platform/MainThreadQueue.h"

#include "net/http/CurlWorker.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <vector>

namespace Resvault
{

namespace
{

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) {
                          // tolower is undefined for negative values other than EOF, which a plain
                          // char above 0x7F can be.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

}  // namespace

std::string CheckContentAddress(const std::string& url)
{
    if (StartsWithNoCase(url, "https://"))
    {
        return {};
    }
    if (StartsWithNoCase(url, "http://"))
    {
        std::string_view rest = std::string_view(url).substr(7);
        rest = rest.substr(0, rest.find_first_of("/?#"));
        if (const auto at = rest.rfind('@'); at != std::string_view::npos)
        {
            rest = rest.substr(at + 1);
        }
        std::string_view host = rest;
        if (host.starts_with("["))
        {
            // An IPv6 literal holds colons itself, so it ends at the bracket. Without a closing
            // bracket, npos + 1 wraps to 0, the host is empty and the address is refused.
            host = host.substr(0, host.find(']') + 1);
        }
        else
        {
            host = host.substr(0, host.find(':'));
        }
        if (host == "127.0.0.1" || host == "localhost" || host == "[::1]")
        {
            return {};
        }
    }
    return "refused " + url + ": content comes only over https (or http to this machine)";
}

struct CurlTransport::Job final : Ostrel::Net::CurlWorker::Job
{
    TransferRequest request;
    TransferSink* sink = nullptr;  // main thread only
    std::atomic<bool> aborted{false};
    // Body bytes posted but not yet taken by the main thread: the worker adds, the main thread
    // subtracts.
    std::atomic<std::size_t> pending{0};
    CurlTransport* owner = nullptr;

    // Worker thread only.
    const Ostrel::Net::CurlLibrary* curl = nullptr;  // set with easy
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool responsePosted = false;
    bool paused = false;
    std::int64_t contentRangeStart = -1;

    ~Job() override
    {
        // Null when Begin never ran, as for a refused address; then there is no handle to release.
        if (easy != nullptr)
        {
            curl->curl_easy_cleanup(easy);
        }
    }

    void* Begin() override;
    void End(int curlCode) override;
    // Nothing is sent; the answer still arrives on a later turn, as any other.
    void Unavailable(const std::string& why) override
    {
        owner->Post(
            [self = weakSelf.lock(), why]
            {
                if (!self->aborted)
                {
                    self->sink->OnResponse(0, -1);
                    self->sink->OnComplete({0, why, false});
                }
            });
    }
    bool Abandoned() const override { return aborted.load(); }
    // A transfer held back for the main thread goes on once it caught up, or at once when aborted (so
    // the progress callback can stop it).
    bool MayResume() override
    {
        // Resuming only below a quarter of the limit keeps the transfer from flipping between
        // paused and running with every piece. With the default 8 MiB, it pauses at 8 MiB and goes
        // on below 2 MiB.
        if (paused && (aborted || pending.load() < owner->def_.maxPendingBytes / 4))
        {
            paused = false;
            return true;
        }
        return false;
    }
    bool Paused() const override { return paused; }

    long Status() const
    {
        long status = 0;
        curl->curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    void PostResponse(const std::shared_ptr<Job>& job)
    {
        if (responsePosted)
        {
            return;
        }
        // OnBody and End both call this, so the flag keeps the response to a single event. Status
        // and start are read here and captured by value, so the main thread doesn't touch the curl
        // handle.
        responsePosted = true;
        const long status = Status();
        const std::int64_t start = contentRangeStart;
        owner->Post(
            [job, status, start]
            {
                if (!job->aborted)
                {
                    job->sink->OnResponse(status, start);
                }
            });
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Job*>(user)->aborted.load() ? 1 : 0;
    }

    std::weak_ptr<Job> weakSelf;
};

std::size_t CurlTransport::Job::OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* job = static_cast<Job*>(user);
    const std::size_t bytes = size * count;
    if (job->aborted)
    {
        // Taking fewer bytes than offered makes curl fail the transfer, which is what an abort
        // wants.
        return 0;
    }
    auto self = job->weakSelf.lock();
    job->PostResponse(self);
    const long status = job->Status();
    if (status != 200 && status != 206)
    {
        return bytes;  // an error page is not content
    }
    if (job->pending.load() >= job->owner->def_.maxPendingBytes)
    {
        job->paused = true;
        // Nothing was consumed, so curl delivers the same bytes again after the resume; that is
        // why they are counted only below. The limit is tested before adding, so the queue can
        // exceed it by one piece.
        return CURL_WRITEFUNC_PAUSE;  // the main thread is behind: wait for it
    }
    job->pending += bytes;
    // Curl's buffer is valid only during this callback, so the closure needs its own copy.
    auto piece = std::make_shared<std::vector<std::uint8_t>>(reinterpret_cast<std::uint8_t*>(data),
                                                             reinterpret_cast<std::uint8_t*>(data) + bytes);
    job->owner->Post(
        [self, piece]
        {
            // Subtracted even for an aborted job, and before the sink runs.
            self->pending -= piece->size();
            if (!self->aborted)
            {
                self->sink->OnData(*piece);
            }
        });
    return bytes;
}

std::size_t CurlTransport::Job::OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* job = static_cast<Job*>(user);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/"))
    {
        job->contentRangeStart = -1;  // a new answer (after a redirect or a 100)
    }
    else if (StartsWithNoCase(line, "Content-Range:"))
    {
        std::string_view value = line.substr(14);
        while (!value.empty() && value.front() == ' ')
        {
            value.remove_prefix(1);
        }
        if (StartsWithNoCase(value, "bytes "))
        {
            value.remove_prefix(6);
            std::int64_t start = 0;
            bool digits = false;
            while (!value.empty() && value.front() >= '0' && value.front() <= '9' &&
                   start < (std::int64_t{1} << 56))
            {
                start = start * 10 + (value.front() - '0');
                value.remove_prefix(1);
                digits = true;
            }
            job->contentRangeStart = digits ? start : -1;
        }
    }
    return bytes;
}

// A handle may outlive its transport (a download dropped after the host shut the network down).
class CurlTransport::Handle final : public Transfer
{
public:
    Handle(std::shared_ptr<Job> job, std::shared_ptr<Ostrel::Net::CurlWorker::Waker> waker)
        : job_(std::move(job)), waker_(std::move(waker))
    {
    }
    ~Handle() override { Abort(); }
    void Abort() override
    {
        // The destructor calls this again after an explicit Abort; the exchange lets only the
        // first call wake the worker. Once Abort returns on the main thread, no queued closure
        // reaches the sink, so the sink may then be destroyed.
        if (!job_->aborted.exchange(true))
        {
            waker_->Wake();
        }
    }

private:
    std::shared_ptr<Job> job_;
    std::shared_ptr<Ostrel::Net::CurlWorker::Waker> waker_;
};

CurlTransport::CurlTransport(dm::engine::platform::MainThreadQueue& mainThread, CurlTransportDef def)
    : mainThread_(mainThread), def_(std::move(def)), worker_(std::make_unique<Ostrel::Net::CurlWorker>())
{
}

// Defined here because the header only forward-declares CurlWorker, and unique_ptr needs the full
// type to delete it.
CurlTransport::~CurlTransport() = default;

void CurlTransport::Post(std::function<void()> work)
{
    // Queued before it is counted, so a thread woken by the count finds the work already in the
    // queue.
    mainThread_.Post(std::move(work));
    {
        std::lock_guard lock(activityMutex_);
        ++posted_;
    }
    activity_.notify_all();
}

bool CurlTransport::WaitForActivity(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(activityMutex_);
    // Comparing counters catches posts made between two calls: with posted_ at 3 and seen_ at 1 it
    // returns at once, and sets seen_ to 3.
    const bool any = activity_.wait_for(lock, timeout, [this] { return posted_ != seen_; });
    seen_ = posted_;
    return any;
}

std::unique_ptr<Transfer> CurlTransport::Send(const TransferRequest& request, TransferSink& sink)
{
    auto job = std::make_shared<Job>();
    job->request = request;
    job->sink = &sink;
    job->owner = this;
    // Weak, because a job owning itself would never be freed. It must be set, like owner and sink,
    // before Unavailable or the worker uses the job.
    job->weakSelf = job;
    if (const std::string refusal = CheckContentAddress(request.url); !refusal.empty())
    {
        job->Unavailable(refusal);
        return std::make_unique<Handle>(job, worker_->WakerOf());
    }
    worker_->Add(job);
    return std::make_unique<Handle>(job, worker_->WakerOf());
}

void* CurlTransport::Job::Begin()
{
    const CurlTransportDef& def = owner->def_;
    curl = owner->worker_->Curl();
    easy = curl->curl_easy_init();
    curl->curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    owner->worker_->SecureDefaults(easy, def.caFile, errorBuffer);
    curl->curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl->curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl->curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, def.connectTimeoutSeconds);
    curl->curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl->curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, def.lowSpeedSeconds);
    curl->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::OnBody);
    curl->curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl->curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Job::OnHeader);
    curl->curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // Curl calls the progress callback only with this set to 0, and without that callback an abort
    // would go unnoticed while no data arrives.
    curl->curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl->curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Job::OnProgress);
    curl->curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    // A start of 500 asks for "500-", everything from byte 500 on; a negative start requests the
    // whole file.
    if (request.rangeStart >= 0)
    {
        const std::string range = std::to_string(request.rangeStart) + "-";
        curl->curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());  // copied by curl
    }
    return easy;
}

void CurlTransport::Job::End(int curlCode)
{
    if (aborted)
    {
        return;
    }
    auto self = weakSelf.lock();
    TransferResult result;
    result.responseCode = Status();
    // Tells whether curl finished, not whether the server agreed: a 404 whose page arrived whole
    // also gives true, so responseCode must be checked too.
    result.allContent = curlCode == CURLE_OK;
    if (curlCode != CURLE_OK)
    {
        result.error = owner->worker_->FailureText(curlCode, errorBuffer);
    }
    // An answer without a body, or a failed connection, has not reported its response yet. Posting
    // it here keeps OnResponse ahead of OnComplete.
    PostResponse(self);
    owner->Post(
        [self, result]
        {
            if (!self->aborted)
            {
                self->sink->OnComplete(result);
            }
        });
}

}  // namespace Resvault
