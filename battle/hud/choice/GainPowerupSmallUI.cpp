/*
 * Runs the small level-up dialog around randomPanel, which rolls the offers and reports the series
 * taken. Each taken series goes through onChoose, whose answer either rolls the next offer or
 * closes the window. Whenever the panel cannot show an offer, Empty tells the host and closes, so
 * the dialog does not stay open with bare reels.
 */
#include "battle/hud/choice/GainPowerupSmallUI.h"

#include "engine/scene/GameObject.h"

#include "core/log/BDebug.h"

#include "battle/world/BattleManager.h"

namespace Quillmere::UI
{

void GainPowerupSmallUI::Init(BaseWindow& win)
{
    HudDialog::Init(win);
    showAnimation = false;
    clickoutclose = false;
    if (auto* reels = PartObject("RandomPanel/reels"))
    {
        randomPanel.Init(reels->GetTransform());
    }
    randomPanel.onChoose = [this](const SkillSeriesCfg& series)
    {
        // With no host callback the choice counts as the last one, so the dialog closes after it.
        const bool pending = onChoose ? onChoose(series) : false;
        OnChooseAbliitySucceed(pending);
    };
}

void GainPowerupSmallUI::Hiding()
{
    randomPanel.Cleanup();
    HudDialog::Hiding();
}

void GainPowerupSmallUI::Empty()
{
    BDebug::LogWarning("GainPowerupSmallUI: no powerup can be offered; the pending choices are dropped");
    if (onNothing)
    {
        onNothing();
    }
    CloseByName(UINAME);
}

void GainPowerupSmallUI::RandomPowerups()
{
    const GamePlay::Actor* hero = BattleManager::mPlayer();
    if (hero == nullptr || !randomPanel.RandomPowerups(*hero))
    {
        Empty();
    }
}

void GainPowerupSmallUI::AssignPowerups(const std::vector<std::int32_t>& ids)
{
    if (!randomPanel.AssignPowerups(ids))
    {
        Empty();
    }
}

void GainPowerupSmallUI::ShowDrawn(const std::vector<const SkillSeriesCfg*>& candidates,
                                   const std::vector<const SkillSeriesCfg*>& offer)
{
    if (!randomPanel.ShowDrawn(BattleManager::mPlayer(), candidates, offer))
    {
        Empty();
    }
}

void GainPowerupSmallUI::OnChooseAbliitySucceed(bool pending)
{
    if (!pending)
    {
        CloseByName(UINAME);
        return;
    }
    // Two pending choices give true, then false: one more roll, then the close.
    RandomPowerups();
}

}  // namespace Quillmere::UI
