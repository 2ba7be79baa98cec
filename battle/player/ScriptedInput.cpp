/*
 * Plays scripts as hero input. Attach stores a script per guid and hooks FeedStep before each
 * logic step; FeedStep asks each script for the current frame and passes the result to Record,
 * which writes it into the hero's input component. ScriptedFrame::ToInputData is the separate way
 * in for float input, turning it into fixed-point values within range.
 */
#include "battle/player/ScriptedInput.h"

#include "core/log/BDebug.h"

#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerWorld.h"
#include "battle/world/BattleHooks.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;

namespace
{

// The destructor removes the hook by this name, so it must match the one Attach registers.
constexpr std::string_view kHookName = "player.scriptedInput";

// Sets clamped to true but never to false, so one flag can collect the result of several calls.
float Clamp(float v, float limit, bool& clamped)
{
    // NaN has to be caught first: it compares false with both limits and would pass through
    // unchanged.
    if (std::isnan(v))
    {
        clamped = true;
        return 0.0f;
    }
    if (v > limit || v < -limit)
    {
        clamped = true;
        return v > 0.0f ? limit : -limit;
    }
    return v;
}

// Clamping the components first makes an infinite one finite, so the length can be divided by:
// (infinity, 0) becomes (1, 0). A stick of (1, 1) has length 1.414 and becomes about (0.707,
// 0.707).
FixedVector2 Stick(FloatVector2 v, bool& clamped)
{
    float x = Clamp(v.x, 1.0f, clamped);
    float y = Clamp(v.y, 1.0f, clamped);
    const double dx = static_cast<double>(x);
    const double dy = static_cast<double>(y);
    const double length = std::sqrt(dx * dx + dy * dy);
    // A unit stick given in floats may come out a hair above 1: that is not out of range.
    if (length > 1.0 + 1e-6)
    {
        clamped = true;
        x = static_cast<float>(dx / length);
        y = static_cast<float>(dy / length);
    }
    return {Fixed::FromFloat(x), Fixed::FromFloat(y)};
}

// Limits each component by itself; the length is left alone, as these are positions and offsets
// rather than directions.
FixedVector2 Point(FloatVector2 v, bool& clamped)
{
    return {Fixed::FromFloat(Clamp(v.x, ScriptedInput::kMaxCoordinate, clamped)),
            Fixed::FromFloat(Clamp(v.y, ScriptedInput::kMaxCoordinate, clamped))};
}

}  // namespace

InputData ScriptedFrame::ToInputData(bool* clamped) const
{
    // Collected locally because the caller may pass null. It is written back as false too, so a
    // reused flag keeps no old value.
    bool changed = false;
    InputData d;
    d.attack = attack;
    d.dash = dash;
    d.dashHeld = dashHeld;
    d.inputThrow = inputThrow;
    d.throwHeld = throwHeld;
    d.ultimate = ultimate;
    d.ts_move(Stick(move, changed));
    d.ts_throw(Stick(fireDirection, changed));
    d.ts_aim(Point(aim, changed));
    d.ts_ultimate(Point(ultimateDirection, changed));
    if (clamped != nullptr)
    {
        *clamped = changed;
    }
    return d;
}

ScriptedInput::ScriptedInput(BattleContext& context) : context_(context) {}

ScriptedInput::~ScriptedInput()
{
    // The hook's callback captures this, so it has to be gone before the object is.
    if (hooked_)
    {
        if (auto* hooks = context_.FindSlot<World::BattleHooks>())
        {
            hooks->Remove(World::BattleHook::PreStep, kHookName);
        }
    }
}

void ScriptedInput::Attach(std::int64_t heroGuid, Script script)
{
    scripts_[heroGuid] = std::move(script);
    // Registered once for all scripts. Detach leaves the hook in place, and FeedStep returns early
    // while no script is attached.
    if (!hooked_)
    {
        context_.Slot<World::BattleHooks>().Add(World::BattleHook::PreStep,
                                                World::PreStepOrder::kScriptedInput, std::string(kHookName),
                                                [this] { FeedStep(); });
        hooked_ = true;
    }
}

void ScriptedInput::Detach(std::int64_t heroGuid)
{
    scripts_.erase(heroGuid);
}

void ScriptedInput::Record(Player& hero, const InputData& frame)
{
    InputMgr* input = hero.playerInput.get();
    if (input == nullptr)
    {
        return;
    }
    const std::pair<bool, PlayerInputType> buttons[] = {
        {frame.attack, PlayerInputType::Attack},       {frame.dash, PlayerInputType::Dash},
        {frame.dashHeld, PlayerInputType::DashHeld},   {frame.inputThrow, PlayerInputType::Throw},
        {frame.throwHeld, PlayerInputType::ThrowHeld}, {frame.ultimate, PlayerInputType::Ultimate}};
    // Only pressed buttons are recorded; a false one writes nothing, so it does not cancel a press
    // recorded by someone else.
    for (const auto& [pressed, kind] : buttons)
    {
        if (pressed)
        {
            input->Record(kind, true);
        }
    }
    const std::pair<FixedVector2, PlayerInputType> vectors[] = {
        {frame.ts_move(), PlayerInputType::Move},
        {frame.ts_aim(), PlayerInputType::Rotate},
        {frame.ts_throw(), PlayerInputType::FireDirection},
        {frame.ts_ultimate(), PlayerInputType::UltimateDirection}};
    for (const auto& [v, kind] : vectors)
    {
        if (v.Magnitude() > Fixed::Zero())
        {
            input->Record(kind, v);
        }
    }
}

void ScriptedInput::FeedStep()
{
    World::GameWorld* world = PlayerWorld::World();
    if (world == nullptr || !world->playerControl || scripts_.empty())
    {
        return;
    }
    // Read once, so every script of this step gets the same frame number.
    const std::int32_t frame = world->frame();
    for (auto& [guid, script] : scripts_)
    {
        auto* hero = dynamic_cast<Player*>(world->playerControl->GetPlayer(guid));
        // The script of a hero that is not in the world stays attached and starts feeding once
        // GetPlayer finds that hero.
        if (hero == nullptr || !script)
        {
            continue;
        }
        if (const std::optional<InputData> input = script(frame, *hero))
        {
            Record(*hero, *input);
        }
    }
}

}  // namespace GamePlay
