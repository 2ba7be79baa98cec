/*
 * Drives a UI world on a virtual clock: loop hooks rebuild the UI and record sorted draws, while
 * pointer input goes straight to the event system. Press, Release and Click run no frame
 * themselves, so the recorded draws change only after RunFrames or Drag.
 */
#include "tests/support/UiHarness.h"

#include "engine/render/SceneRenderer.h"

namespace dm::tests
{

UiHarness::UiHarness(int width, int height)
    : width_(width),
      height_(height),
      clock_({.frameStep = 1.0 / 60.0}),
      loop_(world_, clock_),
      ui_(world_, width, height),
      events_(ui_)
{
    // terms_ is declared after ui_ and so is built later; its address is handed over here, once it
    // exists.
    ui_.SetLocalization(&terms_);
    loop_.AddHook(engine::loop::FramePhase::UiRebuild, [this] { ui_.Rebuild(); });
    loop_.AddHook(engine::loop::FramePhase::Render, [this] { Render(); });
}

void UiHarness::Render()
{
    frame_.Clear();
    engine::render::SceneRenderer().Collect(world_, width_, height_, settings_, frame_);
    ui_.AppendDrawItems(frame_);
    frame_.Sort();
    recorder_.Render(frame_, width_, height_, {0.0f, 0.0f, 0.0f, 1.0f});
}

void UiHarness::RunFrames(int frames, double dt)
{
    clock_.SetFrameStep(dt);
    for (int i = 0; i < frames; ++i)
    {
        loop_.Frame();
    }
}

void UiHarness::Press(int pointerId, engine::render::Vector2 screen)
{
    events_.PointerDown(pointerId, screen);
}

void UiHarness::Drag(int pointerId, engine::render::Vector2 from, engine::render::Vector2 to, int steps)
{
    // At least one step, so the division is valid and the pointer reaches `to`; 4 steps give t =
    // 0.25, 0.5, 0.75, 1.
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i)
    {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        events_.PointerMove(pointerId, engine::render::Vector2::LerpUnclamped(from, to, t));
        // This also sets the clock back to 1/60 s per frame.
        RunFrames(1);
    }
}

void UiHarness::Release(int pointerId, engine::render::Vector2 screen)
{
    events_.PointerUp(pointerId, screen);
}

void UiHarness::Click(engine::render::Vector2 screen, int pointerId)
{
    Press(pointerId, screen);
    Release(pointerId, screen);
}

engine::render::Sdl2Backend& UiHarness::Pixels()
{
    if (!software_)
    {
        software_ = std::make_unique<engine::render::Sdl2Backend>();
    }
    return *software_;
}

bool UiHarness::Snapshot(const std::filesystem::path& png, std::string& error)
{
    Pixels().Render(frame_, width_, height_, {0.0f, 0.0f, 0.0f, 1.0f});
    // An empty path draws without writing a file and succeeds.
    return png.empty() || Pixels().SavePng(png, error);
}

}  // namespace dm::tests
