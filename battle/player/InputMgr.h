#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "core/log/BDebug.h"

#include "battle/entity/InputData.h"
#include "battle/entity/PlayerComponent.h"
#include "battle/player/InputRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

namespace GamePlay
{

class Player;

/// How a frame came to be applied (passed to DoAction; it does not change what DoAction does).
struct InputKind
{
    static constexpr int Normal_Input = 0;
    static constexpr int Forecast_Input = 1;
    static constexpr int Roll_Back_Input = 2;
};

/// A hero's input component: turns what was recorded (or what the server sent) into the step's input
/// frame and starts at most one action from it. Main thread.
class InputMgr : public PlayerComponent
{
public:
    /// Server-synchronised play keeps positions and forecasts this many frames back; local play none.
    static constexpr std::int32_t kHistoryFrames = 128;

    bool enableLog = false;
    std::unique_ptr<InputHandle> handler;
    std::unique_ptr<InputRecord> recorder;
    InputData curInput;
    bool inputThrowIsBlocked = false;
    bool dashHeldIsBlocked = false;
    std::map<std::int32_t, dm::engine::fixmath::FixedVector2> forecast_position;
    std::map<std::int32_t, dm::engine::fixmath::FixedVector2> confirm_position;
    std::map<std::int32_t, InputData> forecastInputs;

    /// The base binding, then a new handler and recorder for the hero.
    void BindPlayer(Actor* player) override;

    void Record(PlayerInputType type, dm::engine::fixmath::FixedVector2 value);
    void Record(PlayerInputType type, bool value);

    /// First in the hero's step: the step's frame applied (local play: the pending frame, then cleared).
    void Step();
    /// Last in the hero's step: in server-synchronised play, the hero's position for this world frame.
    void OnLateSimulate();
    /// `curInput` becomes the frame; a living hero starts the first of strike, throw, ultimate, dash, or
    /// else switches the accelerated run by the held dash.
    void DoAction(const InputData& data, int inputKind);
    /// The local player, or a bot when this client hosts.
    bool useForecast() const;
    void Forecast(std::int32_t f, const InputData& input);
    /// True when nothing was forecast for s, else whether the forecast equals the server's frame.
    bool Verify(std::int32_t s, const InputData& e) const;
    void Confirm(std::int32_t s);
    /// Back to the position confirmed for s − 1 (when there is one), then the server's frame applied.
    void RollBack(std::int32_t s, const InputData& e);
    void Log(std::string_view text, BDebug::DebugColor color);

    void Dispose() override;

private:
    GamePlay::Player* hero() const;
    std::int32_t WorldFrame() const;
    void Trim(std::int32_t newest);
};

}  // namespace GamePlay
