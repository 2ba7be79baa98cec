/*
 * Turns recorded or server-sent input into at most one started action per hero and step. Local
 * play applies the recorder's pending frame and clears it; server play looks up the frame for the
 * world's syncFrame. A forecast hero acts at once on its own input, and the server's frame later
 * confirms the stored position or rolls the hero back; other heroes act on server frames alone.
 * Confirming relies on positions that OnLateSimulate stored in earlier steps.
 */
#include "battle/player/InputMgr.h"

#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/StaticDataMgr.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include <string>

namespace GamePlay
{

// The hero; inside a hero component "Player" names the component's own lookup.
using Hero = ::GamePlay::Player;

using dm::engine::fixmath::FixedVector2;

// The cast is unchecked, so BindPlayer must be given a Player.
Hero* InputMgr::hero() const
{
    return static_cast<Hero*>(m_player_);
}

std::int32_t InputMgr::WorldFrame() const
{
    World::GameWorld* world = PlayerWorld::World();
    return world != nullptr ? world->frame() : 0;
}

void InputMgr::BindPlayer(Actor* player)
{
    // The base call comes first because hero() reads the player it binds. Binding again replaces
    // the recorder, and input pending in the old one is lost.
    PlayerComponent::BindPlayer(player);
    handler = std::make_unique<InputHandle>(hero());
    recorder = std::make_unique<InputRecord>(hero());
}

void InputMgr::Record(PlayerInputType type, FixedVector2 value)
{
    // Input arriving before BindPlayer or after Dispose is dropped.
    if (recorder)
    {
        recorder->Record(type, value);
    }
}

void InputMgr::Record(PlayerInputType type, bool value)
{
    if (recorder)
    {
        recorder->Record(type, value);
    }
}

void InputMgr::Step()
{
    if (!recorder || !handler)
    {
        return;
    }
    if (!BattleDefine::useServer())
    {
        // Read in place: DoAction copies the frame first and reads each press before it acts on it.
        DoAction(recorder->recordData, InputKind::Normal_Input);
        recorder->ClearRecords();
        return;
    }
    World::GameWorld* world = PlayerWorld::World();
    const std::int32_t s = world != nullptr ? world->syncFrame : 0;
    InputData e;
    // If no frame is stored for s, e is left as a default frame, and a hero that is not forecast
    // acts on that.
    const bool stored = handler->GetHandleInput(s, e);
    if (!useForecast())
    {
        DoAction(e, InputKind::Normal_Input);
        return;
    }
    if (stored)
    {
        if (!Verify(s, e))
        {
            // The rollback has already applied a frame, so the step ends here; a forecast as well
            // would run DoAction twice.
            RollBack(s, e);
            return;
        }
        Confirm(s);
    }
    const std::int32_t f = WorldFrame();
    Forecast(f, recorder->GetSendInput(f));
}

void InputMgr::OnLateSimulate()
{
    // Only server play reads these positions; local play would grow the map for the whole match.
    if (m_player_ == nullptr || !BattleDefine::useServer())
    {
        return;
    }
    const std::int32_t f = WorldFrame();
    forecast_position[f] = m_player_->TS_Position();
    Trim(f);
}

void InputMgr::Trim(std::int32_t newest)
{
    // With newest at 200, frames 72 to 200 stay. The maps are ordered by frame, so each loop can
    // stop at the first one young enough.
    const std::int32_t oldest = newest - kHistoryFrames;
    for (auto* map : {&forecast_position, &confirm_position})
    {
        while (!map->empty() && map->begin()->first < oldest)
        {
            map->erase(map->begin());
        }
    }
    while (!forecastInputs.empty() && forecastInputs.begin()->first < oldest)
    {
        forecastInputs.erase(forecastInputs.begin());
    }
}

void InputMgr::DoAction(const InputData& data, int /*inputKind*/)
{
    curInput = data;
    Hero* player = hero();
    if (player == nullptr)
    {
        return;
    }
    if (!player->isAlive())
    {
        // Only the view hears a dead hero's presses.
        if (IPlayerAppear* view = player->appearance();
            view != nullptr && (data.attack || data.inputThrow || data.ultimate || data.dash))
        {
            view->EmitSkullParticle();
        }
        return;
    }
    // One press wins: attack and dash together give only the attack. A blocked throw falls
    // through, so an ultimate or dash in the same frame can still start.
    if (data.attack)
    {
        player->Attack();
    }
    else if (data.inputThrow && !inputThrowIsBlocked)
    {
        player->ThrowDisc();
    }
    else if (data.ultimate)
    {
        player->CastUltimate();
    }
    else if (data.dash)
    {
        player->Dash();
    }
    else if (!dashHeldIsBlocked)
    {
        // Reached only when no press was acted on. The run is switched just on a change, and while
        // blocked it keeps its last state.
        if (data.dashHeld && !player->IsAccelerating())
        {
            player->IsAccelerating(true);
        }
        else if (!data.dashHeld && player->IsAccelerating())
        {
            player->IsAccelerating(false);
        }
    }
}

bool InputMgr::useForecast() const
{
    Hero* player = hero();
    if (player == nullptr)
    {
        return false;
    }
    if (BattleExtension::IsMe(player))
    {
        return true;
    }
    return BattleDefine::host() && player->staticMgr != nullptr &&
           player->staticMgr->PlayerType() == static_cast<std::int32_t>(PlayerType::Bot);
}

void InputMgr::Forecast(std::int32_t f, const InputData& input)
{
    // Kept so that Verify can compare it once the server's frame for f arrives.
    forecastInputs[f] = input;
    if (BattleExtension::HasInput(input))
    {
        Log("forecast Frame:" + std::to_string(f) + ",msg:" + input.ToString(), BDebug::DebugColor::green);
    }
    DoAction(input, InputKind::Forecast_Input);
}

bool InputMgr::Verify(std::int32_t s, const InputData& e) const
{
    const auto it = forecastInputs.find(s);
    return it == forecastInputs.end() || it->second.Equals(e);
}

void InputMgr::Confirm(std::int32_t s)
{
    // Without a stored position for s nothing is confirmed, and a rollback of s + 1 finds nothing
    // to return to.
    const auto it = forecast_position.find(s);
    if (it != forecast_position.end())
    {
        confirm_position[s] = it->second;
    }
}

void InputMgr::RollBack(std::int32_t s, const InputData& e)
{
    // A mismatch at frame 50 returns to the position confirmed for 49, from before frame 50 was
    // applied. If there is none, the hero stays where it is and only the input is applied.
    const auto it = confirm_position.find(s - 1);
    if (it != confirm_position.end() && m_player_ != nullptr)
    {
        const auto now = m_player_->position();
        const FixedVector2 p = it->second;
        Log("回滚,cur postion:[" + std::to_string(now.x) + "," + std::to_string(now.y) +
                "],target position:[" + std::to_string(p.x.ToDouble()) + "," +
                std::to_string(p.y.ToDouble()) + "]",
            BDebug::DebugColor::white);
        m_player_->TS_Position(p);
    }
    DoAction(e, InputKind::Roll_Back_Input);
}

void InputMgr::Log(std::string_view text, BDebug::DebugColor color)
{
    BDebug::Log(std::string(text), color);
}

void InputMgr::Dispose()
{
    PlayerComponent::Dispose();
    forecast_position.clear();
    confirm_position.clear();
    forecastInputs.clear();
    if (recorder)
    {
        recorder->Dispose();
    }
    if (handler)
    {
        handler->Dispose();
    }
    recorder.reset();
    handler.reset();
}

}  // namespace GamePlay
