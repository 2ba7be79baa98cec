#pragma once

#include "battle/view/hud/Huds.h"

#include <string>
#include <vector>

namespace GamePlay
{
class Actor;
class PlayerAI;
class BotTarget;
}  // namespace GamePlay

namespace Quillmere::Tool
{

/// The debug bar of a hero's HUD (operator-console builds only): the hero's position and, for a bot,
/// what its brain is after — its target, desire, threat and victim with their best scores, and its
/// state. Only reads the battle.
class UIBattleTestBar final : public GamePlay::IHudDebugBar
{
public:
    /// Every hero's HUD carries one from now on (hidden until the hero toggles it).
    static void Install();

    std::string txt_position;
    std::string txt_ai_target;
    std::string txt_ai_desire;
    std::string txt_ai_threat;
    std::string txt_ai_vuctim;
    std::string txt_ai_state;
    const GamePlay::PlayerAI* playerAI = nullptr;
    GamePlay::Actor* m_player = nullptr;
    bool shown = false;

    /// Bound to the hero, hidden, the bot labels empty.
    void Init(GamePlay::Actor& player) override;
    /// Shown; a bot's brain is looked up.
    void ShowBar();
    void HideBar() { shown = false; }
    /// Shows it when hidden, hides it when shown.
    void Toggle() override;
    bool isShow() const override { return shown; }
    /// The labels rewritten (once a rendered frame while shown).
    void Refresh();
    /// Refresh, then the labels that have text, position first.
    const std::vector<std::string>& Lines() override;
    void Clearup() override;

    /// The name a debug label gives a brain's target: a hero's name, an entity's template, "collider",
    /// or "null".
    static std::string TargetName(const GamePlay::BotTarget& target);

private:
    std::vector<std::string> lines_;
};

}  // namespace Quillmere::Tool
