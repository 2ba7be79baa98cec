/*
 * Converts battle values to and from their protocol records: damage, player input, match roles and
 * rotations, plus a text form of vectors for logs. Fixed-point values and integer input units
 * travel as floats, so a field added to one direction has to be added to its mirror as well. Enum
 * numbers that arrive are checked before they become enum values, and absent sub-records turn into
 * neutral values. No state is kept between calls.
 */
#include "battle/entity/BattleProtoExt.h"

#include <charconv>
#include <memory>

namespace GamePlay::ProtoExt
{

using dm::engine::fixmath::Fixed;

SubDamageData ToSubDamage(const DamageData& damage)
{
    SubDamageData sub;
    sub.SetType(static_cast<std::int32_t>(damage.type));
    sub.SetValue(damage.value.ToFloat());
    sub.SetIsFreez(damage.isFreez);
    return sub;
}

DamageData ToDamage(const SubDamageData& sub)
{
    DamageData damage;
    const std::int32_t type = sub.Type();
    // A damage type numbered above ReturnSP would arrive as None until this upper bound moves with
    // it.
    const bool known = type >= static_cast<std::int32_t>(DamageType::None) &&
                       type <= static_cast<std::int32_t>(DamageType::ReturnSP);
    damage.type = known ? static_cast<DamageType>(type) : DamageType::None;
    damage.value = Fixed::FromFloat(sub.Value());
    damage.isFreez = sub.IsFreez();
    return damage;
}

namespace
{

std::unique_ptr<SubVector2> Units(std::int64_t x, std::int64_t y)
{
    auto v = std::make_unique<SubVector2>();
    v->SetX(InputUnitsToFloat(x));
    v->SetY(InputUnitsToFloat(y));
    return v;
}

void FromUnits(const SubVector2* v, std::int64_t& x, std::int64_t& y)
{
    x = v ? FloatToInputUnits(v->X()) : 0;
    y = v ? FloatToInputUnits(v->Y()) : 0;
}

}  // namespace

SubPlayerInput ToSubInput(const InputData& input)
{
    SubPlayerInput sub;
    sub.SetFrame(input.frame);
    sub.SetAttack(input.attack);
    sub.SetDash(input.dash);
    sub.SetThrow(input.inputThrow);
    sub.SetThrowHeld(input.throwHeld);
    sub.SetMove(Units(input.move_x, input.move_y));
    sub.SetFireMove(Units(input.throw_x, input.throw_y));
    sub.SetRotateSnapTo(Units(input.aim_x, input.aim_y));
    return sub;
}

InputData ToInput(const SubPlayerInput& sub)
{
    InputData input;
    input.frame = sub.Frame();
    input.dash = sub.Dash();
    input.attack = sub.Attack();
    input.inputThrow = sub.Throw();
    input.throwHeld = sub.ThrowHeld();
    FromUnits(sub.Move(), input.move_x, input.move_y);
    FromUnits(sub.FireMove(), input.throw_x, input.throw_y);
    FromUnits(sub.RotateSnapTo(), input.aim_x, input.aim_y);
    return input;
}

PlayerData ToPlayer(const BCxJoinMatchRoomEvent_MatchRoleInfo& info)
{
    // Fields the role record is not read for, such as isHost, Session and Trophy, keep their
    // defaults, so a caller that needs them must fill them in afterwards.
    PlayerData player;
    player.RoleID = info.RoleID();
    const std::int32_t team = info.TeamType();
    player.Team = team >= 0 && team <= 2 ? static_cast<TeamType>(team) : TeamType::None;
    player.Serial = info.ShowSerial();
    player.PlayerType = info.PlayerType() == 1 ? PlayerType::Bot : PlayerType::Human;
    player.CharacterID = info.CharacterID();
    player.EquipmentID = info.EquipmentID();
    player.CharacterLevel = info.CharacterLevel();
    player.PlayerName = info.RoleName();
    return player;
}

}  // namespace GamePlay::ProtoExt

namespace GamePlay::ProtoExt
{

namespace
{

// Without a format or precision, to_chars writes the fewest digits that read back as the same
// float, whatever the locale: 0.1f gives 0.1. The buffer holds any float in that form, so the
// fallback text is only for a failed conversion.
std::string Shortest(float v)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

}  // namespace

dm::engine::scene::Quaternion ToQuaternion(const SubQuaternion* q)
{
    if (q == nullptr)
    {
        // Identity rather than four zeros, because an all-zero quaternion is no rotation.
        return dm::engine::scene::Quaternion::Identity();
    }
    return {q->X(), q->Y(), q->Z(), q->W()};
}

SubQuaternion ToSubQuaternion(const dm::engine::scene::Quaternion& q)
{
    SubQuaternion sub;
    sub.SetX(q.x);
    sub.SetY(q.y);
    sub.SetZ(q.z);
    sub.SetW(q.w);
    return sub;
}

std::string ToLog(dm::engine::scene::Vector2 v)
{
    return "(" + Shortest(v.x) + ", " + Shortest(v.y) + ")";
}

std::string ToLog(dm::engine::scene::Vector3 v)
{
    return "(" + Shortest(v.x) + ", " + Shortest(v.y) + "," + Shortest(v.z) + ")";
}

}  // namespace GamePlay::ProtoExt
