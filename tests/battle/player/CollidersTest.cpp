/*
 * Checks what happens when a hero's colliders meet other heroes, pickups and zones. The melee
 * tests place two heroes with Face, start the swings and look at the result after one Step, since
 * a swing's collider is already on in the first update. Results are read from HP, from each hero's
 * buffs and from the log of effects. A contact that lasts is treated differently from one that
 * begins, so the pickup and zone tests first need a step that only opens the contact.
 */
#include "battle/entity/BattleExtension.h"
#include "battle/entity/ContactParts.h"
#include "battle/player/AttackState.h"
#include "battle/player/InputMgr.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/PlayerWorld.h"

#include "tests/battle/player/scenario/HeroScenario.h"

namespace hero_test
{
namespace
{

using GamePlay::BuffType;
using GamePlay::Player;
using GamePlay::PlayerInputType;
using hero_scenario::FakeBuffMgr;

class CollidersTest : public HeroSuite
{
};

// Two heroes facing each other across a gap; the first swings.
struct Duel
{
    FixedVector2 attacker = V(-1, 0);
    FixedVector2 defender = V(0.5, 0);
    bool sameTeam = false;
};

// The two positions must differ, as the facings come from normalising the vector between them.
// Teams stay as the arena made them unless sameTeam puts hero 1 on the team of hero 0.
void Face(HeroArena& arena, const Duel& duel)
{
    arena.Place(0, duel.attacker);
    arena.Place(1, duel.defender);
    arena.Hero(0).RotateSnapTo((duel.defender - duel.attacker).Normalized());
    arena.Hero(1).RotateSnapTo((duel.attacker - duel.defender).Normalized());
    if (duel.sameTeam)
    {
        arena.Hero(1).Team = arena.Hero(0).Team;
    }
}

// Gives the first vector stored with the hero's present Pushback. Zero means that there is no such
// buff or that it carries no vector, so a test can compare the result without a null check.
FixedVector2 PushOf(FakeBuffMgr& buffs)
{
    const auto* push = buffs.Find(BuffType::Pushback);
    return push != nullptr && !push->param.vector2datas.empty() ? push->param.vector2datas.front()
                                                                : FixedVector2{};
}

TEST_F(CollidersTest, ASwingHurtsAnOpponentItReachesInTheOpen)
{
    Twice({.heroes = 2, .teams = true},
          [](HeroArena& arena)
          {
              Face(arena, {});
              Player& a = arena.Hero(0);
              Player& b = arena.Hero(1);
              a.playerInput->Record(PlayerInputType::Attack, true);
              arena.Step(1);
              // The hit lands in the first update, while the attacker is still winding up: 100 -
              // 20 = 80.
              EXPECT_EQ(b.HP(), Fixed::FromInt(80)) << "meleeDamage 20";
              EXPECT_FALSE(b.IsOutOfFight());
              EXPECT_EQ(a.matchRecord->GetCurScore()->hits(), 1);
              EXPECT_FLOAT_EQ(a.matchRecord->GetCurScore()->damage(), 20.0f);
              EXPECT_EQ(a.ultimateSP(), Fixed::FromInt(10)) << "the swing charges the ultimate";
              EXPECT_EQ(arena.effects.sounds(29), 1);
              EXPECT_EQ(arena.effects.count("damage MELEE 20"), 1);
              // Five more updates take the strike to its sixth and last, so a second hit during
              // the lunge or the backswing would show.
              arena.Step(5);
              EXPECT_EQ(b.HP(), Fixed::FromInt(80)) << "one swing, one hit";
          });
}

TEST_F(CollidersTest, TheCombatMathsDealsTheSwingWhenInstalled)
{
    HeroArena arena({.heroes = 2, .teams = true, .combat = true});
    Face(arena, {});
    arena.Hero(0).Attack();
    arena.Step(1);
    EXPECT_EQ(arena.Hero(1).HP(), Fixed::FromInt(80)) << "meleeDamage 20, no armour, no critical chance";
}

TEST_F(CollidersTest, WallsTeamsAndAFrontalSwingStopASwing)
{
    struct Case
    {
        const char* name;
        std::string arena;
        bool sameTeam;
        bool friendlyFire;
        int defenderSwings;  // 0 no, 1 facing the attacker, -1 facing away
        int hp;
    };
    const Case cases[] = {
        {"in the open", "open", false, false, 0, 80},
        {"through a wall", "pillars", false, false, 0, 100},
        {"a team-mate", "open", true, false, 0, 100},
        {"a team-mate with friendly fire", "open", true, true, 0, 80},
        {"a swing from the front blocks", "open", false, false, 1, 100},
        {"a swing facing away does not", "open", false, false, -1, 80},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The heroes stand 3 apart, so the melee radius is raised to 3 to reach across. What stops
        // a swing is then the wall, the team or the block, not the distance.
        HeroArena arena(
            {.heroes = 2, .teams = true, .arena = c.arena, .propertys = {{PropertyType::meleeRadius, 3.0f}}});
        arena.Runner().friendly = c.friendlyFire;
        Face(arena, {.attacker = V(-1.5, 0), .defender = V(1.5, 0), .sameTeam = c.sameTeam});
        Player& b = arena.Hero(1);
        if (c.defenderSwings != 0)
        {
            // The negation turns 1 into (-1, 0), towards the attacker at x = -1.5, and -1 into (1,
            // 0), away from it. Both swings are started before the step that judges them.
            b.RotateSnapTo(V(c.defenderSwings, 0) * Fixed::FromInt(-1));
            b.Attack();
        }
        arena.Hero(0).Attack();
        arena.Step(1);
        EXPECT_EQ(b.HP(), Fixed::FromInt(c.hp));
    }
}

TEST_F(CollidersTest, MultipleMeleeDealsItsStrikesInOneList)
{
    HeroArena arena({.heroes = 2, .teams = true});
    Face(arena, {});
    arena.Skills(0).multipleMelee = std::pair{Fixed::FromInt(3), Fixed::FromFloat(0.1f)};
    arena.Hero(0).Attack();
    arena.Step(1);
    // The three strikes land together in the first update as one damage of 60, which leaves 100 -
    // 60 = 40. Only the replays of the animation are spread over later updates.
    EXPECT_EQ(arena.Hero(1).HP(), Fixed::FromInt(40)) << "three strikes of 20";
    EXPECT_EQ(arena.effects.count("damage MELEE 60"), 1);
}

TEST_F(CollidersTest, ClashingSwingsThrowBothHeroesBackByMass)
{
    struct Case
    {
        float defenderMass;
        double attackerPush;
        double defenderPush;
    };
    // Mass = roleMass + discImpactMass (1): 24 × 1.5 × other / own.
    const Case cases[] = {{1.0f, 36.0, 36.0}, {3.0f, 72.0, 18.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.defenderMass);
        Twice({.heroes = 2, .teams = true},
              [&c](HeroArena& arena)
              {
                  Face(arena, {.attacker = V(-0.8, 0), .defender = V(0.8, 0)});
                  Player& a = arena.Hero(0);
                  Player& b = arena.Hero(1);
                  // With a role mass of 3 the masses are 2 and 4, so the attacker gets 36 × 4 / 2
                  // = 72 and the defender 36 × 2 / 4 = 18: the lighter hero is pushed harder.
                  b.property->Set(PropertyType::roleMass, Fixed::FromFloat(c.defenderMass));
                  a.Attack();
                  b.Attack();
                  arena.Step(1);
                  // The attacker stands on the left, so its push has a negative x and the
                  // defender's a positive one.
                  EXPECT_NEAR(PushOf(arena.Buffs(0)).x.ToDouble(), -c.attackerPush, 1e-4);
                  EXPECT_NEAR(PushOf(arena.Buffs(1)).x.ToDouble(), c.defenderPush, 1e-4);
                  EXPECT_NEAR(arena.Buffs(0).Find(BuffType::Pushback)->left.ToDouble(), 0.4, 1e-6);
                  EXPECT_EQ(a.HP(), Fixed::FromInt(100));
                  EXPECT_EQ(b.HP(), Fixed::FromInt(100));
                  EXPECT_EQ(arena.effects.count("impact"), 2) << "each hero draws its own impact line";
                  EXPECT_EQ(arena.effects.count("shake 0.5"), 2);
                  // The colliders are not yet listed as deflected in the update of the clash,
                  // although both heroes have kept their full HP in it.
                  EXPECT_FALSE(a.deflectedColliders.contains(b.meleeCollider));
                  arena.Step(1);
                  EXPECT_TRUE(a.deflectedColliders.contains(b.meleeCollider))
                      << "deflected from the next frame";
                  EXPECT_TRUE(b.deflectedColliders.contains(a.meleeCollider));
              });
    }
}

TEST_F(CollidersTest, TeamMatesSwingsMeetWithoutAClash)
{
    HeroArena arena({.heroes = 2});
    Face(arena, {.attacker = V(-0.8, 0), .defender = V(0.8, 0), .sameTeam = true});
    // IsTeam is called on the class and not on this arena, which was built without teams, so the
    // test turns team play on itself. The positions are those of the clash test, where the same
    // swings do throw the heroes back.
    GamePlay::BattleDefine::IsTeam(true);
    arena.Hero(0).Team = arena.Hero(1).Team = GamePlay::TeamType::Blue;
    arena.Hero(0).Attack();
    arena.Hero(1).Attack();
    arena.Step(1);
    EXPECT_EQ(arena.Buffs(0).Find(BuffType::Pushback), nullptr);
    EXPECT_EQ(arena.effects.count("impact"), 0);
}

TEST_F(CollidersTest, ASwingStopsItsLungeAtAHittableOrFriendlyActorOnly)
{
    struct Case
    {
        const char* name;
        bool sameTeam;
        bool invulnerable;
        bool stopped;
    };
    const Case cases[] = {{"an opponent", false, false, true},
                          {"an invulnerable opponent", false, true, false},
                          {"an invulnerable team-mate", true, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A meleeCastPoint of 0 leaves no wind-up, so the lunge begins at once and a single update
        // shows whether the contact ended it.
        HeroArena arena({.heroes = 2, .teams = true, .propertys = {{PropertyType::meleeCastPoint, 0.0f}}});
        Face(arena, {.attacker = V(-1.2, 0), .defender = V(0.6, 0), .sameTeam = c.sameTeam});
        if (c.invulnerable)
        {
            arena.Buffs(1).AddBuff(BuffType::Invlunerable, Fixed::FromInt(5), nullptr, 0, {});
        }
        arena.Hero(0).Attack();
        arena.Step(1);
        const Fixed left = arena.Hero(0).fsm()->GetState<GamePlay::AttackState>()->lungeTimer;
        // A stopped lunge is recognised by its timer standing at zero. An invulnerable opponent
        // cannot be hit and lets the lunge go on, whereas a team-mate stops it even when
        // invulnerable.
        EXPECT_EQ(left == Fixed::Zero(), c.stopped) << "lunge time left " << left.ToDouble();
    }
}

// A pickup lying on the Collectables layer that counts its collections.
class Orb : public GamePlay::CollisionBehaviour, public GamePlay::ICollectable
{
public:
    int collected = 0;
    void OnCollectabled(GamePlay::Actor&) override { ++collected; }
};

TEST_F(CollidersTest, PickupsAreCollectedFromALastingContactOnly)
{
    HeroArena arena({.heroes = 1});
    auto& world = arena.World();
    Orb orb;
    const auto body = world.Physics().CreateBody({.position = {-6.0f, -6.0f}});
    const auto c = world.Physics().AddCollider(
        body, {.radius = 0.3f, .layer = GamePlay::PlayerWorld::Layers().collectables, .isTrigger = true});
    world.BindBehaviour(c, &orb);
    arena.Place(0, V(-6, -6));
    arena.Step(1);
    EXPECT_EQ(orb.collected, 0) << "the contact begins: nothing is collected";
    arena.Step(1);
    EXPECT_EQ(orb.collected, 1);
    arena.Hero(0).HP(Fixed::Zero());
    arena.Step(1);
    EXPECT_EQ(orb.collected, 1) << "a dead hero collects nothing";
    // The world was given the address of orb, which is destroyed before the arena because it was
    // declared later, so the binding has to be removed first.
    world.UnbindBehaviour(c);
}

TEST_F(CollidersTest, BecomingHittableAgainIsSeenByALastingContactOfTheDamageZone)
{
    // The damage zone's stays are only heard while the hero has just become hittable: the flag set
    // after the contact began must still reach the stay, which clears it.
    struct Case
    {
        const char* name;
        bool zone;
        bool onFloor;
        bool cleared;
    };
    const Case cases[] = {{"a lasting zone", true, false, true},
                          {"a lasting floor", true, true, false},
                          {"no contact", false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeroArena arena({.heroes = 1});
        auto& physics = arena.World().Physics();
        arena.Place(0, V(-6, -6));
        if (c.zone)
        {
            const auto body = physics.CreateBody({.position = {-6.0f, -6.0f}});
            // The two kinds of zone differ only in their layer: a contact on the floor layer does
            // not count as the damage zone and must leave the flag alone.
            physics.AddCollider(body, {.radius = 0.5f,
                                       .layer = c.onFloor ? GamePlay::PlayerWorld::Layers().floor : 0,
                                       .isTrigger = true});
        }
        // Opens the contact while the flag is still down, so that the next step brings a stay and
        // not a new contact.
        arena.Step(1);
        Player& hero = arena.Hero(0);
        hero.justBecomeVulernable(true);
        arena.Step(1);
        EXPECT_EQ(!hero.justBecomeVulernable(), c.cleared);
        // Lowering the flag first gives the second round the same start in each row, since the
        // floor row and the empty row still have it set.
        hero.justBecomeVulernable(false);
        hero.justBecomeVulernable(true);
        arena.Step(1);
        EXPECT_EQ(!hero.justBecomeVulernable(), c.cleared) << "set again";
    }
}

}  // namespace
}  // namespace hero_test
