#include "battle/hud/DeviceInputView.h"

#include "battle/player/Player.h"
#include "battle/player/PlayerViews.h"
#include "battle/player/ScriptedInput.h"

#include "generated/tables/ConstCfg.h"

#include <cmath>

namespace Quillmere::UI
{

using dm::engine::fixmath::FloatVector2;

namespace
{

float Length(FloatVector2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The input view's move: any push is full length, only its direction counts.
FloatVector2 Unit(FloatVector2 v)
{
    const float n = Length(v);
    return n < 0.00001f || !std::isfinite(n) ? FloatVector2{} : FloatVector2{v.x / n, v.y / n};
}

FloatVector2 AtMostOne(FloatVector2 v)
{
    const float n = Length(v);
    return !std::isfinite(n) ? FloatVector2{} : n > 1.0f ? FloatVector2{v.x / n, v.y / n} : v;
}

bool Empty(const GamePlay::InputData& d)
{
    return !d.attack && !d.dash && !d.dashHeld && !d.inputThrow && !d.throwHeld && !d.ultimate &&
           d.move_x == 0 && d.move_y == 0 && d.throw_x == 0 && d.throw_y == 0 && d.aim_x == 0 &&
           d.aim_y == 0 && d.ultimate_x == 0 && d.ultimate_y == 0;
}

}  // namespace

void DeviceInputView::Freeze()
{
    throwDown_ = false;
    throwHold_ = false;
    throwTimer_ = 0.0f;
    dashTimer_ = 0.0f;
}

GamePlay::InputData DeviceInputView::Tick(GamePlay::Player* hero, const DeviceSticks& sticks, float deltaTime)
{
    GamePlay::ScriptedFrame f;
    const float dt = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0f;
    const FloatVector2 aim = AtMostOne(sticks.aim);
    const bool aimed = Length(aim) > 0.0f && Length(aim) >= ConstCfg::dragSensitivity();

    // The throw button is the throw joystick's press, the aim its drag.
    if (sticks.throwButton.pressed)
    {
        throwDown_ = true;
        throwHold_ = false;
        throwTimer_ = 0.0f;
    }
    taught_ = false;
    if (throwDown_ && !throwHold_)
    {
        throwTimer_ += dt;
        throwHold_ = throwTimer_ >= kThrowHoldTime;
        taught_ = throwHold_;
    }
    // As the joystick's release: a throw unless the press had become a hold (also after a pause).
    const bool tapped = sticks.throwButton.released && !throwHold_;
    // The release comes before the frame's throw, as the joystick's handlers run before the view's tick.
    const bool down = throwDown_ && !sticks.throwButton.released;
    if ((down && (aimed || throwHold_)) || tapped)
    {
        f.inputThrow = true;
        if (aimed)
        {
            f.fireDirection = aim;
            f.aim = aim;
            taught_ = true;
        }
    }
    if (sticks.throwButton.released || !sticks.throwButton.held)
    {
        throwDown_ = false;
        throwHold_ = false;
        throwTimer_ = 0.0f;
    }

    f.attack = sticks.strike.pressed;
    if (f.attack)
    {
        // A strike turns to the lock-on target, never along this frame's throw.
        f.inputThrow = false;
        f.fireDirection = {};
        f.aim = {};
    }

    f.dash = sticks.dash.pressed;
    if (sticks.dash.held)
    {
        dashTimer_ += dt;
        f.dashHeld = dashTimer_ >= kDashHoldTime;
    }
    else
    {
        dashTimer_ = 0.0f;
    }

    if (sticks.ultimate.held || sticks.ultimate.released)
    {
        f.ultimateDirection = aim;
    }
    f.ultimate = sticks.ultimate.released;
    f.move = Unit(sticks.move);

    GamePlay::InputData frame = f.ToInputData();
    if (hero != nullptr)
    {
        // A downed hero steps no input: its view hears the press (its skull rises), as on screen.
        GamePlay::IPlayerAppear* view = hero->isAlive() ? nullptr : hero->appearance();
        if (view != nullptr && (frame.attack || frame.dash || frame.inputThrow || frame.ultimate))
        {
            view->EmitSkullParticle();
        }
        GamePlay::ScriptedInput::Record(*hero, frame);
    }
    if (!Empty(frame))
    {
        ++recorded_;
    }
    return frame;
}

}  // namespace Quillmere::UI
