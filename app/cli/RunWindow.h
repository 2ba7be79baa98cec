#pragma once

#include "engine/platform/InputEvents.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlWindow.h"

#include "app/cli/PlaySession.h"

#include <string>

namespace dm::app
{

class ClientHost;

/// The lobby in a desktop window: after each of the client's frames the window's events go into the
/// lobby's UI (the mouse and touches as pointers, Escape as the back key) and the UI is drawn into the
/// window, scaled to fit with its sides kept. The same window, pump and frame path as `drakmoor play`.
/// Main thread.
class RunWindow final : public engine::platform::InputListener
{
public:
    explicit RunWindow(ClientHost& host) : host_(host) {}

    /// False, with the reason, when there is no display.
    bool Open(const std::string& title, int width, int height, std::string& error);
    /// Pumps the window's events into the UI and shows the UI as it stands.
    void AfterFrame();
    bool CloseRequested() const { return window_.CloseRequested(); }
    std::int64_t FramesShown() const { return window_.FramesShown(); }

    void OnPointer(const engine::platform::PointerEvent& e) override;
    void OnKey(const engine::platform::KeyEvent& e) override;
    void OnWindow(const engine::platform::WindowEvent& e) override;

private:
    ClientHost& host_;
    engine::render::SdlWindow window_;
    engine::render::DrawList frame_;
    HudFit fit_;
};

}  // namespace dm::app
