#include "engine/render/SdlWindow.h"

#include "engine/render/SdlWindowLibrary.h"

#include <dlfcn.h>
#include <signal.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace dm::engine::render
{

using platform::Key;
using platform::PointerPhase;
using platform::WindowEventKind;

namespace
{

// Without a display SDL falls back to drivers that show nothing, and a player would get no window and
// no word of it. They stay open to whoever names them in SDL_VIDEODRIVER (tests, tools).
// The surface as a mirror of the rasterizer's picture: 32-bit pixels of whole channel bytes on a
// little-endian machine, of the picture's size and not locked; else none.
CpuRasterBackend::Mirror MirrorOf(SDL_Surface& surface, int width, int height)
{
    const SDL_PixelFormat* f = surface.format;
    const bool bytes = f != nullptr && f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 &&
                       f->Bloss == 0 && f->Rshift % 8 == 0 && f->Gshift % 8 == 0 && f->Bshift % 8 == 0 &&
                       (f->Amask == 0 || (f->Aloss == 0 && f->Ashift % 8 == 0));
    if (std::endian::native != std::endian::little || !bytes || SDL_MUSTLOCK(&surface) ||
        surface.pixels == nullptr || surface.w != width || surface.h != height || surface.pitch < width * 4)
    {
        return {};
    }
    return {.pixels = static_cast<std::uint8_t*>(surface.pixels),
            .pitch = surface.pitch,
            .rShift = f->Rshift,
            .gShift = f->Gshift,
            .bShift = f->Bshift,
            .aShift = f->Amask != 0 ? f->Ashift : 0,
            .aMask = f->Amask,
            .keep = ~(f->Rmask | f->Gmask | f->Bmask | f->Amask)};
}

bool ShowsNothingUnasked(const char* driver)
{
    if (driver == nullptr)
    {
        return true;
    }
    if (::strcasecmp(driver, "offscreen") != 0 && ::strcasecmp(driver, "dummy") != 0 &&
        ::strcasecmp(driver, "evdev") != 0)
    {
        return false;
    }
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    std::string_view names = asked == nullptr ? std::string_view{} : std::string_view{asked};
    while (!names.empty())
    {
        const std::size_t comma = names.find(',');
        const std::string name(names.substr(0, comma));
        if (::strcasecmp(name.c_str(), driver) == 0)
        {
            return false;
        }
        names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
    }
    return true;
}

struct ScancodeKey
{
    SDL_Scancode code;
    Key key;
};

// Keys by place: the scancodes of a US layout.
constexpr std::array kScancodes = {
    ScancodeKey{SDL_SCANCODE_SPACE, Key::Space},
    ScancodeKey{SDL_SCANCODE_RETURN, Key::Enter},
    ScancodeKey{SDL_SCANCODE_KP_ENTER, Key::Enter},
    ScancodeKey{SDL_SCANCODE_ESCAPE, Key::Escape},
    ScancodeKey{SDL_SCANCODE_TAB, Key::Tab},
    ScancodeKey{SDL_SCANCODE_BACKSPACE, Key::Backspace},
    ScancodeKey{SDL_SCANCODE_LEFT, Key::Left},
    ScancodeKey{SDL_SCANCODE_RIGHT, Key::Right},
    ScancodeKey{SDL_SCANCODE_UP, Key::Up},
    ScancodeKey{SDL_SCANCODE_DOWN, Key::Down},
    ScancodeKey{SDL_SCANCODE_LSHIFT, Key::LeftShift},
    ScancodeKey{SDL_SCANCODE_RSHIFT, Key::RightShift},
    ScancodeKey{SDL_SCANCODE_LCTRL, Key::LeftCtrl},
    ScancodeKey{SDL_SCANCODE_RCTRL, Key::RightCtrl},
    ScancodeKey{SDL_SCANCODE_LALT, Key::LeftAlt},
    ScancodeKey{SDL_SCANCODE_RALT, Key::RightAlt},
    ScancodeKey{SDL_SCANCODE_COMMA, Key::Comma},
    ScancodeKey{SDL_SCANCODE_PERIOD, Key::Period},
    ScancodeKey{SDL_SCANCODE_SLASH, Key::Slash},
    ScancodeKey{SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    ScancodeKey{SDL_SCANCODE_APOSTROPHE, Key::Apostrophe},
    ScancodeKey{SDL_SCANCODE_MINUS, Key::Minus},
    ScancodeKey{SDL_SCANCODE_EQUALS, Key::Equals},
    ScancodeKey{SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    ScancodeKey{SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    ScancodeKey{SDL_SCANCODE_BACKSLASH, Key::Backslash},
};

Key KeyOf(SDL_Scancode code)
{
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    }
    // SDL puts 1..9 before 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    }
    if (code == SDL_SCANCODE_0)
    {
        return Key::Num0;
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    for (const ScancodeKey& k : kScancodes)
    {
        if (k.code == code)
        {
            return k.key;
        }
    }
    return Key::Unknown;
}

int MousePointer(std::uint8_t button)
{
    switch (button)
    {
        case SDL_BUTTON_LEFT:
            return -1;
        case SDL_BUTTON_RIGHT:
            return -2;
        case SDL_BUTTON_MIDDLE:
            return -3;
        default:
            return 0;  // further buttons are not pointers
    }
}

float AxisValue(std::uint8_t axis, std::int16_t raw)
{
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // The engine's sticks point up for y; SDL's down.
    return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY ? -v : v;
}

// Ctrl-C, a kill and a window the X server destroyed under us all end a windowed run as closing the
// window does: the loop finishes its frame and the run reports as it always does.
std::atomic<bool> g_interrupted{false};
std::atomic<bool> g_windowLost{false};

extern "C" void OnInterrupt(int /*signal*/)
{
    g_interrupted.store(true);
}

// The head of Xlib's XErrorEvent, enough to read the error's code.
struct XErrorHead
{
    int type;
    void* display;
    unsigned long resourceId;
    unsigned long serial;
    unsigned char errorCode;
};
using XErrorHandler = int (*)(void*, XErrorHead*);
using XSetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);
constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kBadDrawable = 9;

// Xlib's own handler ends the process on any error; an error about a window that is gone means ours was
// destroyed from outside.
extern "C" int OnXError(void* /*display*/, XErrorHead* error)
{
    if (error != nullptr && (error->errorCode == kBadWindow || error->errorCode == kBadDrawable))
    {
        g_windowLost.store(true);
    }
    return 0;
}

struct SavedHandlers
{
    struct sigaction interrupt
    {
    };
    struct sigaction terminate
    {
    };
    /// The X handler stays for the rest of the process: SDL hands it errors until its display closes.
    XSetErrorHandlerFn setXError = nullptr;
    XErrorHandler xError = nullptr;
};

SavedHandlers& Saved()
{
    static SavedHandlers saved;
    return saved;
}

// Before SDL opens its display, so that SDL keeps our handler as the one its own hands errors to, and
// puts it back when it closes the display (where the last errors of a destroyed window arrive).
void CatchXErrors()
{
    g_windowLost.store(false);
    if (Saved().setXError != nullptr)
    {
        return;
    }
    if (void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
    {
        Saved().setXError = reinterpret_cast<XSetErrorHandlerFn>(::dlsym(x11, "XSetErrorHandler"));
        if (Saved().setXError != nullptr)
        {
            Saved().xError = Saved().setXError(&OnXError);
        }
    }
}

void CatchSignals()
{
    g_interrupted.store(false);
    struct sigaction action
    {
    };
    action.sa_handler = &OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &Saved().interrupt);
    sigaction(SIGTERM, &action, &Saved().terminate);
}

void ReleaseSignals()
{
    sigaction(SIGINT, &Saved().interrupt, nullptr);
    sigaction(SIGTERM, &Saved().terminate, nullptr);
}

}  // namespace

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow()
{
    if (sdl_ == nullptr)
    {
        return;
    }
    for (auto& [id, controller] : controllers_)
    {
        sdl_->SDL_GameControllerClose(controller);
    }
    if (padsReady_)
    {
        sdl_->SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (window_ != nullptr)
    {
        sdl_->SDL_DestroyWindow(window_);
        sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ReleaseSignals();
    }
}

bool SdlWindow::Open(const SdlWindowDef& def, std::string& error)
{
    if (window_ != nullptr)
    {
        return true;
    }
    std::string why;
    sdl_ = SdlWindowLibrary::Get(why);
    if (sdl_ == nullptr)
    {
        error = "no display: " + why;
        return false;
    }
    CatchXErrors();
    // Frames are drawn on the CPU: the display's own framebuffer shows them, without the GL context
    // SDL would otherwise make for it (whose threads do not survive a window destroyed from outside).
    sdl_->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (sdl_->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("no display: ") + sdl_->SDL_GetError();
        return false;
    }
    if (const char* driver = sdl_->SDL_GetCurrentVideoDriver(); ShowsNothingUnasked(driver))
    {
        error = std::string("no display: no video device could be opened (SDL fell back to its \"") +
                (driver == nullptr ? "" : driver) + "\" driver, which shows nothing)";
        sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (def.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = sdl_->SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(def.width, 1), std::max(def.height, 1), flags);
    if (window_ == nullptr)
    {
        error = std::string("cannot open a window: ") + sdl_->SDL_GetError();
        sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Without controller support the keyboard and the mouse still play.
    padsReady_ = sdl_->SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    RefreshSize();
    // Bands of a frame drawn side by side: a few threads, leaving the desktop its share.
    backend_.SetThreads(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 8));
    CatchSignals();
    return true;
}

void SdlWindow::RefreshSize()
{
    int w = 0;
    int h = 0;
    sdl_->SDL_GetWindowSize(window_, &w, &h);
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
}

int SdlWindow::RefreshRate() const
{
    SDL_DisplayMode mode{};
    if (window_ != nullptr && sdl_->SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
    {
        return mode.refresh_rate;
    }
    return 60;
}

void SdlWindow::Pump(platform::InputListener& listener)
{
    if (window_ == nullptr)
    {
        return;
    }
    if (!closeRequested_ && (g_interrupted.load() || g_windowLost.load()))
    {
        closeRequested_ = true;
        listener.OnWindow({.kind = WindowEventKind::CloseRequested});
    }
    SDL_Event e;
    while (sdl_->SDL_PollEvent(&e) != 0)
    {
        Translate(e, listener);
    }
}

void SdlWindow::WaitAndPump(platform::InputListener& listener, int ms)
{
    if (window_ == nullptr)
    {
        return;
    }
    SDL_Event e;
    if (sdl_->SDL_WaitEventTimeout(&e, std::max(ms, 0)) != 0)
    {
        Translate(e, listener);
    }
    Pump(listener);
}

int SdlWindow::FingerPointer(std::int64_t finger, bool down)
{
    if (const auto it = fingers_.find(finger); it != fingers_.end())
    {
        return it->second;
    }
    if (!down)
    {
        return -100;  // a finger this window never saw go down
    }
    // The smallest pointer id no finger holds.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; }))
    {
        ++id;
    }
    fingers_[finger] = id;
    return id;
}

void SdlWindow::OpenController(int deviceIndex, platform::InputListener& listener)
{
    if (!padsReady_ || sdl_->SDL_IsGameController(deviceIndex) == SDL_FALSE)
    {
        return;
    }
    _SDL_GameController* controller = sdl_->SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr)
    {
        return;
    }
    const int id = sdl_->SDL_JoystickInstanceID(sdl_->SDL_GameControllerGetJoystick(controller));
    if (controllers_.contains(id))
    {
        sdl_->SDL_GameControllerClose(controller);
        return;
    }
    controllers_[id] = controller;
    const char* name = sdl_->SDL_GameControllerName(controller);
    listener.OnPadDevice({.pad = id, .added = true, .name = name != nullptr ? name : "controller"});
}

void SdlWindow::Translate(const SDL_Event& e, platform::InputListener& listener)
{
    const auto up = [this](float y) { return static_cast<float>(height_) - y; };
    switch (e.type)
    {
        case SDL_QUIT:
            closeRequested_ = true;
            listener.OnWindow({.kind = WindowEventKind::CloseRequested});
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event)
            {
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    listener.OnWindow({.kind = WindowEventKind::CloseRequested});
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // A hidden window, like a minimised one, has nothing to show.
                    if (!minimised_)
                    {
                        minimised_ = true;
                        listener.OnWindow({.kind = WindowEventKind::Minimised});
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (minimised_)
                    {
                        minimised_ = false;
                        listener.OnWindow({.kind = WindowEventKind::Restored});
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    listener.OnWindow({.kind = WindowEventKind::FocusGained});
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    listener.OnWindow({.kind = WindowEventKind::FocusLost});
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // What was covered is shown again from the next frame's whole picture.
                    Redraw();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    RefreshSize();
                    listener.OnWindow({.kind = WindowEventKind::Resized, .width = width_, .height = height_});
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            listener.OnKey({.key = KeyOf(e.key.keysym.scancode),
                            .down = e.type == SDL_KEYDOWN,
                            .repeat = e.key.repeat != 0});
            break;
        case SDL_MOUSEMOTION:
            // Touches come as finger events of their own.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
            {
                // Each held button's pointer moves; with none held the mouse hovers as pointer -1.
                const auto move = [&](int pointer)
                {
                    listener.OnPointer({.pointerId = pointer,
                                        .phase = PointerPhase::Move,
                                        .x = static_cast<float>(e.motion.x),
                                        .y = up(static_cast<float>(e.motion.y))});
                };
                const Uint32 state = e.motion.state;
                if ((state & SDL_BUTTON_LMASK) != 0 || (state & (SDL_BUTTON_RMASK | SDL_BUTTON_MMASK)) == 0)
                {
                    move(-1);
                }
                if ((state & SDL_BUTTON_RMASK) != 0)
                {
                    move(-2);
                }
                if ((state & SDL_BUTTON_MMASK) != 0)
                {
                    move(-3);
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && MousePointer(e.button.button) != 0)
            {
                listener.OnPointer(
                    {.pointerId = MousePointer(e.button.button),
                     .phase = e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                     .x = static_cast<float>(e.button.x),
                     .y = up(static_cast<float>(e.button.y))});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0)
            {
                break;
            }
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            if (phase == PointerPhase::Up)
            {
                fingers_.erase(e.tfinger.fingerId);
            }
            listener.OnPointer(
                {.pointerId = id,
                 .phase = phase,
                 .x = std::clamp(e.tfinger.x, 0.0f, 1.0f) * static_cast<float>(width_),
                 .y = (1.0f - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * static_cast<float>(height_)});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(e.cdevice.which, listener);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (const auto it = controllers_.find(e.cdevice.which); it != controllers_.end())
            {
                sdl_->SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                listener.OnPadDevice({.pad = e.cdevice.which, .added = false});
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button < static_cast<std::uint8_t>(platform::PadButton::Count))
            {
                listener.OnPadButton({.pad = e.cbutton.which,
                                      .button = static_cast<platform::PadButton>(e.cbutton.button),
                                      .down = e.type == SDL_CONTROLLERBUTTONDOWN});
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis < static_cast<std::uint8_t>(platform::PadAxis::Count))
            {
                listener.OnPadAxis({.pad = e.caxis.which,
                                    .axis = static_cast<platform::PadAxis>(e.caxis.axis),
                                    .value = AxisValue(e.caxis.axis, e.caxis.value)});
            }
            break;
        default:
            break;
    }
}

void SdlWindow::Present(const DrawList& frame, Color clear)
{
    if (window_ == nullptr || minimised_)
    {
        return;
    }
    SDL_Surface* target = sdl_->SDL_GetWindowSurface(window_);
    if (target == nullptr)
    {
        return;
    }
    if (target != surface_ || target->w != width_ || target->h != height_)
    {
        // A new surface (the first, or after a resize) holds none of the last frame.
        surface_ = target;
        backend_.Invalidate();
    }
    // Where the surface's pixels are plain bytes of each channel, the drawing threads write the rows
    // straight into it; else SDL converts the frame's changed rows in one copy.
    const CpuRasterBackend::Mirror mirror = MirrorOf(*target, width_, height_);
    backend_.SetMirror(mirror);
    backend_.Render(frame, width_, height_, clear);
    backend_.SetMirror({});
    if (backend_.Pixels().empty())
    {
        return;
    }
    ++shown_;
    // Rows the frame kept are on the window already.
    if (mirror.pixels == nullptr)
    {
        Show(backend_.Pixels().data(), backend_.Width(), backend_.Height(), backend_.ChangedRows());
        return;
    }
    rects_.clear();
    for (const auto& span : backend_.ChangedRows())
    {
        rects_.push_back({0, span.begin, width_, span.end - span.begin});
    }
    if (!rects_.empty())
    {
        sdl_->SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }
}

void SdlWindow::Show(const std::uint8_t* rgba, int width, int height,
                     const std::vector<CpuRasterBackend::RowSpan>& rows)
{
    if (window_ == nullptr || minimised_ || rgba == nullptr || rows.empty() || width != width_ ||
        height != height_)
    {
        return;
    }
    SDL_Surface* target = sdl_->SDL_GetWindowSurface(window_);
    if (target == nullptr)
    {
        return;
    }
    // A view of the picture, only read by the copy (SDL converts to the window's pixel format).
    SDL_Surface* source = sdl_->SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (source == nullptr)
    {
        return;
    }
    sdl_->SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    rects_.clear();
    for (const auto& span : rows)
    {
        const int begin = std::clamp(span.begin, 0, height);
        const int end = std::clamp(span.end, begin, height);
        if (begin == end)
        {
            continue;
        }
        SDL_Rect from{0, begin, width, end - begin};
        SDL_Rect to = from;
        sdl_->SDL_UpperBlit(source, &from, target, &to);
        rects_.push_back(from);
    }
    sdl_->SDL_FreeSurface(source);
    if (!rects_.empty())
    {
        sdl_->SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }
}

bool SdlWindow::SaveScreenshot(const std::filesystem::path& path, std::string& error) const
{
    return backend_.SavePng(path, error);
}

}  // namespace dm::engine::render
