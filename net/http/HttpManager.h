#pragma once

#include "net/http/HttpDefaultHeader.h"
#include "net/http/HttpRequest.h"
#include "net/http/HttpResponse.h"
#include "net/http/HttpTask.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Net
{

class HttpClient;

/// Raw HTTP requests. Every operation returns at once; the request runs on the bound client's worker
/// and its completion runs on the main thread. Only status 200 counts as success. Main thread.
class HttpManager
{
public:
    using RequestCallback = std::function<void(const HttpRequest&)>;
    using TextCallback = std::function<void(const std::string&)>;
    using BytesCallback = std::function<void(const std::vector<std::uint8_t>&)>;
    using Headers = std::map<std::string, std::string>;
    using Fields = std::map<std::string, std::string>;

    HttpManager() = delete;

    /// The client every helper uses (none: every request fails at once). The client must outlive
    /// the tasks started while it is bound.
    static void SetClient(HttpClient* client);
    static HttpClient* Client();

    /// `url` followed by `data`. The data is percent-encoded, so it stays one component of the URL.
    static std::string AppendData(std::string_view url, std::string_view data);

    /// POST to url + data without a body: Success (body), or Failed (transport error text, or
    /// "ResponseError:" and the status).
    static HttpTask Post(const std::string& url, HttpResponse<std::string> response, std::string_view data);
    /// POST to url + data; the callback gets the response with its request set.
    template <typename T>
    static HttpTask Post(const std::string& url, std::function<void(HttpResponse<T>&)> callback,
                         HttpResponse<T> response, std::string_view data)
    {
        HttpTask task = PreparePost<T>(url, std::move(callback), std::move(response), data);
        task.Start();
        return task;
    }
    /// The same request, not started yet.
    template <typename T>
    static HttpTask PreparePost(const std::string& url, std::function<void(HttpResponse<T>&)> callback,
                                HttpResponse<T> response, std::string_view data)
    {
        auto shared = std::make_shared<HttpResponse<T>>(std::move(response));
        return Prepare(PostSpec(AppendData(url, data)),
                       [shared, callback = std::move(callback)](const HttpRequest& request)
                       {
                           shared->request = std::make_shared<const HttpRequest>(request);
                           if (callback)
                           {
                               callback(*shared);
                           }
                       });
    }
    /// POST to url + data; the callback gets the finished request.
    static HttpTask Post(const std::string& url, RequestCallback callback, std::string_view data);
    /// URL-encoded form POST of the fields.
    static HttpTask Post(const std::string& url, const Fields& fields, RequestCallback callback);
    /// POST with each header set.
    static HttpTask Post(const std::string& url, RequestCallback callback, const Headers& headers);
    /// Multipart form POST.
    static HttpTask Post(const std::string& url, RequestCallback callback,
                         const std::vector<HttpFormPart>& form);
    /// GET: success (body bytes), or fail (transport error text, or "ResponseError:" and the status).
    static HttpTask Download(const std::string& url, BytesCallback success, TextCallback fail);

    /// Request of `header.Method` with the header record and the custom headers: success (body text)
    /// or fail (status description, or the transport error).
    static HttpTask HttpPost(const std::string& url, const HttpDefaultHeader& header, const Headers& custom,
                             std::string_view body, TextCallback success, TextCallback fail);
    /// Multipart upload of one file (part "file") and the fields: success (body text) or fail (status
    /// description, or "HttpUpload Exception!" when no answer came).
    static HttpTask HttpUpload(const std::string& url, const HttpDefaultHeader& header, const Headers& custom,
                               const Fields& fields, std::string_view fileName, std::string_view fileBytes,
                               TextCallback success, TextCallback fail);
    static HttpTask HttpUpload(const std::string& url, const HttpDefaultHeader& header,
                               std::string_view fileName, std::string_view fileBytes, TextCallback success,
                               TextCallback fail);

    /// Any request, not started yet.
    static HttpTask Prepare(HttpRequestSpec spec, RequestCallback completion);

    /// "Sun, 06 Nov 1994 08:49:37 GMT".
    static std::string HttpDate(std::chrono::system_clock::time_point time);

private:
    static HttpRequestSpec PostSpec(std::string url);
};

}  // namespace Ostrel::Net
