/*
 * Sends a jump to the feature system registered for its id, once ModuleUnlockMgr reports that
 * module as open. The first jump parameter serves as both module id and registry key. Init has to
 * fill the registry first, or the jump ends in an error log.
 */
#include "lobby/base/unlock/LocationToMgr.h"

#include "core/log/BDebug.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/unlock/ModuleUnlockMgr.h"

namespace Quillmere::Core
{

std::shared_ptr<LocationToMgr> LocationToMgr::Instance()
{
    if (!_instance)
    {
        _instance = std::make_shared<LocationToMgr>();
    }
    return _instance;
}

void LocationToMgr::Init(const std::vector<Entry>& entries)
{
    if (isInit)
    {
        return;
    }
    isInit = true;
    for (const auto& [id, system] : entries)
    {
        // Null systems are left out, so an entry found later can be called without a check. For a
        // repeated id the later system wins.
        if (system)
        {
            locations[id] = system;
        }
    }
}

void LocationToMgr::Destroy()
{
    if (_instance)
    {
        _instance->ToDestroy();
    }
    isInit = false;
}

bool LocationToMgr::CheckOpenModule(int moduleId)
{
    const auto locked = ModuleUnlockMgr::Instance()->IsUnlock(moduleId);
    // IsUnlock returns the reason for the lock, so no text means open.
    if (!locked || locked->empty())
    {
        return true;
    }
    Util::ShowAlert(*locked, Quillmere::Define::AlertType::Top);
    return false;
}

void LocationToMgr::LocationTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam)
{
    if (jumpParam.empty())
    {
        return;
    }
    const int id = jumpParam[0];
    if (!CheckOpenModule(id))
    {
        return;
    }
    const auto found = locations.find(id);
    if (found == locations.end())
    {
        BDebug::LogError("跳转错误！未注册跳转：" + std::to_string(id));
        return;
    }
    // Locked only after both checks have passed, so a refused or unregistered jump leaves the
    // windows untouched.
    Quillmere::UI::WindowManager::LockToOpenUI();
    found->second->LocateTo(jumpParam, extraParam);
}

}  // namespace Quillmere::Core
