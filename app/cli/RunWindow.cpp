#include "app/cli/RunWindow.h"

#include "app/shell/ClientHost.h"

namespace dm::app
{

namespace
{

constexpr engine::render::Color kBackground{0.08f, 0.09f, 0.11f, 1.0f};

}  // namespace

bool RunWindow::Open(const std::string& title, int width, int height, std::string& error)
{
    if (!window_.Open({.title = title, .width = width, .height = height}, error))
    {
        return false;
    }
    fit_ = HudFit::Of(host_.Ui().ScreenWidth(), host_.Ui().ScreenHeight(), window_.Width(), window_.Height());
    return true;
}

void RunWindow::AfterFrame()
{
    if (!window_.IsOpen())
    {
        return;
    }
    window_.Pump(*this);
    frame_.Clear();
    host_.Ui().AppendDrawItems(frame_);
    fit_.Apply(frame_, 0);
    frame_.Sort();
    window_.Present(frame_, kBackground);
}

void RunWindow::OnPointer(const engine::platform::PointerEvent& e)
{
    const engine::render::Vector2 at = fit_.ToHud(e.x, e.y);
    switch (e.phase)
    {
        case engine::platform::PointerPhase::Down:
            host_.Events().PointerDown(e.pointerId, at);
            break;
        case engine::platform::PointerPhase::Up:
            host_.Events().PointerUp(e.pointerId, at);
            break;
        default:
            host_.Events().PointerMove(e.pointerId, at);
            break;
    }
}

void RunWindow::OnKey(const engine::platform::KeyEvent& e)
{
    if (e.key == engine::platform::Key::Escape && e.down && !e.repeat)
    {
        host_.Driver().PressBack();
    }
}

void RunWindow::OnWindow(const engine::platform::WindowEvent& e)
{
    if (e.kind == engine::platform::WindowEventKind::Resized)
    {
        fit_ = HudFit::Of(host_.Ui().ScreenWidth(), host_.Ui().ScreenHeight(), e.width, e.height);
    }
}

}  // namespace dm::app
