#include "net/http/CurlWorker.h"

#include <map>
#include <utility>

namespace Ostrel::Net
{

void CurlWorker::Waker::Wake()
{
    std::lock_guard lock(mutex_);
    if (multi_ != nullptr)
    {
        curl_->curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
}

CurlWorker::CurlWorker() : curl_(CurlLibrary::Get(unavailable_)), waker_(std::make_shared<Waker>())
{
    Start();
}

CurlWorker::CurlWorker(const CurlLibrary* curl, std::string unavailable)
    : unavailable_(std::move(unavailable)), curl_(curl), waker_(std::make_shared<Waker>())
{
    Start();
}

void CurlWorker::Start()
{
    if (curl_ == nullptr)
    {
        return;
    }
    multi_ = curl_->curl_multi_init();
    waker_->curl_ = curl_;
    waker_->multi_ = multi_;
    worker_ = std::thread([this] { Run(); });
}

CurlWorker::~CurlWorker()
{
    if (curl_ == nullptr)
    {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_->curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    {
        std::lock_guard lock(waker_->mutex_);
        waker_->multi_ = nullptr;
    }
    curl_->curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlWorker::Add(std::shared_ptr<Job> job)
{
    if (curl_ == nullptr)
    {
        job->Unavailable(unavailable_);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(job));
    }
    curl_->curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlWorker::SecureDefaults(void* handle, const std::string& caFile, char* errorBuffer) const
{
    auto* easy = static_cast<CURL*>(handle);
    curl_->curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_->curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty())
    {
        curl_->curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    }
    curl_->curl_easy_setopt(easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    curl_->curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
}

std::string CurlWorker::FailureText(int curlCode, const char* errorBuffer) const
{
    std::string text = curl_->curl_easy_strerror(static_cast<CURLcode>(curlCode));
    if (errorBuffer != nullptr && errorBuffer[0] != '\0')
    {
        text.append(": ").append(errorBuffer);
    }
    return text;
}

void CurlWorker::Run()
{
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::shared_ptr<Job>> active;
    while (true)
    {
        std::deque<std::shared_ptr<Job>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
            {
                break;
            }
            fresh.swap(incoming_);
        }
        for (auto& job : fresh)
        {
            if (job->Abandoned())
            {
                continue;
            }
            if (auto* easy = static_cast<CURL*>(job->Begin()))
            {
                curl_->curl_multi_add_handle(multi, easy);
                active.emplace(easy, std::move(job));
            }
        }

        bool anyPaused = false;
        for (auto& [easy, job] : active)
        {
            if (job->Paused() && job->MayResume())
            {
                curl_->curl_easy_pause(easy, CURLPAUSE_CONT);
            }
            anyPaused = anyPaused || job->Paused();
        }

        int running = 0;
        curl_->curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_->curl_multi_info_read(multi, &left))
        {
            if (message->msg != CURLMSG_DONE)
            {
                continue;
            }
            const auto it = active.find(message->easy_handle);
            if (it == active.end())
            {
                continue;
            }
            const std::shared_ptr<Job> job = it->second;
            const CURLcode code = message->data.result;
            curl_->curl_multi_remove_handle(multi, it->first);
            active.erase(it);
            job->End(static_cast<int>(code));
        }
        // A paused transfer is looked at again soon: the main thread may have caught up.
        curl_->curl_multi_poll(multi, nullptr, 0, anyPaused ? 10 : 1000, nullptr);
    }
    for (auto& [easy, job] : active)
    {
        curl_->curl_multi_remove_handle(multi, easy);
    }
}

}  // namespace Ostrel::Net
