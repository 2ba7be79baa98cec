/*
 * Pins down the damage formulas for throws and melee strikes to the last raw bit, and then what
 * armour, shield and ratios leave of a hit on its way to the victim. Duel sets up an attacker, a
 * target and a disc; a table row changes a few fields, fixes the random draw and names the raw
 * value and damage type expected. The remaining tests build a bare arena and send entries through
 * TakeDamage or ReturnBlood, reading the victim's HP, shield and recorded entries. Rows do not
 * affect each other, as each gets a new duel or arena.
 */
#include "battle/combat/DamageExt.h"
#include "battle/entity/BattleExtension.h"

#include "tests/battle/combat/support/CombatFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dm::engine::physics;

namespace
{

using namespace combat_test;
using GamePlay::DamageExt;
using GamePlay::DiscHit;
using GamePlay::DiscType;

// The two powerups the throw formula reads, as the skill manager would hold them.
class SniperStub : public GamePlay::IPowerup, public GamePlay::ISniperRates
{
public:
    // Separate from the skill's own isEnable, which Give always sets, so a sniper can be held yet
    // switched off.
    bool on = true;
    bool SniperEnabled() const override { return on; }
    // With these rates a distance of 5 gives 5 / 2 = 2.5, which is held between 1 and 2 and so
    // doubles the damage.
    Fixed minSniperRate() const override { return Fixed::One(); }
    Fixed maxSniperRate() const override { return Fixed::FromInt(2); }
    Fixed sniperRate() const override { return Fixed::FromInt(2); }
};

class JumpStub : public GamePlay::IPowerup, public GamePlay::IJumpDamageUpRatio
{
public:
    Fixed jumpDamageUpRatio() const override { return F(1.5); }
};

class StubSkills : public GamePlay::ISkillMgr
{
public:
    std::vector<std::unique_ptr<GamePlay::Skill>> owned;
    std::vector<GamePlay::Skill*> list;
    std::map<std::int32_t, GamePlay::Skill*> byId;

    // IDs count from 1 and Index from 0, both in the order of giving. That order matters: the
    // sniper and slime rows differ only in which was given first. The powerup is not owned and
    // must outlive its use through the skill.
    void Give(PowerupType type, GamePlay::IPowerup* powerup)
    {
        auto skill = std::make_unique<GamePlay::Skill>();
        skill->ID = static_cast<int>(owned.size()) + 1;
        skill->abilityType = type;
        skill->isEnable = true;
        skill->powerup = powerup;
        skill->Index = static_cast<int>(list.size());
        // The list and the map keep plain pointers. These stay valid when owned grows, because
        // only the unique_ptr moves, not the skill. They are taken before the move below, which
        // leaves the local pointer null.
        list.push_back(skill.get());
        byId[skill->ID] = skill.get();
        owned.push_back(std::move(skill));
    }
    const std::vector<GamePlay::Skill*>& skillsList() const override { return list; }
    const std::map<std::int32_t, GamePlay::Skill*>& skills() const override { return byId; }
    GamePlay::Skill* AddSkill(const SkillSeriesCfg&) override { return nullptr; }
    void LogChooseSkill(std::int32_t) override {}
    void ResetPowerups() override {}
};

// Attacker at the origin, target 5 units up the y axis facing it, unless a row turns it around.
struct Duel
{
    // Must stay the first member: attacker and target are references made by it, and members are
    // built in the order they are declared.
    CombatArena arena;
    Hero& attacker = arena.Add<Hero>({}, 100);
    Fighter& target = arena.Add<Fighter>({Fixed::Zero(), Fixed::FromInt(5)}, 1000);
    StubSkills skills;
    SniperStub sniper;
    JumpStub jump;
    SniperStub slime;  // any powerup will do for the SlimeDisc skill's place in the list
    DiscHit disc;

    Duel()
    {
        // The attacker and the disc point into this Duel, so a copied or moved Duel would still
        // refer to the old one.
        attacker.skillMrg = &skills;
        // The two face each other and the disc lies at y = 4, on the target's front side, so a row
        // has to ask for a back hit.
        attacker.RotateSnapTo({Fixed::Zero(), Fixed::One()});
        target.RotateSnapTo({Fixed::Zero(), -Fixed::One()});
        // Written again as a property because the next-hit bonus is a share of this number; two
        // rows change it to 777.
        target.property->Set(PropertyType::hp, Fixed::FromInt(1000));
        disc.owner = &attacker;
        disc.playerDisc = true;
        disc.position = {0.0f, 4.0f};
    }
    void Stat(PropertyType type, double v) { attacker.property->Set(type, F(v)); }
};

struct Row
{
    const char* name;
    double throwDamage;
    double critProb;
    // The draw is compared with the chance in percent and passes when it is lower: at 0.5, draws 0
    // to 49 are critical.
    int draw;
    std::function<void(Duel&)> setup;
    // The exact raw fixed-point result, so a change in the order of factors that only moves the
    // rounding is noticed too.
    std::int64_t raw;
    DamageType type;
};

TEST(DamageMaths, ThrowRowsGiveTheExactValueAndType)
{
    // One in raw units, for results that come out even. Other rows give the literal number, since
    // ratios such as 0.1 or 0.2 have no exact binary form.
    const std::int64_t kOne = Fixed::kOneRaw;
    const std::vector<Row> rows = {
        {"plain, the draw above the chance", 100, 0.1, 50, nullptr, 100 * kOne, DamageType::DefaultDamage},
        {"critical below the chance", 100, 0.5, 10,
         [](Duel& d) { d.Stat(PropertyType::critBonusRatio, 0.5); }, 150 * kOne, DamageType::CritDamage},
        // The project's chance test passes for a draw below the chance: 0 % never crits.
        {"0 % at draw 0", 100, 0.0, 0, [](Duel& d) { d.Stat(PropertyType::critBonusRatio, 0.5); }, 100 * kOne,
         DamageType::DefaultDamage},
        {"100 % at draw 99", 100, 1.0, 99, [](Duel& d) { d.Stat(PropertyType::critBonusRatio, 0.5); },
         150 * kOne, DamageType::CritDamage},
        {"out-of-fight bonus lifts the chance", 100, 0.0, 30,
         [](Duel& d)
         {
             d.Stat(PropertyType::critBonusRatio, 0.5);
             // Added to a chance of 0 this makes 50 %, which the draw of 30 passes.
             d.attacker.skill_outOfFightCriticalRatio = F(0.5);
         },
         150 * kOne, DamageType::CritDamage},
        {"hit point at the target's position is a back hit", 100, 0, 99,
         [](Duel& d)
         {
             d.Stat(PropertyType::backDamageRate, 0.25);
             // Standing exactly on the target is already enough to count as behind: 100 × 1.25.
             d.disc.position = {0.0f, 5.0f};
         },
         125 * kOne, DamageType::BackDamage},
        {"critical from behind is typed critical", 100, 0.5, 0,
         [](Duel& d)
         {
             d.Stat(PropertyType::backDamageRate, 0.25);
             d.Stat(PropertyType::critBonusRatio, 0.5);
             // Both bonuses multiply, 100 × 1.5 × 1.25 = 187.5, but just one type can be reported,
             // and critical wins over back.
             d.disc.position = {0.0f, 5.0f};
         },
         187 * kOne + kOne / 2, DamageType::CritDamage},
        {"frozen target", 100, 0, 99,
         [](Duel& d)
         {
             // About 100 × 1.2. The raw value is 20 short of 120 × 2^32, because 0.2 loses a fifth
             // of a raw unit when converted and that loss is counted a hundred times.
             d.attacker.skill_freezeDamageUpRatio = F(0.2);
             d.arena.Buffs(d.target).AddBuff(BuffType::Freeze, Fixed::FromInt(3), nullptr, 0, {});
         },
         515396075500, DamageType::FreezeDamage},
        {"sniper at distance 5 over rate 2, clamped to 2", 100, 0, 99,
         [](Duel& d) { d.skills.Give(PowerupType::Sniper, &d.sniper); }, 200 * kOne,
         DamageType::SniperFactor},
        {"a disabled sniper adds nothing", 100, 0, 99,
         [](Duel& d)
         {
             d.sniper.on = false;
             d.skills.Give(PowerupType::Sniper, &d.sniper);
         },
         100 * kOne, DamageType::DefaultDamage},
        {"sniper gained before slime on a frozen target", 100, 0, 99,
         [](Duel& d)
         {
             // The next three cases share one value, 100 × 2 × 1.2 with the rounding of the frozen
             // row, and differ in type. Here the sniper comes first in the list, and the type ends
             // as freeze.
             d.skills.Give(PowerupType::Sniper, &d.sniper);
             d.skills.Give(PowerupType::SlimeDisc, &d.slime);
             d.attacker.skill_freezeDamageUpRatio = F(0.2);
             d.arena.Buffs(d.target).AddBuff(BuffType::Freeze, Fixed::FromInt(3), nullptr, 0, {});
         },
         1030792151000, DamageType::FreezeDamage},
        {"sniper gained after slime on a frozen target", 100, 0, 99,
         [](Duel& d)
         {
             // With slime ahead of the sniper, the sniper's type is the one that remains.
             d.skills.Give(PowerupType::SlimeDisc, &d.slime);
             d.skills.Give(PowerupType::Sniper, &d.sniper);
             d.attacker.skill_freezeDamageUpRatio = F(0.2);
             d.arena.Buffs(d.target).AddBuff(BuffType::Freeze, Fixed::FromInt(3), nullptr, 0, {});
         },
         1030792151000, DamageType::SniperFactor},
        {"sniper first without slime on a frozen target", 100, 0, 99,
         [](Duel& d)
         {
             // Without slime the type is freeze, just as when the sniper comes before it.
             d.skills.Give(PowerupType::Sniper, &d.sniper);
             d.attacker.skill_freezeDamageUpRatio = F(0.2);
             d.arena.Buffs(d.target).AddBuff(BuffType::Freeze, Fixed::FromInt(3), nullptr, 0, {});
         },
         1030792151000, DamageType::FreezeDamage},
        {"volley disc of 2: 0.5^2 + 0.1", 100, 0, 99,
         [](Duel& d)
         {
             // The factor is 0.25 + 0.1 = 0.35, so about 35 of the 100 remain.
             d.disc.discType = DiscType::Multi;
             d.attacker.skill_MultiCount = Fixed::FromInt(2);
             d.attacker.skill_discMultiDamageRatio = F(0.1);
         },
         150323855300, DamageType::DefaultDamage},
        {"a normal disc has no volley factor", 100, 0, 99,
         [](Duel& d) { d.attacker.skill_MultiCount = Fixed::FromInt(5); }, 100 * kOne,
         DamageType::DefaultDamage},
        {"the volley factor is at most 1", 100, 0, 99,
         [](Duel& d)
         {
             d.disc.discType = DiscType::Mini;
             d.attacker.ParallelCount(1);
             // A ratio of 3 alone would lift the factor above 1; the limit keeps the damage at
             // 100.
             d.attacker.skill_discMultiDamageRatio = Fixed::FromInt(3);
         },
         100 * kOne, DamageType::DefaultDamage},
        {"two bounces at 0.25", 100, 0, 99,
         [](Duel& d)
         {
             // The bonus grows with the number of bounces: 1 + 2 × 0.25 = 1.5.
             d.disc.bounceNum = 2;
             d.attacker.skill_discBounceDamageRatio = F(0.25);
         },
         150 * kOne, DamageType::DefaultDamage},
        {"next-hit bonus of 0.1 of the target's 1000", 100, 0, 99,
         [](Duel& d) { d.attacker.skill_ultimateNextDamageRatio = F(0.1); }, 858993458600,
         DamageType::DefaultDamage},
        {"two earlier hits at 0.5", 100, 0, 99,
         [](Duel& d)
         {
             // Earlier hits add up like bounces: 1 + 2 × 0.5 = 2.
             d.disc.hitCount = 2;
             d.attacker.skill_discHitCountRatio = F(0.5);
         },
         200 * kOne, DamageType::DefaultDamage},
        {"through an actor at 0.5", 100, 0, 99,
         [](Duel& d)
         {
             d.disc.throughActorCount = 1;
             d.attacker.skill_discThroughActorDamageRatio = F(0.5);
         },
         50 * kOne, DamageType::DefaultDamage},
        {"the first actor a through-actor disc hits takes the whole damage", 100, 0, 99,
         [](Duel& d)
         {
             d.disc.throughActorCount = 0;
             // The ratio is set, but with no actor passed yet it must not apply.
             d.attacker.skill_discThroughActorDamageRatio = F(0.5);
         },
         100 * kOne, DamageType::DefaultDamage},
        {"jump disc of a JumpDamageUp owner", 100, 0, 99,
         [](Duel& d)
         {
             // The factor of 1.5 needs both the flag on the disc and the powerup in the owner's
             // list; the row after this one leaves out the flag.
             d.disc.jumpDamageUp = true;
             d.skills.Give(PowerupType::JumpDamageUp, &d.jump);
         },
         150 * kOne, DamageType::DefaultDamage},
        {"no jump flag, no jump factor", 100, 0, 99,
         [](Duel& d) { d.skills.Give(PowerupType::JumpDamageUp, &d.jump); }, 100 * kOne,
         DamageType::DefaultDamage},
        {"extra-disc subtraction, full-energy multiplier", 100, 0, 99,
         [](Duel& d)
         {
             // The two ratios work differently: 0.25 is taken off one, while 1.5 multiplies as it
             // stands, giving 100 × 0.75 × 1.5 = 112.5.
             d.attacker.skill_ExtraDisc_ThrowDamage_Subtract = F(0.25);
             d.attacker.skill_MaxSPDamageUpRatio = F(1.5);
         },
         112 * kOne + kOne / 2, DamageType::DefaultDamage},
        {"every factor at once, in order", 123.4, 0.2, 0,
         [](Duel& d)
         {
             // First part: 123.4 × 0.9 × 0.9 × 1.2 = 119.94. The volley factor is 0.5^(3 + 1) +
             // 0.05 = 0.1125, then come 1.3 for revenge and 1.3 for the disc model. The revenge
             // ratio is added to 1, the model ratio is used directly. This leaves about 22.80.
             d.attacker.skill_ExtraDisc_ThrowDamage_Subtract = F(0.1);
             d.disc.damageRate = F(0.9);
             d.attacker.skill_MaxSPDamageUpRatio = F(1.2);
             d.disc.discType = DiscType::Multi;
             d.attacker.skill_MultiCount = Fixed::FromInt(3);
             d.attacker.ParallelCount(1);
             d.attacker.skill_discMultiDamageRatio = F(0.05);
             d.attacker.skill_RevengeDamageUpRatio = F(0.3);
             d.disc.discmodel = true;
             d.attacker.skill_discModelDamageUpRatio = F(1.3);
             d.Stat(PropertyType::critBonusRatio, 0.35);
             d.Stat(PropertyType::backDamageRate, 0.5);
             // Past the target, so behind it. Critical 1.35, back 1.5, deepen 1.15 and one bounce
             // 1.05 bring 22.80 to about 55.76.
             d.disc.position = {0.0f, 5.2f};
             d.arena.Buffs(d.target).AddBuff(BuffType::DamageDeepen, Fixed::FromInt(3), nullptr, 0, {});
             d.target.skill_damageDeepenRatio = F(0.15);
             d.disc.bounceNum = 1;
             d.attacker.skill_discBounceDamageRatio = F(0.05);
             d.target.property->Set(PropertyType::hp, Fixed::FromInt(777));
             // The flat bonus of 777 × 0.02 = 15.54 goes in before the last two factors: (55.76 +
             // 15.54) × 1.21 × 0.89 = 76.78. Adding it at the end would give another result.
             d.attacker.skill_ultimateNextDamageRatio = F(0.02);
             d.disc.hitCount = 3;
             d.attacker.skill_discHitCountRatio = F(0.07);
             // The through-actor cut is not multiplied by the count: two actors passed still give
             // 1 - 0.11 = 0.89.
             d.disc.throughActorCount = 2;
             d.attacker.skill_discThroughActorDamageRatio = F(0.11);
         },
         329786313921, DamageType::CritDamage},
    };
    for (const Row& row : rows)
    {
        Duel duel;
        duel.Stat(PropertyType::throwDamage, row.throwDamage);
        duel.Stat(PropertyType::critProb, row.critProb);
        // Rows without changes hold an empty function, and calling one would throw.
        if (row.setup)
        {
            row.setup(duel);
        }
        // Set last, so the fixed draw is in place for the chance roll of the calculation.
        duel.arena.ForceDraw(row.draw);
        // Starts as None, which no row expects, so a type that was never written would fail the
        // check.
        DamageType type = DamageType::None;
        const Fixed value = DamageExt::CalculateThrowDamage(duel.disc, duel.target, type);
        EXPECT_EQ(value.Raw(), row.raw) << row.name << ": " << value.ToDouble();
        EXPECT_EQ(type, row.type) << row.name;
    }
}

TEST(DamageMaths, MeleeRowsGiveTheExactValueTypeAndFreezeFlag)
{
    struct MeleeRow
    {
        const char* name;
        std::function<void(Duel&)> setup;
        int draw;
        std::int64_t raw;
        DamageType type;
    };
    const std::int64_t kOne = Fixed::kOneRaw;
    const std::vector<MeleeRow> rows = {
        {"plain from the front", nullptr, 99, 80 * kOne, DamageType::DefaultDamage},
        {"on a frozen target",
         [](Duel& d)
         {
             d.attacker.skill_freezeDamageUpRatio = F(0.2);
             d.arena.Buffs(d.target).AddBuff(BuffType::Freeze, Fixed::FromInt(3), nullptr, 0, {});
         },
         99, 412316860400, DamageType::FreezeDamage},
        {"from behind: the target faces away",
         [](Duel& d)
         {
             d.Stat(PropertyType::backDamageRate, 0.25);
             // Turned away from the attacker at the origin. A melee strike has no hit point, so
             // the back bonus here comes from the facing: 80 × 1.25 = 100.
             d.target.RotateSnapTo({Fixed::Zero(), Fixed::One()});
         },
         99, 100 * kOne, DamageType::BackDamage},
        {"critical, from behind, deepened, revenge, next-hit bonus",
         [](Duel& d)
         {
             // Setup runs after the default of 80 is set and so may replace it. The expected value
             // is 80.5 × 1.3 × 1.35 × 1.25 × 1.15 + 15.54, about 218.63, with the flat bonus again
             // outside the factors. The draw of 49 is the highest that is still critical at 0.5.
             d.Stat(PropertyType::meleeDamage, 80.5);
             d.Stat(PropertyType::critProb, 0.5);
             d.Stat(PropertyType::critBonusRatio, 0.35);
             d.Stat(PropertyType::backDamageRate, 0.25);
             d.target.RotateSnapTo({Fixed::Zero(), Fixed::One()});
             d.arena.Buffs(d.target).AddBuff(BuffType::DamageDeepen, Fixed::FromInt(3), nullptr, 0, {});
             d.target.skill_damageDeepenRatio = F(0.15);
             d.attacker.skill_RevengeDamageUpRatio = F(0.3);
             d.target.property->Set(PropertyType::hp, Fixed::FromInt(777));
             d.attacker.skill_ultimateNextDamageRatio = F(0.02);
         },
         49, 938993263882, DamageType::CritDamage},
    };
    for (const MeleeRow& row : rows)
    {
        Duel duel;
        duel.Stat(PropertyType::meleeDamage, 80);
        if (row.setup)
        {
            row.setup(duel);
        }
        duel.arena.ForceDraw(row.draw);
        DamageType type = DamageType::None;
        const Fixed value = DamageExt::CalculateMeleeDamage(duel.attacker, duel.target, type);
        EXPECT_EQ(value.Raw(), row.raw) << row.name << ": " << value.ToDouble();
        EXPECT_EQ(type, row.type) << row.name;

        // The strike as the hero lands it: the freeze flag follows the type; a disc hit never has it.
        auto list = GamePlay::DamageData2::GetObj();
        // The flag is worked out here from the type, so the check below is on the list storing it
        // with the entry.
        list->AddDamage(value, type, type == DamageType::FreezeDamage);
        EXPECT_EQ(list->damages[0].isFreez, row.type == DamageType::FreezeDamage) << row.name;
        // The list is handed back to its pool and must not be used after this.
        GamePlay::DamageData2::Recycle(std::move(list));
    }
}

TEST(DamageMaths, EveryRollDrawsOnceFromTheBattleSource)
{
    Duel duel;
    duel.Stat(PropertyType::throwDamage, 10);
    // A second generator with the same seed, which takes one draw from 0 to 100 for each
    // calculation. The battle is seeded only after the duel is built, so nothing drawn during
    // setup can shift the two apart.
    dm::engine::fixmath::Mt19937 mirror(77);
    duel.arena.battle.ReseedRandom(77);
    DamageType type;
    DamageExt::CalculateThrowDamage(duel.disc, duel.target, type);
    DamageExt::CalculateMeleeDamage(duel.attacker, duel.target, type);
    mirror.Next(0, 100);
    mirror.Next(0, 100);
    // Both streams agree here only if they stand at the same place. The wide range makes a chance
    // match after a missing or extra draw very unlikely.
    EXPECT_EQ(duel.arena.battle.Random().Next(0, 1 << 30), mirror.Next(0, 1 << 30));
}

// Entries through the entry point: armour, shield, injured-up ratio, pass-through.
TEST(DamageMaths, TakeDamageAppliesArmourShieldAndRevengeEntryByEntry)
{
    using Entries = std::vector<std::pair<double, DamageType>>;
    struct Case
    {
        const char* name;
        DamegeSource source;
        Entries entries;
        // Armour is chosen by source: disc hits use the first value, 40 × 0.75 = 30, and melee the
        // second, 40 × 0.5 = 20. Fire uses neither, and a value above 1 stops at zero damage.
        double throwArmor;
        double meleeArmor;
        // The shield is used up across the entries of one list: 10 takes the first 6 whole, and
        // the 4 left cut the second 6 to 2.
        double shield;
        // Applied after the shield: fire of 20 against shield 10 gives (20 - 10) × 1.5 = 15, where
        // the other order would give 20.
        double beHitUp;
        // One value for each entry, in order. An entry the shield takes whole still arrives, with
        // the value 0.
        std::vector<double> reached;
        double shieldAfter;
    };
    const DamageType hit = DamageType::DefaultDamage;
    const std::vector<Case> cases = {
        {"shield 10 against 6 and 6", DamegeSource::disc, {{6, hit}, {6, hit}}, 0, 0, 10, 0, {0, 2}, 0},
        {"shield larger than the hit", DamegeSource::melee, {{6, hit}}, 0, 0, 10, 0, {0}, 4},
        {"disc armour", DamegeSource::disc, {{40, hit}}, 0.25, 0.5, 0, 0, {30}, 0},
        {"melee armour", DamegeSource::melee, {{40, hit}}, 0.25, 0.5, 0, 0, {20}, 0},
        {"armour above 1 never heals", DamegeSource::disc, {{40, hit}}, 1.5, 0, 0, 0, {0}, 0},
        {"fire ignores armour, meets shield and revenge",
         DamegeSource::fire,
         {{20, hit}},
         0.5,
         0.5,
         10,
         0.5,
         {15},
         0},
        {"revenge ratio alone", DamegeSource::explosion, {{20, hit}}, 0, 0, 0, 0.5, {30}, 0},
        {"heal and energy entries pass untouched",
         DamegeSource::disc,
         {{10, DamageType::Return}, {5, DamageType::LoseSP}, {5, DamageType::ReturnSP}},
         0.5,
         0,
         10,
         0.5,
         {10, 5, 5},
         10},
    };
    for (const Case& c : cases)
    {
        CombatArena arena;
        Fighter& victim = arena.Add<Fighter>({}, 1000);
        victim.property->Set(PropertyType::throwArmor, F(c.throwArmor));
        victim.property->Set(PropertyType::meleeArmor, F(c.meleeArmor));
        victim.skill_RevengeBeHitUpRatio = F(c.beHitUp);
        // The shield is set just for cases that have one; the others leave the victim as it was
        // created.
        if (c.shield > 0)
        {
            victim.shieldAbsorbDamage(F(c.shield));
        }
        auto list = GamePlay::DamageData2::GetObj();
        for (const auto& [v, type] : c.entries)
        {
            list->AddDamage(F(v), type, false);
        }
        // The list is given away here, so results are read from what the victim recorded.
        DamageExt::TakeDamage(&victim, std::move(list), c.source, 0);
        std::vector<double> reached;
        for (const auto& entry : victim.taken)
        {
            reached.push_back(entry.value.ToDouble());
        }
        // Stops this test on a different count, since the loop below indexes both lists by the
        // same number.
        ASSERT_EQ(reached.size(), c.reached.size()) << c.name;
        for (std::size_t i = 0; i < reached.size(); ++i)
        {
            EXPECT_NEAR(reached[i], c.reached[i], 1e-6) << c.name << " entry " << i;
        }
        EXPECT_EQ(victim.shieldAbsorbDamage(), F(c.shieldAfter)) << c.name;
        // The shielded state must follow the amount: it ends when the shield reaches exactly 0.
        EXPECT_EQ(victim.IsShielded(), c.shieldAfter > 0) << c.name;
    }
}

TEST(DamageMaths, NothingIsAppliedOutsidePlayAndTheListStillGoesBack)
{
    CombatArena arena;
    Fighter& victim = arena.Add<Fighter>({}, 100);
    auto& pool = arena.battle.Pool<GamePlay::DamageData2>();
    for (const bool waitEnd : {false, true})
    {
        arena.services.playing = false;
        arena.services.waitEnd = waitEnd;
        // The size grows by one only if the pool had no list to lend, so that TakeDamage had to
        // make a new one and then returned it.
        const int before = pool.GetSize();
        DamageExt::TakeDamage(&victim, F(30), DamageType::DefaultDamage, DamegeSource::disc, 0, false);
        EXPECT_EQ(victim.HP(), Fixed::FromInt(100));
        EXPECT_EQ(pool.GetSize(), before + 1);
        // This does two jobs: it shows that the returned list was emptied, and it takes that list
        // out again so that the second round also starts with nothing to lend.
        EXPECT_EQ(pool.GetObj()->damages.size(), 0u);
    }
    // A null target must be accepted without a crash; play is still switched off at this point.
    DamageExt::TakeDamage(nullptr, F(30), DamageType::DefaultDamage, DamegeSource::disc, 0, false);
}

TEST(DamageMaths, LeechHealsThroughTheRoadScaledAndCappedAtTheLimit)
{
    CombatArena arena;
    Fighter& hero = arena.Add<Fighter>({}, 100);
    hero.HP(Fixed::FromInt(50));
    hero.skill_MaxSPDamageUpRatio = F(1.5);
    // The heal is scaled by the healer's own multiplier: 50 + 20 × 1.5 = 80.
    DamageExt::ReturnBlood(&hero, F(20), 7);
    EXPECT_EQ(hero.HP(), Fixed::FromInt(80));
    // Armour, shield and revenge leave a heal alone; a heal past the limit stops at it.
    hero.property->Set(PropertyType::throwArmor, F(0.5));
    hero.shieldAbsorbDamage(F(10));
    // Scaled this would be 150, far past the limit of 100. The shield of 10 must come out unused,
    // and the id 7 must reach the fighter as the source.
    DamageExt::ReturnBlood(&hero, F(100), 7);
    EXPECT_EQ(hero.HP(), Fixed::FromInt(100));
    EXPECT_EQ(hero.shieldAbsorbDamage(), F(10));
    EXPECT_EQ(hero.attackers.back(), 7);
}

}  // namespace
