#pragma once

#include "engine/loop/FrameLoop.h"
#include "engine/platform/Clock.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Localization.h"
#include "engine/ui/PanelLoader.h"
#include "engine/ui/UiSystem.h"

#include "battle/hud/input/BattleTouchInput.h"
#include "ui/windows/ResourceWindowTemplates.h"
#include "ui/windows/ScriptedUiDriver.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{
class BattleContext;
}

namespace Quillmere::UI
{

struct BattleHudDef
{
    /// The UI content: window panels ("Battle/BattleBaseUI.json", ...), "Atlases" and "Terms".
    std::filesystem::path content;
    /// The screen the HUD lays out for, in pixels.
    int width = 960;
    int height = 720;
    /// The term table's language.
    std::string language = "en";
    /// Real glyphs from the system fonts; without them boxes stand in (a HUD nobody looks at).
    bool fonts = true;
    /// The atlases' pictures decoded; without them sprites keep their sizes and hold no pixels.
    bool pictures = true;
    /// Lay out every frame (a HUD that is drawn or pointed at); otherwise only before a draw or a press.
    bool layoutEveryFrame = false;
    /// The player answers the map events' windows (a played battle): the scripted answers the match
    /// keeps behind them are left out. Otherwise the windows show what the script answers.
    bool playerAnswers = false;
    /// A guest of a host's UI (the lobby's, through a HudHandover): the asset caches and the red dots
    /// are the host's and stay when the HUD goes.
    bool guest = false;
};

/// The battle HUD of the process: the window layer with the battle window and its dialogs, their panels,
/// terms, sprites and fonts, the event system and the scripted UI driver, on a frame loop that follows
/// the battle's clock. Install puts it into one battle: it opens and closes the battle window for the
/// battle, shows the match's dialogs, and steps one HUD frame after each battle frame. One at a time (the
/// window layer and the widgets' services are one per process); main thread.
class BattleHud
{
public:
    explicit BattleHud(BattleHudDef def);
    ~BattleHud();
    BattleHud(const BattleHud&) = delete;
    BattleHud& operator=(const BattleHud&) = delete;

    /// The HUD made last and not yet gone, or none.
    static BattleHud* Current();

    /// Puts the HUD into the battle before its world is made (a LocalMatchDef installer): the battle
    /// helpers' screen, the match's dialogs, the level's count-down, the pause dialog and a HUD frame
    /// after each frame of the battle's loop. Undone when the battle's slots go.
    void Install(GamePlay::BattleContext& context);
    /// An installer for LocalMatchDef.
    std::function<void(GamePlay::BattleContext&)> Installer();
    /// The battle the HUD is in, or none.
    GamePlay::BattleContext* Battle() const { return battle_; }

    /// One HUD frame on the battle's time (the battle's loop runs it after its own update).
    void Frame();
    /// Lays the UI out when this frame has not yet.
    void Rebuild();
    /// The HUD's draws for the frame, added after what is there (sort the list afterwards).
    void Draw(dm::engine::render::DrawList& out);
    /// Presses the button at `path` below the shown window's root as a tap; false, logged, when the tap
    /// cannot land.
    bool Press(std::string_view window, std::string_view path);
    /// A pointer event from the platform (touch or mouse), in the battle.
    bool Touch(const TouchEvent& e);

    ScriptedUiDriver& Driver() { return driver_; }
    dm::engine::ui::EventSystem& Events() { return events_; }
    dm::engine::ui::UiSystem& Ui() { return ui_; }
    dm::engine::ui::Localization& Terms() { return terms_; }
    dm::engine::scene::World& World() { return world_; }
    dm::engine::loop::FrameLoop& Loop() { return loop_; }
    BattleTouchInput& Touches() { return touches_; }
    const BattleHudDef& Def() const { return def_; }
    /// Frames the HUD has run.
    std::int64_t Frames() const { return frames_; }
    /// The panels of the HUD's folder that were refused (no regular file, too large, not JSON), each
    /// naming its file, in the order they were asked for.
    const std::vector<std::string>& RefusedPanels() const { return *refusedPanels_; }
    /// Runs after each HUD frame, in the battle (a host's or a test's turn between frames); none by default.
    std::function<void()> afterFrame;

    /// The seconds a frame lasts while the HUD follows no battle's clock (1/60 by default).
    void SetFrameStep(double seconds) { clock_.ownStep = seconds; }
    /// The battle's frame clock the HUD follows (none: frames of its own step).
    void Follow(const dm::engine::platform::Clock* clock) { clock_.source = clock; }
    void Leave(GamePlay::BattleContext& context);

private:
    // The battle's clock seen from the HUD: the same frame times, real time summed from them.
    struct FollowClock final : dm::engine::platform::FrameClock
    {
        const dm::engine::platform::Clock* source = nullptr;
        double ownStep = 1.0 / 60.0;
        double delta = 0.0;
        double real = 0.0;
        std::int64_t utc = 0;
        void BeginFrame() override;
        double FrameDelta() const override { return delta; }
        double RealTimeSinceStart() const override { return real; }
        std::int64_t UtcMilliseconds() const override { return utc; }
        int RefreshRate() const override { return 60; }
    };

    BattleHudDef def_;
    dm::engine::scene::World world_;
    FollowClock clock_;
    dm::engine::platform::MainThreadQueue queue_;
    dm::engine::loop::FrameLoop loop_;
    dm::engine::ui::UiSystem ui_;
    dm::engine::ui::EventSystem events_;
    dm::engine::ui::Localization terms_;
    dm::engine::ui::FontLibrary fonts_;
    std::unique_ptr<dm::engine::ui::SpriteLibrary> sprites_;
    std::unique_ptr<ResourceWindowTemplates> templates_;
    dm::engine::scene::GameObject* uiRoot_ = nullptr;
    dm::engine::render::Camera* camera_ = nullptr;
    ScriptedUiDriver driver_;
    BattleTouchInput touches_;
    GamePlay::BattleContext* battle_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::shared_ptr<std::vector<std::string>> refusedPanels_ = std::make_shared<std::vector<std::string>>();
    std::int64_t frames_ = 0;
    std::int64_t laidOut_ = -1;
};

}  // namespace Quillmere::UI
