/*
 * Creates, shows, hides and destroys the pages of a tabbed window. OpenUI takes a page from the
 * factory, gives it its identity and owner, and then tries to build its panel; initState records
 * how far that got. Only a page with a panel is initialised and then entered or closed. Destroy
 * returns the page to its uncreated state.
 */
#include "lobby/base/window/BaseFragment.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

#include "core/log/BDebug.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/window/ILMutexMgrUI.h"

namespace Quillmere::UI
{

void BaseFragment::Destroy()
{
    // The panel may already be gone or never have been made; the name and state are reset either
    // way.
    if (auto* page = root.Get())
    {
        page->GetWorld().Destroy(*page);
    }
    root = {};
    _name.clear();
    initState = NOT_CREATED;
}

void BaseFragment::SetShow(bool show)
{
    if (auto* page = root.Get())
    {
        page->SetActive(show);
    }
}

void ILMutexFragment::Destroy()
{
    // The manager is held by a bare pointer and not owned, so the page only forgets it.
    _mgrui = nullptr;
    BaseFragment::Destroy();
}

std::shared_ptr<ILMutexFragment> ILMutexFragment::OpenUI(const std::string& name, int type,
                                                         const Factory& factory,
                                                         dm::engine::scene::Transform* parent,
                                                         ILMutexMgrUI& owner)
{
    if (!factory)
    {
        return nullptr;
    }
    std::shared_ptr<ILMutexFragment> page = factory();
    if (!page)
    {
        return nullptr;
    }
    // Set before the parent is looked at, so that a page returned without a panel still knows its
    // owner, name and type.
    page->_mgrui = &owner;
    page->_name = name;
    page->_type = type;
    page->initState = CREATED;
    if (parent == nullptr)
    {
        return page;
    }
    IWindowTemplates* templates = WindowManager::IsInited() ? WindowManager::Services().templates : nullptr;
    dm::engine::scene::GameObject* panel =
        templates != nullptr ? templates->Instantiate("Panel/" + name, parent) : nullptr;
    if (panel == nullptr)
    {
        BDebug::LogError("ILMutexFragment: the page panel " + name + " cannot be made");
        return page;
    }
    page->initState = INITIALISED;
    panel->SetName(name);
    auto& transform = panel->GetTransform();
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalRotation(dm::engine::scene::Quaternion::Identity());
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* rect = panel->GetComponent<dm::engine::ui::RectTransform>())
    {
        rect->Stretch();
    }
    // Must precede Init and Enter: SetShow works through root and would do nothing without it.
    page->root = panel;
    page->Init(owner.window);
    if (owner.IsValid(type))
    {
        page->Enter();
    }
    else
    {
        page->Close();
    }
    return page;
}

}  // namespace Quillmere::UI
