#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/PlayerProperty.h"

#include <gtest/gtest.h>

#include "BattleFakes.h"

using namespace dm::engine::physics;

namespace
{

using namespace battle_entity_test;
using GamePlay::BattleExtension;
using GamePlay::BuffType;

// A buff manager that hands out one buff per type and notes what every add asked for.
class RecordingBuffs : public GamePlay::IBuffQuery
{
public:
    struct Call
    {
        BuffType type;
        std::int64_t duration;
        GamePlay::Actor* caster;
        int overlay;
        std::vector<FixedVector2> vectors;
        std::vector<Fixed> numbers;
    };
    std::vector<Call> calls;
    std::map<BuffType, GamePlay::IBuff> buffs;
    bool rejects = false;

    bool HasBuff(BuffType type) const override { return buffs.count(type) != 0; }
    void RemoveBuff(BuffType type) override { buffs.erase(type); }
    GamePlay::IBuff* GetBuff(BuffType type) const override
    {
        auto it = buffs.find(type);
        return it == buffs.end() ? nullptr : const_cast<GamePlay::IBuff*>(&it->second);
    }
    GamePlay::IBuff* AddBuff(BuffType type, Fixed duration, GamePlay::Actor* caster, int overlay,
                             GamePlay::BuffParam data) override
    {
        calls.push_back({type, duration.Raw(), caster, overlay, data.vector2datas, data.fpdatas});
        return rejects ? nullptr : &buffs[type];
    }
};

TEST(BattleExtensionForwards, BuffOverloadsPackTheirNumbersAndRefreshTheDuration)
{
    GamePlay::Actor target;
    GamePlay::Actor caster;
    GamePlay::Actor original;
    RecordingBuffs buffs;
    target.buffComp = &buffs;
    const Fixed d = Fixed::FromInt(2);
    const FixedVector2 v{Fixed::One(), -Fixed::One()};
    const Fixed a = Fixed::Half();
    const Fixed b = Fixed::FromInt(3);

    EXPECT_EQ(BattleExtension::AddBuff(target, BuffType::Stun, d, &caster, v, a),
              &buffs.buffs[BuffType::Stun]);
    BattleExtension::AddBuff(target, BuffType::Pushback, d, &caster, v);
    BattleExtension::AddBuff(target, BuffType::Toxic, d, &caster, a, b, &original);
    BattleExtension::AddBuff(target, BuffType::Rage, d, &caster, a);
    BattleExtension::AddBuff(target, BuffType::Slime, d, nullptr, 5, GamePlay::BuffParam{{}, {b}});
    struct Expected
    {
        BuffType type;
        int overlay;
        std::vector<FixedVector2> vectors;
        std::vector<Fixed> numbers;
    };
    const std::vector<Expected> expected = {
        {BuffType::Stun, 0, {v}, {a}}, {BuffType::Pushback, 0, {v}, {}}, {BuffType::Toxic, 0, {}, {a, b}},
        {BuffType::Rage, 0, {}, {a}},  {BuffType::Slime, 5, {}, {b}},
    };
    ASSERT_EQ(buffs.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(buffs.calls[i].type, expected[i].type) << i;
        EXPECT_EQ(buffs.calls[i].duration, d.Raw()) << i;
        EXPECT_EQ(buffs.calls[i].overlay, expected[i].overlay) << i;
        EXPECT_EQ(buffs.calls[i].vectors, expected[i].vectors) << i;
        EXPECT_EQ(buffs.calls[i].numbers, expected[i].numbers) << i;
    }
    EXPECT_EQ(buffs.buffs[BuffType::Toxic].original.Get(), &original);
    EXPECT_EQ(BattleExtension::GetBuff(target, BuffType::Rage), &buffs.buffs[BuffType::Rage]);
    EXPECT_EQ(BattleExtension::GetBuff(target, BuffType::Freeze), nullptr);

    buffs.rejects = true;
    EXPECT_EQ(BattleExtension::AddBuff(target, BuffType::Ghost, d, &caster, a, b, &original), nullptr);
    target.buffComp = nullptr;
    EXPECT_EQ(BattleExtension::AddBuff(target, BuffType::Stun, d, &caster, a), nullptr);
    EXPECT_EQ(BattleExtension::GetBuff(target, BuffType::Stun), nullptr);
}

class Chain : public GamePlay::IPowerup
{
};

TEST(BattleExtensionForwards, SkillLookupsFollowTheHerosListOrder)
{
    SkillSeriesCfg shown;
    SkillSeriesCfg ultimate;
    ultimate.usingType = 1;
    Chain chain;
    GamePlay::IPowerup plain;
    GamePlay::Skill offFire{11, 1, PowerupType::FireDisc, false, &plain, &shown};
    GamePlay::Skill onFire{12, 2, PowerupType::FireDisc, true, &plain, &shown};
    GamePlay::Skill marbles{13, 1, PowerupType::HitMultiMarbles, true, &chain, &shown};
    GamePlay::Skill potshoot{14, 1, PowerupType::Ultimate_Potshoot, true, nullptr, &ultimate};
    FakeSkills kit;
    kit.list = {&offFire, &onFire, &marbles, &potshoot};
    kit.byId = {{11, &offFire}, {12, &onFire}, {13, &marbles}, {14, &potshoot}};
    GamePlay::Actor hero;
    hero.skillMrg = &kit;

    EXPECT_EQ(BattleExtension::FindSkillByType(hero, PowerupType::FireDisc), &offFire);
    EXPECT_FALSE(BattleExtension::HasSkill(hero, PowerupType::FireDisc));  // the first of the type is off
    EXPECT_TRUE(BattleExtension::HasSkill(hero, PowerupType::HitMultiMarbles));
    EXPECT_EQ(BattleExtension::FindSkillByID(hero, 12), &onFire);
    EXPECT_EQ(BattleExtension::FindSkillByID(hero, 99), nullptr);
    EXPECT_EQ(BattleExtension::FindSkill<Chain>(hero, PowerupType::HitMultiMarbles), &chain);
    EXPECT_EQ(BattleExtension::FindSkill<Chain>(hero, PowerupType::FireDisc), nullptr);
    EXPECT_EQ(BattleExtension::FindSkill<Chain>(hero, PowerupType::Leech), nullptr);
    EXPECT_EQ(BattleExtension::GetShowSkills(hero), (std::vector<GamePlay::Skill*>{&onFire, &marbles}));
    EXPECT_EQ(BattleExtension::CopyAbility(hero), (std::set<std::int32_t>{8, 56, 92}));

    GamePlay::Actor clone;
    EXPECT_TRUE(BattleExtension::GetSkills(clone).empty());
    EXPECT_FALSE(BattleExtension::HasSkill(clone, PowerupType::FireDisc));
    EXPECT_EQ(BattleExtension::FindSkillByID(clone, 12), nullptr);
}

TEST(BattleExtensionForwards, BotWeightsAndTheLocalSide)
{
    GamePlay::Actor hero;
    auto store = std::make_unique<GamePlay::PlayerProperty>();
    store->aiPropertys[PropertyType::hp] = Fixed::FromInt(4);
    hero.property = std::move(store);
    EXPECT_EQ(BattleExtension::GetPropertyAI(&hero, PropertyType::hp), Fixed::FromInt(4));
    EXPECT_EQ(BattleExtension::GetPropertyAI(&hero, PropertyType::sp), Fixed::Zero());
    EXPECT_EQ(BattleExtension::GetPropertyAI(nullptr, PropertyType::hp), Fixed::Zero());

    Arena arena;
    FakeWorld world;
    arena.context.services = &world;
    TestActor& me = arena.AddActor({});
    TestActor& other = arena.AddActor({Fixed::FromInt(3), Fixed::Zero()});
    me.guid = 1;
    other.guid = 2;
    EXPECT_FALSE(BattleExtension::AreOpponents(other));  // no local hero yet
    EXPECT_FALSE(BattleExtension::IsMe(&me));            // nor a login
    world.local = &me;
    world.role = 1;
    EXPECT_TRUE(BattleExtension::AreOpponents(other));
    EXPECT_FALSE(BattleExtension::AreOpponents(me));
    EXPECT_TRUE(BattleExtension::IsMe(&me));
    EXPECT_FALSE(BattleExtension::IsMe(&other));
}

}  // namespace
