#include "battle/hud/choice/HudMapEvents.h"

#include "battle/hud/choice/GainPowerupUI.h"
#include "battle/objects/MapEventSystem.h"

namespace Quillmere::UI
{

void HudMapEvents::Open(const GamePlay::MapEventDialog& dialog)
{
    if (dialog.window == GamePlay::MapEventSystem::kGainPowerupUI)
    {
        const bool answered = next_ != nullptr;
        HudDialog::Open<GainPowerupUI>(GainPowerupUI::UINAME,
                                       [row = dialog.row, answered](GainPowerupUI& ui)
                                       {
                                           if (answered)
                                           {
                                               // The answer behind the window ends the event; a tap
                                               // must not end it a second time.
                                               ui.onChosen = [](const SkillSeriesCfg&) {};
                                               ui.onWantAll = [](const std::vector<const SkillSeriesCfg*>&) {
                                               };
                                               ui.onNothing = [] {};
                                           }
                                           ui.RandomPowerup(row);
                                       });
    }
    if (next_ != nullptr)
    {
        next_->Open(dialog);
    }
}

void HudMapEvents::OpenTurntable(const GamePlay::TurntableSpin& spin)
{
    if (next_ != nullptr)
    {
        next_->OpenTurntable(spin);
    }
    else if (spin.finish)
    {
        spin.finish();
    }
}

}  // namespace Quillmere::UI
