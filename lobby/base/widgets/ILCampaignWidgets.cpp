/*
 * Fills a parent with cells made from a panel template and reuses those it already has. Nothing is
 * destroyed here, so a parent keeps as many cells as its largest fill needed.
 */
#include "lobby/base/widgets/ILCampaignWidgets.h"

#include "core/log/BDebug.h"

#include "ui/windows/WindowManager.h"

namespace Quillmere::UI::CampaignWidgets
{

using dm::engine::scene::Transform;

Transform* Make(Transform& parent, std::string_view panel)
{
    if (!WindowManager::IsInited() || !WindowManager::Services().templates)
    {
        return nullptr;
    }
    auto* made = WindowManager::Services().templates->Instantiate("Panel/" + std::string(panel), &parent);
    if (made == nullptr)
    {
        BDebug::LogError("campaign window: the panel template " + std::string(panel) + " could not be made");
        return nullptr;
    }
    made->SetActive(true);
    return &made->GetTransform();
}

Transform* ChildOrMake(Transform& parent, std::size_t index, std::string_view panel)
{
    // With 2 children and index 4 this makes three more; it ends because a made panel becomes a
    // child of the parent.
    while (parent.ChildCount() <= index)
    {
        if (Make(parent, panel) == nullptr)
        {
            return nullptr;
        }
    }
    return parent.GetChild(index);
}

std::vector<Transform*> ShowFirst(Transform& parent, std::size_t n, std::string_view panel)
{
    std::vector<Transform*> shown;
    for (std::size_t i = 0; i < n; ++i)
    {
        Transform* child = ChildOrMake(parent, i, panel);
        if (child == nullptr)
        {
            break;
        }
        child->GetGameObject().SetActive(true);
        shown.push_back(child);
    }
    // Starts at the number shown, not at n: after a failed make the caller must go by the returned
    // size.
    for (std::size_t i = shown.size(); i < parent.ChildCount(); ++i)
    {
        parent.GetChild(i)->GetGameObject().SetActive(false);
    }
    return shown;
}

}  // namespace Quillmere::UI::CampaignWidgets
