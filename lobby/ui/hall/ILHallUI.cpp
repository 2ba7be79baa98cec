#include "lobby/ui/hall/ILHallUI.h"

#include "engine/module/ModuleDomain.h"

#include "core/util/ExtensionUtil.h"

namespace Quillmere::UI
{

namespace
{

using Button = dm::engine::scene::Ref<dm::engine::scene::GameObject> ILHallUI::*;

// The module buttons by their names under "root".
constexpr std::pair<std::string_view, Button> kButtons[] = {
    {"btn_character", &ILHallUI::btn_character},
    {"btn_adventure", &ILHallUI::btn_adventure},
    {"btn_breakthrough", &ILHallUI::btn_breakthrough},
    {"btn_chapterReward", &ILHallUI::btn_chapterReward},
    {"btn_drawLotto", &ILHallUI::btn_drawLotto},
    {"btn_match", &ILHallUI::btn_match},
    {"btn_treasure", &ILHallUI::btn_treasure},
    {"btn_league", &ILHallUI::btn_league},
    {"btn_battleChest", &ILHallUI::btn_battleChest},
    {"btn_mainTask", &ILHallUI::btn_mainTask},
    {"btn_task", &ILHallUI::btn_task},
    {"btn_zone", &ILHallUI::btn_zone},
    {"btn_breakthrough_battle", &ILHallUI::btn_breakthrough_battle},
};

}  // namespace

void ILHallUI::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    auto* content = root.Get();
    if (content == nullptr)
    {
        return;
    }
    for (const auto& [name, field] : kButtons)
    {
        if (auto* child = content->GetTransform().Find(name))
        {
            this->*field = &child->GetGameObject();
        }
    }
}

void ILHallUI::Destroy()
{
    for (const auto& entry : kButtons)
    {
        this->*entry.second = {};
    }
    ILActivity::Destroy();
}

void ILHallUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILHallUI>(std::string(kClassName), domain.FindClass(ILActivity::kClassName));
}

}  // namespace Quillmere::UI
