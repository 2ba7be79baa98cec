#pragma once

#include "engine/platform/InputEvents.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::platform
{

/// One input that can drive an action: a key, a controller button, or one direction of a controller
/// axis. Written as text in settings: "W", "Space", "LeftShift", "PadA", "PadStart", "PadLeftX+",
/// "PadRightY-", "PadLT", "PadRT" (stick axes take a sign: + is right and up).
struct Binding
{
    enum class Kind : std::uint8_t
    {
        Key,
        PadButton,
        PadAxis,
    };
    Kind kind = Kind::Key;
    Key key = Key::Unknown;
    PadButton button = PadButton::A;
    PadAxis axis = PadAxis::LeftX;
    /// +1 or -1 for a stick axis, +1 for a trigger.
    int sign = 1;

    static Binding OfKey(Key k) { return {.kind = Kind::Key, .key = k}; }
    static Binding OfButton(PadButton b) { return {.kind = Kind::PadButton, .button = b}; }
    static Binding OfAxis(PadAxis a, int sign) { return {.kind = Kind::PadAxis, .axis = a, .sign = sign}; }

    /// None for a text that names no input.
    static std::optional<Binding> Parse(std::string_view text);
    std::string Name() const;
    bool operator==(const Binding&) const = default;
};

/// The name of a key as bindings write it ("W", "Space", "F12"); "Unknown" for Key::Unknown.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

/// Which inputs drive which named action.
class ActionMap
{
public:
    /// Replaces the action's bindings (an empty list unbinds it).
    void Bind(std::string_view action, std::vector<Binding> bindings);
    /// Empty for an action that is not bound.
    const std::vector<Binding>& BindingsOf(std::string_view action) const;
    std::vector<std::string> Actions() const;

private:
    std::map<std::string, std::vector<Binding>, std::less<>> actions_;
};

/// The live state of keys, controller buttons and axes, read through an action map; its owner's
/// listener hands it the key and controller events. A press and a release between two frames are both
/// seen by the frame that reads them. Main thread.
class InputState final
{
public:
    /// Stick values below this count as the stick at rest.
    static constexpr float kDeadZone = 0.2f;
    /// An action's value at or above this is held.
    static constexpr float kHeldThreshold = 0.5f;

    /// The map must outlive the state.
    explicit InputState(const ActionMap& map) : map_(map) {}

    /// 0..1: 1 while a bound key or button is down, the stick's push past the dead zone (rescaled to
    /// 0..1) along a bound axis direction; the largest of its bindings.
    float Value(std::string_view action) const;
    bool Held(std::string_view action) const { return Value(action) >= kHeldThreshold; }
    /// The action became held since the last EndFrame (also when it was let go again meanwhile).
    bool Pressed(std::string_view action) const;
    /// The action stopped being held since the last EndFrame.
    bool Released(std::string_view action) const;
    /// Forgets this frame's presses and releases.
    void EndFrame();
    /// Lets go of everything without a release (the window lost focus: the releases will go elsewhere,
    /// and letting go so is no player's release).
    void ReleaseAll();
    /// Controllers plugged in now.
    int Pads() const { return static_cast<int>(pads_.size()); }

    void OnKey(const KeyEvent& e);
    void OnPadButton(const PadButtonEvent& e);
    void OnPadAxis(const PadAxisEvent& e);
    /// A controller pulled out lets go of its buttons and sticks.
    void OnPadDevice(const PadDeviceEvent& e);

private:
    struct Pad
    {
        std::array<bool, static_cast<std::size_t>(PadButton::Count)> buttons{};
        std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{};
    };
    float BindingValue(const Binding& b) const;
    /// Compares every action's held state with the last one and notes the edges.
    void Refresh();

    const ActionMap& map_;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
    std::map<int, Pad> pads_;
    std::set<std::string, std::less<>> held_;
    std::set<std::string, std::less<>> pressed_;
    std::set<std::string, std::less<>> released_;
};

}  // namespace dm::engine::platform
