#include "net/http/HttpClient.h"

#include "engine/platform/MainThreadQueue.h"

#include "core/log/BDebug.h"

#include <string>
#include <utility>

namespace Ostrel::Net
{

namespace
{

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

struct HttpClient::Transfer final : CurlWorker::Job
{
    HttpClient* owner = nullptr;
    HttpRequestSpec spec;
    Completion completion;
    std::shared_ptr<HttpTask::State> state;
    HttpRequest result;
    const CurlLibrary* curl = nullptr;  // set with easy
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;

    ~Transfer() override
    {
        if (mime != nullptr)
        {
            curl->curl_mime_free(mime);
        }
        if (headers != nullptr)
        {
            curl->curl_slist_free_all(headers);
        }
        if (easy != nullptr)
        {
            curl->curl_easy_cleanup(easy);
        }
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (self->result.body.size() + bytes > self->maxBodyBytes)
        {
            self->bodyTooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        self->result.body.append(data, bytes);
        return bytes;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        const std::string line(data, bytes);
        if (line.rfind("HTTP/", 0) == 0)
        {
            // "HTTP/1.1 404 Not Found": keep the phrase after the code (each new status line replaces it).
            const auto first = line.find(' ');
            const auto second = first == std::string::npos ? first : line.find(' ', first + 1);
            std::string phrase = second == std::string::npos ? std::string() : line.substr(second + 1);
            while (!phrase.empty() && (phrase.back() == '\r' || phrase.back() == '\n'))
            {
                phrase.pop_back();
            }
            self->result.statusText = std::move(phrase);
        }
        return bytes;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Transfer*>(user)->state->abandoned.load() ? 1 : 0;
    }

    /// Returns an error text when the request cannot be built.
    std::string Setup(const HttpClientDef& def)
    {
        curl = owner->worker_->Curl();
        easy = curl->curl_easy_init();
        if (easy == nullptr)
        {
            return "cannot create a transfer";
        }
        maxBodyBytes = def.maxBodyBytes;
        result.url = spec.url;
        curl->curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str());
        owner->worker_->SecureDefaults(easy, def.caFile, errorBuffer);
        curl->curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, spec.timeoutMs > 0 ? spec.timeoutMs : 150000L);
        if (spec.connectTimeoutMs > 0)
        {
            curl->curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, spec.connectTimeoutMs);
        }
        curl->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl->curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl->curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl->curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl->curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl->curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        curl->curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);

        for (const auto& [name, value] : spec.headers)
        {
            // A line break in a header would let the caller's text add headers of its own.
            if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
                name.find(':') != std::string::npos)
            {
                return "invalid header \"" + name + "\"";
            }
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            headers = curl->curl_slist_append(headers, line.c_str());
        }
        if (headers != nullptr)
        {
            curl->curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        }

        if (!spec.formParts.empty())
        {
            mime = curl->curl_mime_init(easy);
            for (const HttpFormPart& part : spec.formParts)
            {
                curl_mimepart* field = curl->curl_mime_addpart(mime);
                curl->curl_mime_name(field, part.name.c_str());
                curl->curl_mime_data(field, part.data.data(), part.data.size());
                if (!part.fileName.empty())
                {
                    curl->curl_mime_filename(field, part.fileName.c_str());
                }
                if (!part.contentType.empty())
                {
                    curl->curl_mime_type(field, part.contentType.c_str());
                }
            }
            curl->curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
        }
        else if (spec.method != "GET" && (spec.method == "POST" || spec.hasBody))
        {
            curl->curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                   static_cast<curl_off_t>(spec.body.size()));
            curl->curl_easy_setopt(easy, CURLOPT_POSTFIELDS, spec.body.data());
        }
        if (spec.method != "GET" && spec.method != "POST")
        {
            curl->curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, spec.method.c_str());
        }
        return {};
    }

    void* Begin() override
    {
        if (std::string error = Setup(owner->def_); !error.empty())
        {
            result.error = std::move(error);
            owner->Finish(*this, CURLE_OK);
            return nullptr;
        }
        return easy;
    }
    void End(int curlCode) override { owner->Finish(*this, curlCode); }
    void Unavailable(const std::string& why) override
    {
        result.error = why;
        owner->Finish(*this, CURLE_OK);
    }
    bool Abandoned() const override { return state->abandoned.load(); }
};

HttpClient::HttpClient(dm::engine::platform::MainThreadQueue& mainThread, HttpClientDef def)
    : mainThread_(mainThread), def_(std::move(def)), worker_(std::make_unique<CurlWorker>())
{
}

HttpClient::~HttpClient() = default;

HttpTask HttpClient::Prepare(HttpRequestSpec spec, Completion completion)
{
    auto state = std::make_shared<HttpTask::State>();
    auto transfer = std::make_shared<Transfer>();
    transfer->owner = this;
    transfer->spec = std::move(spec);
    transfer->completion = std::move(completion);
    transfer->state = state;
    // The starter holds the transfer until it runs; a task never started releases it with the state.
    auto holder = std::make_shared<std::shared_ptr<Transfer>>(std::move(transfer));
    state->starter = [this, holder] { worker_->Add(std::move(*holder)); };
    return HttpTask(state);
}

void HttpClient::Finish(Transfer& transfer, int curlCode)
{
    const auto code = static_cast<CURLcode>(curlCode);
    if (transfer.state->abandoned)
    {
        return;
    }
    if (transfer.result.error.empty())
    {
        if (transfer.bodyTooLarge)
        {
            transfer.result.error = "answer longer than " + std::to_string(def_.maxBodyBytes) + " bytes";
        }
        else if (code != CURLE_OK)
        {
            transfer.result.error = worker_->FailureText(code, transfer.errorBuffer);
        }
        else
        {
            long status = 0;
            transfer.curl->curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
            transfer.result.responseCode = status;
        }
    }
    if (!transfer.result.error.empty())
    {
        transfer.result.body.clear();
        transfer.result.statusText.clear();
    }
    auto request = std::make_shared<HttpRequest>(std::move(transfer.result));
    mainThread_.Post(
        [state = transfer.state, completion = std::move(transfer.completion), request]
        {
            if (state->abandoned.exchange(true))
            {
                return;  // abandoned while the completion was on its way
            }
            state->done = true;
            if (completion)
            {
                completion(*request);
            }
        });
}

}  // namespace Ostrel::Net
