#pragma once

#include "engine/loop/FramePacer.h"
#include "engine/platform/InputBindings.h"
#include "engine/render/SdlWindow.h"

#include "battle/frames/MatchSnapshot.h"
#include "battle/hud/DeviceInputView.h"
#include "battle/hud/host/BattleHud.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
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
    /// Drawn over the battle; the pointers and the pause dialog go to it. None shows the battle alone.
    Quillmere::UI::BattleHud* hud = nullptr;
    /// Battle seconds a real second plays (above 1 hurries a match along, as the window tests do).
    double pace = 1.0;
    /// Who says the messages.
    const char* speaker = "drakmoor play";
};

/// Where a HUD laid out for one screen size stands in a window of another: scaled evenly to fit and
/// centred, so a resized window shows the whole HUD undistorted.
struct HudFit
{
    float scale = 1.0f;
    float x = 0.0f;
    float y = 0.0f;

    static HudFit Of(int hudWidth, int hudHeight, int width, int height);
    /// A window point (pixels from the bottom-left) in the HUD's pixels.
    engine::render::Vector2 ToHud(float wx, float wy) const { return {(wx - x) / scale, (wy - y) / scale}; }
    /// Moves the draws from `first` on from the HUD's pixels into the window's.
    void Apply(engine::render::DrawList& list, std::size_t first) const;
};

/// One windowed match, frame by frame: before each engine frame it shows the battle as it stands,
/// waits for the frame's time, pumps the window's events (keys and controllers into the action map's
/// state, pointers into the UI event system), and hands the local hero the keyboard's and the
/// controllers' input through the device input view, and the pointers to the HUD's controls. The pause
/// key pauses the battle with the HUD's pause dialog (again, it resumes); while paused or minimised the
/// battle waits and the HUD keeps running. A lost focus lets go of every key and pointer, a controller
/// pulled out pauses, and the window's close leaves the match. Main thread.
class PlaySession final : public engine::platform::InputListener
{
public:
    PlaySession(PlaySessionDef def, engine::render::SdlWindow& window,
                const engine::platform::ActionMap& map);

    /// The local match's frame source: the real seconds of the next frame, or none when the player left.
    std::optional<double> NextFrame();

    /// Shows a match that ended: the battle as it stood, with a box of `title` and `text` over it, until
    /// the player closes the box (its button or cross, the pause key) or the window.
    void ShowResult(const std::string& title, const std::string& text);

    /// What the run did, for the report: frames drawn, input frames recorded, the local hero's path.
    nlohmann::json Report() const;
    std::int64_t FramesDrawn() const { return window_.FramesShown(); }
    std::int64_t InputFramesRecorded() const { return device_.RecordedFrames(); }
    /// The battle is paused (the pause dialog, or the HUD's own pause).
    static bool Paused();
    /// How far the local hero went over the frames it was tracked, in world units.
    double HeroDistance() const;

    void OnKey(const engine::platform::KeyEvent& e) override;
    void OnPadButton(const engine::platform::PadButtonEvent& e) override;
    void OnPadAxis(const engine::platform::PadAxisEvent& e) override;
    void OnPadDevice(const engine::platform::PadDeviceEvent& e) override;
    void OnPointer(const engine::platform::PointerEvent& e) override;
    void OnWindow(const engine::platform::WindowEvent& e) override;

private:
    /// The battle seconds of every frame the session gives the battle.
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    /// The most real time (times the pace) a late picture owes: beyond it the battle slows down rather
    /// than rushing.
    static constexpr double kMostOwed = 0.25;

    void Draw();
    /// Holds the battle while minimised or paused; false when the player left meanwhile.
    bool WaitWhileHeld();
    void SetPaused(bool paused, const char* why);
    double Now() const;
    void Say(const std::string& text);
    Quillmere::UI::DeviceSticks Sticks() const;
    void Track();
    void NoteWindows();

    PlaySessionDef def_;
    engine::render::SdlWindow& window_;
    engine::platform::InputState input_;
    engine::loop::FramePacer pacer_;
    Quillmere::UI::DeviceInputView device_;
    GamePlay::World::MatchSnapshot drawing_;
    engine::render::DrawList frame_;
    HudFit fit_;
    double lastTouch_ = 0.0;
    // Real battle time (paced) not yet handed to the battle as frames.
    double owed_ = 0.0;
    bool left_ = false;
    // The player's own pause (the key, the button, an unplugged controller) holds the loop; a pause the
    // battle makes for an answer does not, since the answer may be a delayed call on that loop.
    bool playerPaused_ = false;
    std::int64_t pointerEvents_ = 0;
    std::int64_t padsSeen_ = 0;
    std::int64_t holds_ = 0;
    std::int64_t pauses_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::int32_t lastFrame_ = -1;
    std::vector<std::array<double, 3>> path_;  // step, x, y
    // The HUD's windows the run showed, each once, in the order they first showed.
    std::vector<std::string> windowsShown_;
    nlohmann::json inputs_ = nlohmann::json::array();
};

}  // namespace dm::app
