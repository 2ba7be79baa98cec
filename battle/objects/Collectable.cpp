#include "battle/objects/Collectable.h"

#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

#include "core/util/UtilText.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/PFXType.h"
#include "battle/entity/TagNumber.h"
#include "battle/level/DropCellMgr.h"
#include "battle/level/LevelLayers.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MapObjectMath.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

float Distance3(FloatVector3 a, FloatVector3 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

CollectableCollsiion* CollectableCollsiion::Drop(const DropCfg& row, FloatVector3 at)
{
    const ObjectTemplate* t = ObjectTemplates::Current().Find(row.eresurce);
    if (t == nullptr)
    {
        return nullptr;
    }
    CollectableCollsiion* made = nullptr;
    switch (t->kind)
    {
        case TemplateKind::ExpOrb:
            made = SpawnObject<CollectabledEXP>(*t, row.eresurce, CollectabledEXP::kKind, at);
            break;
        case TemplateKind::Item:
            made = SpawnObject<CollectableItem>(*t, row.eresurce, CollectableItem::kKind, at);
            break;
        case TemplateKind::ItemExp:
            made = SpawnObject<CollectableItemExp>(*t, row.eresurce, CollectableItemExp::kKind, at);
            break;
        default:
            return nullptr;
    }
    if (made != nullptr)
    {
        made->Setup(row);
    }
    return made;
}

// The base.

void CollectableCollsiion::Init()
{
    appearPath = "CommonAppear";
    Entity::Init();
    target_tansform = nullptr;
    announced_ = false;
    currentLife_ = ++lives_;
}

void CollectableCollsiion::ApplyTemplate(const ObjectTemplate& t)
{
    const ActorContext* actors = Actor::Context();
    if (actors == nullptr || actors->physics == nullptr)
    {
        return;
    }
    colliderRadius = t.colliderRadius;
    dm::engine::physics::ColliderDef def;
    def.shape = dm::engine::physics::ShapeKind::Circle;
    def.radius = radius();
    def.isTrigger = true;
    def.enabled = ArmedAtOnce();
    auto& world = actors->physics->World();
    thread_local KeptLayer collectables{"Collectables"};
    def.layer = std::max(collectables.Number(world), 0);
    def.tag = "Collectable";
    // Pickups heap up where monsters fall, and nothing comes of two of them touching: without this
    // every pair of a heap would be a contact, stepped each step.
    if (world.Layers().Collides(def.layer, def.layer))
    {
        world.SetLayerCollision(def.layer, def.layer, false);
    }
    if (collision.Create(*this, def, MapObjectMath::Plane(position())))
    {
        // Its trigger handlers act on a moving obstacle's enter and a moving floor's stay and exit only.
        using dm::engine::physics::TriggerPhase;
        const auto own = collision.collider();
        world.FilterTriggers(own, TriggerPhase::Enter, 0, {"MovingObstacle"});
        world.FilterTriggers(own, TriggerPhase::Stay, 0, {"MovingFloor"});
        world.FilterTriggers(own, TriggerPhase::Exit, 0, {"MovingFloor"});
        // Final, with its tag: a hero's body or death zone and an orb need not be a contact.
        world.SealTriggers(own);
    }
}

void CollectableCollsiion::Setup(const DropCfg& row)
{
    target_tansform = nullptr;
    tableDrop = &row;
    initPosition = position();
    dropposition = MapObjectMath::Plane(position());
    localScale = static_cast<float>(Util::RoundClip4(row.scale));
    if (collision.Exists())
    {
        colliderRadius = static_cast<float>(Util::RoundClip4(row.radius));
        collision.SetRadius(radius());
        collision.MoveTo(TS_Position());
    }
    LoadModel(row.resource);
}

void CollectableCollsiion::LoadModel(std::string_view resource)
{
    if (!model)
    {
        model = std::make_unique<CollectableModel>();
    }
    model->resource.assign(resource);
    model->Setup(*this);
}

void CollectableCollsiion::SetFly(Entity* target)
{
    target_tansform = target;
}

void CollectableCollsiion::Announce()
{
    announced_ = true;
    DropCellMgr::Instance().UnOccupyCell(dropposition);
    BattleBus::Current().Send<Entity*>(BattleConst::ON_COLLECTABLED_PICKUP, this);
}

void CollectableCollsiion::OnCollectabled(Actor& /*player*/)
{
    // A pickup that is gone announces nothing, so a rule never replaces it twice.
    if (tableDrop == nullptr)
    {
        return;
    }
    Announce();
}

bool CollectableCollsiion::Fly()
{
    if (target_tansform == nullptr)
    {
        return false;
    }
    const FloatVector3 here = position();
    const FloatVector3 there = target_tansform->position();
    const float d = Distance3(here, there);
    if (d > 0.0f)
    {
        const float step = MapObjectMath::FixedTime().ToFloat() * flySpeed;
        const float k = step / d;
        position({here.x + (there.x - here.x) * k, here.y + (there.y - here.y) * k,
                  here.z + (there.z - here.z) * k});
    }
    return true;
}

float CollectableCollsiion::DistanceToTarget2D() const
{
    const FloatVector3 a = position();
    const FloatVector3 b = target_tansform->position();
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

void CollectableCollsiion::OnSimulate(Fixed dt)
{
    Entity::OnSimulate(dt);
    Fly();
    collision.MoveTo(TS_Position());
}

void CollectableCollsiion::Crush()
{
    MapObjectServices::Current().View().PlayPFX(static_cast<std::int32_t>(PFXType::SparkleBurst), position(),
                                                true);
    Dispose();
}

void CollectableCollsiion::FallInHazard()
{
    MapObjectServices& services = MapObjectServices::Current();
    services.View().PlayPFX(static_cast<std::int32_t>(PFXType::Splash), position(), false);
    services.View().PlayPFX(static_cast<std::int32_t>(PFXType::SparkleBurst), position(), true);
    Dispose();
}

void CollectableCollsiion::OnTriggerEnter2D(dm::engine::physics::ColliderHandle other)
{
    const ActorContext* actors = Actor::Context();
    if (!enable || actors == nullptr || actors->physics == nullptr ||
        !actors->physics->World().CompareTag(other, TagNumber<"MovingObstacle">()))
    {
        return;
    }
    const MovingObstacle* obstacle = MapObjectLevel::MovingObstacleOf(other);
    if (obstacle == nullptr || obstacle->movementState != MovingObstacle::MovementState::Moving)
    {
        return;
    }
    if (obstacle->settings.isRotatingObstacle)
    {
        Crush();
        return;
    }
    // A sliding obstacle crushes only what lies ahead of it.
    const dm::engine::scene::Vector3 o = obstacle->GetTransform().Position();
    const FixedVector2 towards = TS_Position() - MapObjectMath::ToFixed2(o);
    if (FixedVector2::Dot(obstacle->velocity.Normalized(), towards.Normalized()) > Fixed::Zero())
    {
        Crush();
    }
}

void CollectableCollsiion::OnTriggerStay2D(dm::engine::physics::ColliderHandle other)
{
    const ActorContext* actors = Actor::Context();
    if (!enable || actors == nullptr || actors->physics == nullptr ||
        !actors->physics->World().CompareTag(other, TagNumber<"MovingFloor">()))
    {
        return;
    }
    MovingFloor* floor = MapObjectLevel::FloorOf(other);
    if (floor != nullptr && riding_ != floor &&
        actors->physics->World().ContainsPoint(other, MapObjectMath::Plane(position())))
    {
        LeaveFloor();
        floor->AddRider(*this);
        riding_ = floor;
    }
}

void CollectableCollsiion::OnTriggerExit2D(dm::engine::physics::ColliderHandle other)
{
    const ActorContext* actors = Actor::Context();
    if (actors != nullptr && actors->physics != nullptr &&
        actors->physics->World().CompareTag(other, TagNumber<"MovingFloor">()) &&
        MapObjectLevel::FloorOf(other) == riding_)
    {
        LeaveFloor();
    }
}

void CollectableCollsiion::LeaveFloor()
{
    if (riding_ != nullptr)
    {
        riding_->RemoveRider(*this);
        riding_ = nullptr;
    }
}

void CollectableCollsiion::Dispose()
{
    if (!enable)
    {
        return;
    }
    currentLife_ = 0;
    LeaveFloor();
    target_tansform = nullptr;
    if (model)
    {
        model->Dispose();
    }
    if (!keepParts_)
    {
        model.reset();
    }
    tableDrop = nullptr;
    if (keepParts_)
    {
        collision.Vacate();
    }
    else
    {
        collision.Destroy();
    }
    Entity::Dispose();
}

void CollectableCollsiion::Renew()
{
    Entity::Renew();
    tableDrop = nullptr;
    initPosition = {};
    dropposition = {};
    target_tansform = nullptr;
    flySpeed = kFlySpeed;
    localScale = 1.0f;
    colliderRadius = 0.5f;
    riding_ = nullptr;
    announced_ = false;
}

void CollectableCollsiion::FoldState(StateHasher& hasher) const
{
    Entity::FoldState(hasher);
    hasher.Fold(tableDrop != nullptr ? tableDrop->ID : 0);
    hasher.Fold(target_tansform != nullptr ? target_tansform->guid : std::int64_t{0});
}

// Experience orbs.

void CollectabledEXP::Init()
{
    CollectableCollsiion::Init();
    Reset();
}

void CollectabledEXP::ApplyTemplate(const ObjectTemplate& t)
{
    CollectableCollsiion::ApplyTemplate(t);
    attract = t.attract;
}

void CollectabledEXP::Reset()
{
    Entity::Reset();
    collision.SetEnabled(false);
    targeter = nullptr;
    isAlive = false;
}

void CollectabledEXP::Setup(const DropCfg& row)
{
    CollectableCollsiion::Setup(row);
    Reset();
    expValue = static_cast<float>(row.param);
    spawnNewOnCollectabled = row.subtype == static_cast<std::int32_t>(CollectableSubType::SpawnNewExp);
    active(true);
    World::GameWorld* world = BattleManager::world();
    // Small enough for the action to hold without an allocation; the pickup itself lives as long as the
    // battle's map objects (its slot), so only its life is checked.
    const auto arm = [this, life = currentLife_]
    {
        if (currentLife_ != life)
        {
            return;
        }
        collision.SetEnabled(true);
        isAlive = true;
        attractRadius = attract + radius();
    };
    if (world != nullptr)
    {
        world->RegisterFrame(Fixed::FromFloat(kArmDelay), arm);
    }
    else
    {
        arm();
    }
}

void CollectabledEXP::OnSimulate(Fixed dt)
{
    CollectableCollsiion::OnSimulate(dt);
    if (!isAlive)
    {
        return;
    }
    if (target_tansform == nullptr)
    {
        if (const std::vector<Actor*>* players = BattleUtil::GetPlayers())
        {
            for (Actor* p : *players)
            {
                if (p != nullptr && p->isAlive() && Distance3(p->position(), position()) <= attractRadius)
                {
                    target_tansform = p;
                    targeter = p;
                }
            }
        }
    }
    if (targeter != nullptr && !targeter->isAlive())
    {
        // The orb stops where it is; another hero may draw it later.
        target_tansform = nullptr;
        targeter = nullptr;
    }
}

void CollectabledEXP::OnCollectabled(Actor& player)
{
    if (tableDrop == nullptr)
    {
        Dispose();
        return;
    }
    if (!isAlive)
    {
        return;
    }
    Announce();
    IMapObjectHeroes& heroes = MapObjectServices::Current().Heroes();
    float exp = expValue;
    if (const std::optional<float> factor = heroes.BotExpFactor(player))
    {
        exp *= *factor;
    }
    if (tableDrop->subtype == static_cast<std::int32_t>(CollectableSubType::UpgreadExp))
    {
        if (const std::optional<std::int32_t> next = heroes.NextLevelExp(player))
        {
            exp = static_cast<float>(*next);
        }
    }
    expValue = exp;
    heroes.AddExp(player, Fixed::FromFloat(exp));
    MapObjectServices::Current().View().Play3DSound(kPickupSound, player);
    target_tansform = nullptr;
    Dispose();
}

void CollectabledEXP::Dispose()
{
    if (!enable)
    {
        return;
    }
    targeter = nullptr;
    isAlive = false;
    active(false);
    // Picked up, the drop rule has let go of it: it goes back to its slot for the next drop.
    const bool back = announced_ && keeper_ != nullptr;
    keepParts_ = back;
    CollectableCollsiion::Dispose();
    keepParts_ = false;
    if (back && !enable)
    {
        keeper_->GiveBack(*this);
    }
}

void CollectabledEXP::Renew()
{
    CollectableCollsiion::Renew();
    isAlive = false;
    expValue = 0.0f;
    expType = EXPType::TINY_EXP;
    spawnNewOnCollectabled = false;
    attractRadius = 0.0f;
    attract = 3.0f;
    targeter = nullptr;
}

void CollectabledEXP::Prepare()
{
    // Room for a template's short name and a drop row's resource path.
    constexpr std::size_t kNameRoom = 64;
    PrepareEvents(1);
    appearPath.reserve(kNameRoom);
    if (!model)
    {
        model = std::make_unique<CollectableModel>();
    }
    model->resource.reserve(kNameRoom);
    if (World::GameWorld* world = BattleManager::world())
    {
        world->KeepBindingRoom(1);
    }
}

void CollectabledEXP::ReleaseKept()
{
    // The slot goes with the battle, maybe after the world and its physics.
    collision.Forget();
    model.reset();
}

// Items.

void CollectableItem::SetItem(std::int32_t id, std::int32_t count)
{
    ID = id;
    Count = count;
    auto* item = dynamic_cast<CollectableItemModel*>(model.get());
    if (item == nullptr)
    {
        auto made = std::make_unique<CollectableItemModel>();
        made->resource = model ? model->resource : std::string();
        item = made.get();
        model = std::move(made);
    }
    item->SetItem(id, count);
}

void CollectableItem::OnSimulate(Fixed dt)
{
    CollectableCollsiion::OnSimulate(dt);
    if (target_tansform != nullptr && DistanceToTarget2D() < MapObjectMath::FixedTime().ToFloat() * flySpeed)
    {
        Dispose();
    }
}

void CollectableItemExp::OnSimulate(Fixed dt)
{
    CollectableCollsiion::OnSimulate(dt);
    if (target_tansform != nullptr && DistanceToTarget2D() <= MapObjectMath::FixedTime().ToFloat() * flySpeed)
    {
        Dispose();
    }
}

}  // namespace GamePlay
