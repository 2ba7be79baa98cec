#pragma once

#include "battle/combat/Buff.h"

namespace GamePlay
{

/// Cannot be hit or controlled; blinks twenty times a second while visible.
class InvlunerableBuff : public Buff
{
public:
    float blinkTimer = 0.0f;

    void OnStart() override;
    void OnUpdata(Fixed dt) override;
    void OnSimulate(Fixed dt) override;
    void OnEnd() override;
};

/// Hidden from opponents; a hero still in tall grass stays hidden at the end.
class StealthBuff : public Buff
{
public:
    void OnStart() override;
    void OnEnd() override;
};

class GhostBuff : public Buff
{
public:
    void OnStart() override;
    void OnEnd() override;
};

/// Underground: invisible (unless burning, frozen or dashing) and unhittable.
class DrillBuff : public Buff
{
public:
    void OnStart() override;
    void OnEnd() override;
};

/// Its whole effect is the refusal rules.
class UnstoppableBuff : public Buff
{
};

/// Pretending to be dead: the carrier dies for real when it ends, by time or by removal.
class FeignDeathBuff : public Buff
{
public:
    void OnEnd() override;
};

}  // namespace GamePlay
