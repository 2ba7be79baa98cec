#include "core/pools/ResourceGCManager.h"

#include "engine/platform/LogConsole.h"

#include <algorithm>
#include <exception>

namespace Quillmere::Core
{

std::vector<std::pair<std::string, std::function<void()>>>& ResourceGCManager::Modules()
{
    static std::vector<std::pair<std::string, std::function<void()>>> modules;
    return modules;
}

void ResourceGCManager::RegisterModule(std::string_view name, std::function<void()> callback)
{
    if (IsRegistered(name))
    {
        return;
    }
    Modules().emplace_back(std::string(name), std::move(callback));
}

void ResourceGCManager::ClearAllModules()
{
    auto& modules = Modules();
    const auto walked = modules;  // callbacks may register while we walk
    for (const auto& [name, callback] : walked)
    {
        if (!callback)
        {
            continue;
        }
        try
        {
            callback();
        }
        catch (const std::exception& e)
        {
            dm::engine::platform::LogConsole::Global().LogError("ClearAllModules: " + name +
                                                                " failed: " + e.what());
        }
        catch (...)
        {
            dm::engine::platform::LogConsole::Global().LogError("ClearAllModules: " + name + " failed");
        }
    }
    // Drop what was walked (the front of the table); registrations made by the callbacks stay.
    const std::size_t walkedCount = std::min(walked.size(), modules.size());
    modules.erase(modules.begin(), modules.begin() + static_cast<std::ptrdiff_t>(walkedCount));
}

bool ResourceGCManager::IsRegistered(std::string_view name)
{
    const auto& modules = Modules();
    return std::any_of(modules.begin(), modules.end(),
                       [name](const auto& entry) { return entry.first == name; });
}

std::size_t ResourceGCManager::Count()
{
    return Modules().size();
}

}  // namespace Quillmere::Core
