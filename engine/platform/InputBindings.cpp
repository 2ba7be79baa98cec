/*
 * Turns key and controller events into named actions that can be polled. Binding::Parse and Name
 * translate between settings text and inputs through name tables indexed by enum value.
 * InputState's event handlers store raw key and pad state, then call Refresh, which works out each
 * action's value through the ActionMap and records changes as presses and releases. Those marks
 * pile up until EndFrame clears them, so it must run after the frame's reads. The map is held by
 * reference: a new binding changes values at once, but presses and releases only at the next
 * Refresh.
 */
#include "engine/platform/InputBindings.h"

#include <algorithm>
#include <cmath>

namespace dm::engine::platform
{

namespace
{

// In the order of the Key enumeration, from A.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Unknown",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "Space",
    "Enter",
    "Escape",
    "Tab",
    "Backspace",
    "Left",
    "Right",
    "Up",
    "Down",
    "LeftShift",
    "RightShift",
    "LeftCtrl",
    "RightCtrl",
    "LeftAlt",
    "RightAlt",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Comma",
    "Period",
    "Slash",
    "Semicolon",
    "Apostrophe",
    "Minus",
    "Equals",
    "LeftBracket",
    "RightBracket",
    "Backslash",
};

// Must follow the order of PadButton, because Find turns an index straight into the enum value and
// Name does the reverse.
constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kButtonNames = {
    "PadA",          "PadB",  "PadX",  "PadY",  "PadBack", "PadGuide", "PadStart", "PadLeftStick",
    "PadRightStick", "PadLB", "PadRB", "PadUp", "PadDown", "PadLeft",  "PadRight",
};

// Stick axes take a sign; triggers do not.
constexpr std::array<std::string_view, static_cast<std::size_t>(PadAxis::Count)> kAxisNames = {
    "PadLeftX", "PadLeftY", "PadRightX", "PadRightY", "PadLT", "PadRT",
};

bool IsTrigger(PadAxis axis)
{
    return axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
}

template <class Enum, std::size_t N>
std::optional<Enum> Find(const std::array<std::string_view, N>& names, std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (names[i] == name)
        {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view KeyName(Key key)
{
    const auto i = static_cast<std::size_t>(key);
    // An out-of-range value, Key::Count included, reads as "Unknown" instead of indexing past the
    // table.
    return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

std::optional<Key> KeyFromName(std::string_view name)
{
    const auto key = Find<Key>(kKeyNames, name);
    // "Unknown" is in the table, so it is refused here; otherwise settings text could bind it.
    return key && *key != Key::Unknown ? key : std::nullopt;
}

std::optional<Binding> Binding::Parse(std::string_view text)
{
    if (const auto key = KeyFromName(text))
    {
        return OfKey(*key);
    }
    if (const auto button = Find<PadButton>(kButtonNames, text))
    {
        return OfButton(*button);
    }
    if (const auto trigger = Find<PadAxis>(kAxisNames, text); trigger && IsTrigger(*trigger))
    {
        return OfAxis(*trigger, 1);
    }
    // "PadLeftX-" loses its sign, matches LeftX and gives sign -1. A bare "PadLeftX" or a signed
    // "PadLT+" names no input.
    if (text.size() > 1 && (text.back() == '+' || text.back() == '-'))
    {
        const auto axis = Find<PadAxis>(kAxisNames, text.substr(0, text.size() - 1));
        if (axis && !IsTrigger(*axis))
        {
            return OfAxis(*axis, text.back() == '+' ? 1 : -1);
        }
    }
    return std::nullopt;
}

std::string Binding::Name() const
{
    switch (kind)
    {
        case Kind::Key:
            return std::string(KeyName(key));
        case Kind::PadButton:
            return std::string(kButtonNames[static_cast<std::size_t>(button)]);
        case Kind::PadAxis:
        default:
        {
            std::string name(kAxisNames[static_cast<std::size_t>(axis)]);
            if (!IsTrigger(axis))
            {
                // Triggers are written without a sign because Parse accepts them only that way, so
                // the text reads back as the same binding.
                name += sign < 0 ? "-" : "+";
            }
            return name;
        }
    }
}

void ActionMap::Bind(std::string_view action, std::vector<Binding> bindings)
{
    // An empty list keeps the action's name in the map, so Refresh still visits it and can end a
    // hold.
    actions_.insert_or_assign(std::string(action), std::move(bindings));
}

const std::vector<Binding>& ActionMap::BindingsOf(std::string_view action) const
{
    // Static, so the reference returned for an unbound action stays valid after the call.
    static const std::vector<Binding> kNone;
    const auto it = actions_.find(action);
    return it != actions_.end() ? it->second : kNone;
}

std::vector<std::string> ActionMap::Actions() const
{
    std::vector<std::string> names;
    for (const auto& [name, bindings] : actions_)
    {
        names.push_back(name);
    }
    return names;
}

float InputState::BindingValue(const Binding& b) const
{
    switch (b.kind)
    {
        case Binding::Kind::Key:
            return keys_[static_cast<std::size_t>(b.key)] ? 1.0f : 0.0f;
        case Binding::Kind::PadButton:
        {
            const bool down = std::any_of(pads_.begin(), pads_.end(),
                                          [&](const auto& p)
                                          { return p.second.buttons[static_cast<std::size_t>(b.button)]; });
            return down ? 1.0f : 0.0f;
        }
        case Binding::Kind::PadAxis:
        default:
        {
            float best = 0.0f;
            for (const auto& [id, pad] : pads_)
            {
                // The sign flips the axis so that a push along the bound direction is positive;
                // the opposite push turns negative and fails the test below.
                const float v = pad.axes[static_cast<std::size_t>(b.axis)] * static_cast<float>(b.sign);
                if (v > kDeadZone)
                {
                    // Rescaling makes the value start from 0 at the edge of the dead zone instead
                    // of jumping: a push of 0.8 gives (0.8 - 0.2) / 0.8 = 0.75. The hardest push
                    // among the controllers wins.
                    best = std::max(best, std::min(1.0f, (v - kDeadZone) / (1.0f - kDeadZone)));
                }
            }
            return best;
        }
    }
}

float InputState::Value(std::string_view action) const
{
    float value = 0.0f;
    for (const Binding& b : map_.BindingsOf(action))
    {
        value = std::max(value, BindingValue(b));
    }
    return value;
}

bool InputState::Pressed(std::string_view action) const
{
    return pressed_.contains(action);
}

bool InputState::Released(std::string_view action) const
{
    return released_.contains(action);
}

void InputState::EndFrame()
{
    // held_ stays, so an input kept down into the next frame is not reported as a new press.
    pressed_.clear();
    released_.clear();
}

void InputState::Refresh()
{
    // Edges are taken per action, not per input: with two keys bound to one action, pressing the
    // second or releasing just one of them notes nothing.
    for (const std::string& action : map_.Actions())
    {
        const bool now = Held(action);
        const bool was = held_.contains(action);
        if (now && !was)
        {
            held_.insert(action);
            pressed_.insert(action);
        }
        else if (!now && was)
        {
            held_.erase(action);
            released_.insert(action);
        }
    }
}

void InputState::ReleaseAll()
{
    keys_.fill(false);
    for (auto& [id, pad] : pads_)
    {
        // Resets the state but keeps the entry, so Pads() still counts the controller.
        pad = Pad{};
    }
    // No player let go: nothing counts as released.
    held_.clear();
    // Unread presses are dropped too, while releases noted before this call stay until EndFrame.
    pressed_.clear();
}

void InputState::OnKey(const KeyEvent& e)
{
    // Repeats must be skipped: after ReleaseAll, one from a key still down would count as a new
    // press.
    if (e.key == Key::Unknown || e.key >= Key::Count || e.repeat)
    {
        return;
    }
    keys_[static_cast<std::size_t>(e.key)] = e.down;
    Refresh();
}

void InputState::OnPadButton(const PadButtonEvent& e)
{
    if (e.button >= PadButton::Count)
    {
        return;
    }
    // Creates the pad's entry if its first event arrives before its device event.
    pads_[e.pad].buttons[static_cast<std::size_t>(e.button)] = e.down;
    Refresh();
}

void InputState::OnPadAxis(const PadAxisEvent& e)
{
    if (e.axis >= PadAxis::Count)
    {
        return;
    }
    // A value that is not a number counts as the stick at rest.
    const float v = std::isnan(e.value) ? 0.0f : std::clamp(e.value, -1.0f, 1.0f);
    pads_[e.pad].axes[static_cast<std::size_t>(e.axis)] = v;
    Refresh();
}

void InputState::OnPadDevice(const PadDeviceEvent& e)
{
    if (e.added)
    {
        pads_[e.pad];
    }
    else
    {
        pads_.erase(e.pad);
    }
    // With the pad's state gone, an action that only it was holding is noted as released.
    Refresh();
}

}  // namespace dm::engine::platform
