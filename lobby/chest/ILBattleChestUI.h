#pragma once

#include "engine/ui/Selectable.h"

#include "core/events/EventData.h"

#include "ui/text/TextRe.h"

#include "lobby/chest/ILBattleChestSystem.h"
#include "lobby/ui/window/ILActivity.h"

#include <array>

namespace Quillmere::UI
{

/// "BattleChest/ILBattleChestUI": the four chest slots with their scores, countdowns and states, the
/// chests opened this cycle, and the way to open the first chest once its score is there. Redraws on
/// every chest answer and score change. Main thread.
class ILBattleChestUI : public ILActivity
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILBattleChestUI";
    static constexpr std::string_view UINAME = "BattleChest/ILBattleChestUI";

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;

    void SetUI(Quillmere::Core::EventData& ev);
    void Redraw();
    /// A slot's click: the first held chest opens when its score is there; every other case is told
    /// why not (the key of the alert shown, empty when the open request went out).
    std::string ChestOnClick(std::int32_t index);
    void ExitOnClick();

    static void Define(dm::engine::module::ModuleDomain& domain);

    std::array<dm::engine::scene::Ref<dm::engine::ui::Button>, ILBattleChestSystem::SHOWCHESTCOUNT>
        slotButtons;
    std::array<dm::engine::scene::Ref<TextRe>, ILBattleChestSystem::SHOWCHESTCOUNT> slotTexts;
    dm::engine::scene::Ref<TextRe> openNum;
    dm::engine::scene::Ref<dm::engine::ui::Button> exitBtn;
    bool panelIsOpen = false;

private:
    void Hook(bool on);
    void Click0() { ChestOnClick(0); }
    void Click1() { ChestOnClick(1); }
    void Click2() { ChestOnClick(2); }
    void Click3() { ChestOnClick(3); }
    bool hooked_ = false;
};

}  // namespace Quillmere::UI
