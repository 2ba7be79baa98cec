#pragma once

#include <cstdint>
#include <string>

namespace dm::engine::platform
{

/// Keys by their place on a US keyboard (so W, A, S, D stay where they are on other layouts).
enum class Key : std::uint8_t
{
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Comma,
    Period,
    Slash,
    Semicolon,
    Apostrophe,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Backslash,
    Count,
};

/// Game-controller buttons, in the standard controller layout (A at the bottom of the face buttons).
enum class PadButton : std::uint8_t
{
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count,
};

/// Game-controller axes. Sticks run -1..1 with y up; triggers 0..1.
enum class PadAxis : std::uint8_t
{
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count,
};

struct KeyEvent
{
    Key key = Key::Unknown;
    bool down = false;
    bool repeat = false;  ///< the system's auto-repeat of a held key
};

struct PadButtonEvent
{
    int pad = 0;  ///< the controller's id while it is plugged in
    PadButton button = PadButton::A;
    bool down = false;
};

struct PadAxisEvent
{
    int pad = 0;
    PadAxis axis = PadAxis::LeftX;
    float value = 0.0f;
};

/// A controller plugged in or pulled out.
struct PadDeviceEvent
{
    int pad = 0;
    bool added = false;
    std::string name;
};

enum class PointerPhase : std::uint8_t
{
    Down,
    Move,
    Up,
};

/// A mouse button or a finger. The mouse's left, right and middle buttons are pointers -1, -2 and -3
/// (a move with no button down is pointer -1); fingers are 0, 1, 2, ... while they touch.
struct PointerEvent
{
    int pointerId = -1;
    PointerPhase phase = PointerPhase::Move;
    float x = 0.0f;  ///< screen pixels from the bottom-left, y up
    float y = 0.0f;
};

enum class WindowEventKind : std::uint8_t
{
    CloseRequested,
    Minimised,
    Restored,
    FocusGained,
    FocusLost,
    Resized,
};

struct WindowEvent
{
    WindowEventKind kind = WindowEventKind::Resized;
    int width = 0;  ///< Resized: the new size in pixels
    int height = 0;
};

/// Receives what a window's event pump turns the system's events into; each listener says what it does
/// with every kind. Main thread.
class InputListener
{
public:
    virtual ~InputListener() = default;
    virtual void OnKey(const KeyEvent&) = 0;
    virtual void OnPadButton(const PadButtonEvent&) = 0;
    virtual void OnPadAxis(const PadAxisEvent&) = 0;
    virtual void OnPadDevice(const PadDeviceEvent&) = 0;
    virtual void OnPointer(const PointerEvent&) = 0;
    virtual void OnWindow(const WindowEvent&) = 0;
};

}  // namespace dm::engine::platform
