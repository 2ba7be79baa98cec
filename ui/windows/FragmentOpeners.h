#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include "core/util/UtilScene.h"

#include "assets/loader/AssetObjects.h"
#include "assets/lookup/ILLookupTable.h"
#include "assets/lookup/ResUtil.h"

#include "ui/windows/BaseWindow.h"

#include <memory>
#include <string>

namespace Quillmere::UI
{

/// The two generic tab-page openers of the lobby's page bases (BaseFragment::OpenUI and
/// ILMutexFragment::OpenUI call these). A page class has `_name`, `initState` (0 none, 1 created,
/// 2 built), `root` (the page instance's transform) and the page operations `Init`(window wrapper),
/// `Enter` and `Close`; a tabbed window has `IsValid`(module type) and `window`, its wrapper.
namespace FragmentOpeners
{

/// The page's template by the panel lookup's full path; its instance under `parent`, or null.
inline dm::engine::scene::GameObject* BuildPage(const std::string& name, dm::engine::scene::Transform* parent)
{
    const std::string path = ILLookupTable::GetPanelsPath(name);
    // Loaded even without a parent, so the template is cached for the page's later use.
    auto asset = path.empty() ? nullptr : ResUtil::Load<Resvault::TemplateAsset>(path, true);
    if (!asset || parent == nullptr)
    {
        return nullptr;
    }
    dm::engine::scene::GameObject* page = ResUtil::Spawn<dm::engine::scene::GameObject>(path, true, parent);
    if (page != nullptr)
    {
        page->SetName(name);
        Util::AddParent(parent->GetGameObject(), *page);
    }
    return page;
}

/// A page of window `win` built under `parent` (not built without one).
template <class T>
std::shared_ptr<T> OpenUI(const std::string& name, dm::engine::scene::Transform* parent, BaseWindow* win)
{
    auto page = std::make_shared<T>();
    page->_name = name;
    page->initState = 1;
    dm::engine::scene::GameObject* instance = BuildPage(name, parent);
    if (page->initState == 1 && instance != nullptr)
    {
        page->root = &instance->GetTransform();
        page->Init(win);
        page->initState = 2;
        page->Enter();
    }
    return page;
}

/// A page of the tabbed window `mgrui` for module type `type`, stretched over `parent`; shown when the
/// window's active type is `type`, closed otherwise.
template <class T, class Mgr>
std::shared_ptr<T> OpenUI(const std::string& name, int type, dm::engine::scene::Transform* parent, Mgr* mgrui)
{
    auto page = std::make_shared<T>();
    page->_mgrui = mgrui;
    page->_name = name;
    page->_type = type;
    page->initState = 1;
    dm::engine::scene::GameObject* instance = BuildPage(name, parent);
    if (page->initState == 1 && instance != nullptr)
    {
        page->initState = 2;
        page->root = &instance->GetTransform();
        if (auto* rect = instance->GetComponent<dm::engine::ui::RectTransform>())
        {
            Util::AdapterRectTransformFillingFull(*rect);
        }
        page->Init(mgrui != nullptr ? mgrui->window : nullptr);
        if (mgrui != nullptr && mgrui->IsValid(type))
        {
            page->Enter();
        }
        else
        {
            page->Close();
        }
    }
    return page;
}

}  // namespace FragmentOpeners

}  // namespace Quillmere::UI
