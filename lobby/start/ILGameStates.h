#pragma once

#include "lobby/start/ILState.h"

namespace Quillmere::UI
{

/// The log-in state: entering it announces the stage "AppLogin". The log-in screen and the saved
/// log-in come with the log-in road.
class ILLoginState : public Quillmere::Core::ILState
{
public:
    static ILLoginState* instance() { return instance_; }
    void Init() override { instance_ = this; }
    void OnEnter() override;

private:
    static inline ILLoginState* instance_ = nullptr;
};

/// The hall state: entering it announces "AppEnterHall"; the hall window comes with the hall.
class ILHallState : public Quillmere::Core::ILState
{
public:
    void OnEnter() override;
    void Freeze() override { frozen_ = true; }
    void UnFreeze() override { frozen_ = false; }
    void OnExit() override { frozen_ = true; }
    bool Frozen() const { return frozen_; }

private:
    bool frozen_ = false;
};

/// The battle state: entering it announces "AppLoadBattle"; the battle scene comes with battle entry.
class ILBattleState : public Quillmere::Core::ILState
{
public:
    void OnEnter() override;
};

}  // namespace Quillmere::UI
