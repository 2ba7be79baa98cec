/*
 * Opens the hall window through the window manager and keeps only a weak pointer to it, so other
 * code can freeze, thaw or destroy it without owning it. The open callback fills that pointer;
 * until then, and after the window is gone, freezing and thawing do nothing and button lookups
 * give null. A hall jump turns a module id into a button through the same lookup and stores it as
 * the locate target.
 */
#include "lobby/hall/ILHallSystem.h"

#include "engine/scene/GameObject.h"

#include "ui/windows/WindowManager.h"

#include "lobby/hall/ILHallUI.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Quillmere::UI
{

void ILHallSystem::OpenHallUI()
{
    WindowManager::OpenFloorWin(
        std::string(ILHallUI::UINAME),
        [](BaseWindow& record)
        {
            // The cast gives null if the record holds another window type, which leaves the hall
            // counted as not open.
            setHallUI(std::dynamic_pointer_cast<ILHallUI>(record.ILWin));
            WindowManager::SetIsAbleCheckTopClose(true);
        },
        FloorWindowLayer::Hall);
}

void ILHallSystem::FreezeHallUI()
{
    if (auto hall = hallUI())
    {
        hall->Freeze();
    }
}

void ILHallSystem::UnFreezeHallUI()
{
    if (auto hall = hallUI())
    {
        hall->UnFreeze();
    }
}

void ILHallSystem::DestroyHallUI()
{
    if (hallUI_.expired())
    {
        return;
    }
    // Cleared before the destroy call, so code that runs during the teardown already gets null
    // from hallUI().
    hallUI_.reset();
    WindowManager::DestroyFloorWin(std::string(ILHallUI::UINAME));
}

dm::engine::scene::Transform* ILHallSystem::GetModuleTransf(int moduleId) const
{
    const auto hall = hallUI();
    if (!hall)
    {
        return nullptr;
    }
    using Button = dm::engine::scene::Ref<dm::engine::scene::GameObject> ILHallUI::*;
    // The hall button each module's entry stands on.
    static constexpr std::pair<int, Button> kButtons[] = {
        {1, &ILHallUI::btn_character},
        {3, &ILHallUI::btn_adventure},
        {4, &ILHallUI::btn_breakthrough},
        {33, &ILHallUI::btn_breakthrough},
        {5, &ILHallUI::btn_chapterReward},
        {6, &ILHallUI::btn_drawLotto},
        {10, &ILHallUI::btn_match},
        {13, &ILHallUI::btn_treasure},
        {18, &ILHallUI::btn_league},
        {19, &ILHallUI::btn_battleChest},
        {24, &ILHallUI::btn_mainTask},
        {31, &ILHallUI::btn_task},
        {34, &ILHallUI::btn_zone},
        {35, &ILHallUI::btn_zone},
        {39, &ILHallUI::btn_breakthrough_battle},
    };
    // The first match wins. Several ids may share a button: 4 and 33 both give btn_breakthrough,
    // 34 and 35 both give btn_zone.
    const auto entry =
        std::find_if(std::begin(kButtons), std::end(kButtons),
                     [moduleId](const auto& candidate) { return candidate.first == moduleId; });
    if (entry == std::end(kButtons))
    {
        return nullptr;
    }
    // The table holds member pointers, so the button is read from the current hall window at each
    // call; an unset reference gives null.
    auto* go = ((*hall).*(entry->second)).Get();
    return go != nullptr ? &go->GetTransform() : nullptr;
}

dm::engine::scene::Transform* ILHallSystem::GetModuleFlyTransf(int moduleId) const
{
    dm::engine::scene::Transform* found = GetModuleTransf(moduleId);
    // Module 10 has its own button but is sent to that of 18; other ids keep theirs.
    if (found != nullptr && (moduleId == 10 || moduleId == 18))
    {
        return GetModuleTransf(18);
    }
    return found;
}

dm::engine::scene::Transform* ILHallSystem::locateToTarget() const
{
    auto* go = locateToTarget_.Get();
    return go != nullptr ? &go->GetTransform() : nullptr;
}

void ILHallSystem::setLocateToTarget(dm::engine::scene::Transform* target)
{
    // The game object is stored, not the transform, and null clears the target.
    locateToTarget_ = target != nullptr ? &target->GetGameObject() : nullptr;
}

bool ILHallSystem::LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& /*extraParam*/)
{
    // A jump for another module changes nothing, yet still returns true.
    if (jumpParam.empty() || jumpParam[0] != HALL_JUMP)
    {
        return true;
    }
    WindowManager::CloseAllWindow(WindowType::Window);
    // {9, 6} targets btn_drawLotto. With {9} alone the id falls back to 0, which has no button, so
    // the earlier target stays.
    if (auto* target = GetModuleTransf(jumpParam.size() > 1 ? jumpParam[1] : 0))
    {
        setLocateToTarget(target);
    }
    return true;
}

}  // namespace Quillmere::UI
