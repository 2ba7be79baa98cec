/*
 * Runs a blast from spawn to removal: a circle grows along a curve and tells the handlers of the
 * colliders it reaches. Spawn lists the object in BattleManager::activeExplosives and calls the
 * three-argument Init, which resets what an earlier life left and raises isExploding. From then on
 * OnSimulate drives RunTimers, which ends the blast, grows it, runs the catch pass or lays the
 * fire ring. collidersHistory carries over between catch passes, so a collider caught in one step
 * is skipped in later ones. Dispose takes the object off the list.
 */
#include "battle/objects/Explosion.h"

#include "engine/fixmath/FloatMath.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

#include "core/util/UtilText.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/ISkillMgr.h"
#include "battle/level/CellManager.h"
#include "battle/level/LevelLayers.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MapObjectMath.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/BattleManager.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;

namespace
{

dm::engine::physics::LayerMask MaskOf(const std::vector<std::string>& names)
{
    const ActorContext* actors = Actor::Context();
    return actors != nullptr && actors->physics != nullptr ? LayerMaskOf(actors->physics->World(), names) : 0;
}

}  // namespace

Fixed Explosion::PowerupRadius(const Actor& owner)
{
    if (owner.skillMrg == nullptr)
    {
        return Fixed::Zero();
    }
    // The first matching skill with a non-empty row decides. A matching skill without a row is
    // passed over rather than read as radius 0, so a later one can still supply the value.
    for (const Skill* skill : owner.skillMrg->skillsList())
    {
        if (skill != nullptr && skill->abilityType == PowerupType::ExplosiveDisc &&
            skill->cfgLevel != nullptr && skill->cfgLevel->fields && !skill->cfgLevel->fields->empty())
        {
            return Fixed::FromDouble(Util::RoundClip4(skill->cfgLevel->fields->front()));
        }
    }
    return Fixed::Zero();
}

Explosion* Explosion::Spawn(Actor& owner, ExplosionType type, bool mini, dm::engine::fixmath::FloatVector3 at)
{
    auto* explosion = SpawnObject<Explosion>("Explosion", kKind, at);
    if (explosion == nullptr)
    {
        return nullptr;
    }
    std::vector<Entity*>& live = BattleManager::instance()->activeExplosives;
    if (std::find(live.begin(), live.end(), explosion) == live.end())
    {
        live.push_back(explosion);
    }
    explosion->Init(&owner, type, mini);
    return explosion;
}

void Explosion::Init()
{
    appearPath = "ExplosionApprarance";
    Entity::Init();
    collidersHistory.reserve(64);
}

void Explosion::ApplyTemplate(const ObjectTemplate& t)
{
    explosionDuration = t.explosionDuration;
    fadeDuration = t.fadeDuration;
    radiusCurve = t.radiusCurve;
    killLayers = MaskOf(t.killLayers);
    obstacleLayer = MaskOf(t.obstacleLayer);
    dm::engine::physics::ColliderDef def;
    def.shape = dm::engine::physics::ShapeKind::Circle;
    def.radius = curRadius;
    def.isTrigger = true;
    def.tag = t.tag.empty() ? "Explosion" : t.tag;
    // The catch pass is the blast's one way of reaching a collider: the collider itself never touches
    // anything, it only names the explosion (its tag and its owner) to whoever the pass reaches.
    def.enabled = false;
    explosionCollider.Create(*this, def, MapObjectMath::Plane(position()));
}

// Timer, history and fire flag must be reset here, or a reused object would skip colliders caught
// in its last life and lay no second ring. A full radius of 4 becomes about 3.6 for a mini blast;
// without an owner the radius is 0.
void Explosion::Init(Actor* owner_, ExplosionType type, bool mini)
{
    owner = owner_;
    explosionType = type;
    collidersHistory.clear();
    explosionTimer = Fixed::Zero();
    isMiniExplosion = mini;
    hasSpawnedFireCells = false;
    targetRadius = owner != nullptr ? PowerupRadius(*owner) : Fixed::Zero();
    if (mini)
    {
        targetRadius = targetRadius * Fixed::FromRaw(kMiniRadiusRaw);
    }
    curRadius = 0.1f;
    explosionCollider.SetRadius(targetRadius.ToFloat());
    MapObjectServices::Current().View().ExplosionView(*this, static_cast<std::int32_t>(type), mini);
    if (MapObjectLevel* level = MapObjectLevel::Current())
    {
        const dm::engine::fixmath::FloatVector3 here = position();
        for (InteractiveObstacle* o : level->allInteractiveObstacles)
        {
            if (dynamic_cast<WobblyObstacle*>(o) == nullptr)
            {
                continue;
            }
            const dm::engine::scene::Vector3 p = o->GetTransform().Position();
            const float dx = here.x - p.x;
            const float dy = here.y - p.y;
            const float dz = here.z - p.z;
            if (Fixed::FromFloat(std::sqrt(dx * dx + dy * dy + dz * dz)) <= targetRadius)
            {
                o->Interact((TS_Position() - MapObjectMath::ToFixed2(p)).Normalized() * Fixed::FromInt(50));
            }
        }
    }
    // Raised last: RunTimers disposes of a blast whose flag is down.
    isExploding = true;
}

void Explosion::Dispose()
{
    if (!enable)
    {
        return;
    }
    explosionCollider.Destroy();
    Entity::Dispose();
    isExploding = false;
    std::vector<Entity*>& live = BattleManager::instance()->activeExplosives;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Explosion::FoldState(StateHasher& hasher) const
{
    Entity::FoldState(hasher);
    hasher.Fold(explosionTimer);
    hasher.Fold(isExploding);
    // Only the number of caught colliders enters the hash, not which ones they are.
    hasher.Fold(static_cast<std::uint32_t>(collidersHistory.size()));
}

// Interpolates in the first segment whose end reaches t, so the keys must be sorted by x. With
// keys (0, 0.2) and (0.5, 1), t = 0.25 gives u = 0.5 and a value of 0.6, while t = 0.8 lies past
// the last key and gives 1. An empty curve returns t itself, which is linear growth.
float Explosion::RadiusAt(float t) const
{
    const std::vector<FloatVector2>& keys = radiusCurve.keys;
    if (keys.empty())
    {
        return t;
    }
    if (t <= keys.front().x)
    {
        return keys.front().y;
    }
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        if (t <= keys[i].x)
        {
            const float span = keys[i].x - keys[i - 1].x;
            const float u = span > 0.0f ? (t - keys[i - 1].x) / span : 1.0f;
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * u;
        }
    }
    return keys.back().y;
}

bool Explosion::CentreInside(dm::engine::physics::LayerMask mask) const
{
    const ActorContext* actors = Actor::Context();
    if (actors == nullptr || actors->physics == nullptr || mask == 0)
    {
        return false;
    }
    // Only whether something was found matters, so four handles are enough however many colliders
    // overlap the point.
    std::array<dm::engine::physics::ColliderHandle, 4> found{};
    return actors->physics->World().OverlapPoint(MapObjectMath::Plane(position()), mask, found) > 0;
}

void Explosion::OnSimulate(Fixed dt)
{
    Entity::OnSimulate(dt);
    RunTimers(dt);
}

// The order of the checks matters: an obstacle of the template's mask over the centre, or a
// lowered isExploding, ends the blast before it can grow or catch. The timer moves first, so the
// step that reaches the full duration runs no last catch pass.
void Explosion::RunTimers(Fixed dt)
{
    if (isExploding)
    {
        explosionTimer += dt;
    }
    if (CentreInside(obstacleLayer))
    {
        isExploding = false;
        Dispose();
        return;
    }
    if (!isExploding)
    {
        Dispose();
        return;
    }
    const float age = explosionTimer.ToFloat();
    if (age >= explosionDuration)
    {
        Dispose();
        return;
    }
    // At age 0.3 of a 0.75 duration the curve is read at 0.4; if it gives 0.5 there and the target
    // radius is 4, the current radius is 2. The duration cannot be 0 here, since the age check
    // above would have ended the blast.
    curRadius = RadiusAt(std::clamp(age / explosionDuration, 0.0f, 1.0f)) * targetRadius.ToFloat();
    explosionCollider.SetRadius(curRadius);
    const ActorContext* actors = Actor::Context();
    if (actors != nullptr && CentreInside(actors->obstacleLayer))
    {
        // Unlike the template's mask above, the battle's own obstacle layer only lowers the flag:
        // the object stays for this step, catches nothing more and is disposed of in the next
        // RunTimers.
        isExploding = false;
        return;
    }
    // With a duration of 0.75 and a fade of 0.25 the pass runs while the age is below 0.5; after
    // that the circle still follows its curve but catches nothing new. A fade as long as the
    // duration leaves no time to catch.
    if (age < explosionDuration - fadeDuration)
    {
        CatchPass();
    }
    // The flags are read again because a handler called by the catch pass could have ended the
    // blast. hasSpawnedFireCells keeps later steps, which also pass the age test, from laying the
    // ring again.
    if (enable && isExploding && explosionType == ExplosionType::Fire && !hasSpawnedFireCells &&
        age >= fireDelay)
    {
        hasSpawnedFireCells = true;
        SpawnFireCells();
    }
}

void Explosion::CatchPass()
{
    const ActorContext* actors = Actor::Context();
    if (actors == nullptr || actors->physics == nullptr || !actors->behaviourOf)
    {
        return;
    }
    dm::engine::physics::PhysicsWorld& physics = actors->physics->World();
    const FloatVector2 centre = MapObjectMath::Plane(position());
    const int found = physics.OverlapCircle(centre, curRadius, killLayers, collidersInRange_);
    const int collectables = LayerNumber(physics, "Collectables");
    std::vector<std::pair<std::string, std::string>> caughtHeroes;
    bool caughtTarget = false;
    for (int i = 0; i < found && i < static_cast<int>(kInRange); ++i)
    {
        const dm::engine::physics::ColliderHandle c = collidersInRange_[static_cast<std::size_t>(i)];
        if (std::find(collidersHistory.begin(), collidersHistory.end(), c) != collidersHistory.end())
        {
            continue;
        }
        // A collider behind an obstacle waits: it may be caught in a later step.
        const FloatVector2 at = physics.Position(physics.BodyOf(c));
        // The line runs to the position of the collider's body, not to its nearest edge, so a
        // collider overlapping the circle is held back while that position is hidden.
        if (physics.Linecast(centre, at, obstacleLayer))
        {
            continue;
        }
        // Recorded before the handler lookup, so a collider without a handler is not looked up
        // again in later steps either.
        collidersHistory.push_back(c);
        CollisionBehaviour* handler = actors->behaviourOf(c);
        if (handler == nullptr)
        {
            continue;
        }
        if (physics.CompareTag(c, "DamageCollider") || physics.CompareTag(c, "ShieldCollider"))
        {
            handler->OnTriggerEnter2D(explosionCollider.collider());
            caughtTarget = true;
            if (auto* part = dynamic_cast<IActorCollider*>(handler))
            {
                if (const Actor* hero = part->ColliderOwner();
                    hero != nullptr && hero->Kind() == ActorKind::Hero)
                {
                    caughtHeroes.emplace_back("id", std::to_string(hero->modelId));
                }
            }
        }
        else if (physics.CompareTag(c, "Plant"))
        {
            // Plants are told through the stay hook, the other groups through the enter hook;
            // being in the history by now, a plant gets this call once per blast.
            handler->OnTriggerStay2D(explosionCollider.collider());
        }
        else if (physics.LayerOf(c) == collectables)
        {
            handler->OnTriggerEnter2D(explosionCollider.collider());
        }
    }
    // Reported once for a step that caught a damage or shield collider. A hero with modelId 7 adds
    // " id:7. " to the list, which stays empty when no caught target belongs to a hero.
    if (caughtTarget && owner != nullptr && !BattleExtension::IsMe(owner))
    {
        std::string list;
        for (const auto& [key, id] : caughtHeroes)
        {
            list += " " + key + ":" + id + ". ";
        }
        std::string skillId = "0";
        std::string skillLevel = "0";
        if (owner->skillMrg != nullptr)
        {
            for (const Skill* skill : owner->skillMrg->skillsList())
            {
                if (skill != nullptr && skill->abilityType == PowerupType::ExplosiveDisc)
                {
                    skillId = std::to_string(skill->ID);
                    skillLevel = std::to_string(skill->level);
                    break;
                }
            }
        }
        MapObjectServices::Current().View().TrackPlayerAction(
            "cast_skill", {{"trigger_skill_pos", std::to_string(centre.x) + "," + std::to_string(centre.y)},
                           {"skill_id", skillId},
                           {"skill_level", skillLevel},
                           {"skill_damage_character_list", list}});
    }
}

void Explosion::SpawnFireCells()
{
    const ActorContext* actors = Actor::Context();
    if (actors == nullptr || actors->physics == nullptr)
    {
        return;
    }
    dm::engine::physics::PhysicsWorld& physics = actors->physics->World();
    // 80 cells stand 4.5 degrees apart, the 40 of a mini blast 9 degrees. The ring lies one unit
    // inside the target radius: radius 4 gives a reach of 3, and a wall hit 2 units out puts that
    // cell 1 unit from the centre.
    const int n = isMiniExplosion ? 40 : 80;
    const FloatVector2 centre = MapObjectMath::Plane(position());
    const float reach = (targetRadius - Fixed::One()).ToFloat();
    for (int i = 0; i < n; ++i)
    {
        const float angle = 360.0f / static_cast<float>(n) * static_cast<float>(i) * 0.017453292f;
        const FloatVector2 dir{dm::engine::fixmath::CosF(angle), dm::engine::fixmath::SinF(angle)};
        FloatVector2 at{centre.x + dir.x * reach, centre.y + dir.y * reach};
        if (reach > 0.0f)
        {
            if (const auto hit = physics.Raycast(centre, dir, reach, obstacleLayer))
            {
                // One unit back towards the centre from the wall.
                at = {hit->point.x - dir.x, hit->point.y - dir.y};
            }
        }
        CellManager::Instance().RegisterCell(HazardCell::CellType::Fire, at, 1.5f, owner, false);
    }
}

}  // namespace GamePlay
