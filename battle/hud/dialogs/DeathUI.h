#pragma once

#include "engine/scene/Ref.h"

#include "battle/hud/core/HudListens.h"
#include "battle/hud/dialogs/HudDialog.h"
#include "battle/hud/window/GotSkillView.h"
#include "ui/widgets/ButtonRe.h"

#include <memory>
#include <string_view>
#include <vector>

namespace GamePlay
{
class Actor;
}

namespace Quillmere::UI
{

/// The death dialog of a PvP match: while the local hero waits to respawn it watches living team-mates
/// (the camera follows one, the button moves on to the next) and shows the hero's powerups; in a match
/// without teams it also offers to leave.
class DeathUI : public HudDialog
{
public:
    static constexpr std::string_view UINAME = "Battle/DeathUI";
    /// Real seconds before watching starts, and the switch button's rest after a press.
    static constexpr float kWatchDelay = 0.8f;
    static constexpr float kSwitchRest = 0.5f;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> tran_abilitys_parent;
    dm::engine::scene::Ref<ButtonRe> btn_switchWatcher;
    dm::engine::scene::Ref<ButtonRe> btn_quit;
    std::shared_ptr<GotSkillView> gotskillview;
    GamePlay::Actor* watchlPlayer = nullptr;
    int watchPlayerIndex = 0;
    dm::engine::loop::TweenId delayedTween{};
    std::vector<GamePlay::Actor*> members;

    void Init(BaseWindow& win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void OnClickSwitchWatchBtn();
    void OnClickQuit();
    void HandlerRefreshPowerupsEvent();
    /// Watches the next living candidate after the current one; none alive: nothing changes.
    void RandomWatch();

private:
    HudListens listens_;
};

}  // namespace Quillmere::UI
