#pragma once

#include "engine/text/SafeJson.h"

#include "core/log/BDebug.h"

#include "net/http/HttpManager.h"
#include "net/http/HttpPackage.h"
#include "net/http/HttpResponseCode.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace Ostrel::Net
{

/// JSON requests answered with the {"code", "data"} envelope, and text downloads. Main thread.
class HttpJsonManager
{
public:
    using TextCallback = std::function<void(const std::string&)>;

    HttpJsonManager() = delete;

    /// POST to url + data; `success` gets `data` when the envelope's code is HTTP_OK, `failed` gets
    /// "ResponseError:" followed by HTTP_ERROR (no usable answer), the status, or the envelope's code.
    template <typename T>
    static HttpTask Post(const std::string& url, std::function<void(const T&)> success, TextCallback failed,
                         std::string_view data)
    {
        HttpTask task = PreparePost<T>(url, std::move(success), std::move(failed), data);
        task.Start();
        return task;
    }
    /// The same request, not started.
    template <typename T>
    static HttpTask PreparePost(const std::string& url, std::function<void(const T&)> success,
                                TextCallback failed, std::string_view data)
    {
        HttpResponse<T> response{std::move(success), std::move(failed), nullptr};
        return HttpManager::PreparePost<T>(url, &HttpJsonManager::Deal<T>, std::move(response), data);
    }

    template <typename T>
    static void Deal(HttpResponse<T>& response)
    {
        const HttpRequest& request = *response.request;
        if (request.IsNetworkError())
        {
            Fail(response, HttpResponseCode::HTTP_ERROR);
            return;
        }
        if (request.responseCode != 200)
        {
            Fail(response, request.responseCode);
            return;
        }
        HttpPackage<T> package;
        dm::engine::text::JsonError failure;
        std::string why;
        const auto body = dm::engine::text::ParseJson(request.body, failure);
        if (!body || !dm::engine::text::GuardJson([&] { body->get_to(package); }, why))
        {
            // A body that is not our envelope is as unusable as no answer at all.
            BDebug::LogError("HttpJsonManager: answer of " + request.url +
                             " is not a result envelope: " + (body ? why : failure.message));
            Fail(response, HttpResponseCode::HTTP_ERROR);
            return;
        }
        if (package.code == HttpResponseCode::HTTP_OK)
        {
            if (response.Success)
            {
                response.Success(package.data);
            }
            return;
        }
        Fail(response, package.code);
    }

    /// GET of a text file: success (body, extra) on status 200, else fail (extra).
    static HttpTask DownLoadFile(const std::string& url, std::string extra,
                                 std::function<void(const std::string&, const std::string&)> success,
                                 TextCallback fail);

private:
    template <typename T>
    static void Fail(HttpResponse<T>& response, long code)
    {
        if (response.Failed)
        {
            response.Failed("ResponseError:" + std::to_string(code));
        }
    }
};

}  // namespace Ostrel::Net
