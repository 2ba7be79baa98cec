#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillmere::Core
{

/// The module clean-up registry: feature systems register their clean-up by name, and one call cleans
/// them all. Main thread only.
class ResourceGCManager
{
public:
    ResourceGCManager() = delete;

    /// Keeps `callback` under `name`; a name already present keeps its first callback.
    static void RegisterModule(std::string_view name, std::function<void()> callback);
    /// Calls every registered callback in registration order, then forgets them. A callback that throws
    /// is logged with its module's name and the walk goes on, so one broken module cannot keep the
    /// others alive or leave stale callbacks behind. A callback may register again; that registration
    /// is kept.
    static void ClearAllModules();
    static bool IsRegistered(std::string_view name);
    static std::size_t Count();

private:
    static std::vector<std::pair<std::string, std::function<void()>>>& Modules();
};

}  // namespace Quillmere::Core
