#include "net/http/HttpJsonManager.h"

namespace Ostrel::Net
{

HttpTask HttpJsonManager::DownLoadFile(const std::string& url, std::string extra,
                                       std::function<void(const std::string&, const std::string&)> success,
                                       TextCallback fail)
{
    BDebug::Log("下载ConfigFile：" + url);
    HttpRequestSpec spec;
    spec.url = url;
    HttpTask task = HttpManager::Prepare(
        std::move(spec),
        [extra = std::move(extra), success = std::move(success), fail = std::move(fail)](const HttpRequest& r)
        {
            if (r.IsOk())
            {
                if (success)
                {
                    success(r.body, extra);
                }
            }
            else if (fail)
            {
                fail(extra);
            }
        });
    task.Start();
    return task;
}

}  // namespace Ostrel::Net
