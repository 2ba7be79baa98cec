#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include "lobby/ui/window/ILActivity.h"

namespace Quillmere::UI
{

/// The hall window "Hall/ILHallUI", a floor window under every layer. This is its frame: the module
/// buttons the hall service hands out (looked up by name under "root" at Init) and the freeze that
/// hides it under full-screen windows; its widgets and refreshes come with the hall window.
class ILHallUI : public ILActivity
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILHallUI";
    static constexpr std::string_view UINAME = "Hall/ILHallUI";

    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_character;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_adventure;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_breakthrough;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_chapterReward;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_drawLotto;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_match;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_treasure;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_league;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_battleChest;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_mainTask;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_task;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_zone;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_breakthrough_battle;

    void Init(BaseWindowPtr win) override;
    void Destroy() override;

    static void Define(dm::engine::module::ModuleDomain& domain);
};

}  // namespace Quillmere::UI
