#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <string>

extern char** environ;

namespace dm::engine::platform
{

bool UrlOpener::IsWebUrl(std::string_view url)
{
    auto startsWith = [url](std::string_view prefix)
    {
        if (url.size() <= prefix.size())
        {
            return false;
        }
        for (std::size_t i = 0; i < prefix.size(); ++i)
        {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
            {
                return false;
            }
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://"))
    {
        return false;
    }
    for (const char c : url)
    {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == ' ')
        {
            return false;
        }
    }
    return true;
}

bool RecordingUrlOpener::OpenUrl(std::string_view url)
{
    if (!IsWebUrl(url))
    {
        return false;
    }
    std::lock_guard lock(mutex_);
    opened_.emplace_back(url);
    return true;
}

std::vector<std::string> RecordingUrlOpener::Opened() const
{
    std::lock_guard lock(mutex_);
    return opened_;
}

bool XdgUrlOpener::OpenUrl(std::string_view url)
{
    if (!IsWebUrl(url))
    {
        return false;
    }
    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
    {
        return false;
    }
    // xdg-open hands over to the browser and exits; reap it so no zombie is left.
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace dm::engine::platform
