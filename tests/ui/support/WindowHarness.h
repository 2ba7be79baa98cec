#pragma once

#include "engine/loop/FrameLoop.h"
#include "engine/module/ModuleDomain.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/VirtualClock.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sdl2Backend.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Localization.h"
#include "engine/ui/PanelLoader.h"
#include "engine/ui/UiSystem.h"

#include "ui/windows/ResourceWindowTemplates.h"
#include "ui/windows/ScriptedUiDriver.h"

#include <filesystem>
#include <memory>
#include <string>

namespace dm::tests
{

/// The window layer as the scene root runs it, on a virtual clock: a "UIManager" root with its
/// "CameraUI", the window manager initialised with the core's own windows over the resource facade,
/// whose loader serves the panels of a content folder (the sample content under content/ui unless
/// told) in development mode, and each frame the loader, the timers, the update list and the window
/// tick, then the UI rebuild.
/// One at a time (the window manager is one per process); the destructor shuts everything down.
class WindowHarness
{
public:
    explicit WindowHarness(int width = 1920, int height = 1080,
                           std::filesystem::path content = std::filesystem::path(DM_SOURCE_DIR) / "content" /
                                                           "ui");
    ~WindowHarness();
    WindowHarness(const WindowHarness&) = delete;
    WindowHarness& operator=(const WindowHarness&) = delete;

    engine::scene::World& World() { return world_; }
    engine::loop::FrameLoop& Loop() { return loop_; }
    engine::platform::VirtualClock& Clock() { return clock_; }
    engine::ui::UiSystem& Ui() { return ui_; }
    engine::ui::EventSystem& Events() { return events_; }
    engine::ui::Localization& Terms() { return terms_; }
    engine::ui::FontLibrary& Fonts() { return fonts_; }
    engine::ui::SpriteLibrary& Sprites() { return *sprites_; }
    engine::module::ModuleDomain& Domain() { return domain_; }
    Quillmere::UI::ResourceWindowTemplates& Templates() { return *templates_; }
    Quillmere::UI::ScriptedUiDriver& Driver() { return driver_; }
    engine::scene::Transform& UiRoot() { return uiRoot_->GetTransform(); }
    engine::render::Camera& UiCamera() { return *camera_; }
    /// How often the back key found nothing to close.
    int ExitScreenShown() const { return exitShown_; }

    void RunFrames(int frames, double dt = 1.0 / 60.0);
    /// Whole frames of `dt` until at least `seconds` have passed.
    void RunSeconds(double seconds, double dt = 1.0 / 60.0);
    /// Seconds of real time since the harness started, as this frame sampled them.
    double Now() const;
    /// The last frame drawn through the software back end into a PNG; false with `error` set on failure.
    bool Snapshot(const std::filesystem::path& png, std::string& error);
    engine::render::Sdl2Backend& Pixels() { return software_; }

private:
    int width_;
    int height_;
    engine::scene::World world_;
    engine::platform::VirtualClock clock_;
    engine::platform::MainThreadQueue queue_;
    engine::loop::FrameLoop loop_;
    engine::ui::UiSystem ui_;
    engine::ui::EventSystem events_;
    engine::ui::Localization terms_;
    engine::ui::FontLibrary fonts_;
    std::unique_ptr<engine::ui::SpriteLibrary> sprites_;
    std::unique_ptr<Quillmere::UI::ResourceWindowTemplates> templates_;
    engine::module::ModuleDomain domain_;
    engine::scene::GameObject* uiRoot_ = nullptr;
    engine::render::Camera* camera_ = nullptr;
    Quillmere::UI::ScriptedUiDriver driver_;
    engine::render::DrawList frame_;
    engine::render::Sdl2Backend software_;
    int exitShown_ = 0;
};

}  // namespace dm::tests
