/*
 * Builds a hero from its components and carries it through each logic step. Init creates the
 * parts, Setup applies the static data and sizes the colliders, Reset and Go prepare and release
 * the hero for play, and Dispose detaches it from the world. Within a step the input frame becomes
 * inputMove, inputMove selects the state, and the state updates before the base actor simulates.
 * SyncBody then copies the fixed-point position and rotation to the physics body, so colliders
 * follow the simulated hero.
 */
#include "battle/player/Player.h"

#include "engine/fixmath/FixedMath.h"
#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FixedVector3.h"
#include "engine/fixmath/FloatMath.h"
#include "engine/scene/Transform.h"

#include "assets/lookup/ResPathConst.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/CombatParts.h"
#include "battle/level/CellManager.h"
#include "battle/level/EnvironmentMgr.h"
#include "battle/level/LevelObjects.h"
#include "battle/level/OutBoundsMgr.h"
#include "battle/player/AttackState.h"
#include "battle/player/DashState.h"
#include "battle/player/DeadState.h"
#include "battle/player/IdleState.h"
#include "battle/player/InputMgr.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/MeleeCollider.h"
#include "battle/player/MoveState.h"
#include "battle/player/PlayerColliders.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/RestoreMgr.h"
#include "battle/player/ResurgenceMgr.h"
#include "battle/player/StaticDataMgr.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedQuaternion;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FixedVector3;

namespace
{

constexpr int kStartSound = 37;
// Multiplying degrees by this gives radians: 180 becomes about 3.14159.
constexpr float kDegreesPerRadian = 0.017453292f;

}  // namespace

/// What the hero's statistics record asks of its hero, kept apart from the actor's own members of
/// the same names.
class Player::PropertyOwner : public IPropertyOwner
{
public:
    explicit PropertyOwner(Player& hero) : hero_(hero) {}
    Entity& OwnerEntity() override { return hero_; }
    void RefreshHpHUD() override { hero_.RefreshHpHUD(); }
    void RefreshSpHUD() override { hero_.RefreshSpHUD(); }
    // The qualified name calls Actor's version directly, past anything of the same name in Player.
    bool HasBuff(BuffType type) const override { return hero_.Actor::HasBuff(type); }
    Fixed RageBuff_InterceptFactor() const override { return hero_.RageBuff_InterceptFactor; }
    Fixed RageBuff_SlopeFactor() const override { return hero_.RageBuff_SlopeFactor; }
    Fixed skill_jumpDamageUpRatio() const override { return hero_.skill_jumpDamageUpRatio; }
    const std::map<int, float>& BasePropertys() const override
    {
        // The method returns a reference, so the empty fallback has to outlive the call; a local
        // map would leave it dangling.
        static const std::map<int, float> kNone;
        return hero_.staticMgr ? hero_.staticMgr->propertys() : kNone;
    }

private:
    Player& hero_;
};

// The collider behaviours are created with the hero and owned by it, so the raw back pointers set
// below stay valid for as long as the behaviours exist. The property owner merely stores its
// reference here, which is allowed while the hero is still under construction.
Player::Player()
    : damageBehaviour(std::make_unique<DamageCollider>()),
      meleeBehaviour(std::make_unique<MeleeCollider>()),
      pickupBehaviour(std::make_unique<PickupCollider>()),
      insidesBehaviour(std::make_unique<InsidesCollider>()),
      deadBehaviour(std::make_unique<DeadCollider>()),
      propertyOwner_(std::make_unique<PropertyOwner>(*this))
{
    heroParts = this;
    for (PlayerCollider* part : {static_cast<PlayerCollider*>(damageBehaviour.get()),
                                 static_cast<PlayerCollider*>(meleeBehaviour.get()),
                                 static_cast<PlayerCollider*>(pickupBehaviour.get()),
                                 static_cast<PlayerCollider*>(insidesBehaviour.get()),
                                 static_cast<PlayerCollider*>(deadBehaviour.get())})
    {
        part->m_player = this;
    }
}

Player::~Player()
{
    // The body outlives the hero only inside a world that is going too; stop its callbacks first.
    if (auto* physics = PlayerWorld::Physics(); physics != nullptr && physics->World().IsValid(body))
    {
        physics->World().SetListener(body, nullptr);
    }
}

// Life cycle.

void Player::Init()
{
    property = std::make_unique<PlayerProperty>();
    IGameobjectHelper::AddBComp<OutBoundsMgr>(*this);
    restoreMgr = AddPlayerComp<RestoreMgr>(*this);
    resurgenceMgr = AddPlayerComp<ResurgenceMgr>(*this);
    saveFriendMgr = AddPlayerComp<SaveFriendMgr>(*this);
    matchRecord = AddPlayerComp<MatchRecordMgr>(*this);
    staticMgr = AddPlayerComp<StaticDataMgr>(*this);
    CombatParts::AddSkillMgr(*this);
    playerInput = AddPlayerComp<InputMgr>(*this);
    CombatParts::AddBuffMgr(*this);
    appearPath = PlayerWorld::ViewPath("Player", &ResPathConst::PLAYER_PREFAB);
    Actor::Init();
    // The state machine has to exist once Actor::Init returns. The states are prepared here,
    // before Go or SwitchState asks for one of them.
    fsm()->Prepare<IdleState, MoveState, AttackState, DashState, DeadState>();
    EnvironmentMgr::AddTo(*this);
}

void Player::Setup(std::shared_ptr<PlayerStaticData> data)
{
    // Without data nothing changes, and the hero keeps its earlier identity and sizes.
    if (!data)
    {
        return;
    }
    guid = data->PlayerID;
    Team = static_cast<TeamType>(data->Team);
    if (staticMgr)
    {
        // Comes before the property set-up, because the property's owner answers BasePropertys
        // from this component.
        staticMgr->Setup(data);
    }
    modelId = data->CharacterModeID;
    if (PlayerProperty* p = mproperty())
    {
        p->Setup(propertyOwner_.get());
    }
    if (skillMrg != nullptr)
    {
        skillMrg->Setup();
    }
    SetupAppear();
    const Fixed scale = property ? property->modelScale() : Fixed::One();
    // A zero or negative scale would collapse or invert the collider radii, so it falls back to 1.
    // With a scale of 1.2, a configured damage radius of 0.5 becomes 0.6.
    localScale_ = scale > Fixed::Zero() ? scale : Fixed::One();
    TS_LocalScale({localScale_, localScale_, localScale_});
    damageColliderRadius(Fixed::FromFloat(colliderSizes.damageRadius) * localScale_);
    physicsColliderRadius(Fixed::FromFloat(colliderSizes.physicsRadius) * localScale_);
    if (auto* physics = PlayerWorld::Physics())
    {
        auto& world = physics->World();
        world.SetRadius(physicsCollider, physicsColliderRadius().ToFloat());
        world.SetRadius(damageCollider, damageColliderRadius().ToFloat());
        world.SetRadius(pickupCollider, colliderSizes.pickupRadius * localScale_.ToFloat());
        world.SetRadius(insidesCollider, colliderSizes.insidesRadius * localScale_.ToFloat());
    }
    if (property)
    {
        // Must follow the assignment of localScale_, which the outline points are multiplied by.
        SetMeleeRadius(property->meleeAngle().ToFloat(), property->meleeRadius().ToFloat());
    }
}

void Player::SetupAppear()
{
    IPlayerAppear* view = appearance();
    if (view == nullptr)
    {
        return;
    }
    view->Setup(staticMgr ? staticMgr->cfg : nullptr);
    view->SetMeleeDiscs(1);
    const float clip = view->GetAnimClipLengthByName("Throw");
    // The hold lasts as long as the throw animation; a missing or empty clip reports no positive
    // length and gets the default.
    throwing.holdSeconds = clip > 0.0f ? clip : kDefaultThrowHold;
}

void Player::SetMeleeRadius(float angle, float radius)
{
    // This count includes the hero's centre, which leaves n − 1 points for the arc.
    const int n = colliderSizes.meleeOutlinePoints;
    // Two points would divide the arc by zero: keep the outline as it is.
    if (n < 3 || !std::isfinite(angle) || !std::isfinite(radius))
    {
        return;
    }
    auto* physics = PlayerWorld::Physics();
    if (physics == nullptr || !physics->World().IsValid(meleeCollider))
    {
        return;
    }
    const float a = angle * kDegreesPerRadian;
    const float scale = localScale_.ToFloat();
    const float half = -a * 0.5f;
    std::vector<dm::engine::fixmath::FloatVector2> points;
    points.reserve(static_cast<std::size_t>(n));
    points.push_back({0.0f, 0.0f});
    // With n = 5 and an angle of 90 degrees the step is 90 / 3 = 30, so the arc points lie at −45,
    // −15, 15 and 45 degrees and both edges of the swing are covered exactly.
    for (int i = 1; i < n; ++i)
    {
        // (0, radius) turned by −angle/2 + (i − 1) × angle/(n − 2).
        const float turn = half + static_cast<float>(i - 1) * (a / static_cast<float>(n - 2));
        const float s = dm::engine::fixmath::SinF(turn);
        const float c = dm::engine::fixmath::CosF(turn);
        // A turn of zero points along +y, the hero's forward axis, and positive turns go
        // counterclockwise, hence the negated x.
        points.push_back({-radius * s * scale, radius * c * scale});
    }
    auto& world = physics->World();
    // Carried over to the new collider, so that resizing neither starts nor cuts off a swing.
    const bool enabled = world.IsEnabled(meleeCollider);
    dm::engine::physics::ColliderDef def{.shape = dm::engine::physics::ShapeKind::Polygon,
                                         .points = std::move(points),
                                         .layer = world.LayerOf(meleeCollider),
                                         .tag = world.TagOf(meleeCollider),
                                         .isTrigger = true,
                                         .enabled = enabled};
    std::string error;
    // The replacement is added before the old collider is removed. If the physics world rejects
    // the shape, the method returns with the old outline still bound and working.
    const ColliderHandle rebuilt = world.AddCollider(body, def, &error);
    if (!rebuilt)
    {
        return;
    }
    if (World::GameWorld* battle = PlayerWorld::World())
    {
        // The binding is kept per collider handle, so it has to move to the new one for contacts
        // to reach meleeBehaviour.
        battle->UnbindBehaviour(meleeCollider);
        battle->BindBehaviour(rebuilt, meleeBehaviour.get());
    }
    world.RemoveCollider(meleeCollider);
    meleeCollider = rebuilt;
    meleeBehaviour->collider = rebuilt;
    // The ignored pairs were registered for the old handle; without repeating this the new melee
    // collider could trigger on the hero's own parts.
    OnEnableScene();
}

void Player::OnEnableScene()
{
    auto* physics = PlayerWorld::Physics();
    if (physics == nullptr)
    {
        return;
    }
    const std::array<ColliderHandle, 5> own = {meleeCollider, damageCollider, insidesCollider, pickupCollider,
                                               deathCollider};
    // Starting j after i visits each unordered pair once, ten pairs for five colliders. The
    // physics collider is not among them.
    for (std::size_t i = 0; i < own.size(); ++i)
    {
        for (std::size_t j = i + 1; j < own.size(); ++j)
        {
            physics->World().IgnoreCollision(own[i], own[j]);
        }
    }
}

void Player::Reset()
{
    // A reset hero can be damaged and can pick things up, while its swing, insides and death
    // triggers stay off until something enables them.
    PlayerWorld::SetEnabled(insidesCollider, false);
    PlayerWorld::SetEnabled(deathCollider, false);
    PlayerWorld::SetEnabled(pickupCollider, true);
    PlayerWorld::SetEnabled(damageCollider, true);
    PlayerWorld::SetEnabled(meleeCollider, false);
    PlayerWorld::SetLayer(physicsCollider, PlayerWorld::Layers().actor);
    if (buffComp != nullptr)
    {
        buffComp->ClearBuffs();
    }
    // Must come after ClearBuffs, which would otherwise remove it at once.
    BattleExtension::AddBuff(*this, BuffType::Immovable, Fixed::Zero(), nullptr, 0, {});
    deflectedColliders.clear();
    canUseTeleportal = true;
    if (matchRecord)
    {
        matchRecord->SetKiller(nullptr, DamegeSource::disc);
    }
    SetIsInTussocky(false);
    IsDisarmed(false);
    if (playerInput)
    {
        playerInput->inputThrowIsBlocked = false;
    }
    ParallelCount(0);
    IsShielded(false);
    IsOutOfFight(true);
    outOfFightTimer(Fixed::Zero());
    if (IPlayerAppear* view = appearance())
    {
        view->TiltActorTowardsCamera();
    }
    Actor::Reset();
    // Moves the body to the reset pose now instead of leaving it at the old place until the next
    // full step.
    SyncBody();
}

void Player::Go(Fixed invlunerable, Fixed immovable)
{
    // A duration of zero or less means no buff; without the test a zero would still be passed on
    // to AddBuff.
    if (invlunerable > Fixed::Zero())
    {
        BattleExtension::AddBuff(*this, BuffType::Invlunerable, invlunerable, nullptr, 0, {});
    }
    if (immovable > Fixed::Zero())
    {
        BattleExtension::AddBuff(*this, BuffType::Immovable, immovable, nullptr, 0, {});
    }
    if (fsm() != nullptr)
    {
        fsm()->EnterState<IdleState>();
    }
    RotateSnapTo({Fixed::Zero(), -Fixed::One()});
    // Leaving Spawn matters: while it is set, OnSimulate returns before input, states and
    // movement.
    actorState = StateType::None;
    IsVisble(true);
    PlaySound(kStartSound);
    SyncBody();
}

void Player::Dispose()
{
    // A second call finds the hero disabled and does nothing, so life_ rises once per actual
    // disposal.
    if (!enable)
    {
        return;
    }
    ++life_;
    if (World::GameWorld* world = PlayerWorld::World())
    {
        for (const ColliderHandle c :
             {physicsCollider, meleeCollider, damageCollider, insidesCollider, pickupCollider, deathCollider})
        {
            // Unbinding comes first, so that contacts caused by disabling the collider no longer
            // reach a behaviour of this hero.
            world->UnbindBehaviour(c);
            PlayerWorld::SetEnabled(c, false);
        }
    }
    if (CellManager* cells = BattleContext::Current().FindSlot<CellManager>())
    {
        cells->ForgetOwner(this);
    }
    Actor::Dispose();
    // The component pointers are cleared only after Actor::Dispose, so code running inside it can
    // still reach the components through the hero.
    matchRecord = nullptr;
    staticMgr = nullptr;
    playerInput = nullptr;
    restoreMgr = nullptr;
    resurgenceMgr = nullptr;
    saveFriendMgr = nullptr;
    m_playerAI_ = nullptr;
    skillMrg = nullptr;
    ride_.Leave();
    _hud = nullptr;
    projectiles.clear();
}

void Player::SwitchState()
{
    ActorStateMachine* machine = fsm();
    if (machine == nullptr)
    {
        return;
    }
    // Input that is held while walking is forbidden matches neither branch: a hero already in
    // MoveState stays there, and CalculateWalk gives it zero velocity.
    if (inputMove != FixedVector2{} && canWalk())
    {
        // The machine refuses to enter the state it is in: only a change is worth the lookup.
        if (!machine->InState<MoveState>())
        {
            machine->EnterState<MoveState>();
        }
    }
    else if (inputMove == FixedVector2{} && machine->InState<MoveState>())
    {
        // Idle is entered only from MoveState, so releasing the stick does not cut short an attack
        // or a dash.
        machine->EnterState<IdleState>();
    }
}

void Player::OnSimulate(Fixed dt)
{
    if (pickupBehaviour)
    {
        // Placed ahead of every early return, so the pickup state is reset even while the hero is
        // spawning or downed.
        pickupBehaviour->ResetFrame();
    }
    if (actorState == StateType::Spawn)
    {
        return;
    }
    // Also runs for a hero whose body is switched off, since that check comes afterwards.
    RideFloor();
    if (!PlayerWorld::IsEnabled(physicsCollider))
    {
        // A downed hero's body is off, but its revive progress must still count and decay.
        if (!isAlive() && resurgenceMgr)
        {
            resurgenceMgr->Simulate(dt);
        }
        return;
    }
    if (playerInput)
    {
        // The input is stepped before the state is chosen, so a new move vector already steers
        // this step and not the next.
        playerInput->Step();
        inputMove = playerInput->curInput.ts_move();
    }
    SwitchState();
    if (fsm() != nullptr)
    {
        fsm()->OnUpdate(dt);
    }
    Actor::OnSimulate(dt);
    if (m_playerAI_ && m_playerAI_->enabled())
    {
        // The bot thinks after this step's input was consumed and the hero has moved, so it
        // decides from the updated position.
        m_playerAI_->Simulate(dt);
    }
    if (!(IsInTussocky() && !IsVisble()))
    {
        // While the hero is hidden in the grass this keeps the last position at which it could be
        // seen.
        visbleposition_ = TS_Position();
    }
    if (playerInput)
    {
        playerInput->OnLateSimulate();
    }
    SyncBody();
}

void Player::SyncBody()
{
    auto* physics = PlayerWorld::Physics();
    if (physics == nullptr || !physics->World().IsValid(body))
    {
        return;
    }
    // The angle is recomputed only when the rotation has changed, or when none has been cached
    // yet; otherwise the stored degrees save the Atan2.
    if (!syncedFacing_ || TS_Rotation() != syncedRotation_)
    {
        const FixedVector2 up = TS_Up();
        syncedRotation_ = TS_Rotation();
        // The body's zero angle faces up: an up vector of (0, 1) gives 90 − 90 = 0, and the
        // downward facing set by Go, (0, −1), gives −90 − 90 = −180.
        syncedDegrees_ = dm::engine::fixmath::Atan2(up.y, up.x) * Fixed::Rad2Deg() - Fixed::FromInt(90);
        syncedFacing_ = true;
    }
    physics->SetTransform(body, TS_Position(), syncedDegrees_);
    // At once: the actors stepped after this one cast against where it stands now, not a step ago.
    physics->World().SyncTransforms();
}

}  // namespace GamePlay
