#pragma once

#include "engine/fixmath/FloatVector2.h"

#include "battle/entity/InputData.h"

#include <cstdint>

namespace GamePlay
{
class Player;
}

namespace Quillmere::UI
{

/// One button of a keyboard or controller as a frame sees it.
struct DeviceButton
{
    bool held = false;
    bool pressed = false;   ///< went down since the last frame
    bool released = false;  ///< went up since the last frame
};

/// What the keyboard and the game controllers hold in one rendered frame, in the terms of the battle's
/// on-screen controls: the move stick and the aim stick as directions (length 1 at most; the aim stick
/// plays the throw joystick's drag), and the four buttons.
struct DeviceSticks
{
    dm::engine::fixmath::FloatVector2 move;
    dm::engine::fixmath::FloatVector2 aim;
    DeviceButton throwButton;
    DeviceButton strike;
    DeviceButton dash;
    DeviceButton ultimate;
};

/// The keyboard's and the controllers' way into the local hero: once per rendered frame it turns the
/// sticks into the hero's input and records it through the hero's input component, as the battle input
/// view records touches, so the battle cannot tell them apart. The throw button is the throw joystick's
/// press: with the aim past the drag sensitivity it throws at once in the aim's direction, a tap throws
/// on release, and a press held 0.66 s keeps throwing. A dash press dashes and a held one sprints; the
/// ultimate aims while held and is cast on release. Main thread.
class DeviceInputView
{
public:
    static constexpr float kThrowHoldTime = 0.66f;
    /// A dash press held this long (scaled seconds) becomes the sprint.
    static constexpr float kDashHoldTime = 0.3f;

    /// One rendered frame of `deltaTime` scaled seconds; records into the hero (nothing for none) and
    /// answers the frame it recorded.
    GamePlay::InputData Tick(GamePlay::Player* hero, const DeviceSticks& sticks, float deltaTime);
    /// Ends a held throw and sprint (the battle paused or the window lost focus): the next release is a
    /// tap again.
    void Freeze();
    /// Frames recorded with anything in them.
    std::int64_t RecordedFrames() const { return recorded_; }
    /// The last frame started a held throw or threw along the aim: what the hold-throw tip teaches, which
    /// then goes as it does for the throw joystick.
    bool ThrowTaught() const { return taught_; }

private:
    bool throwDown_ = false;
    bool throwHold_ = false;
    float throwTimer_ = 0.0f;
    float dashTimer_ = 0.0f;
    std::int64_t recorded_ = 0;
    bool taught_ = false;
};

}  // namespace Quillmere::UI
