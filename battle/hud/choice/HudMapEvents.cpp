/*
 * Opens a HUD window for each map event dialog it knows and for the turntable, then lets the
 * dialogs behind, next_, answer if there are any. With next_ set, the windows get callbacks that
 * do nothing, so the event is decided in one place; without it, the player's input decides and is
 * recorded through track or trackWheel. A powerup offer asks next_ before its window opens,
 * because the cards depend on the planned series; the other dialogs open first and are passed on
 * afterwards.
 */
#include "battle/hud/choice/HudMapEvents.h"

#include "battle/hud/choice/GainPowerupUI.h"
#include "battle/hud/choice/MapEventUIs.h"
#include "battle/hud/choice/TurntableUI.h"
#include "battle/objects/MapEventSystem.h"

#include <memory>

namespace Quillmere::UI
{

namespace
{

// With an answer behind the window, the window only shows: a tap must not end the event a second time;
// the window closes when the answer completes the event.
void Silence(MapEventDialogBase& ui)
{
    ui.onComplete = [] {};
}

// The winning cells' items, in result order (a cell outside the wheel is left out).
std::vector<GamePlay::World::ScriptedMapEvents::WheelWin> WheelWins(const std::vector<WheelItem>& items,
                                                                    const std::vector<std::int32_t>& results)
{
    // A repeated cell counts each time: with eight items, results {2, 2, 9} give two wins of cell
    // 2, and 9 is dropped.
    std::vector<GamePlay::World::ScriptedMapEvents::WheelWin> wins;
    for (const std::int32_t r : results)
    {
        // The sign is tested before the cast, which would turn a negative cell into a huge index.
        if (r >= 0 && static_cast<std::size_t>(r) < items.size())
        {
            const WheelItem& item = items[static_cast<std::size_t>(r)];
            wins.push_back({item.ID, item.type, item.count});
        }
    }
    return wins;
}

}  // namespace

void HudMapEvents::Open(const GamePlay::MapEventDialog& dialog)
{
    using GamePlay::MapEventSystem;
    const bool answered = next_ != nullptr;
    const MapEventCfg* row = dialog.row;
    // Set once next_ has received the dialog, so that the common step at the end does not hand it
    // over a second time.
    bool passed = false;
    if (dialog.window == MapEventSystem::kGainPowerupUI)
    {
        const SkillSeriesCfg* planned = nullptr;
        if (answered)
        {
            // The answer behind decides first; the cards show the series it takes.
            next_->Open(dialog);
            passed = true;
            planned = next_->PlannedPowerup();
            const MapEventSystem& events = MapEventSystem::Instance();
            // next_ may have answered inside its Open. The completion has then already gone out,
            // so a window opened now would miss the signal that closes it. A different current
            // event or open dialog shows that this happened.
            if (events.currentEvent != row || events.OpenDialog() != MapEventSystem::kGainPowerupUI)
            {
                return;  // answered at once
            }
        }
        // The setup captures copies, including the record function, and not this object. Changing
        // track later does not affect a window that is already open.
        HudDialog::Open<GainPowerupUI>(GainPowerupUI::UINAME,
                                       [row, answered, planned, record = track](GainPowerupUI& ui)
                                       {
                                           if (!answered)
                                           {
                                               if (record)
                                               {
                                                   // The window reports a result code over its offer;
                                                   // Selections turns it into id and taken pairs, the
                                                   // form that track takes.
                                                   ui.onTrack = [record](const MapEventCfg& event,
                                                                         const auto& offer, std::int32_t code)
                                                   { record(event, GainPowerupUI::Selections(offer, code)); };
                                               }
                                               ui.RandomPowerup(row);
                                               return;
                                           }
                                           // These are set but empty on purpose: GainPowerupUI
                                           // treats an unset callback as leave to act on the
                                           // battle itself, which would gain the series or end the
                                           // event a second time.
                                           ui.onChosen = [](const SkillSeriesCfg&) {};
                                           ui.onWantAll = [](const std::vector<const SkillSeriesCfg*>&) {};
                                           ui.onNothing = [] {};
                                           // Comes after the callbacks, because an offer with no
                                           // planned series closes the window from inside this
                                           // call and uses onNothing at once.
                                           ui.ShowPlanned(row, planned);
                                       });
    }
    else if (dialog.window == MapEventSystem::kPowerupUpgradeUI)
    {
        HudDialog::Open<PowerupUpgradeUI>(
            PowerupUpgradeUI::UINAME,
            [row, answered, series = dialog.param, record = track](PowerupUpgradeUI& ui)
            {
                if (answered)
                {
                    Silence(ui);
                    ui.onAnswer = [](bool) {};
                }
                else if (record)
                {
                    ui.onTrackUpgrade = [record](const MapEventCfg& event, std::int32_t id,
                                                 std::int32_t taken) {
                        // An upgrade has a single option, so the record is one pair with the
                        // window's own taken value.
                        record(event, {{id, taken}});
                    };
                }
                ui.SetUI(series, row);
            });
    }
    else if (dialog.window == MapEventSystem::kEncounterUI)
    {
        HudDialog::Open<EncounterUI>(
            EncounterUI::UINAME,
            [row, answered, record = track](EncounterUI& ui)
            {
                if (answered)
                {
                    // The completion alone is not enough: the encounter's rewards have callbacks
                    // of their own, and they must stay quiet too while next_ decides.
                    Silence(ui);
                    ui.onGainSkill = [](const SkillSeriesCfg&) {};
                    ui.onItemReward = [](std::int32_t, std::int32_t, std::int32_t) {};
                }
                else if (record)
                {
                    ui.onTrack = [record](const MapEventCfg& event, std::int32_t code)
                    { record(event, MapEventSelections(event, code)); };
                }
                ui.SetUI(row);
            });
    }
    else if (dialog.window == MapEventSystem::kAnswerUI)
    {
        HudDialog::Open<AnswerUI>(AnswerUI::UINAME,
                                  [row, answered, record = track](AnswerUI& ui)
                                  {
                                      if (answered)
                                      {
                                          Silence(ui);
                                          ui.onAnswer = [](std::int32_t) {};
                                      }
                                      else if (record)
                                      {
                                          // The code alone does not name the options, so
                                          // MapEventSelections combines it with the event row
                                          // before it is recorded.
                                          ui.onTrack = [record](const MapEventCfg& event, std::int32_t code)
                                          { record(event, MapEventSelections(event, code)); };
                                      }
                                      ui.SetUI(row);
                                  });
    }
    // Reached after the window has been opened, so an answer given at once finds a window to
    // close. A dialog kind without a branch above opens no window here and is simply passed on.
    if (next_ != nullptr && !passed)
    {
        next_->Open(dialog);
    }
}

void HudMapEvents::OpenTurntable(const GamePlay::TurntableSpin& spin)
{
    const bool answered = next_ != nullptr;
    // Without slots or results there is nothing to spin. The finish is still called, so the battle
    // hears the end of the wheel, and neither a window nor next_ is involved.
    if (spin.slots == nullptr || spin.results == nullptr)
    {
        if (spin.finish)
        {
            spin.finish();
        }
        return;
    }
    // The wheel's items are copied: the battle gives its pooled slots back once the wheel finished.
    auto finish = std::make_shared<std::function<void()>>(spin.finish);
    HudDialog::Open<TurntableUI>(TurntableUI::UINAME,
                                 [spin, answered, finish, record = trackWheel](TurntableUI& ui)
                                 {
                                     if (answered)
                                     {
                                         // The answer behind decides; the wheel spins for the eye.
                                         ui.onGrant = [](const WheelItem&) {};
                                         // The window gets no finish of its own here; the finish
                                         // passed to next_ further down reports the end.
                                         ui.SetUI(*spin.slots, *spin.results, {});
                                         // Starts the spin without waiting for a tap, since the
                                         // player's input does not decide this wheel.
                                         ui.OnClickTurnBtn();
                                         return;
                                     }
                                     if (record)
                                     {
                                         // The wheel's own copy of its items: the battle's slots may be
                                         // back in their pool by the last tap.
                                         ui.onTrack = [record](const std::vector<WheelItem>& items,
                                                               const std::vector<std::int32_t>& results)
                                         { record(WheelWins(items, results)); };
                                     }
                                     // With no dialogs behind, this is the path by which the
                                     // battle's finish runs: the window calls it when the player's
                                     // wheel is done. The callback shares ownership of the
                                     // function, so it outlives this call.
                                     ui.SetUI(*spin.slots, *spin.results,
                                              [finish]
                                              {
                                                  if (*finish)
                                                  {
                                                      (*finish)();
                                                  }
                                              });
                                 });
    if (next_ != nullptr)
    {
        GamePlay::TurntableSpin passed = spin;
        // next_ gets a copy of the spin whose finish closes the window first and then runs the
        // battle's own. The caller's spin stays unchanged.
        passed.finish = [finish]
        {
            HudDialog::CloseByName(TurntableUI::UINAME);
            if (*finish)
            {
                (*finish)();
            }
        };
        next_->OpenTurntable(passed);
    }
}

}  // namespace Quillmere::UI
