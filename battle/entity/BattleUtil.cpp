/*
 * Helpers for a running battle: HUD windows, hero lookup and respawn, damage delivery, and physics
 * tests for where a body may stand. Their state is reached through Data(), which belongs to the
 * current battle context, while battle control goes through Services() and the screen through
 * presentation(). Either of those two may be null, and the helpers then skip that part, so a
 * battle can run without a screen. The hazard and placement tests read the layer masks and the
 * level box, which must be set before them.
 */
#include "battle/entity/BattleUtil.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"

#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;

namespace
{

// Null means either no actor context or no services in it, and callers treat both alike. The
// pointer is looked up anew on each call instead of being kept.
IBattleServices* Services()
{
    ActorContext* context = Actor::Context();
    return context != nullptr ? context->services : nullptr;
}

}  // namespace

// The accessors below hand out references into this record, so a kept reference belongs to the
// battle that was current at the call, not to a later one.
BattleUtilData& BattleUtil::Data()
{
    return BattleContext::Current().util;
}

IBattlePresentation* BattleUtil::presentation()
{
    return Data().presentation;
}

void BattleUtil::presentation(IBattlePresentation* value)
{
    Data().presentation = value;
}

IBattleBaseUI* BattleUtil::battleUI()
{
    return Data().battleUI;
}

void BattleUtil::battleUI(IBattleBaseUI* value)
{
    Data().battleUI = value;
}

LevelLayers& BattleUtil::levelLayers()
{
    return Data().levelLayers;
}

LevelBox& BattleUtil::levelBox()
{
    return Data().levelBox;
}

std::array<Actor::Vec2, 9>& BattleUtil::hazardCollisionPoints()
{
    return Data().hazardCollisionPoints;
}

std::map<int, PowerupType>& BattleUtil::skillTypes()
{
    return Data().skillTypes;
}

std::vector<const SkillSeriesCfg*>& BattleUtil::enableSkillSeriesCfgs()
{
    return Data().enableSkillSeriesCfgs;
}

std::map<int, IntKeyValue>& BattleUtil::powerupGroup()
{
    return Data().powerupGroup;
}

std::optional<BattleUtil::ReluctanceMap>& BattleUtil::stateChangeReluctance()
{
    return Data().stateChangeReluctance;
}

void BattleUtil::Setup()
{
    SetupSkillList();
    InitAIStateChangeReluctance();
}

void BattleUtil::Dispose()
{
    skillTypes().clear();
    enableSkillSeriesCfgs().clear();
    powerupGroup().clear();
    if (stateChangeReluctance())
    {
        // Only the map is emptied. The optional stays engaged, so a has_value test still succeeds
        // after Dispose.
        stateChangeReluctance()->clear();
    }
    // Closing comes before destroying because it freezes the HUD through the window pointer, which
    // DestroyBattleUI sets to null.
    CloseBattleUI(true);
    DestroyBattleUI();
}

void BattleUtil::OpenBattleUI()
{
    // A window that is already open is only unfrozen, so repeated calls never open a second one.
    if (battleUI() != nullptr)
    {
        battleUI()->UnFreeze();
        return;
    }
    if (presentation() != nullptr)
    {
        battleUI(presentation()->OpenFloorWindow(kBattleBaseUI, kBattleUIFloor));
    }
}

void BattleUtil::DestroyBattleUI()
{
    if (presentation() != nullptr)
    {
        presentation()->DestroyFloorWindow(kBattleBaseUI);
    }
    // Cleared even without a presentation, so that later freeze and focus calls find no window and
    // do nothing.
    battleUI(nullptr);
}

void BattleUtil::FreezeBattleUI()
{
    if (battleUI() != nullptr)
    {
        battleUI()->Freeze();
    }
}

void BattleUtil::UnFreezeBattleUI()
{
    if (battleUI() != nullptr)
    {
        battleUI()->UnFreeze();
    }
}

void BattleUtil::FreezeBattleUIIgnoreTop()
{
    if (battleUI() != nullptr)
    {
        battleUI()->FreezeIgnoreTop();
    }
}

void BattleUtil::SetGuideFocusPoint(float x, float y, float w, float h)
{
    if (battleUI() != nullptr)
    {
        battleUI()->SetGuideFocusPoint(x, y, w, h);
    }
}

void BattleUtil::CloseBattleUI(bool closeTop)
{
    if (closeTop)
    {
        FreezeBattleUI();
    }
    else
    {
        FreezeBattleUIIgnoreTop();
    }
    if (presentation() == nullptr)
    {
        return;
    }
    for (const std::string_view dialog : kBattleDialogs)
    {
        presentation()->CloseDialog(dialog, true);
    }
}

void BattleUtil::ShowRookieReriod(bool rookiePeriod, Entity& transf, dm::engine::fixmath::FloatVector3 offset)
{
    if (rookiePeriod && presentation() != nullptr)
    {
        // The tip is placed in two dimensions: x and y of the offset are passed on and z is
        // dropped.
        presentation()->OpenRookiePeriodTip(transf, {offset.x, offset.y});
    }
}

void BattleUtil::ShowRookieReriod(Entity& transf, dm::engine::fixmath::FloatVector3 offset)
{
    ShowRookieReriod(BattleDefine::rookiePeriod(), transf, offset);
}

void BattleUtil::CloseRookieReriod()
{
    if (presentation() != nullptr)
    {
        presentation()->CloseDialog(kRookiePeriodTipUI, true);
    }
}

void BattleUtil::QuitBattleBox(std::string_view tittle, std::string_view des,
                               std::function<void(bool)> callback)
{
    if (presentation() == nullptr)
    {
        return;
    }
    const auto translated = [](std::string_view key)
    {
        std::string text = presentation()->Translate(key);
        // A key whose translation comes back empty is shown as the key itself, so the box does not
        // lose its text.
        return text.empty() ? std::string(key) : text;
    };
    // The title heads the box and the description is its text.
    presentation()->ShowMessageBox(translated(tittle), translated(des),
                                   [callback = std::move(callback)](bool confirmed)
                                   {
                                       // Declining ends here, so the callback is never run with
                                       // false.
                                       if (!confirmed)
                                       {
                                           return;
                                       }
                                       if (callback)
                                       {
                                           callback(true);
                                       }
                                       // Fetched when the player answers, not when the box opens,
                                       // so the answer acts on the services that exist at that
                                       // moment. The callback has already run by then, even if
                                       // there are none.
                                       IBattleServices* services = Services();
                                       if (services == nullptr)
                                       {
                                           return;
                                       }
                                       // The server setting is tested first, so a HeroTrial that
                                       // uses the server goes through LeaveBattle, and MatchEnd is
                                       // reached only without one.
                                       if (BattleDefine::useServer())
                                       {
                                           services->LeaveBattle(kLeaveMatchTypeLeave);
                                       }
                                       else if (BattleDefine::match() == MatchDefinition::HeroTrial)
                                       {
                                           services->MatchEnd();
                                       }
                                       else
                                       {
                                           services->MatchQuit(kLeaveMatchTypeLeave);
                                       }
                                   });
}

const std::vector<Actor*>* BattleUtil::GetPlayers()
{
    IBattleServices* services = Services();
    return services != nullptr ? services->GetPlayers() : nullptr;
}

const std::vector<Actor*>* BattleUtil::GetMonsters()
{
    IBattleServices* services = Services();
    return services != nullptr ? services->GetMonsters() : nullptr;
}

Actor* BattleUtil::GetPlayer(std::int64_t guid)
{
    IBattleServices* services = Services();
    if (services == nullptr)
    {
        return nullptr;
    }
    // Asking the local hero first saves the search and also finds that hero when the player list
    // is null.
    if (Actor* local = services->LocalPlayer(); local != nullptr && local->guid == guid)
    {
        return local;
    }
    const std::vector<Actor*>* players = services->GetPlayers();
    if (players == nullptr)
    {
        return nullptr;
    }
    const auto it = std::find_if(players->begin(), players->end(),
                                 [guid](const Actor* p) { return p != nullptr && p->guid == guid; });
    return it == players->end() ? nullptr : *it;
}

void BattleUtil::ResetPlayer(Actor& player)
{
    player.Reset();
    IHeroParts* parts = player.heroParts;
    if (parts == nullptr)
    {
        return;
    }
    parts->ResetThrownDiscs();
    if (parts->HasBotBrain())
    {
        parts->ResetBotBrain();
        // Disabling follows the reset so that the reset cannot undo it. Without services nobody
        // forbids movement, and the brain is left as the reset made it.
        IBattleServices* services = Services();
        if (services != nullptr && !services->BotsMayMove())
        {
            parts->DisableBotBrain();
        }
    }
}

void BattleUtil::RespawnPlayer(Actor& player, bool resetPowerups, bool resetThrowDisc,
                               dm::engine::fixmath::FloatVector3 respawnPosition)
{
    IHeroParts* parts = player.heroParts;
    player.actorState = StateType::Spawn;
    // Colliders go off before the hero is moved, so that the jump to the new position is not made
    // with an active body.
    player.DisableColliders();
    if (parts != nullptr)
    {
        parts->Evaporate();
    }
    player.position(respawnPosition);
    if (parts != nullptr)
    {
        // These have to follow the position change above, as forcing the transforms earlier would
        // use the old place.
        parts->ForceTransform();
        parts->HudForceTransform();
    }
    // Only the local hero's return touches the screen. Another hero's respawn must not close this
    // player's death window, unfreeze the HUD or take over the camera.
    if (BattleExtension::IsMe(&player))
    {
        if (presentation() != nullptr)
        {
            presentation()->CloseDialog(kDeathUI, true);
        }
        IBattleServices* services = Services();
        if (services != nullptr && services->IsPlaying())
        {
            UnFreezeBattleUI();
        }
        if (presentation() != nullptr)
        {
            presentation()->FollowWithCamera(player);
        }
    }
    player.Reset();
    // The facing is set after Reset so that Reset cannot overwrite it.
    player.RotateSnapTo({Fixed::Zero(), -Fixed::One()});
    if (parts != nullptr)
    {
        parts->StartAppear();
        parts->Go(Fixed::FromFloat(ConstCfg::SpawnInInvulnerabilityTime()), Fixed::FromFloat(0.3f));
    }
    if (resetPowerups && player.skillMrg != nullptr)
    {
        player.skillMrg->ResetPowerups();
    }
    if (parts != nullptr)
    {
        if (resetThrowDisc)
        {
            parts->ResetThrownDiscs();
        }
        parts->ShowHeadBar(true);
        parts->ShowReviveBar(false);
        // Unlike ResetPlayer, this path does not ask BotsMayMove, so it never disables the brain
        // itself.
        if (parts->HasBotBrain())
        {
            parts->ResetBotBrain();
        }
    }
}

void BattleUtil::SetWorldStaticInfo(int matchType, std::string roomid,
                                    std::optional<std::map<std::string, float>> prolog, StaticInfo data)
{
    BattleDefine::SetMatch(static_cast<MatchDefinition>(matchType));
    BattleDefine::SetRoomID(std::move(roomid));
    BattleDefine::propertylog(std::move(prolog));
    Data().worldStaticInfo[matchType] = std::move(data);
}

BattleUtil::StaticInfo BattleUtil::GetWorldStaticInfo(int matchType)
{
    auto it = Data().worldStaticInfo.find(matchType);
    // Looking up with find adds no entry for an unknown type. The result is a copy, so changing it
    // does not touch the stored data, and a type stored with no data reads the same as one never
    // stored.
    return it == Data().worldStaticInfo.end() ? StaticInfo{} : it->second;
}

TeamType BattleUtil::GetOpponentTeam(TeamType team)
{
    return BattleExtension::Opponent(team);
}

Fixed BattleUtil::InitialVelocity(Fixed distance, Fixed duration, const Easing& ease, Fixed fixedTime)
{
    const Fixed dt = fixedTime;
    if (duration <= Fixed::Zero() || dt <= Fixed::Zero())
    {
        // A step of zero or less gives zero, since every other path divides by it.
        return dt > Fixed::Zero() ? distance / dt : Fixed::Zero();
    }
    if (!ease)
    {
        return distance / duration / dt;
    }
    // Partial steps are dropped: a duration of 0.9 with a step of 0.25 counts as 3 steps.
    const float steps = std::floor((duration / dt).ToFloat());
    // At least one step, and no unbounded loop for an absurd duration (over two hours of battle).
    constexpr std::int64_t kMaxSteps = 1 << 17;
    // The limits are applied while the value is still a float, so the cast to an integer cannot
    // overflow.
    const std::int64_t n =
        steps < 1.0f
            ? 1
            : (steps >= static_cast<float>(kMaxSteps) ? kMaxSteps : static_cast<std::int64_t>(steps));
    Fixed sum;
    for (std::int64_t i = 0; i < n; ++i)
    {
        sum += (Fixed::One() - ease(Fixed::FromInt(i) * dt / duration)) * dt;
    }
    // The sum is zero when, for example, the curve returns 1 at every sample. Dividing by it must
    // be avoided, so the whole distance is put into one step.
    if (sum == Fixed::Zero())
    {
        return distance / dt;
    }
    return distance / sum / dt;
}

void BattleUtil::ApplyDamege(Actor* beAttacker, const std::vector<DamageData>& damege,
                             DamegeSource sourceType, std::int64_t attackerID)
{
    IBattleServices* services = Services();
    // The victim is tested for life once, before the loop, so entries that follow a killing one
    // are still handed to BeHit.
    if ((services != nullptr && services->IsWaitEnd()) || beAttacker == nullptr || !beAttacker->isAlive())
    {
        return;
    }
    const std::size_t count = damege.size();
    // Both bounds matter if BeHit changes the list: entries added during the loop are not applied,
    // and a list that shrinks is not read past its end.
    for (std::size_t i = 0; i < count && i < damege.size(); ++i)
    {
        beAttacker->BeHit(sourceType, damege[i], attackerID);
    }
    // The copy for the numbers only when something shows them: a headless hit allocates nothing.
    if (presentation() != nullptr)
    {
        PlayHUD(*beAttacker, damege);
    }
}

namespace
{

bool AnyColliderAt(Actor::Vec2 point, dm::engine::physics::LayerMask mask)
{
    const ActorContext* context = Actor::Context();
    if (context == nullptr || context->physics == nullptr)
    {
        return false;
    }
    // One slot is enough, because only whether anything was hit matters, not what it was.
    std::array<dm::engine::physics::ColliderHandle, 1> hit{};
    return context->physics->OverlapPoint(point, mask, hit) > 0;
}

bool AnyColliderWithin(Actor::Vec2 centre, Fixed radius, dm::engine::physics::LayerMask mask)
{
    const ActorContext* context = Actor::Context();
    if (context == nullptr || context->physics == nullptr)
    {
        return false;
    }
    std::array<dm::engine::physics::ColliderHandle, 1> hit{};
    return context->physics->OverlapCircle(centre, radius, mask, hit) > 0;
}

}  // namespace

int BattleUtil::HazardContactPoints(Actor::Vec2 position, Fixed radius, bool includeObstacles)
{
    return HazardContactPoints(position, radius, includeObstacles, kAllHazardSamples);
}

int BattleUtil::HazardContactPoints(Actor::Vec2 position, Fixed radius, bool includeObstacles, int enough)
{
    using Vec2 = Actor::Vec2;
    // Constants, worked out once.
    static const Vec2 diagonal = Vec2{Fixed::One(), Fixed::One()}.Normalized();
    static const Fixed fiveQuarters = Fixed::FromRatio(5, 4);
    // For a radius of 4 the north sample lies 5 away and the other seven ring samples lie 4 away,
    // the diagonal ones at about 2.83 on each axis.
    const Fixed north = radius * fiveQuarters;
    // Each diagonal component scaled once (a vector times a number scales its two components).
    const Fixed east = diagonal.x * radius;
    const Fixed west = (-diagonal.x) * radius;
    const Fixed up = diagonal.y * radius;
    const Fixed down = (-diagonal.y) * radius;
    // The samples are written into the battle's shared array, so each call overwrites the points
    // of the one before.
    std::array<Vec2, 9>& samples = hazardCollisionPoints();
    samples = {
        position,
        position + Vec2{Fixed::Zero(), north},
        position + Vec2{east, up},
        position + Vec2{radius, Fixed::Zero()},
        position + Vec2{east, down},
        position + Vec2{Fixed::Zero(), -radius},
        position + Vec2{west, down},
        position + Vec2{-radius, Fixed::Zero()},
        position + Vec2{west, up},
    };
    const ActorContext* context = Actor::Context();
    const dm::engine::physics::LayerMask obstacles = context != nullptr ? context->obstacleLayer : 0;
    const dm::engine::physics::LayerMask floor = levelLayers().floorLayers;
    int count = 0;
    bool centreOff = false;
    bool gathered = false;
    // A centre on the floor alone answers a question of more than eight: it is then asked by itself.
    const bool centreAlone = enough != kAllHazardSamples && enough > 8;
    // The samples as the physics world reads them (FixedPhysics converts the same way).
    std::array<dm::engine::fixmath::FloatVector2, 9> points{};
    const auto onFloor = [&](std::size_t i)
    {
        // Without a physics world the single query finds no floor, so all nine samples count as
        // off it. The lone centre query also spares the gathering when the centre alone settles
        // the answer.
        if (context == nullptr || context->physics == nullptr || (i == 0 && centreAlone))
        {
            return AnyColliderAt(samples[i], floor);
        }
        if (!gathered)
        {
            // The samples are asked of the floor pieces in their box, gathered once: the same answers
            // as a world query each, as nothing moves during the count.
            points[0] = samples[0].ToFloat();
            dm::engine::physics::Bounds box{points[0], points[0]};
            for (std::size_t j = 1; j < samples.size(); ++j)
            {
                const dm::engine::fixmath::FloatVector2 p = points[j] = samples[j].ToFloat();
                box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
                box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
            }
            Data().hazardFloor.Gather(context->physics->World(), box, floor);
            // The flag is local to the call, so a count never reads floor pieces gathered for an
            // earlier body, although the storage is reused.
            gathered = true;
        }
        return Data().hazardFloor.AnyPoint(points[i]);
    };
    // The centre has to come first, because its result decides whether obstacles count for the
    // ring samples. A full count therefore reaches at most 1 + 8 · 2 = 17.
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        if (!onFloor(i))
        {
            ++count;
            centreOff = centreOff || i == 0;
        }
        if (i > 0 && centreOff && includeObstacles && AnyColliderAt(samples[i], obstacles))
        {
            ++count;
        }
        // The count only grows, by at most two a ring sample (one while the centre stands on the floor
        // or obstacles are left out): once it reached `enough`, or can no longer, the rest decides nothing.
        const int perSample = centreOff && includeObstacles ? 2 : 1;
        // With `enough` at 9 and the centre on the floor, the first pass gives most = 0 + 1 · 8 =
        // 8 and the method returns 0 at once. With the centre off and obstacles included, it gives
        // 1 + 2 · 8 = 17 and the loop goes on.
        const int most = count + perSample * static_cast<int>(samples.size() - 1 - i);
        if (enough != kAllHazardSamples && (count >= enough || most < enough))
        {
            return count;
        }
    }
    return count;
}

bool BattleUtil::IsPointOnHazard(Actor::Vec2 point)
{
    // A hazard is the absence of floor, not a collider of its own, so a point also counts as
    // hazard when there is no physics world to ask.
    return !AnyColliderAt(point, levelLayers().floorLayers);
}

bool BattleUtil::CanFireSpawnAt(Actor::Vec2 point)
{
    return !IsPointOnHazard(point) && !AnyColliderAt(point, levelLayers().extinguishingLayers);
}

bool BattleUtil::IsSpawnPointClear(Actor::Vec2 possibleSpawnPoint)
{
    if (AnyColliderWithin(possibleSpawnPoint, Fixed::FromInt(3), levelLayers().spawnAvoidLayersClose) ||
        AnyColliderWithin(possibleSpawnPoint, Fixed::FromInt(8), levelLayers().spawnAvoidLayersFar))
    {
        return false;
    }
    // An `enough` of 1 stops at the first sample off the floor. For this radius the floor has to
    // reach 3.75 to the north and 3 along the other axes.
    return HazardContactPoints(possibleSpawnPoint, Fixed::FromInt(3), true, 1) == 0;
}

dm::engine::fixmath::FloatVector2 BattleUtil::SafetyPlace(dm::engine::fixmath::FloatVector2 origin,
                                                          dm::engine::fixmath::FloatVector2 position,
                                                          Fixed colliderRadius, bool isline)
{
    using dm::engine::fixmath::FloatVector2;
    // Symmetric about the world origin and widened by the offset on both sides.
    const float w = std::max(0.0f, levelBox().size.x * 0.5f + levelBox().offset.x);
    // The zero floor keeps the limits for std::clamp in order: a size of 4 with an offset of −3
    // would give −1, and a lower limit above the upper one is undefined. A size of 20 with an
    // offset of 2 allows −12 to 12.
    const float h = std::max(0.0f, levelBox().size.y * 0.5f + levelBox().offset.y);
    const auto clampToBox = [w, h](FloatVector2 v) {
        return FloatVector2{std::clamp(v.x, -w, w), std::clamp(v.y, -h, h)};
    };
    FloatVector2 p = clampToBox(position);
    const ActorContext* context = Actor::Context();
    if (context == nullptr || context->physics == nullptr)
    {
        return p;
    }
    const dm::engine::physics::PhysicsWorld& world = context->physics->World();
    const dm::engine::physics::LayerMask mask = context->obstacleLayer | context->waterLayer;
    std::array<dm::engine::physics::ColliderHandle, 32> hits{};
    // Without isline only the target spot is tested, so a wall between the origin and a free spot
    // does not hold the body back.
    if (isline || world.OverlapPoint(p, mask, hits) > 0)
    {
        if (const auto hit = world.Linecast(origin, p, mask))
        {
            const float dx = origin.x - hit->point.x;
            const float dy = origin.y - hit->point.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            // The step back is a fraction of the way from the contact to the origin. With the
            // origin at (0, 0), a contact at (10, 0) and a radius of 0.5, it is 0.05 and the body
            // stops at (9.5, 0). A contact at the origin itself has no direction, so the point
            // stays there.
            const float back = length > 0.0f ? colliderRadius.ToFloat() / length : 0.0f;
            p = {hit->point.x + dx * back, hit->point.y + dy * back};
        }
    }
    // Clamped a second time because the origin may lie outside the box, and the contact point or
    // the step back towards the origin could then leave it.
    return clampToBox(p);
}

}  // namespace GamePlay
