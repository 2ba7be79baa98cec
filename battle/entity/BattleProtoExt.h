#pragma once

#include "protocol/battle/ProtoExt.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleRecords.h"

namespace GamePlay::ProtoExt
{

using Com::Quillmere::Drakmoor2::Protocol::Msg::BCxJoinMatchRoomEvent_MatchRoleInfo;
using Com::Quillmere::Drakmoor2::Protocol::Msg::SubDamageData;
using Com::Quillmere::Drakmoor2::Protocol::Msg::SubPlayerInput;

SubDamageData ToSubDamage(const DamageData& damage);
/// An unknown type number gives None; NaN gives 0 and values beyond the fixed-point range saturate.
DamageData ToDamage(const SubDamageData& sub);

SubPlayerInput ToSubInput(const InputData& input);
/// A missing vector reads as zero; non-finite or out-of-range components are clamped, never undefined.
InputData ToInput(const SubPlayerInput& sub);

/// Unknown team and player-type numbers give None and Human.
PlayerData ToPlayer(const BCxJoinMatchRoomEvent_MatchRoleInfo& info);

}  // namespace GamePlay::ProtoExt
