#pragma once

#include "net/http/CurlLibrary.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Ostrel::Net
{

/// One libcurl multi handle run by one worker thread: the loop both the HTTP client and the content
/// transport run their transfers on. Jobs make their easy handle on the worker, hear of their end there,
/// and hand their results on themselves (to the main thread, as a rule).
class CurlWorker
{
public:
    /// One transfer.
    class Job
    {
    public:
        virtual ~Job() = default;
        /// Worker: the easy handle (a CURL*) to run, which the job owns; null when the job could not be
        /// set up, and has reported so itself.
        virtual void* Begin() = 0;
        /// Worker: the transfer ended with this CURLcode. Not called for a job the worker drops when it
        /// stops, nor for one abandoned before it began.
        virtual void End(int curlCode) = 0;
        /// Any thread: the job is no longer wanted (it is not begun; a running one ends itself).
        virtual bool Abandoned() const = 0;
        /// Worker, each turn: whether a transfer that paused itself may go on now.
        virtual bool MayResume() { return false; }
        /// Worker: whether the transfer is paused now (the worker then looks again sooner).
        virtual bool Paused() const { return false; }
        /// The adding thread, in place of Begin: libcurl could not be loaded, for this reason. The job
        /// reports the failure itself.
        virtual void Unavailable(const std::string& why) = 0;
    };

    /// Wakes the worker; safe to keep and call after the worker is gone (a transfer handle that outlives
    /// its transport), when it does nothing.
    class Waker
    {
    public:
        void Wake();

    private:
        friend class CurlWorker;
        std::mutex mutex_;
        const CurlLibrary* curl_ = nullptr;
        void* multi_ = nullptr;  // CURLM*, null once the worker is gone
    };

    /// On the process's libcurl (CurlLibrary::Get).
    CurlWorker();
    /// On `curl`; when null, no worker runs and every job added is Unavailable for `unavailable`.
    CurlWorker(const CurlLibrary* curl, std::string unavailable);
    /// Stops the worker at once; jobs still running are dropped without End.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    /// Runs the job on the worker from its next turn, or tells it at once that libcurl is missing. Any
    /// thread.
    void Add(std::shared_ptr<Job> job);
    const std::shared_ptr<Waker>& WakerOf() const { return waker_; }
    /// The library the jobs' handles are made with; only for jobs that were begun (never null then).
    const CurlLibrary* Curl() const { return curl_; }

    /// The safe settings every transfer of the client takes: http and https only, redirects to https
    /// only, TLS 1.2 or newer with the peer and host checked (against `caFile` when given), no netrc
    /// credentials, no signals, libcurl's error text into `errorBuffer` (CURL_ERROR_SIZE bytes).
    void SecureDefaults(void* easy, const std::string& caFile, char* errorBuffer) const;
    /// libcurl's text for a failed transfer, with the error buffer's detail when there is one.
    std::string FailureText(int curlCode, const char* errorBuffer) const;

private:
    void Start();
    void Run();

    std::string unavailable_;  // before curl_, which the process's library fills it with
    const CurlLibrary* curl_;
    void* multi_ = nullptr;  // CURLM*
    std::shared_ptr<Waker> waker_;
    std::mutex mutex_;
    std::deque<std::shared_ptr<Job>> incoming_;  // guarded by mutex_
    bool stopping_ = false;                      // guarded by mutex_
    std::thread worker_;
};

}  // namespace Ostrel::Net
