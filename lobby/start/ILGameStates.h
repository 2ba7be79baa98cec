#pragma once

#include "lobby/define/ILState.h"

namespace Quillmere::UI
{

/// The battle state: entering it announces "AppLoadBattle"; the battle scene comes with battle entry.
class ILBattleState : public Quillmere::Core::ILState
{
public:
    void OnEnter() override;
};

}  // namespace Quillmere::UI
