/*
 * Implements the powerups that answer a hero's hits, kills, disc pickups and breakthroughs with
 * debuffs, area effects, healing or energy. They share one path: Initialize subscribes Trigger to
 * an event name, RecordProperty copies the row's numbers into fields by position, and Trigger
 * filters the event, applies the effect and reports it with SendTriggerEvent. Where a chance is
 * involved it is drawn from the battle's random source. KillMoveFaster also keeps a countdown
 * between events, which OnSimulate runs down to end its bonus. The function at the end registers
 * the classes.
 */
#include "battle/combat/powerups/HitKillPowerups.h"

#include "core/util/Chance.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/CombatServices.h"
#include "battle/combat/DamageExt.h"
#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/combat/powerups/SkillEffect.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/IHeroCombat.h"

#include <string>

namespace GamePlay::Powerup
{

using Fixed = Powerup::Fixed;

namespace
{

// The argument is a percentage, so 25 means one time in four. Using the battle's random source
// ties the outcome to the order of draws, so moving a call can change later results.
bool Draw(Fixed percent)
{
    return Chance::PercentageTrue(percent, BattleContext::Current().Random());
}

void Heal(Actor& actor, Fixed ratio)
{
    SkillEffect::ReturnRatioHP(actor, ratio);
}

// The heal of ratio × the actor's throw damage, at most what it is missing.
void HealByThrow(Actor& actor, Fixed ratio, bool notify, Powerup& from)
{
    // With a throw damage of 200 and a ratio of 0.1 the heal is 20, but an actor missing only 12
    // gets 12. At full health the result is zero, and neither the heal nor the event happens.
    const Fixed heal =
        Min(ratio * CombatMath::Stat(actor, &Property::throwDamage), actor.HpLimit() - actor.HP());
    if (heal > Fixed::Zero())
    {
        DamageExt::ReturnBlood(&actor, heal, 0);
        if (notify)
        {
            from.SendTriggerEvent();
        }
    }
}

}  // namespace

void Weak::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&Weak::Trigger>("AbilityTriggerType.OnHit");
}

void Weak::RecordProperty()
{
    Powerup::RecordProperty();
    probability = Field(0);
    duration = Field(1);
    overlay = Field(2);
    weakdegree = Field(3);
}

void Weak::Trigger(EEventData* data)
{
    // Drawn before the hit is examined, so a hit that turns out unsuitable has already used its
    // draw. Stun and SlowDown keep the same order.
    if (!Draw(probability))
    {
        return;
    }
    const HitRecord hit = SerializableHit(data);
    if (hit.actor == nullptr || !hit.actor->isAlive() || !hit.DiscOrMelee())
    {
        return;
    }
    int n = 1;
    if (const IBuff* held = BattleExtension::GetBuff(*hit.actor, BuffType::Weak))
    {
        // The limit is tested only against a buff already held, so the first stack lands whatever
        // the limit is. At the limit the method leaves early: the buff is not added again and no
        // event is sent.
        if (!(Fixed::FromInt(held->currentOverlay()) < overlay))
        {
            return;
        }
        n = held->currentOverlay() + 1;
    }
    // The strength passed is the total for all stacks, not the increment: with 2 stacks held, a
    // limit of 3 and a weakdegree of 0.1, n is 3 and the value 0.3.
    BattleExtension::AddBuff(*hit.actor, BuffType::Weak, duration, m_player, Fixed::FromInt(n) * weakdegree);
    SendTriggerEvent();
}

void Stun::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&Stun::Trigger>("AbilityTriggerType.OnHit");
}

void Stun::RecordProperty()
{
    Powerup::RecordProperty();
    stunProbability = Field(0);
    stunDuration = Field(1);
}

void Stun::Trigger(EEventData* data)
{
    if (!Draw(stunProbability))
    {
        return;
    }
    const HitRecord hit = SerializableHit(data);
    // A target that is already stunned is left alone, so repeated hits do not add a second stun or
    // restart the first from here.
    if (hit.actor == nullptr || !hit.actor->isAlive() || !hit.DiscOrMelee() ||
        hit.actor->HasBuff(BuffType::Stun))
    {
        return;
    }
    // The event is sent only if a buff really came back from AddBuff.
    if (BattleExtension::AddBuff(*hit.actor, BuffType::Stun, stunDuration, m_player, 0, BuffParam{}) !=
        nullptr)
    {
        SendTriggerEvent();
    }
}

void SlowDown::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&SlowDown::Trigger>("AbilityTriggerType.OnHit");
}

void SlowDown::RecordProperty()
{
    Powerup::RecordProperty();
    slowDownProbability = Field(0);
    slowDownDuration = Field(1);
    slowDownRate = Field(2);
}

void SlowDown::Trigger(EEventData* data)
{
    if (!Draw(slowDownProbability))
    {
        return;
    }
    const HitRecord hit = SerializableHit(data);
    if (hit.actor == nullptr || !hit.DiscOrMelee())
    {
        return;
    }
    // The sign is forced, so a row may hold 0.3 or -0.3 and either one slows by 0.3.
    BattleExtension::AddBuff(*hit.actor, BuffType::MoveRate, slowDownDuration, m_player, -Abs(slowDownRate));
    SendTriggerEvent();
}

void LossSP::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&LossSP::Trigger>("AbilityTriggerType.OnHit");
}

void LossSP::RecordProperty()
{
    Powerup::RecordProperty();
    spLoss = Field(0);
}

void LossSP::Trigger(EEventData* data)
{
    const HitRecord hit = SerializableHit(data);
    if (hit.actor == nullptr || !hit.DiscOrMelee())
    {
        return;
    }
    // Takes no more than the target has, so the subtraction cannot go below zero: a loss of 30
    // against 12 SP removes 12.
    const Fixed v = Min(spLoss, hit.actor->SP());
    hit.actor->SP(hit.actor->SP() - v);
    // The alert needs both the hero interface and the Hero kind; other targets lose SP without a
    // message.
    if (auto* hero = dynamic_cast<IHeroCombat*>(hit.actor);
        hero != nullptr && hit.actor->Kind() == ActorKind::Hero)
    {
        // Rounded up for display only: a loss of 2.5 reads "SP -3" while 2.5 is what was
        // subtracted.
        hero->ShowAlertHUD("SP -" + std::to_string(Ceiling(v).ToInt()));
    }
    SendTriggerEvent();
}

void CriticalReturnHP::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&CriticalReturnHP::Trigger>("AbilityTriggerType.OnHit");
}

void CriticalReturnHP::RecordProperty()
{
    Powerup::RecordProperty();
    ratio = Field(0);
}

void CriticalReturnHP::Trigger(EEventData* data)
{
    // Only the damage type matters here; the struck actor is not examined, because the heal goes
    // to the powerup's own hero.
    if (SerializableHit(data).type != DamageType::CritDamage)
    {
        return;
    }
    Heal(*m_player, ratio);
    SendTriggerEvent();
}

void MeleeRuturnUlimateSP::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&MeleeRuturnUlimateSP::Trigger>("AbilityTriggerType.OnHit");
}

void MeleeRuturnUlimateSP::RecordProperty()
{
    Powerup::RecordProperty();
    returnSP = Field(0);
}

void MeleeRuturnUlimateSP::Trigger(EEventData* data)
{
    if (SerializableHit(data).source != DamegeSource::melee)
    {
        return;
    }
    // Adds a flat amount from the row, whereas KillReturnUSP passes a ratio.
    m_player->ultimateSP(m_player->ultimateSP() + returnSP);
    SendTriggerEvent();
}

void RecoverAOE::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&RecoverAOE::Trigger>("AbilityTriggerType.OnHit");
}

void RecoverAOE::RecordProperty()
{
    Powerup::RecordProperty();
    AOERadius = Field(0);
    // The heal is the row's second number (the first is the radius).
    RecoverValue = Field(1);
}

void RecoverAOE::Trigger(EEventData* data)
{
    const HitRecord hit = SerializableHit(data);
    if (!hit.DiscOrMelee() || hit.actor == nullptr)
    {
        return;
    }
    const std::int64_t caster = m_player->guid;
    // Each ally found gets the same flat RecoverValue, with the hero's guid passed along as the
    // caster. HealByThrow passes 0 in that place.
    SkillEffect::CircleTeammate(*m_player, AOERadius,
                                [this, caster](Actor& ally)
                                { DamageExt::ReturnBlood(&ally, RecoverValue, caster); });
    SkillEffect::PlayCirclePFXScale(PFXType::RecoverAOE, hit.actor->position(), AOERadius.ToFloat(),
                                    6.66667f);
    SendTriggerEvent();
}

void KillBomb::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&KillBomb::Trigger>("AbilityTriggerType.OnKill");
}

void KillBomb::RecordProperty()
{
    Powerup::RecordProperty();
    probability = Field(0);
    radius = Field(1);
    ratio = Field(2);
}

void KillBomb::Trigger(EEventData* data)
{
    const HitRecord hit = SerializableHit(data);
    // The victim is needed for its position, the centre of both the visual and the blast; without
    // one nothing happens and no event is sent.
    if (hit.actor == nullptr)
    {
        return;
    }
    if (Draw(probability))
    {
        SkillEffect::PlayCirclePFXScale(PFXType::Effect_Monster_Die, hit.actor->position(), radius.ToFloat(),
                                        3.0f);
        // Scales with the hero's throw damage at the time of the kill: a ratio of 0.5 and a throw
        // damage of 200 give 100 to those caught. The blast carries the source none, so it does
        // not pass as melee in MeleeRuturnUlimateSP.
        const Fixed damage = ratio * Stat(&Property::throwDamage);
        SkillEffect::CircleDamage(*m_player, hit.actor->TS_Position(), radius, damage,
                                  DamageType::DefaultDamage, DamegeSource::none);
    }
    // Outside the draw's branch: a kill with a victim sends the event even when the chance failed.
    // KillSlowDown does likewise.
    SendTriggerEvent();
}

void KillSlowDown::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&KillSlowDown::Trigger>("AbilityTriggerType.OnKill");
}

void KillSlowDown::RecordProperty()
{
    Powerup::RecordProperty();
    probability = Field(0);
    radius = Field(1);
    sd_duration = Field(2);
    sd_ratio = Field(3);
}

void KillSlowDown::Trigger(EEventData* data)
{
    const HitRecord hit = SerializableHit(data);
    if (hit.actor == nullptr)
    {
        return;
    }
    if (Draw(probability))
    {
        SkillEffect::PlayCirclePFXScale(PFXType::Effect_Monster_Die_Snow, hit.actor->position(),
                                        radius.ToFloat(), 3.0f);
        // The circle is centred on the victim, but m_player is passed as the origin of each slow.
        // As in SlowDown, the sign of the ratio in the row makes no difference.
        SkillEffect::CircleCanHitEnemy(
            *m_player, hit.actor->TS_Position(), radius,
            [this](Actor& enemy)
            { BattleExtension::AddBuff(enemy, BuffType::MoveRate, sd_duration, m_player, -Abs(sd_ratio)); });
    }
    SendTriggerEvent();
}

void KillMoveFaster::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    // Starts at zero so that the first kill can grant the bonus at once.
    cd = Fixed::Zero();
    Listen<&KillMoveFaster::Trigger>("AbilityTriggerType.OnKill");
}

void KillMoveFaster::RecordProperty()
{
    Powerup::RecordProperty();
    buffDuration = Field(0);
    moveSpeedRate = Field(1);
    tierLimit = Field(2);
}

void KillMoveFaster::Trigger(EEventData*)
{
    // While the bonus runs, further kills are ignored: they neither extend nor stack it, and they
    // send no event.
    if (cd > Fixed::Zero())
    {
        return;
    }
    // cd holds the time the bonus has left. This relies on a buffDuration above zero, since
    // OnSimulate removes the bonus only as cd falls from a positive value to zero.
    cd = buffDuration;
    SetSkillProRatio(PropertyType::walkSpeed, moveSpeedRate);
    SendTriggerEvent();
}

void KillMoveFaster::OnSimulate(Fixed dt)
{
    Powerup::OnSimulate(dt);
    if (cd > Fixed::Zero())
    {
        // Clamped at zero, so the last step may overshoot: with 0.1 left and a dt of 0.25, cd
        // becomes 0 and the bonus ends in this step. The outer test then keeps the removal from
        // repeating until another kill sets cd.
        cd = Max(Fixed::Zero(), cd - dt);
        if (cd <= Fixed::Zero())
        {
            RevemoPropertys();
        }
    }
}

void KillReturnHP::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&KillReturnHP::Trigger>("AbilityTriggerType.OnKill");
}

void KillReturnHP::RecordProperty()
{
    Powerup::RecordProperty();
    ratio = Field(0);
}

void KillReturnHP::Trigger(EEventData*)
{
    Heal(*m_player, ratio);
    SendTriggerEvent();
}

void KillReturnUSP::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&KillReturnUSP::Trigger>("AbilityTriggerType.OnKill");
}

void KillReturnUSP::RecordProperty()
{
    Powerup::RecordProperty();
    ratio = Field(0);
}

void KillReturnUSP::Trigger(EEventData*)
{
    SkillEffect::RuntrnRatioUSP(*m_player, ratio);
    SendTriggerEvent();
}

void OverExcited::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&OverExcited::Trigger>("AbilityTriggerType.OnPickupDisc");
}

void OverExcited::RecordProperty()
{
    Powerup::RecordProperty();
    healHitRatio = Field(0);
}

void OverExcited::Trigger(EEventData*)
{
    HealByThrow(*m_player, healHitRatio, true, *this);
}

void OverExcited::RecoveryForFriend(Actor& teammate)
{
    // Uses the teammate's own throw damage and missing health with this powerup's ratio. The false
    // keeps a friend's heal from sending the trigger event that the hero's own pickup sends.
    HealByThrow(teammate, healHitRatio, false, *this);
}

void BreakthroughReturnHP::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&BreakthroughReturnHP::Trigger>("AbilityTriggerType.OnBreakthrough");
}

void BreakthroughReturnHP::RecordProperty()
{
    Powerup::RecordProperty();
    ratio = Field(0);
}

void BreakthroughReturnHP::Trigger(EEventData*)
{
    Heal(*m_player, ratio);
    SendTriggerEvent();
}

}  // namespace GamePlay::Powerup

namespace GamePlay
{

void AddHitKillPowerups(std::vector<PowerupClass>& into)
{
    using namespace Powerup;
    // The first number in each entry equals the count of fields that class reads in
    // RecordProperty, 4 for Weak with Field(0) to Field(3). Adding or dropping a field means
    // changing both places.
    into.push_back(MakeClass<Weak>("Weak", {4, {1, 2}}));
    into.push_back(MakeClass<Stun>("Stun", {2, {1}}));
    into.push_back(MakeClass<SlowDown>("SlowDown", {3, {1}}));
    into.push_back(MakeClass<LossSP>("LossSP", {1, {0}}));
    into.push_back(MakeClass<CriticalReturnHP>("CriticalReturnHP", {1}));
    into.push_back(MakeClass<MeleeRuturnUlimateSP>("MeleeRuturnUlimateSP", {1}));
    into.push_back(MakeClass<RecoverAOE>("RecoverAOE", {2, {0}}));
    into.push_back(MakeClass<KillBomb>("KillBomb", {3, {1}}));
    into.push_back(MakeClass<KillSlowDown>("KillSlowDown", {4, {1, 2}}));
    into.push_back(MakeClass<KillMoveFaster>("KillMoveFaster", {3, {0}}));
    into.push_back(MakeClass<KillReturnHP>("KillReturnHP", {1}));
    into.push_back(MakeClass<KillReturnUSP>("KillReturnUSP", {1}));
    into.push_back(MakeClass<OverExcited>("OverExcited", {1}));
    into.push_back(MakeClass<BreakthroughReturnHP>("BreakthroughReturnHP", {1}));
}

}  // namespace GamePlay
