/*
 * Builds the text lines of a hero's debug bar from the hero's position and, for a bot, its brain.
 * Init binds the hero, Toggle or ShowBar makes the bar visible, and Lines refreshes the labels and
 * collects those with text. The brain is looked up in ShowBar and kept, so Refresh reads the same
 * pointer each frame until ShowBar, Init or Clearup sets it again.
 */
#include "battle/hud/cheats/UIBattleTestBar.h"

#include "battle/ai/BotTarget.h"
#include "battle/ai/BotsInstall.h"
#include "battle/ai/PlayerAI.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/entity/Actor.h"
#include "battle/hud/core/HudReads.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include <cstdio>

namespace Quillmere::Tool
{

namespace
{

// %g keeps six significant digits and drops trailing zeros: 2.50 gives "2.5" and 1234567 gives
// "1.23457e+06". The longest such text fits well within 32 characters.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string Vector(dm::engine::scene::Vector3 v)
{
    return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")";
}

// Gives "null" without a state machine or a current state. The switch has no default, so a
// compiler that checks enum switches can report a new state left out here.
const char* StateName(const GamePlay::PlayerAI& brain)
{
    const GamePlay::PlayerAIStateMachine* fsm = brain.fsm.get();
    const GamePlay::PlayerAIState* state = fsm != nullptr ? fsm->Current() : nullptr;
    if (state == nullptr)
    {
        return "null";
    }
    switch (state->Kind())
    {
        case AIStateEnum::AIState::Wandering:
            return "AiWandering";
        case AIStateEnum::AIState::Collecting:
            return "AiCollecting";
        case AIStateEnum::AIState::Attacking:
            return "AiAttacking";
        case AIStateEnum::AIState::Fleeing:
            return "AiFleeing";
        case AIStateEnum::AIState::Diverting:
            return "AiDiverting";
        case AIStateEnum::AIState::Retrieving:
            return "AiRetrieving";
        case AIStateEnum::AIState::FlickingSwitch:
            return "AiFlickingSwitch";
        case AIStateEnum::AIState::Idle:
            return "AiIdle";
        case AIStateEnum::AIState::Dead:
            return "AiDead";
    }
    return "null";
}

}  // namespace

std::string UIBattleTestBar::TargetName(const GamePlay::BotTarget& target)
{
    if (!target.IsThere())
    {
        return "null";
    }
    // The hero is asked before the entity, so a target that answers to both shows the hero's name.
    if (GamePlay::Player* hero = target.Hero())
    {
        return Quillmere::UI::HudReads::PlayerName(*hero);
    }
    if (const GamePlay::Entity* entity = target.GetEntity())
    {
        return entity->appearPath.empty() ? std::string("entity") : entity->appearPath;
    }
    return "collider";
}

// The labels must be emptied here: Refresh leaves the bot labels alone for a hero without a brain,
// and Lines prints whatever has text, so a previous bot's lines would otherwise appear under the
// new hero.
void UIBattleTestBar::Init(GamePlay::Actor& player)
{
    m_player = &player;
    shown = false;
    playerAI = nullptr;
    txt_position.clear();
    txt_ai_target.clear();
    txt_ai_desire.clear();
    txt_ai_threat.clear();
    txt_ai_vuctim.clear();
    txt_ai_state.clear();
}

void UIBattleTestBar::ShowBar()
{
    shown = true;
    const GamePlay::World::GameWorld* world = BattleManager::world();
    // The null tests come first because IsBot needs both the hero and the control. A hero that is
    // no bot gets a null brain, which limits Refresh to the position.
    playerAI = m_player != nullptr && world != nullptr && world->playerControl &&
                       world->playerControl->IsBot(*m_player)
                   ? GamePlay::BrainOf(*m_player)
                   : nullptr;
}

void UIBattleTestBar::Toggle()
{
    if (shown)
    {
        HideBar();
    }
    else
    {
        ShowBar();
    }
}

void UIBattleTestBar::Refresh()
{
    // While hidden the labels are not rewritten and keep their last text.
    if (!shown || m_player == nullptr)
    {
        return;
    }
    const auto at = m_player->TS_Position();
    // Fixed-point coordinates become floats for display only, as in "[x:1.5,y:-2]".
    txt_position = "[x:" + Number(at.x.ToFloat()) + ",y:" + Number(at.y.ToFloat()) + "]";
    const GamePlay::PlayerAI* brain = playerAI;
    if (brain == nullptr)
    {
        return;
    }
    txt_ai_target =
        "targetObject: " + TargetName(brain->targetObject) + "," + Vector(brain->targetObject.Position());
    txt_ai_threat = "threatTarget: " + TargetName(brain->threatTarget) + "," + Number(brain->bestThreatSoFar);
    // The victim is a plain hero pointer, not a BotTarget, so its null case is handled here
    // instead of in TargetName.
    txt_ai_vuctim =
        "victimTarget: " +
        (brain->victimTarget != nullptr ? Quillmere::UI::HudReads::PlayerName(*brain->victimTarget)
                                        : std::string("null")) +
        "," + Number(brain->bestVictimSoFar);
    txt_ai_desire = "desireTarget: " + TargetName(brain->desireTarget) + "," + Number(brain->bestDesireSoFar);
    txt_ai_state = std::string("State: ") + StateName(*brain);
}

void UIBattleTestBar::Install()
{
    // Each call of the factory makes a separate bar, so no two HUDs share labels or a brain
    // pointer.
    GamePlay::UIPlayerHUD::makeBattleTestBar = [] { return std::make_shared<UIBattleTestBar>(); };
}

const std::vector<std::string>& UIBattleTestBar::Lines()
{
    // The returned list is a member refilled on each call, so a caller that needs the lines longer
    // must copy them.
    Refresh();
    lines_.clear();
    for (const std::string* label :
         {&txt_position, &txt_ai_state, &txt_ai_target, &txt_ai_desire, &txt_ai_threat, &txt_ai_vuctim})
    {
        if (!label->empty())
        {
            lines_.push_back(*label);
        }
    }
    return lines_;
}

// Dropping the hero makes Refresh return early until Init binds one again.
void UIBattleTestBar::Clearup()
{
    playerAI = nullptr;
    m_player = nullptr;
    shown = false;
}

}  // namespace Quillmere::Tool
