#pragma once

#include "engine/platform/InputBindings.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/MixerAudioSink.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlWindow.h"

#include "core/util/GameOptions.h"

#include "battle/frames/MatchSnapshot.h"
#include "battle/hud/host/BattleHud.h"
#include "battle/hud/host/HudHandover.h"
#include "battle/view/core/ViewArt.h"

#include "app/analytics/BattleAnalytics.h"
#include "app/cli/PlaySession.h"
#include "app/cli/PlaySounds.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace GamePlay::World
{
struct LocalMatchDef;
}

namespace dm::app
{

class ClientHost;

/// The lobby in a desktop window: after each of the client's frames the window's events go into the
/// lobby's UI (the mouse and touches as pointers, Escape as the back key) and the UI is drawn into the
/// window, scaled to fit with its sides kept, over the battle the lobby holds (its result windows). The
/// lobby's battles are played in the window by the person at it, as `drakmoor play` plays them: the
/// same pump, frames and input road into the local hero, with play's battle HUD and its sounds and music
/// through the desktop's mixer. The HUD runs on the process's UI services, which the lobby holds: a
/// HudHandover gives them to the HUD for the battle's set-up and run, and back to the lobby between and
/// after (its result window over the ended battle). The HUD and sounds go when the battle is played out,
/// but a challenge's stay under its result window until the lobby lets the battle go: its try again plays
/// the level again in the window. Main thread.
class RunWindow final : public engine::platform::InputListener
{
public:
    RunWindow(ClientHost& host, std::ostream& out) : host_(host), out_(out) {}
    ~RunWindow() override;
    RunWindow(const RunWindow&) = delete;
    RunWindow& operator=(const RunWindow&) = delete;

    /// False, with the reason, when there is no display.
    bool Open(const std::string& title, int width, int height, std::string& error);
    /// From now on the lobby's battles are played in the window, battle seconds at `pace` a real second,
    /// with the battle's art (read from the packaged content's "Bundles"), its sounds (its "Sounds") and the
    /// sounds named by `audioTable`; false when the loaded lobby takes no such battles.
    bool TakeBattles(std::shared_ptr<const GamePlay::ViewArt> art, const std::filesystem::path& content,
                     const std::filesystem::path& audioTable, double pace, std::ostream& err);
    /// Pumps the window's events into the UI and shows the UI as it stands.
    void AfterFrame();
    /// Pictures of the window go into this folder: the battle's last frame, and Shot's.
    void SetPictureFolder(std::filesystem::path folder) { pictures_ = std::move(folder); }
    /// The frame the window shows now, as "<name>-window.png" in the picture folder.
    void Shot(const std::string& name);
    bool CloseRequested() const { return window_.CloseRequested(); }
    std::int64_t FramesShown() const { return window_.FramesShown(); }

    void OnPointer(const engine::platform::PointerEvent& e) override;
    void OnKey(const engine::platform::KeyEvent& e) override;
    void OnWindow(const engine::platform::WindowEvent& e) override;
    // The lobby's UI takes no controller (a battle played in the window reads its pads itself).
    void OnPadButton(const engine::platform::PadButtonEvent&) override {}
    void OnPadAxis(const engine::platform::PadAxisEvent&) override {}
    void OnPadDevice(const engine::platform::PadDeviceEvent&) override {}

private:
    /// A battle's set-up: the window's frames, views and sounds, the person's input instead of the bot
    /// brain.
    void PlayBattle(GamePlay::World::LocalMatchDef& def);
    /// The battle's HUD and sounds in for a step of the battle, or the lobby's back (after the run the
    /// HUD and sounds go).
    void Turn(bool battle);
    /// The battle's HUD and sounds go, with the HUD's services in; the lobby's are back after.
    void EndBattle();
    /// What the person did in the battle's run, for the picture folder's report.
    void TakeReport();
    /// The pump of the person's frames and input for a battle's run.
    void NewSession();

    ClientHost& host_;
    std::ostream& out_;
    engine::render::SdlWindow window_;
    engine::render::DrawList frame_;
    HudFit fit_;
    bool battlesTaken_ = false;
    double pace_ = 1.0;
    std::optional<engine::platform::ActionMap> controls_;
    std::shared_ptr<const GamePlay::ViewArt> art_;
    GamePlay::World::MatchSnapshot held_;
    std::unique_ptr<PlaySession> session_;
    int sessionFrames_ = 0;
    // The mixer outlives the battle's sound service, which plays into it through the lobby's AudioMgr.
    std::unique_ptr<engine::platform::MixerAudioSink> mixer_;
    std::map<std::int32_t, SoundRow> soundTable_;
    std::filesystem::path soundFolder_;
    Quillmere::UI::HudHandover handover_;
    std::unique_ptr<Quillmere::UI::BattleHud> hud_;
    std::unique_ptr<PlaySounds> sounds_;
    std::unique_ptr<BattleAnalytics> analytics_;
    Role::GameOptions options_;
    // The battle's report, taken as it ends (the HUD it counts goes then).
    nlohmann::json report_;
    // Frames of the battle ran since the last AfterFrame (played_), since its set-up (ran_).
    bool played_ = false;
    bool ran_ = false;
    // The arena's music starts with the next frame: a battle's first, and a level's played again.
    bool musicDue_ = false;
    // The battle's end is held under its result window with the HUD kept: a challenge, played again there.
    bool again_ = false;
    bool kept_ = false;
    std::filesystem::path pictures_;
};

}  // namespace dm::app
