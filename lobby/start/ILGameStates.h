#pragma once

#include "lobby/define/ILState.h"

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

/// The battle state: entering it announces "AppLoadBattle"; the battle scene comes with battle entry.
class ILBattleState : public Quillmere::Core::ILState
{
public:
    void OnEnter() override;
};

}  // namespace Quillmere::UI
