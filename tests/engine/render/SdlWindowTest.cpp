/*
 * Drives an SdlWindow through SDL's own event queue and checks what comes out at the other end.
 * The tests push raw SDL events, Pump translates them and calls the Recorder, and the recorded
 * lists are compared by count and order. Drawing goes through Present, and its result is read back
 * from the window's Backend and from SDL's window surface. The video driver is chosen through
 * SDL_VIDEODRIVER, which the whole process shares, so it has to be set before Open and put back
 * afterwards.
 */
#include "engine/render/DrawList.h"
#include "engine/render/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dm::engine::render
{
namespace
{

using platform::Key;
using platform::PointerPhase;
using platform::WindowEventKind;

// Everything the pump hands out, in order.
struct Recorder final : platform::InputListener
{
    // Each kind of event has its own list, so order is kept within a kind only: a key cannot be
    // placed before or after a pointer event.
    std::vector<platform::KeyEvent> keys;
    std::vector<platform::PointerEvent> pointers;
    std::vector<platform::PadDeviceEvent> pads;
    std::vector<platform::PadButtonEvent> buttons;
    std::vector<platform::PadAxisEvent> axes;
    std::vector<platform::WindowEvent> window;
    void OnKey(const platform::KeyEvent& e) override { keys.push_back(e); }
    void OnPointer(const platform::PointerEvent& e) override { pointers.push_back(e); }
    void OnPadDevice(const platform::PadDeviceEvent& e) override { pads.push_back(e); }
    void OnPadButton(const platform::PadButtonEvent& e) override { buttons.push_back(e); }
    void OnPadAxis(const platform::PadAxisEvent& e) override { axes.push_back(e); }
    void OnWindow(const platform::WindowEvent& e) override { window.push_back(e); }
};

// SDL's dummy video driver: real windows and events with no display.
class SdlWindowTest : public ::testing::Test
{
protected:
    // SDL reads the driver's name when its video part starts, so the variable is set before Open.
    // Opening a window can queue events of its own; they are pumped out and the recorder emptied,
    // or the tests that compare exact counts would see them too.
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(window.Open({.title = "test", .width = 200, .height = 100}, error)) << error;
        window.Pump(recorder);
        recorder = {};
    }
    void TearDown() override { ::unsetenv("SDL_VIDEODRIVER"); }

    // SDL copies the event into its queue, so a test can reuse one local event for many pushes.
    // The call returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on an error. A failed ASSERT leaves this helper only; the test that called it goes
    // on.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void PushKey(SDL_Scancode code, bool down, bool repeat = false)
    {
        // Zeroing leaves keysym.sym at 0, so a translation that went by the symbol and not by the
        // scancode would fail the key test.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }

    SdlWindow window;
    Recorder recorder;
};

TEST_F(SdlWindowTest, KeysComeOutByTheirPlaceOnTheKeyboard)
{
    // The keypad's Enter comes out as the ordinary Enter. Caps Lock has no Key of its own, yet it
    // is handed on as Unknown and not dropped, which the count below relies on.
    const struct
    {
        SDL_Scancode code;
        Key key;
    } cases[] = {
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_CAPSLOCK, Key::Unknown},
    };
    for (const auto& c : cases)
    {
        PushKey(c.code, true);
    }
    PushKey(SDL_SCANCODE_W, false, false);
    PushKey(SDL_SCANCODE_W, true, true);
    window.Pump(recorder);
    // Nine presses, then a release and a repeated press make 11 entries: the release is at index 9
    // and the repeat is last.
    ASSERT_EQ(recorder.keys.size(), std::size(cases) + 2);
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(recorder.keys[i].key, cases[i].key) << i;
        EXPECT_TRUE(recorder.keys[i].down);
    }
    EXPECT_FALSE(recorder.keys[std::size(cases)].down);
    EXPECT_TRUE(recorder.keys.back().repeat);
}

TEST_F(SdlWindowTest, MouseButtonsAndFingersArePointersFromTheBottomLeft)
{
    // SDL counts y down from the top and the listener gets it counted up from the bottom, so in
    // this window, 100 high, a mouse y of 30 becomes 100 - 30 = 70. Fingers arrive as fractions of
    // the window: (0.5, 0.25) becomes x = 0.5 * 200 = 100 and y = (1 - 0.25) * 100 = 75.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 20;
    e.button.y = 30;
    Push(e);
    // SDL_Event is a union, so it is cleared before each reuse; bytes left from the last event
    // would otherwise be read as fields of the next.
    e = {};
    e.type = SDL_MOUSEMOTION;
    // The held button picks the pointer: this motion belongs to -2, the same id as the right
    // button's press, while the hovering motion after it is reported as -1.
    e.motion.state = SDL_BUTTON_RMASK;
    e.motion.x = 25;
    e.motion.y = 30;
    Push(e);
    e = {};
    e.type = SDL_MOUSEMOTION;  // no button: the mouse hovers
    e.motion.x = 5;
    e.motion.y = 0;
    Push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;  // the mouse a touch stands in for is not a pointer of its own
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    Push(e);
    // Fingers 11 and 12 take the ids 0 and 1. Lifting 11 frees 0, so finger 13 gets 0 and not 2.
    // Finger 99 was never put down and so has no id to release: five events give four pointers.
    for (const auto& [type, finger, x, y] :
         {std::tuple{SDL_FINGERDOWN, 11, 0.5f, 0.25f}, std::tuple{SDL_FINGERDOWN, 12, 0.0f, 1.0f},
          std::tuple{SDL_FINGERUP, 11, 0.5f, 0.25f}, std::tuple{SDL_FINGERDOWN, 13, 1.0f, 0.0f},
          std::tuple{SDL_FINGERUP, 99, 0.0f, 0.0f}})
    {
        e = {};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    window.Pump(recorder);
    const struct
    {
        int id;
        PointerPhase phase;
        float x;
        float y;
    } expected[] = {
        {-2, PointerPhase::Down, 20.0f, 70.0f},  {-2, PointerPhase::Move, 25.0f, 70.0f},
        {-1, PointerPhase::Move, 5.0f, 100.0f},  {0, PointerPhase::Down, 100.0f, 75.0f},
        {1, PointerPhase::Down, 0.0f, 0.0f},     {0, PointerPhase::Up, 100.0f, 75.0f},
        {0, PointerPhase::Down, 200.0f, 100.0f},  // the freed id is taken again; an unknown finger's release
                                                  // is dropped
    };
    ASSERT_EQ(recorder.pointers.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(recorder.pointers[i].pointerId, expected[i].id) << i;
        EXPECT_EQ(recorder.pointers[i].phase, expected[i].phase) << i;
        EXPECT_FLOAT_EQ(recorder.pointers[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(recorder.pointers[i].y, expected[i].y) << i;
    }
}

TEST_F(SdlWindowTest, AControllerIsOpenedWhenPluggedInAndForgottenWhenPulledOut)
{
    // The dummy display's window never has the focus, without which SDL holds back controller input.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The virtual controller has 6 axes, 15 buttons and no hats. The result is a device index,
    // needed again to detach it; the recorded pad number is the instance id, which is a different
    // numbering.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    window.Pump(recorder);
    ASSERT_EQ(recorder.pads.size(), 1u);
    EXPECT_TRUE(recorder.pads[0].added);
    EXPECT_EQ(window.Controllers(), 1);
    const int id = recorder.pads[0].pad;

    // SDL finds a joystick by instance id only while it is open, so a result here also shows that
    // Pump opened the controller.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // SDL's stick axis is negative when pushed up, and the listener gets up as positive: -32767
    // comes out as 1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    // SDL reads joysticks at its own pace: a few pumps.
    for (int i = 0; i < 50 && (recorder.buttons.empty() || recorder.axes.empty()); ++i)
    {
        // Fifty rounds of 5 ms give up after about a quarter of a second, so an event that never
        // comes fails the checks below and does not hang the test.
        SDL_Delay(5);
        window.Pump(recorder);
    }
    ASSERT_FALSE(recorder.buttons.empty());
    EXPECT_EQ(recorder.buttons.back().button, platform::PadButton::A);
    EXPECT_TRUE(recorder.buttons.back().down);
    ASSERT_FALSE(recorder.axes.empty());
    EXPECT_EQ(recorder.axes.back().axis, platform::PadAxis::LeftY);
    EXPECT_FLOAT_EQ(recorder.axes.back().value, 1.0f);

    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    for (int i = 0; i < 50 && recorder.pads.size() < 2; ++i)
    {
        SDL_Delay(5);
        window.Pump(recorder);
    }
    ASSERT_EQ(recorder.pads.size(), 2u);
    EXPECT_FALSE(recorder.pads[1].added);
    EXPECT_EQ(recorder.pads[1].pad, id);
    EXPECT_EQ(window.Controllers(), 0);
}

TEST_F(SdlWindowTest, WindowEventsAreNotedAndHandedOn)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // Five events go in and four come out: the hidden event straight after the minimised one
    // brings no second notice. The flags checked at the end show the state after the whole run, so
    // Minimised is false again because the restore came later.
    for (const auto event : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_RESTORED,
                             SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_CLOSE})
    {
        e.window.event = static_cast<Uint8>(event);
        Push(e);
    }
    window.Pump(recorder);
    const WindowEventKind expected[] = {WindowEventKind::Minimised, WindowEventKind::Restored,
                                        WindowEventKind::FocusLost, WindowEventKind::CloseRequested};
    ASSERT_EQ(recorder.window.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(recorder.window[i].kind, expected[i]) << i;
    }
    EXPECT_FALSE(window.Minimised());
    EXPECT_FALSE(window.HasFocus());
    EXPECT_TRUE(window.CloseRequested());
}

TEST_F(SdlWindowTest, AFrameIsShownAtTheWindowsSizeAndSavedAsTheScreenshot)
{
    DrawList frame;
    window.Present(frame, Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(window.FramesShown(), 1);
    EXPECT_EQ(window.Backend().Width(), 200);
    EXPECT_EQ(window.Backend().Height(), 100);
    // An empty list still shows the clear colour. Opaque red reads back as 0xff0000ff, with red in
    // the highest byte and alpha in the lowest.
    EXPECT_EQ(window.Backend().PixelAt(10, 10), 0xff0000ffu);

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(e);
    window.Pump(recorder);
    window.Present(frame, Color{});
    EXPECT_EQ(window.FramesShown(), 1);  // a minimised window draws nothing
}

// A quad of one colour, x right and y up in pixels.
DrawItem Quad(float x, float y, float w, float h, Color color)
{
    DrawItem d;
    d.texture = Texture::White();
    const Vector2 at[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (const Vector2& p : at)
    {
        Vertex v;
        v.position = {p.x, p.y, 0.0f};
        v.color = color;
        d.vertices.push_back(v);
    }
    // The corners run bottom left, bottom right, top right, top left. The two triangles share the
    // diagonal from corner 0 to corner 2 and turn the same way round.
    d.indices = {0, 1, 2, 2, 3, 0};
    return d;
}

// The window's surface holds each frame's picture, whether its rows were drawn anew (straight into
// the surface) or kept from the frame before; its unused bits are left as SDL's own copy leaves them.
TEST_F(SdlWindowTest, TheWindowShowsEveryRowOfTheFrameDrawnAndKept)
{
    SDL_Window* sdlWindow = nullptr;
    // The id depends on how many windows SDL has made before, so the ids 1 to 63 are tried and the
    // title given in SetUp picks out the right one.
    for (Uint32 id = 1; id < 64 && sdlWindow == nullptr; ++id)
    {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (w != nullptr && std::string(SDL_GetWindowTitle(w)) == "test")
        {
            sdlWindow = w;
        }
    }
    ASSERT_NE(sdlWindow, nullptr);
    const auto expectShown = [&](const char* when)
    {
        SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
        ASSERT_NE(surface, nullptr);
        const SDL_PixelFormat* f = surface->format;
        const Uint32 colour = f->Rmask | f->Gmask | f->Bmask;
        int wrong = 0;
        for (int y = 0; y < surface->h; ++y)
        {
            for (int x = 0; x < surface->w; ++x)
            {
                const std::uint32_t rgba = window.Backend().PixelAt(x, y);
                const Uint32 want =
                    SDL_MapRGBA(f, static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                                static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba));
                Uint32 got = 0;
                // Rows are reached through the pitch, since SDL may pad them. The 4 bytes for each
                // pixel hold only for a 32-bit surface.
                std::memcpy(&got, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
                // Bits outside the four masks do not count. The counter is stepped only on a
                // mismatch, and no more than three pixels are reported per call, so a wholly wrong
                // frame does not flood the log.
                if ((got & (colour | f->Amask)) != (want & (colour | f->Amask)) && wrong++ < 3)
                {
                    ADD_FAILURE() << when << ": pixel " << x << ", " << y << " shows " << std::hex << got
                                  << " for " << want;
                }
            }
        }
    };
    DrawList frame;
    frame.Add(Quad(10.0f, 10.0f, 120.0f, 60.0f, Color{0.2f, 0.6f, 0.9f, 1.0f}));
    frame.Add(Quad(50.0f, 30.0f, 100.0f, 40.0f, Color{1.0f, 0.5f, 0.0f, 0.5f}));
    window.Present(frame, Color{0.1f, 0.1f, 0.1f, 1.0f});
    expectShown("the first frame");
    // One quad moves within the top rows: the others are kept.
    DrawList next;
    next.Add(Quad(10.0f, 10.0f, 120.0f, 60.0f, Color{0.2f, 0.6f, 0.9f, 1.0f}));
    next.Add(Quad(50.0f, 30.0f, 100.0f, 40.0f, Color{1.0f, 0.5f, 0.0f, 0.5f}));
    // With y going up, this quad covers 85 to 95, which is rows 5 to 15 from the top. The two
    // quads before it are built again with the same values, so rows below can be kept and the
    // first changed range stays under the full 100.
    next.Add(Quad(150.0f, 85.0f, 30.0f, 10.0f, Color{0.0f, 1.0f, 0.0f, 0.75f}));
    window.Present(next, Color{0.1f, 0.1f, 0.1f, 1.0f});
    ASSERT_FALSE(window.Backend().ChangedRows().empty());
    EXPECT_LT(window.Backend().ChangedRows().front().end - window.Backend().ChangedRows().front().begin, 100);
    expectShown("a frame that kept rows");
    // Going back to the first list alone would change just the top rows and take the same path as
    // the frame before; Redraw is what makes every row be drawn.
    window.Redraw();
    window.Present(frame, Color{0.1f, 0.1f, 0.1f, 1.0f});
    expectShown("a frame drawn whole");
}

TEST(SdlWindow, WithoutADisplayItSaysSoAndOpensNothing)
{
    ::setenv("SDL_VIDEODRIVER", "dm-no-such-driver", 1);
    SdlWindow window;
    std::string error;
    EXPECT_FALSE(window.Open({}, error));
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_FALSE(window.IsOpen());
    // The window never opened, so Pump and Present must return without doing anything; the frame
    // count staying at 0 shows it for Present.
    Recorder recorder;
    window.Pump(recorder);
    window.Present(DrawList{}, Color{});
    EXPECT_EQ(window.FramesShown(), 0);
    ::unsetenv("SDL_VIDEODRIVER");
}

// With no display SDL would play on in its offscreen driver: the player would see nothing and hear no
// word of it. A driver that shows nothing is taken only when SDL_VIDEODRIVER names it.
TEST(SdlWindow, NoDisplayIsNotPlayedOnUnseen)
{
    // The display variables as they were, put back however the test ends.
    struct Environment
    {
        // An empty optional means the variable was not set, which differs from being set to an
        // empty string. The value is copied, since getenv's pointer may go stale once the
        // environment is changed.
        std::vector<std::pair<const char*, std::optional<std::string>>> saved;
        Environment()
        {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
            {
                const char* v = std::getenv(name);
                saved.emplace_back(name, v == nullptr ? std::nullopt : std::optional<std::string>(v));
                ::unsetenv(name);
            }
        }
        // The object is declared before the windows in this test, so it is destroyed after them,
        // also when the skip or a failed ASSERT leaves early.
        ~Environment()
        {
            for (const auto& [name, value] : saved)
            {
                value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
            }
        }
    } environment;
    {
        SdlWindow window;
        std::string error;
        // The skip leaves the whole test, so on such a machine the named drivers further down are
        // not tried either.
        if (window.Open({}, error))
        {
            GTEST_SKIP() << "this machine has a video device of its own";
        }
        EXPECT_NE(error.find("no display"), std::string::npos) << error;
        EXPECT_FALSE(window.IsOpen());
    }
    // SDL tries a list separated by commas in order. With DISPLAY unset x11 cannot connect, so the
    // second case ends at offscreen, which is accepted because the list names it.
    for (const char* named : {"offscreen", "x11,offscreen"})
    {
        ::setenv("SDL_VIDEODRIVER", named, 1);
        SdlWindow window;
        std::string error;
        EXPECT_TRUE(window.Open({}, error)) << named << ": " << error;
    }
}

}  // namespace
}  // namespace dm::engine::render
