#pragma once

#include "engine/loop/FramePacer.h"
#include "engine/platform/InputBindings.h"
#include "engine/render/SdlWindow.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

#include "battle/hud/DeviceInputView.h"
#include "battle/match/MatchSnapshot.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace dm::app
{

/// What `drakmoor play` is asked for.
struct PlaySessionDef
{
    /// Logic steps after which the player leaves, as closing the window does; 0 plays to the end.
    std::int64_t leaveAfterSteps = 0;
    /// Tells the player what happens (pause, a controller unplugged); may be null.
    std::ostream* messages = nullptr;
};

/// One windowed match, frame by frame: before each engine frame it shows the battle as it stands,
/// waits for the frame's time, pumps the window's events (keys and controllers into the action map's
/// state, pointers into the UI event system), and hands the local hero the keyboard's and the
/// controllers' input through the device input view. Minimising the window or the pause key holds the
/// battle, a lost focus lets go of every key, a controller pulled out lets go of its buttons, and the
/// window's close leaves the match. Main thread.
class PlaySession final : public engine::platform::InputListener
{
public:
    PlaySession(PlaySessionDef def, engine::render::SdlWindow& window,
                const engine::platform::ActionMap& map);

    /// The local match's frame source: the real seconds of the next frame, or none when the player left.
    std::optional<double> NextFrame();

    /// What the run did, for the report: frames drawn, input frames recorded, the local hero's path.
    nlohmann::json Report() const;
    std::int64_t FramesDrawn() const { return window_.FramesShown(); }
    std::int64_t InputFramesRecorded() const { return device_.RecordedFrames(); }
    bool Paused() const { return paused_; }

    void OnKey(const engine::platform::KeyEvent& e) override;
    void OnPadButton(const engine::platform::PadButtonEvent& e) override;
    void OnPadAxis(const engine::platform::PadAxisEvent& e) override;
    void OnPadDevice(const engine::platform::PadDeviceEvent& e) override;
    void OnPointer(const engine::platform::PointerEvent& e) override;
    void OnWindow(const engine::platform::WindowEvent& e) override;

private:
    void Draw();
    /// Holds the battle while minimised or paused; false when the player left meanwhile.
    bool WaitWhileHeld();
    void SetPaused(bool paused, const char* why);
    void Say(const std::string& text);
    Quillmere::UI::DeviceSticks Sticks() const;
    void Track();

    PlaySessionDef def_;
    engine::render::SdlWindow& window_;
    engine::platform::InputState input_;
    engine::loop::FramePacer pacer_;
    Quillmere::UI::DeviceInputView device_;
    GamePlay::World::MatchSnapshot drawing_;
    // The screen's UI; the battle window's controls join it when they exist.
    engine::scene::World uiWorld_;
    engine::ui::UiSystem ui_;
    engine::ui::EventSystem events_;
    bool paused_ = false;
    bool left_ = false;
    std::int64_t pointerEvents_ = 0;
    std::int64_t padsSeen_ = 0;
    std::int64_t holds_ = 0;
    std::int32_t lastFrame_ = -1;
    std::vector<std::array<double, 3>> path_;  // step, x, y
    nlohmann::json inputs_ = nlohmann::json::array();
};

}  // namespace dm::app
