#pragma once

#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <map>
#include <string>

namespace dm::engine::ui
{
class EventSystem;
}

namespace Quillmere::UI
{

/// One pointer event (a finger or a mouse button) as the platform hands it over: screen pixels from the
/// bottom-left, seconds since the platform started.
struct TouchEvent
{
    enum class Kind : std::uint8_t
    {
        Down,
        Move,
        Up,
    };
    Kind kind = Kind::Down;
    int pointerId = 0;
    dm::engine::render::Vector2 position{};
    double time = 0.0;
};

/// The way touches and mouse buttons reach the battle window: each event is checked and the sound ones
/// go to the event system. An id out of range, a position that is not a number or lies far off the
/// screen (a press must lie on it), a time that is not a number or earlier than the last, a move or
/// release of a pointer that is not down and a press of one that is, are each dropped with one log line.
/// Main thread.
class BattleTouchInput
{
public:
    /// Mouse buttons are -1 to -3, fingers 0 up.
    static constexpr int kMinPointerId = -3;
    static constexpr int kMaxPointerId = 31;

    BattleTouchInput(dm::engine::ui::EventSystem& events, int width, int height);

    void SetScreenSize(int width, int height);
    /// True when the event was handed on.
    bool Feed(const TouchEvent& e);
    /// Every pointer still down is released where it was last (the window lost focus).
    void ReleaseAll(double time);
    std::int64_t Dropped() const { return dropped_; }
    bool IsDown(int pointerId) const { return down_.count(pointerId) != 0; }

private:
    bool Drop(const TouchEvent& e, const std::string& why);

    dm::engine::ui::EventSystem& events_;
    int width_;
    int height_;
    double lastTime_ = 0.0;
    // Pointers down and where each was last.
    std::map<int, dm::engine::render::Vector2> down_;
    std::int64_t dropped_ = 0;
};

}  // namespace Quillmere::UI
