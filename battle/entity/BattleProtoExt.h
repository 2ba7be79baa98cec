#pragma once

#include "engine/scene/Quaternion.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include "protocol/battle/ProtoExt.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleRecords.h"

#include <string>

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

/// The four components as they are (not normalised); a missing record gives the identity.
dm::engine::scene::Quaternion ToQuaternion(const SubQuaternion* q);
SubQuaternion ToSubQuaternion(const dm::engine::scene::Quaternion& q);
/// "(x, y)" with each float in its shortest round-trip form.
std::string ToLog(dm::engine::scene::Vector2 v);
/// "(x, y,z)": no blank before the third value.
std::string ToLog(dm::engine::scene::Vector3 v);

}  // namespace GamePlay::ProtoExt
