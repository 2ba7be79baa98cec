#pragma once

#include "engine/fixmath/FloatVector2.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/InputData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace GamePlay
{

class Player;

/// One input frame as a script, a replay file or the command line gives it: floats and buttons. Not
/// trusted: ToInputData clamps what it cannot take.
struct ScriptedFrame
{
    /// The move and throw sticks are directions (length 1 at most); the aim point and the ultimate's
    /// vector are arena positions and offsets.
    dm::engine::fixmath::FloatVector2 move;
    dm::engine::fixmath::FloatVector2 fireDirection;
    dm::engine::fixmath::FloatVector2 aim;
    dm::engine::fixmath::FloatVector2 ultimateDirection;
    bool attack = false;
    bool dash = false;
    bool dashHeld = false;
    bool inputThrow = false;
    bool throwHeld = false;
    bool ultimate = false;

    /// A NaN component becomes 0, an infinite or out-of-range one the nearest value in range, and a
    /// stick longer than 1 is shortened to 1. `clamped` tells whether anything was changed.
    InputData ToInputData(bool* clamped = nullptr) const;
};

/// Feeds heroes one input frame per logic step, recorded through their input components just before
/// each step runs (the world's PreStep hook), as the battle input view and a bot brain would record.
/// A context slot: BattleContext::Current().Slot<ScriptedInput>(). Main thread of the battle.
class ScriptedInput
{
public:
    /// The frame for the hero at that world frame; none records nothing (the hero gets the empty frame).
    using Script = std::function<std::optional<InputData>(std::int32_t frame, Player& hero)>;

    /// Largest magnitude of an aim or ultimate component, in units.
    static constexpr float kMaxCoordinate = 100000.0f;

    explicit ScriptedInput(BattleContext& context);
    ~ScriptedInput();

    /// The script of the hero with that guid (replacing one it had); registers the hook on first use.
    void Attach(std::int64_t heroGuid, Script script);
    void Detach(std::int64_t heroGuid);

    /// Records the frame into the hero's input component as the input view does: every pressed button,
    /// every vector of non-zero length.
    static void Record(Player& hero, const InputData& frame);

    /// The hook's work: one frame per scripted hero, in guid order.
    void FeedStep();

private:
    BattleContext& context_;
    std::map<std::int64_t, Script> scripts_;
    bool hooked_ = false;
};

}  // namespace GamePlay
