#pragma once

#include "lobby/base/window/BaseFragment.h"
#include "lobby/base/window/ILActivity.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// A full-screen window that shows one of several pages at a time, chosen by an int module type. Pages
/// are made on first use and kept until the window is destroyed; hiding the window leaves none active.
/// A subclass supplies the two maps (module type to page class and to panel name), usually from its
/// feature service, by overriding GetModuleName and GetModuleClassType and calling the base.
class ILMutexMgrUI : public ILActivity
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILMutexMgrUI";
    static constexpr int NONE = -1;

    std::optional<std::map<int, ILMutexFragment::Factory>> moduleClassTypes;
    std::optional<std::map<int, std::string>> moduleNames;
    std::map<int, std::shared_ptr<ILMutexFragment>> modulePool;
    std::vector<std::shared_ptr<ILMutexFragment>> moduleList;
    int _activeMType = NONE;
    std::shared_ptr<ILMutexFragment> currentModule;

    virtual bool IsValid(int type) { return type == _activeMType; }
    /// The page class of the active type; empty (logged) when the maps do not know it.
    virtual ILMutexFragment::Factory GetModuleClassType();
    /// The panel name of the active type; none (logged) when the maps do not know it.
    virtual std::optional<std::string> GetModuleName();
    /// Shows the page of `type`, making it under `parent` on first use; the active type again: nothing.
    virtual void OpenModule(int type, dm::engine::scene::Transform* parent);

    void Hiding() override;
    void Destroy() override;

    static void Define(dm::engine::module::ModuleDomain& domain);
};

}  // namespace Quillmere::UI
