/*
 * Checks each pointer event against the screen size, the last accepted time and the map of held
 * pointers, then passes it to the event system. A refused event changes nothing but the drop
 * count, so it moves neither the clock nor a pointer's stored place. The map is updated before the
 * event system is called, so a listener that asks IsDown during the call sees the new state.
 * ReleaseAll skips these checks.
 */
#include "battle/hud/input/BattleTouchInput.h"

#include "engine/ui/EventSystem.h"

#include "core/log/BDebug.h"

#include <cmath>

namespace Quillmere::UI
{

namespace
{

const char* KindName(TouchEvent::Kind kind)
{
    switch (kind)
    {
        case TouchEvent::Kind::Down:
            return "press";
        case TouchEvent::Kind::Move:
            return "drag";
        case TouchEvent::Kind::Up:
            return "release";
    }
    return "event";
}

}  // namespace

BattleTouchInput::BattleTouchInput(dm::engine::ui::EventSystem& events, int width, int height)
    : events_(events), width_(width), height_(height)
{
}

void BattleTouchInput::SetScreenSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

// Returns false in every case, so Feed can count, log and refuse in one return statement.
bool BattleTouchInput::Drop(const TouchEvent& e, const std::string& why)
{
    ++dropped_;
    BDebug::LogWarning(std::string("BattleTouchInput: a ") + KindName(e.kind) + " of pointer " +
                       std::to_string(e.pointerId) + " is dropped: " + why);
    return false;
}

bool BattleTouchInput::Feed(const TouchEvent& e)
{
    if (e.pointerId < kMinPointerId || e.pointerId > kMaxPointerId)
    {
        return Drop(e, "the id is out of range");
    }
    const float x = e.position.x;
    const float y = e.position.y;
    const auto w = static_cast<float>(width_);
    const auto h = static_cast<float>(height_);
    // Drags and releases may run one screen size past each edge: at width 1000, x from -1000 to
    // 2000 passes. The finite tests are needed because every comparison with NaN is false and
    // would let it through.
    if (!std::isfinite(x) || !std::isfinite(y) || x < -w || x > 2.0f * w || y < -h || y > 2.0f * h)
    {
        return Drop(e, "the position is out of range");
    }
    // Equal times pass, so two pointers may report at the same instant.
    if (!std::isfinite(e.time) || e.time < 0.0 || e.time < lastTime_)
    {
        return Drop(e, "the time is out of order");
    }
    const bool down = IsDown(e.pointerId);
    switch (e.kind)
    {
        case TouchEvent::Kind::Down:
            if (down)
            {
                return Drop(e, "the pointer is already down");
            }
            if (x < 0.0f || x > w || y < 0.0f || y > h)
            {
                return Drop(e, "the press is off the screen");
            }
            down_[e.pointerId] = e.position;
            lastTime_ = e.time;
            events_.PointerDown(e.pointerId, e.position);
            return true;
        case TouchEvent::Kind::Move:
            if (!down)
            {
                return Drop(e, "the pointer is not down");
            }
            down_[e.pointerId] = e.position;
            lastTime_ = e.time;
            events_.PointerMove(e.pointerId, e.position);
            return true;
        case TouchEvent::Kind::Up:
            if (!down)
            {
                return Drop(e, "the pointer is not down");
            }
            down_.erase(e.pointerId);
            lastTime_ = e.time;
            events_.PointerUp(e.pointerId, e.position);
            return true;
    }
    return false;
}

void BattleTouchInput::ReleaseAll(double time)
{
    // The loop walks a copy, since a listener of PointerUp may feed events back and change down_
    // meanwhile.
    const auto held = down_;
    down_.clear();
    for (const auto& [id, at] : held)
    {
        events_.PointerUp(id, at);
    }
    // The clock never runs back: after 5.0, a call with 3.0 or NaN leaves 5.0.
    lastTime_ = std::max(lastTime_, std::isfinite(time) ? time : lastTime_);
}

}  // namespace Quillmere::UI
