/*
 * Runs a monster from its table rows to its removal. Init builds the parts, Setup reads the rows
 * and starts the appearance, and Go leads to the behaviour tree, which is started by a chain of
 * timed actions. While it lives, each step turns the seeker's direction into movement and moves
 * the physics body along, and contacts become ability and modifier events. Die stops the pending
 * timed actions, and OnDeath starts a new one that ends in OnEvaporation; that waits for flying
 * projectiles before Dispose. The timed actions share one token, whose replacement cancels those
 * still waiting.
 */
#include "battle/ai/Monster.h"

#include "engine/fixmath/FloatVector2.h"

#include "core/log/BDebug.h"

#include "assets/lookup/ResPathConst.h"

#include "battle/ai/MonsterBattle.h"
#include "battle/ai/MonsterDamageCollider.h"
#include "battle/ai/MonsterServices.h"
#include "battle/entity/AiSwitches.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/CombatParts.h"
#include "battle/entity/IGameobjectHelper.h"
#include "battle/level/CellManager.h"
#include "battle/level/EnvironmentMgr.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerWorld.h"
#include "battle/world/BattleManager.h"
#include "battle/world/FrameActionControl.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"

#include "generated/tables/CfgMgr.h"

#include <cmath>
#include <string>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

// 9.8 as a single-precision float in fixed point.
const Fixed Monster::kGravity = Fixed::FromFloat(9.8f);

namespace
{

dm::engine::scene::Vector3 SceneVector(FloatVector3 v)
{
    return {v.x, v.y, v.z};
}

}  // namespace

// MonsterProperty.

void MonsterProperty::HP(Fixed v)
{
    // The value is stored first, so the bar fills from the new HP.
    Property::HP(v);
    if (m_monster_ != nullptr)
    {
        if (IMonsterHud* bar = m_monster_->hud())
        {
            bar->HpFill();
        }
    }
}

// Builds the property list from the monster's row, scaled by the coefficients of its map row. A
// property (3, 200) with a coefficient (3, 1.5) becomes (3, 300); without a matching coefficient
// it stays (3, 200). Both rows are read from the monster, so they must be set before; without a
// monster row the list is empty.
void MonsterProperty::Init(Monster& monster)
{
    m_monster_ = &monster;
    const MonsterCfg* row = monster.m_tableMonster;
    const MonsterMapCfg* place = monster.m_tableMonsterMap;
    std::vector<FloatVector2> pairs;
    if (row != nullptr && row->properties)
    {
        pairs.reserve(row->properties->size());
        for (const auto& p : *row->properties)
        {
            FloatVector2 copy{p.x, p.y};
            if (place != nullptr && place->propertiesCoefficient)
            {
                for (const auto& c : *place->propertiesCoefficient)
                {
                    // The x values serve as keys and are compared exactly; the first match ends
                    // the search, so a later duplicate has no effect.
                    if (c.x == p.x)
                    {
                        if (c.y != 1.0f)
                        {
                            copy.y = p.y * c.y;
                        }
                        break;
                    }
                }
            }
            pairs.push_back(copy);
        }
    }
    Property::Init(pairs);
    Property::Reset();
}

// Monster.

Monster::Monster() : seeker(std::make_unique<SeekerBase>()), routines_(std::make_shared<int>(0))
{
    children.reserve(4);
    damageBehaviour = std::make_unique<MonsterDamageCollider>();
    damageBehaviour->owner(this);
}

Monster::~Monster()
{
    // The body outlives the monster only inside a world that is going too; stop its callbacks first.
    if (auto* physics = PlayerWorld::Physics(); physics != nullptr && physics->World().IsValid(body))
    {
        physics->World().SetListener(body, nullptr);
    }
}

Monster* MonsterOf(Actor* actor)
{
    // Not every monster-kind actor is a Monster (the local match's stand-ins are not).
    return actor != nullptr && actor->IsMonster() ? static_cast<Monster*>(actor) : nullptr;
}

// The shared pointer keeps the ability alive while the caller works with it, even if the manager
// moves on to another.
std::shared_ptr<IAbilityRunner> Monster::currentAB() const
{
    return abilityMgr_ ? abilityMgr_->current() : nullptr;
}

IMonsterAppear* Monster::_appear() const
{
    return Appearance<IMonsterAppear>();
}

IMonsterHud* Monster::hud()
{
    return GetHud<IMonsterHud>();
}

// Without a table row, before Setup or after Dispose, the monster counts as Little.
MonsterType Monster::monsterType() const
{
    return m_tableMonster != nullptr ? static_cast<MonsterType>(m_tableMonster->monsterType)
                                     : MonsterType::Little;
}

// Sets the drawn scale and both collider radii together. With physicsRadius 0.5 and a value of 2
// the physics radius becomes 1, and the damage collider gets 1 times damageRadiusRate. The base
// radius is multiplied afresh each time, so repeated calls do not pile up.
void Monster::scale(float value)
{
    // NaN, infinity, zero and negative values are ignored and the earlier scale stays.
    if (!std::isfinite(value) || value <= 0.0f)
    {
        return;
    }
    scale_ = value;
    const Fixed drawn = Fixed::FromFloat(value);
    TS_LocalScale({drawn, drawn, drawn});
    const float radius = physicsRadius * value;
    if (auto* physics = PlayerWorld::Physics())
    {
        physics->World().SetRadius(physicsCollider, radius);
        physics->World().SetRadius(damageCollider, radius * damageRadiusRate);
    }
    physicsColliderRadius(Fixed::FromFloat(radius));
}

void Monster::Init()
{
    appearPath = PlayerWorld::ViewPath("MonsterAppear", &ResPathConst::MONSTER_APPEAR);
    Actor::Init();
    // Dispose releases the seeker, so a monster initialised again needs a new one.
    if (!seeker)
    {
        seeker = std::make_unique<SeekerBase>();
    }
    seeker->InitPathSettings(*this);
    auto stats = std::make_unique<MonsterProperty>();
    // Linked already here, so an HP change before MonsterProperty::Init can reach the bar.
    stats->m_monster(this);
    property = std::move(stats);
    abilityMgr_ = IGameobjectHelper::AddBComp<AbilityMgr>(*this);
    modifierMgr_ = IGameobjectHelper::AddBComp<ModifierMgr>(*this);
    CombatParts::AddBuffMgr(*this);
    EnvironmentMgr::AddTo(*this);
    // Joined last, once the parts exist; Dispose leaves again.
    MonsterBattle::Current().Join(*this);
}

// Fills the monster from its rows and starts its appearance. Init must have run, since the
// property object and the managers come from there. If either row is missing, the error is logged
// and the monster gets no model, abilities or appearance.
void Monster::Setup(std::int32_t mapID, std::int32_t group, std::int32_t index, bool go)
{
    m_tableMonsterMap = CfgMgr::GetMonsterMapCfg(mapID);
    if (m_tableMonsterMap == nullptr)
    {
        BDebug::LogError("monster map is null mapID:" + std::to_string(mapID) +
                         ",group:" + std::to_string(group) + ",index:" + std::to_string(index));
        return;
    }
    m_tableMonster = CfgMgr::GetMonsterCfg(m_tableMonsterMap->monsterId);
    if (m_tableMonster == nullptr)
    {
        BDebug::LogError("monster is null id:" + std::to_string(m_tableMonsterMap->monsterId) +
                         ", mapID:" + std::to_string(mapID) + ",group:" + std::to_string(group) +
                         ",index:" + std::to_string(index));
        return;
    }
    brush_group = group;
    brush_group_index = index;
    Team = TeamType::Red;
    guid = World::MonsterControl::guidCounter();
    modelId = mapID;
    // Must be set before scale, which multiplies it into the collider radii.
    physicsRadius = m_tableMonster->physicsRadius;
    scale(m_tableMonsterMap->scaleRate);
    LoadModel(m_tableMonster->resource, true);
    if (auto* stats = dynamic_cast<MonsterProperty*>(property.get()))
    {
        // Needs both table rows, which were found above.
        stats->Init(*this);
    }
    SetupAbility();
    Reset();
    IE_Appear(go);
}

// Binds both managers to this monster before the ability loader runs, so that whatever it applies
// finds an owner: ModifierMgr::Apply ignores calls made without one. A monster without a basic
// skill list loads nothing.
void Monster::SetupAbility()
{
    if (abilityMgr_)
    {
        abilityMgr_->Init(*this);
    }
    if (modifierMgr_)
    {
        modifierMgr_->Init(*this);
    }
    if (m_tableMonster == nullptr || !m_tableMonster->basicSkillList)
    {
        return;
    }
    if (const auto& load = MonsterServices::Current().setupAbilities)
    {
        load(*this);
    }
}

// Runs the action after the given seconds of the world's timer, unless the monster's routines were
// stopped or the monster was destroyed meanwhile. Without a world or its timer control the action
// is dropped.
void Monster::After(float seconds, std::function<void()> action)
{
    World::GameWorld* world = PlayerWorld::World();
    // Held weakly, so that a waiting action does not itself keep the token alive. The token is
    // checked before the action, which may capture this monster, is run.
    const std::weak_ptr<int> alive = routines_;
    auto guarded = [alive, run = std::move(action)]
    {
        if (!alive.expired())
        {
            run();
        }
    };
    if (world == nullptr || !world->timerActionControl)
    {
        return;
    }
    world->RegisterFrame(Fixed::FromFloat(seconds), std::move(guarded));
}

void Monster::StopAllRoutines()
{
    // Dropping the old token expires every action scheduled so far, while the new one lets later
    // After calls work. Die relies on this: it stops the old routines and then schedules the death
    // routine.
    routines_ = std::make_shared<int>(0);
}

// Plays the appearance in two timed stages: hidden underground, then shown with the spawn
// animation. Go follows after kUndergroundSeconds plus kSpawnSeconds; when go is false the monster
// stays as spawned until Go is called from elsewhere.
void Monster::IE_Appear(bool go)
{
    IsVisble(true);
    IMonsterAppear* view = _appear();
    if (view != nullptr)
    {
        view->ShowModel(false);
        view->SetAnimTrigger("Underground");
    }
    After(kUndergroundSeconds,
          [this, go]
          {
              // The view is asked for again, since it may have changed or gone during the wait.
              if (IMonsterAppear* shown = _appear())
              {
                  shown->SetAnimTrigger("Spawn");
                  shown->ShowModel(true);
              }
              After(kSpawnSeconds,
                    [this, go]
                    {
                        if (go)
                        {
                            Go();
                        }
                    });
          });
}

void Monster::Go()
{
    actorState = StateType::None;
    // From here on the damage collider is enabled, until DisableColliders turns it off at death.
    PlayerWorld::SetEnabled(damageCollider, true);
    if (IMonsterHud* bar = hud())
    {
        bar->Show();
    }
    IE_Go();
}

void Monster::IE_Go()
{
    // The waits add up: the tree starts kGoWalkSeconds plus kGoTreeSeconds after Go, with the walk
    // check between them. A death in either wait cancels the rest.
    After(kGoWalkSeconds,
          [this]
          {
              CheckCanWalk();
              After(kGoTreeSeconds, [this] { StartBehaviorTree(); });
          });
}

// Starts the tree named in the monster's row, reusing the tree object if there is one. The order
// matters: the old run is disabled, the asset exchanged and its variable set, and only then is the
// tree enabled.
void Monster::StartBehaviorTree()
{
    if (!behaviorTree)
    {
        behaviorTree = std::make_unique<dm::engine::bt::BehaviorTree>();
        behaviorTree->SetOwner<Monster>(this);
    }
    behaviorTree->DisableBehavior();
    behaviorTree->restartWhenComplete = true;
    std::shared_ptr<const dm::engine::bt::TreeAsset> asset;
    if (m_tableMonster != nullptr)
    {
        asset = MonsterServices::Current().Tree("Designer/" + std::string(m_tableMonster->behaviorTree));
    }
    // A missing asset is passed on as null, so an earlier tree does not stay attached.
    behaviorTree->SetExternalBehavior(asset);
    if (asset)
    {
        // Set before enabling, so the tree's first run already sees this monster's own eyesight.
        behaviorTree->SetVariable("VisualRange", eyesightRadius().ToFloat());
    }
    behaviorTree->EnableBehavior();
}

void Monster::Pause(bool pause)
{
    Actor::Pause(pause);
    if (abilityMgr_)
    {
        if (pause)
        {
            abilityMgr_->Pause();
        }
        else
        {
            abilityMgr_->Resume();
        }
    }
}

void Monster::OnSimulate(Fixed dt)
{
    // A monster feigning death counts as alive here and goes on stepping.
    if (!isAlive())
    {
        return;
    }
    if (seeker)
    {
        // The seeker's direction serves as the movement input for the base step below.
        inputMove = {Fixed::FromFloat(seeker->moveDir.x), Fixed::FromFloat(seeker->moveDir.y)};
    }
    Actor::OnSimulate(dt);
    // Cleared after use, so no input carries over to a later step.
    inputMove = {};
    // Comes after the base step, so the body follows the position that step reached.
    SyncBody();
}

void Monster::SyncBody()
{
    auto* physics = PlayerWorld::Physics();
    if (physics == nullptr || !physics->World().IsValid(body))
    {
        return;
    }
    // The body is always placed with a zero angle, since the monster's facing does not turn its
    // colliders.
    physics->SetTransform(body, TS_Position(), Fixed::Zero());
    // At once: the actors stepped after this one cast against where it stands now.
    physics->World().SyncTransforms();
}

bool Monster::canWalk() const
{
    // A running ability holds the monster in place, whatever the base class would allow.
    if (const auto current = currentAB(); current && current->isRunning())
    {
        return false;
    }
    return Actor::canWalk();
}

Fixed Monster::speedLimit() const
{
    return property ? property->speedLimit() : Fixed::Zero();
}

bool Monster::isAlive() const
{
    // FeignDeath keeps the monster counted as alive even when the base class calls it dead.
    return Actor::isAlive() || HasBuff(BuffType::FeignDeath);
}

void Monster::IsVisble(bool v)
{
    Actor::IsVisble(v);
    if (IMonsterHud* bar = hud())
    {
        if (v)
        {
            bar->Show();
        }
        else
        {
            bar->Hide();
        }
    }
}

void Monster::OnCastStunBuff()
{
    Actor::OnCastStunBuff();
    BattleExtension::SetAnimBool(*this, "IsStunned", true);
    // The stun breaks the current ability, unless its behaviour flags hold CANT_BREAK.
    if (const auto current = currentAB();
        current && !AbilityBehavior::Has(current->Behavior(), AbilityBehavior::CANT_BREAK))
    {
        current->Break();
    }
}

void Monster::OnEndStunBuff()
{
    Actor::OnEndStunBuff();
    BattleExtension::SetAnimBool(*this, "IsStunned", false);
}

void Monster::BreakBehavior()
{
    Actor::BreakBehavior();
    // The movement and jump flags are cleared along with the ability, so neither outlasts the
    // break.
    IsMovementing(false);
    IsJumping(false);
    if (abilityMgr_)
    {
        abilityMgr_->BreakCurr();
    }
}

// Targeting, paths and casting.

bool Monster::CanCast(const IAbilityRunner& ab) const
{
    return abilityMgr_ && abilityMgr_->CanCast(ab);
}

std::shared_ptr<IAbilityRunner> Monster::GetAbility(std::string_view ab_name) const
{
    return abilityMgr_ ? abilityMgr_->GetAbility(ab_name) : nullptr;
}

bool Monster::Cast(const std::shared_ptr<IAbilityRunner>& ab, const AbilityTarget& targetWrapper)
{
    // With monster attacks switched off the cast reports success without doing anything, so the
    // caller does not see a failure.
    if (!AiSwitches::Current().aiAttack)
    {
        return true;
    }
    return abilityMgr_ && abilityMgr_->Cast(ab, targetWrapper);
}

void Monster::SetTraget(Actor& trans)
{
    target_ = &trans;
    // The position goes first and the entity after it, so the entity is the last target the seeker
    // is given.
    SetTraget(trans.position());
    if (seeker)
    {
        seeker->SetTraget(static_cast<Entity&>(trans));
    }
}

// Aims at a fixed point. The actor in target_ is left as it was.
void Monster::SetTraget(Vec3 pos)
{
    target_position_ = pos;
    if (seeker)
    {
        seeker->SetTraget(SceneVector(pos));
    }
}

void Monster::CreatePath()
{
    if (seeker)
    {
        seeker->CreatePath();
    }
}

void Monster::MoveOnPath(PathEndDelegate onEndReached)
{
    if (seeker)
    {
        seeker->MoveOnPath(onEndReached);
    }
}

void Monster::StopMove()
{
    if (seeker)
    {
        seeker->StopMove();
    }
}

// Hits, death and removal.

bool Monster::BeHit(DamegeSource source, const DamageData& damage, std::int64_t attackerId)
{
    const bool hurt = Actor::BeHit(source, damage, attackerId);
    // Abilities hear of the hit only when the base class reports that it hurt.
    if (hurt && abilityMgr_)
    {
        abilityMgr_->TriggerOwnerEvent(MonsterAbilityEvent::OnOwnerTakeDamage, AbilityTarget::None());
    }
    return hurt;
}

// Ends the fight for this monster: it leaves the actor layer, loses its buffs, and its modifiers
// and abilities are told before the base class handles the death. A kill by a player is then
// counted and reported.
void Monster::Die(DamegeSource deathType, std::int64_t attacker)
{
    actorState = StateType::None;
    PlayerWorld::SetLayer(physicsCollider, PlayerWorld::Layers().actorInsides);
    velocity = {};
    if (buffComp != nullptr)
    {
        buffComp->ClearBuffs();
    }
    if (modifierMgr_)
    {
        modifierMgr_->OnOwnerDead();
    }
    if (abilityMgr_)
    {
        abilityMgr_->OnOwerDead();
    }
    Actor::Die(deathType, attacker);
    DisableColliders();
    if (IMonsterHud* bar = hud())
    {
        bar->HideBar(0.0f);
    }
    // Cancels an appearance or start still waiting, so a monster killed while spawning does not
    // start its tree afterwards. It must come before OnDeath, whose own timed routine would
    // otherwise be cancelled too.
    StopAllRoutines();
    // An attacker that is not a player gives null here, and the kill is neither counted nor
    // reported.
    if (auto* killer = dynamic_cast<Player*>(BattleUtil::GetPlayer(attacker)))
    {
        if (killer->matchRecord)
        {
            if (const auto record = killer->matchRecord->GetCurScore())
            {
                record->killNumber(record->killNumber() + 1);
            }
        }
        if (IMonsterAnalytics* analytics = MonsterServices::Current().analytics)
        {
            analytics->KillEvent(*killer, *this, deathType);
        }
    }
    // With FeignDeath the death stops at this point: the tree keeps running, the children stay and
    // no death message is sent.
    if (!HasBuff(BuffType::FeignDeath))
    {
        OnDeath();
    }
}

void Monster::OnDeath()
{
    Actor::OnDeath();
    if (behaviorTree)
    {
        behaviorTree->DisableBehavior();
    }
    children.clear();
    IE_Die();
    if (buffComp != nullptr)
    {
        buffComp->ClearBuffs();
    }
    // Sent while the table rows are still set, so listeners can read them; Dispose clears them
    // later.
    BattleBus::Current().Send<Actor*>(BattleConst::MONSTER_DEATH, this);
}

void Monster::IE_Die()
{
    if (mAppear() != nullptr)
    {
        mAppear()->SetAnimTrigger("Die");
    }
    After(kDeathBurstSeconds,
          [this]
          {
              if (IMonsterAppear* view = _appear())
              {
                  view->PlayBurst();
                  view->ShowModel(false);
              }
              active(false);
              // Must be set before OnEvaporation, which returns at once without it.
              deathRoutineRan_ = true;
              OnEvaporation();
          });
}

void Monster::OnEvaporation()
{
    // Only the death routine starts the removal: the end of a projectile before it (a shot landing in
    // the first two seconds after the death) leaves the monster to its routine.
    if (evaporated_ || !enable || !deathRoutineRan_)
    {
        return;
    }
    if (!projectiles.empty())
    {
        // Its projectiles still fly: the removal completes when the last one has landed.
        if (!evaporationPending_)
        {
            // The flag makes the monster ask for the wait only once, however often this is called
            // while projectiles fly.
            evaporationPending_ = true;
            MonsterBattle::Current().AwaitLanding(*this);
        }
        return;
    }
    // Set before the removal, so a call coming back in from RemoveMonster or Dispose returns at
    // once.
    evaporated_ = true;
    evaporationPending_ = false;
    if (World::GameWorld* world = PlayerWorld::World(); world != nullptr && world->monsterControl)
    {
        world->monsterControl->RemoveMonster(this);
    }
    Dispose();
}

// Finishes a removal that was waiting for projectiles and tells whether it is done. With two in
// flight it answers false, with one left false again, and with none it removes the monster and
// answers true. A monster that never waited also gets false.
bool Monster::CompletePendingEvaporation()
{
    if (!evaporationPending_ || !projectiles.empty())
    {
        return false;
    }
    OnEvaporation();
    return evaporated_;
}

void Monster::DisableColliders()
{
    Actor::DisableColliders();
    PlayerWorld::SetEnabled(damageCollider, false);
}

void Monster::Dispose()
{
    // A monster already switched off is not torn down a second time.
    if (!enable)
    {
        return;
    }
    // Expires the waiting actions, which hold a plain pointer to this monster.
    StopAllRoutines();
    MonsterBattle::Current().Leave(*this);
    m_tableMonster = nullptr;
    m_tableMonsterMap = nullptr;
    brush_group = 0;
    brush_group_index = 0;
    dash_colliders.clear();
    collisionsStay.clear();
    target_ = nullptr;
    target_position_ = {};
    children.clear();
    if (seeker)
    {
        seeker->Clearup();
        seeker.reset();
    }
    if (behaviorTree)
    {
        behaviorTree->SetExternalBehavior(nullptr);
        behaviorTree->DisableBehavior();
    }
    projectiles.clear();
    evaporationPending_ = false;
    if (World::GameWorld* world = PlayerWorld::World())
    {
        // Unbound while the collider handles are still set; they are blanked further down.
        world->UnbindBehaviour(physicsCollider);
        world->UnbindBehaviour(damageCollider);
    }
    if (CellManager* cells = BattleContext::Current().FindSlot<CellManager>())
    {
        // The cells may hold this monster as an owner, so they must drop it before it goes.
        cells->ForgetOwner(this);
    }
    if (auto* physics = PlayerWorld::Physics(); physics != nullptr && physics->World().IsValid(body))
    {
        // The listener goes before the body, so destroying the body cannot call back into a
        // half-cleared monster.
        physics->World().SetListener(body, nullptr);
        physics->World().DestroyBody(body);
    }
    // With the handle blanked, the destructor finds no valid body and leaves the physics alone.
    body = {};
    physicsCollider = {};
    damageCollider = {};
    Actor::Dispose();
    // The managers are released after the base class has disposed, so they still exist while it
    // does its work.
    modifierMgr_.reset();
    abilityMgr_.reset();
}

void Monster::FoldState(StateHasher& hasher) const
{
    Actor::FoldState(hasher);
    hasher.Fold(brush_group);
    hasher.Fold(brush_group_index);
    hasher.Fold(IsJumping());
    hasher.Fold(IsMovementing());
    // The base answer is folded, not the override; the ability that the override looks at comes in
    // with the ability manager below.
    hasher.Fold(Actor::canWalk());
    hasher.Fold(movement_timer);
    hasher.Fold(movement_duration);
    hasher.Fold(movement_direction);
    // The guid stands for the target, since a pointer's value would differ from run to run; no
    // target folds as 0.
    hasher.Fold(target_ != nullptr ? target_->guid : std::int64_t{0});
    hasher.Fold(evaporationPending_);
    if (abilityMgr_)
    {
        abilityMgr_->FoldState(hasher);
    }
    if (modifierMgr_)
    {
        modifierMgr_->FoldState(hasher);
    }
}

// Contacts.

bool Monster::OnActorLayer(ColliderHandle collider) const
{
    return PlayerWorld::LayerOf(collider) == PlayerWorld::Layers().actor;
}

Actor* Monster::ActorOfCollider(ColliderHandle collider) const
{
    return PlayerWorld::ActorOf(collider);
}

// Reports a living actor's entry once to the current ability and the modifiers. The collider is
// then remembered, so further entries are ignored until it exits.
void Monster::OnTriggerEnter2D(ColliderHandle other)
{
    if (!OnActorLayer(other) || collisionsStay.contains(other))
    {
        return;
    }
    Actor* actor = ActorOfCollider(other);
    // Returns before the collider is remembered, so one refused here can still count at a later
    // entry.
    if (actor == nullptr || actor == this || !actor->isAlive())
    {
        return;
    }
    const AbilityTarget hitTarget = AbilityTarget::Unit(*actor);
    if (const auto current = currentAB())
    {
        current->TriggerEvent(MonsterAbilityEvent::OnPhysicsHit, hitTarget);
    }
    if (modifierMgr_)
    {
        modifierMgr_->TriggerOwnerEvent(MonsterAbilityEvent::OnPhysicsHit, hitTarget);
    }
    collisionsStay.insert(other);
}

// During a dash, reports each actor collider touched once, as long as it stays in dash_colliders.
// It is remembered even when no ability is there to hear it.
void Monster::OnTriggerStay2D(ColliderHandle other)
{
    if (!IsDashing() || dash_colliders.contains(other) || !OnActorLayer(other))
    {
        return;
    }
    Actor* actor = ActorOfCollider(other);
    if (actor == nullptr || actor == this)
    {
        return;
    }
    if (const auto current = currentAB())
    {
        current->TriggerEvent(MonsterAbilityEvent::OnDashPhysicsHit, AbilityTarget::Unit(*actor));
    }
    dash_colliders.insert(other);
}

void Monster::OnTriggerExit2D(ColliderHandle other)
{
    // Forgetting the collider lets its next entry count as a new hit.
    collisionsStay.erase(other);
}

// The damage collider hears only entries: it keeps no stay or exit of its own.
void Monster::OnTriggerEnter(const dm::engine::physics::ContactEvent& event)
{
    // The damage behaviour is handed over only when the contact is on the damage collider; for
    // another collider it is null.
    DispatchContact(event, event.self == damageCollider ? damageBehaviour.get() : nullptr,
                    &CollisionBehaviour::OnTriggerEnter2D);
}

void Monster::OnTriggerStay(const dm::engine::physics::ContactEvent& event)
{
    DispatchContact(event, nullptr, &CollisionBehaviour::OnTriggerStay2D);
}

void Monster::OnTriggerExit(const dm::engine::physics::ContactEvent& event)
{
    DispatchContact(event, nullptr, &CollisionBehaviour::OnTriggerExit2D);
}

}  // namespace GamePlay
