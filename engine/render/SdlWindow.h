#pragma once

#include "engine/platform/InputEvents.h"
#include "engine/render/CpuRasterBackend.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct SDL_Rect;
struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace dm::engine::render
{

struct SdlWindowLibrary;

struct SdlWindowDef
{
    std::string title = "drakmoor";
    int width = 1280;  ///< pixels; below 1 counts as 1
    int height = 720;
    bool fullscreen = false;  ///< the desktop's size, without changing the display mode
};

/// A desktop window, its event pump and its frames: every frame is drawn by the software rasterizer
/// into a picture of the window's size and copied onto the window, so a window shows the pixels a PNG
/// run writes and a screenshot is the frame itself. Only the rows a frame changed are drawn and copied,
/// in one update of the window's own surface (under a software GL, SDL's accelerated renderers cost
/// several times as much for the same picture). Keyboard, mouse, touch and game controllers come
/// out of Pump as engine events; controllers are opened as they are plugged in. Main thread.
class SdlWindow
{
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// False, with the reason ("no display: ..."), when there is no display or the window cannot be
    /// made; nothing is left open then.
    bool Open(const SdlWindowDef& def, std::string& error);
    bool IsOpen() const { return window_ != nullptr; }

    /// Hands every waiting event to the listener (window events first noted here).
    void Pump(platform::InputListener& listener);
    /// Waits up to `ms` for an event (a minimised window has nothing to draw), then pumps.
    void WaitAndPump(platform::InputListener& listener, int ms);

    bool CloseRequested() const { return closeRequested_; }
    bool Minimised() const { return minimised_; }
    bool HasFocus() const { return focused_; }
    /// The window's size in pixels, at least 1 × 1.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The display's refresh rate, 60 when it does not say.
    int RefreshRate() const;
    int Controllers() const { return static_cast<int>(controllers_.size()); }

    /// Draws the frame at the window's size and shows it; nothing while minimised.
    void Present(const DrawList& frame, Color clear);
    /// Copies `rows` of an RGBA picture (rows top first, `width` x `height`) onto the window in one
    /// update; a picture not of the window's size is not shown.
    void Show(const std::uint8_t* rgba, int width, int height,
              const std::vector<CpuRasterBackend::RowSpan>& rows);
    /// The next frame is drawn and copied whole (what the window showed is gone or unknown).
    void Redraw() { backend_.Invalidate(); }
    /// The last frame shown, as PNG.
    bool SaveScreenshot(const std::filesystem::path& path, std::string& error) const;
    const CpuRasterBackend& Backend() const { return backend_; }
    /// Frames shown so far.
    std::int64_t FramesShown() const { return shown_; }

private:
    void Translate(const SDL_Event& e, platform::InputListener& listener);
    void OpenController(int deviceIndex, platform::InputListener& listener);
    void RefreshSize();
    int FingerPointer(std::int64_t finger, bool down);

    const SdlWindowLibrary* sdl_ = nullptr;
    SDL_Window* window_ = nullptr;
    const void* surface_ = nullptr;  // the window surface the last frame went to
    std::vector<SDL_Rect> rects_;
    CpuRasterBackend backend_;
    std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id
    std::map<std::int64_t, int> fingers_;              // SDL finger id to pointer id
    int width_ = 1;
    int height_ = 1;
    bool closeRequested_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool padsReady_ = false;
    std::int64_t shown_ = 0;
};

}  // namespace dm::engine::render
