#include "battle/entity/BattleProtoExt.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using dm::engine::fixmath::Fixed;
using namespace GamePlay;
using namespace GamePlay::ProtoExt;

TEST(BattleProtoExt, DamageEntriesRoundTripAndBadWireValuesAreTamed)
{
    const DamageData out{DamageType::CritDamage, Fixed::FromRaw(1431655765), true};
    const SubDamageData sub = ToSubDamage(out);
    EXPECT_EQ(sub.Type(), 3);
    EXPECT_EQ(sub.Value(), 0.33333334f);
    EXPECT_TRUE(sub.IsFreez());

    struct Case
    {
        std::int32_t type;
        float value;
        DamageType expectedType;
        std::int64_t expectedRaw;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {8, 0.5f, DamageType::Return, 0x80000000LL},
        {42, 1.0f, DamageType::None, std::int64_t{1} << 32},
        {-1, std::numeric_limits<float>::quiet_NaN(), DamageType::None, 0},
        {1, inf, DamageType::DefaultDamage, Fixed::MaxValue().Raw()},
        {1, -inf, DamageType::DefaultDamage, Fixed::MinValue().Raw()},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.type);
        SubDamageData in;
        in.SetType(tc.type);
        in.SetValue(tc.value);
        const DamageData d = ToDamage(in);
        EXPECT_EQ(d.type, tc.expectedType);
        EXPECT_EQ(d.value.Raw(), tc.expectedRaw);
    }
}

TEST(BattleProtoExt, InputsCarryTheirWholeNumbersAndDropWhatTheWireLacks)
{
    InputData in;
    in.frame = 12;
    in.dash = in.attack = in.inputThrow = in.throwHeld = true;
    in.dashHeld = in.ultimate = true;
    in.move_x = 7071;
    in.move_y = -7071;
    in.throw_x = 10000;
    in.aim_y = -1;
    in.ultimate_x = 5;
    const InputData back = ToInput(ToSubInput(in));
    EXPECT_EQ(back.frame, 12);
    EXPECT_TRUE(back.dash && back.attack && back.inputThrow && back.throwHeld);
    EXPECT_FALSE(back.dashHeld || back.ultimate);
    EXPECT_EQ(back.move_x, 7071);
    EXPECT_EQ(back.move_y, -7071);
    EXPECT_EQ(back.throw_x, 10000);
    EXPECT_EQ(back.aim_y, -1);
    EXPECT_EQ(back.ultimate_x, 0);

    SubPlayerInput wire;  // no vectors at all, then bad floats
    EXPECT_EQ(ToInput(wire).move_x, 0);
    auto move = std::make_unique<SubVector2>();
    move->SetX(7071.9f);
    move->SetY(std::numeric_limits<float>::quiet_NaN());
    wire.SetMove(std::move(move));
    const InputData got = ToInput(wire);
    EXPECT_EQ(got.move_x, 7071);
    EXPECT_EQ(got.move_y, 0);
}

TEST(BattleProtoExt, JoiningPlayersMapUnknownNumbersToDefaults)
{
    struct Case
    {
        std::int32_t team, playerType;
        TeamType expectedTeam;
        PlayerType expectedType;
    };
    const Case cases[] = {{2, 1, TeamType::Red, PlayerType::Bot}, {7, -3, TeamType::None, PlayerType::Human}};
    for (const Case& tc : cases)
    {
        BCxJoinMatchRoomEvent_MatchRoleInfo info;
        info.SetRoleID(99);
        info.SetRoleName("Brin");
        info.SetTeamType(tc.team);
        info.SetPlayerType(tc.playerType);
        info.SetShowSerial(4);
        info.SetCharacterLevel(3);
        const PlayerData p = ToPlayer(info);
        EXPECT_EQ(p.RoleID, 99);
        EXPECT_EQ(p.PlayerName, "Brin");
        EXPECT_EQ(p.Team, tc.expectedTeam);
        EXPECT_EQ(p.PlayerType, tc.expectedType);
        EXPECT_EQ(p.Serial, 4);
        EXPECT_EQ(p.CharacterLevel, 3);
        EXPECT_FALSE(p.isHost);
    }
}

}  // namespace
