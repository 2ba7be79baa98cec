#include "net/http/HttpManager.h"

#include "core/log/BDebug.h"

#include "net/http/HttpClient.h"
#include "net/http/MultipartBody.h"
#include "net/http/UrlEncoding.h"

#include <atomic>
#include <ctime>

namespace Ostrel::Net
{

namespace
{

std::atomic<HttpClient*> g_client{nullptr};

std::string StatusDescription(const HttpRequest& request)
{
    return request.statusText.empty() ? std::to_string(request.responseCode) : request.statusText;
}

}  // namespace

void HttpManager::SetClient(HttpClient* client)
{
    g_client = client;
}

HttpClient* HttpManager::Client()
{
    return g_client.load();
}

std::string HttpManager::AppendData(std::string_view url, std::string_view data)
{
    return std::string(url).append(UrlEncoding::Encode(data));
}

HttpRequestSpec HttpManager::PostSpec(std::string url)
{
    HttpRequestSpec spec;
    spec.url = std::move(url);
    spec.method = "POST";
    spec.hasBody = true;
    return spec;
}

HttpTask HttpManager::Prepare(HttpRequestSpec spec, RequestCallback completion)
{
    if (HttpClient* client = Client())
    {
        return client->Prepare(std::move(spec), std::move(completion));
    }
    // No client: the task fails as soon as it is started, on the caller's (main) thread.
    auto state = std::make_shared<HttpTask::State>();
    state->starter = [state_ptr = state.get(), url = spec.url, completion = std::move(completion)]
    {
        state_ptr->done = true;
        HttpRequest failed;
        failed.url = url;
        failed.error = "no HTTP client is running";
        if (completion)
        {
            completion(failed);
        }
    };
    return HttpTask(state);
}

HttpTask HttpManager::Post(const std::string& url, HttpResponse<std::string> response, std::string_view data)
{
    HttpTask task = Prepare(PostSpec(AppendData(url, data)),
                            [response = std::move(response)](const HttpRequest& r)
                            {
                                if (r.IsNetworkError())
                                {
                                    BDebug::LogError("HttpManager.Post " + r.url + ": " + r.error);
                                    if (response.Failed)
                                    {
                                        response.Failed(r.error);
                                    }
                                }
                                else if (r.responseCode != 200)
                                {
                                    if (response.Failed)
                                    {
                                        response.Failed("ResponseError:" + std::to_string(r.responseCode));
                                    }
                                }
                                else if (response.Success)
                                {
                                    response.Success(r.body);
                                }
                            });
    task.Start();
    return task;
}

HttpTask HttpManager::Post(const std::string& url, RequestCallback callback, std::string_view data)
{
    HttpTask task = Prepare(PostSpec(AppendData(url, data)), std::move(callback));
    task.Start();
    return task;
}

HttpTask HttpManager::Post(const std::string& url, const Fields& fields, RequestCallback callback)
{
    HttpRequestSpec spec = PostSpec(url);
    spec.body = UrlEncoding::EncodeForm(fields);
    spec.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    HttpTask task = Prepare(std::move(spec), std::move(callback));
    task.Start();
    return task;
}

HttpTask HttpManager::Post(const std::string& url, RequestCallback callback, const Headers& headers)
{
    HttpRequestSpec spec = PostSpec(url);
    spec.headers.assign(headers.begin(), headers.end());
    HttpTask task = Prepare(std::move(spec), std::move(callback));
    task.Start();
    return task;
}

HttpTask HttpManager::Post(const std::string& url, RequestCallback callback,
                           const std::vector<HttpFormPart>& form)
{
    HttpRequestSpec spec = PostSpec(url);
    spec.formParts = form;
    HttpTask task = Prepare(std::move(spec), std::move(callback));
    task.Start();
    return task;
}

HttpTask HttpManager::Download(const std::string& url, BytesCallback success, TextCallback fail)
{
    HttpRequestSpec spec;
    spec.url = url;
    HttpTask task = Prepare(std::move(spec),
                            [success = std::move(success), fail = std::move(fail)](const HttpRequest& r)
                            {
                                if (r.IsNetworkError())
                                {
                                    BDebug::LogError("HttpManager.Download " + r.url + ": " + r.error);
                                    if (fail)
                                    {
                                        fail(r.error);
                                    }
                                }
                                else if (r.responseCode != 200)
                                {
                                    if (fail)
                                    {
                                        fail("ResponseError:" + std::to_string(r.responseCode));
                                    }
                                }
                                else if (success)
                                {
                                    success(std::vector<std::uint8_t>(r.body.begin(), r.body.end()));
                                }
                            });
    task.Start();
    return task;
}

std::string HttpManager::HttpDate(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

namespace
{

HttpRequestSpec HeaderSpec(const std::string& url, const HttpDefaultHeader& header,
                           const HttpManager::Headers& custom)
{
    HttpRequestSpec spec;
    spec.url = url;
    spec.method = header.Method.empty() ? "POST" : header.Method;
    spec.hasBody = true;
    spec.timeoutMs = header.Timeout;
    if (!header.Host.empty())
    {
        spec.headers.emplace_back("Host", header.Host);
    }
    spec.headers.emplace_back("Accept", header.Accept);
    spec.headers.emplace_back("Date", HttpManager::HttpDate(header.Date));
    for (const auto& entry : custom)
    {
        spec.headers.push_back(entry);
    }
    return spec;
}

/// Completion of the blocking forms: success (body) on 200; else fail with the status description,
/// or on a transport failure with `noAnswerText` (the transport's own text when empty).
HttpManager::RequestCallback TextCompletion(HttpManager::TextCallback success, HttpManager::TextCallback fail,
                                            std::string noAnswerText)
{
    return [success = std::move(success), fail = std::move(fail),
            noAnswerText = std::move(noAnswerText)](const HttpRequest& r)
    {
        if (r.IsOk())
        {
            if (success)
            {
                success(r.body);
            }
            return;
        }
        std::string description;
        if (r.IsNetworkError())
        {
            BDebug::LogError("HttpManager " + r.url + ": " + r.error);
            description = noAnswerText.empty() ? r.error : noAnswerText;
        }
        else
        {
            description = StatusDescription(r);
            BDebug::LogError("response-error:" + description);
        }
        if (fail)
        {
            fail(description);
        }
    };
}

}  // namespace

HttpTask HttpManager::HttpPost(const std::string& url, const HttpDefaultHeader& header, const Headers& custom,
                               std::string_view body, TextCallback success, TextCallback fail)
{
    HttpRequestSpec spec = HeaderSpec(url, header, custom);
    spec.headers.insert(spec.headers.begin(), {"Content-Type", header.ContentType});
    spec.body = std::string(body);
    HttpTask task = Prepare(std::move(spec), TextCompletion(std::move(success), std::move(fail), ""));
    task.Start();
    return task;
}

HttpTask HttpManager::HttpUpload(const std::string& url, const HttpDefaultHeader& header,
                                 const Headers& custom, const Fields& fields, std::string_view fileName,
                                 std::string_view fileBytes, TextCallback success, TextCallback fail)
{
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const std::string boundary = MultipartBody::MakeBoundary(ticks, fileBytes, fields);
    HttpRequestSpec spec = HeaderSpec(url, header, custom);
    spec.headers.insert(spec.headers.begin(), {"Content-Type", MultipartBody::ContentType(boundary)});
    spec.body = MultipartBody::Build(boundary, fileName, fileBytes, fields);
    BDebug::Log("Send Upload File Size:" + std::to_string(spec.body.size()));
    HttpTask task = Prepare(std::move(spec),
                            TextCompletion(std::move(success), std::move(fail), "HttpUpload Exception!"));
    task.Start();
    return task;
}

HttpTask HttpManager::HttpUpload(const std::string& url, const HttpDefaultHeader& header,
                                 std::string_view fileName, std::string_view fileBytes, TextCallback success,
                                 TextCallback fail)
{
    return HttpUpload(url, header, {}, {}, fileName, fileBytes, std::move(success), std::move(fail));
}

}  // namespace Ostrel::Net
