#include "core/log/Notices.h"

#include "core/log/BDebug.h"

#include <mutex>
#include <utility>

namespace Quillmere::Core
{
namespace
{

// Bounded: a process that never takes them keeps the first ones, which say what went wrong first.
constexpr std::size_t kMaxKept = 64;

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::string>& Told()
{
    static std::vector<std::string> told;
    return told;
}

}  // namespace

void Notices::Tell(const std::string& text, Level level)
{
    if (level == Level::Error)
    {
        BDebug::LogError(text);
    }
    else
    {
        BDebug::LogWarning(text);
    }
    std::lock_guard guard(Lock());
    if (Told().size() < kMaxKept)
    {
        Told().push_back(text);
    }
}

std::vector<std::string> Notices::Take()
{
    std::lock_guard guard(Lock());
    return std::exchange(Told(), {});
}

}  // namespace Quillmere::Core
