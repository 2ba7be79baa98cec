#include "lobby/hall/ILHallSystem.h"

#include "engine/scene/GameObject.h"

#include "ui/windows/WindowManager.h"

#include "lobby/hall/ILHallUI.h"

namespace Quillmere::UI
{

void ILHallSystem::OpenHallUI()
{
    WindowManager::OpenFloorWin(
        std::string(ILHallUI::UINAME),
        [](BaseWindow& record)
        {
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
    const dm::engine::scene::Ref<dm::engine::scene::GameObject>* button = nullptr;
    switch (moduleId)
    {
        case 1:
            button = &hall->btn_character;
            break;
        case 3:
            button = &hall->btn_adventure;
            break;
        case 4:
        case 33:
            button = &hall->btn_breakthrough;
            break;
        case 5:
            button = &hall->btn_chapterReward;
            break;
        case 6:
            button = &hall->btn_drawLotto;
            break;
        case 10:
            button = &hall->btn_match;
            break;
        case 13:
            button = &hall->btn_treasure;
            break;
        case 18:
            button = &hall->btn_league;
            break;
        case 19:
            button = &hall->btn_battleChest;
            break;
        case 24:
            button = &hall->btn_mainTask;
            break;
        case 31:
            button = &hall->btn_task;
            break;
        case 34:
        case 35:
            button = &hall->btn_zone;
            break;
        case 39:
            button = &hall->btn_breakthrough_battle;
            break;
        default:
            return nullptr;
    }
    auto* go = button->Get();
    return go != nullptr ? &go->GetTransform() : nullptr;
}

dm::engine::scene::Transform* ILHallSystem::GetModuleFlyTransf(int moduleId) const
{
    dm::engine::scene::Transform* found = GetModuleTransf(moduleId);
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
    locateToTarget_ = target != nullptr ? &target->GetGameObject() : nullptr;
}

bool ILHallSystem::LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& /*extraParam*/)
{
    if (jumpParam.empty() || jumpParam[0] != HALL_JUMP)
    {
        return true;
    }
    WindowManager::CloseAllWindow(WindowType::Window);
    if (auto* target = GetModuleTransf(jumpParam.size() > 1 ? jumpParam[1] : 0))
    {
        setLocateToTarget(target);
    }
    return true;
}

}  // namespace Quillmere::UI
