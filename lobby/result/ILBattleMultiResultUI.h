#pragma once

#include "engine/ui/Selectable.h"

#include "ui/text/TextRe.h"

#include "lobby/base/window/ILDialog.h"

#include <array>
#include <vector>

namespace Quillmere::UI
{

/// "BattleResult/ILBattleMultiResultUI": the PvP result window. The local team's heroes on the blue
/// side and the others on the red side with their kills, deaths and score, the MVP and the player's
/// own hero marked, the win or loss title and, in league matches, the trophies gained. Its continue
/// quits the match (the lobby goes back to the hall). Main thread.
class ILBattleMultiResultUI : public ILDialog
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILBattleMultiResultUI";
    static constexpr std::string_view UINAME = "BattleResult/ILBattleMultiResultUI";
    static constexpr std::size_t kRows = 6;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;

    void OnClickContinue();
    /// The trophy text: "+" before a gain of 1 or more, none before 0 or a loss.
    static std::string TrophyText(std::int32_t change);

    static void Define(dm::engine::module::ModuleDomain& domain);

    dm::engine::scene::Ref<TextRe> victory_txt;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> trophy_panel;
    dm::engine::scene::Ref<TextRe> trophy_txt;
    dm::engine::scene::Ref<dm::engine::ui::Button> btn_continue;
    std::array<dm::engine::scene::Ref<TextRe>, kRows> blueRows;
    std::array<dm::engine::scene::Ref<TextRe>, kRows> redRows;

private:
    void SetUI();
    bool hooked_ = false;
};

}  // namespace Quillmere::UI
