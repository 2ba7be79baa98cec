#pragma once

#include "engine/loop/FrameLoop.h"
#include "engine/platform/VirtualClock.h"
#include "engine/render/DrawList.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sdl2Backend.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSystem.h"

#include <filesystem>
#include <memory>
#include <string>

namespace dm::tests
{

/// One world on a virtual clock with a fixed screen: frames run every phase, the UI rebuilds, and each
/// frame's sorted draw list goes to a recording back end. Pointer input is scripted in screen pixels.
class UiHarness
{
public:
    explicit UiHarness(int width = 1080, int height = 1920);

    engine::scene::World& World() { return world_; }
    engine::ui::UiSystem& Ui() { return ui_; }
    engine::ui::EventSystem& Events() { return events_; }
    engine::ui::Localization& Terms() { return terms_; }
    engine::loop::FrameLoop& Loop() { return loop_; }

    /// Frames of `dt` seconds each.
    void RunFrames(int frames, double dt = 1.0 / 60.0);
    void Press(int pointerId, engine::render::Vector2 screen);
    /// Moves a pressed pointer in `steps` even moves, running a frame after each.
    void Drag(int pointerId, engine::render::Vector2 from, engine::render::Vector2 to, int steps = 4);
    void Release(int pointerId, engine::render::Vector2 screen);
    /// Press and release at one point.
    void Click(engine::render::Vector2 screen, int pointerId = 0);

    /// The last frame's sorted draws.
    const engine::render::DrawList& DrawList() const { return recorder_.LastFrame(); }
    /// Draws the last frame through the SDL2 software back end and writes a PNG; false with `error` set
    /// when it cannot be written.
    bool Snapshot(const std::filesystem::path& png, std::string& error);
    /// The software back end after Snapshot (for pixel checks).
    engine::render::Sdl2Backend& Pixels();

private:
    void Render();

    int width_;
    int height_;
    engine::scene::World world_;
    engine::platform::VirtualClock clock_;
    engine::loop::FrameLoop loop_;
    engine::ui::UiSystem ui_;
    engine::ui::EventSystem events_;
    engine::ui::Localization terms_;
    engine::render::RenderSettings settings_;
    engine::render::RecordingBackend recorder_;
    engine::render::DrawList frame_;
    std::unique_ptr<engine::render::Sdl2Backend> software_;
};

}  // namespace dm::tests
