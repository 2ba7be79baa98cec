/*
 * Switches between pages keyed by module type: OpenModule closes the active page, then enters a
 * kept one or makes a new one through the name and factory lookups. Those lookups take no argument
 * and read the active type, so it has to be set first. The pool finds pages by type, while the
 * list keeps the order in which they were made for the teardown.
 */
#include "lobby/base/window/ILMutexMgrUI.h"

#include "engine/module/ModuleDomain.h"

#include "core/log/BDebug.h"

namespace Quillmere::UI
{

namespace
{

constexpr std::string_view kSubclassMustSupply = "子类需要重写此方法";

}  // namespace

ILMutexFragment::Factory ILMutexMgrUI::GetModuleClassType()
{
    // A map that was never supplied is reported differently from one that lacks the active type.
    if (!moduleClassTypes)
    {
        BDebug::LogError(std::string(kSubclassMustSupply));
        return {};
    }
    const auto found = moduleClassTypes->find(_activeMType);
    if (found == moduleClassTypes->end())
    {
        BDebug::LogError("找不到" + std::to_string(_activeMType) + " 类型");
        return {};
    }
    return found->second;
}

std::optional<std::string> ILMutexMgrUI::GetModuleName()
{
    if (!moduleNames)
    {
        BDebug::LogError(std::string(kSubclassMustSupply));
        return std::nullopt;
    }
    const auto found = moduleNames->find(_activeMType);
    if (found == moduleNames->end())
    {
        BDebug::LogError("找不到");
        return std::nullopt;
    }
    return found->second;
}

void ILMutexMgrUI::OpenModule(int type, dm::engine::scene::Transform* parent)
{
    if (type == _activeMType)
    {
        return;
    }
    if (const auto active = modulePool.find(_activeMType); active != modulePool.end())
    {
        active->second->Close();
    }
    // Set before the lookups below, which would otherwise return the name and factory of the page
    // just closed.
    _activeMType = type;
    if (const auto existing = modulePool.find(type); existing != modulePool.end())
    {
        currentModule = existing->second;
        // A kept page that is not initialised yet becomes current but is not entered here.
        if (currentModule->IsInit())
        {
            currentModule->Enter();
        }
        return;
    }
    const std::optional<std::string> name = GetModuleName();
    ILMutexFragment::Factory factory = GetModuleClassType();
    auto page = ILMutexFragment::OpenUI(name.value_or(std::string()), type, factory, parent, *this);
    if (!page)
    {
        return;
    }
    currentModule = page;
    modulePool[type] = page;
    moduleList.push_back(page);
}

void ILMutexMgrUI::Hiding()
{
    if (const auto active = modulePool.find(_activeMType); active != modulePool.end())
    {
        active->second->Close();
    }
    // Without this reset, opening the same type after the window is shown again would return early
    // and leave its page closed.
    _activeMType = NONE;
    ILWindow::Hiding();
}

void ILMutexMgrUI::Destroy()
{
    moduleClassTypes.reset();
    moduleNames.reset();
    currentModule.reset();
    modulePool.clear();
    // Pages are destroyed last made first. The list still owns them after the pool is cleared, so
    // each is alive for its Destroy call.
    for (auto page = moduleList.rbegin(); page != moduleList.rend(); ++page)
    {
        (*page)->Destroy();
    }
    moduleList.clear();
    ILActivity::Destroy();
}

void ILMutexMgrUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass(std::string(kClassName), domain.FindClass(ILActivity::kClassName), {});
}

}  // namespace Quillmere::UI
