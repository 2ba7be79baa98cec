/*
 * Runs the body of a bot: it asks for paths, follows them, steers round obstacles and scores what
 * it sees. RunFrameHook advances the timers that gate scans, actions and path requests, while
 * MoveOnPath walks the path and writes moveDir. targetPosition links the two: target picks and
 * detours write it, CreatePath reads it, and the answer arrives in OnPathComplete. Random draws
 * come from a single stream, so adding, dropping or reordering one changes what later draws
 * return.
 */
#include "battle/ai/AI.h"

#include "core/log/BDebugText.h"

#include "battle/ai/BotServices.h"
#include "battle/ai/BotStreams.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelExt.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/TussockyControl.h"

#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace GamePlay
{

using namespace BotGeometry;
using dm::engine::fixmath::Fixed;

namespace
{

// Texts and integers written into a fixed room; what does not fit is cut off.
class LineBuilder
{
public:
    explicit LineBuilder(std::span<char> room) : room_(room) {}

    LineBuilder& Append(std::string_view text)
    {
        const std::size_t n = std::min(text.size(), room_.size() - used_);
        std::memcpy(room_.data() + used_, text.data(), n);
        used_ += n;
        return *this;
    }
    template <class Int>
    requires std::is_integral_v<Int> LineBuilder& Append(Int value)
    {
        const auto [end, error] = std::to_chars(room_.data() + used_, room_.data() + room_.size(), value);
        // A number is taken whole or not at all: with two characters left, 150 fails, used_ stays
        // put and a later append writes over the same place.
        if (error == std::errc{})
        {
            used_ = static_cast<std::size_t>(end - room_.data());
        }
        return *this;
    }
    std::string_view Text() const { return {room_.data(), used_}; }

private:
    std::span<char> room_;
    std::size_t used_ = 0;
};

}  // namespace

AI::AI(Player& hero)
    : m_player(&hero),
      fsm(StateMachine::CreatMachine<PlayerAIStateMachine>()),
      heroEntity_(&hero),
      random_(&BattleContext::Current().Stream(kBotBrainStream))
{
}

AI::~AI() = default;

InputMgr* AI::playerInput() const
{
    return m_player != nullptr ? m_player->playerInput.get() : nullptr;
}

MatchEnum::BotDifficulty AI::Difficulty() const
{
    return aiDifficultConst ? aiDifficultConst->botDifficulty : MatchEnum::BotDifficulty::easy;
}

bool AI::IsPlaying()
{
    const BattleManager* manager = BattleManager::instance();
    return manager != nullptr && manager->IsState(BattleState::Playing);
}

AI::Vec3 AI::Up() const
{
    const auto rotation = m_player->TS_Rotation();
    if (!upKnown_ || rotation != upRotation_)
    {
        upRotation_ = rotation;
        up_ = FacingOf(*m_player);
        upKnown_ = true;
    }
    return up_;
}

float AI::LevelTurn(const dm::engine::scene::Quaternion& rotation) const
{
    // Compared bit for bit: the angles are a function of the four numbers.
    if (!levelTurnKnown_ || std::memcmp(&rotation, &levelRotation_, sizeof rotation) != 0)
    {
        levelRotation_ = rotation;
        levelTurn_ = rotation.EulerAngles().z;
        levelTurnKnown_ = true;
    }
    return levelTurn_;
}

MovingFloor* AI::RidingFloor() const
{
    return m_player->movingFloor();
}

void AI::InitPathSettings()
{
    PathFollower::InitPathSettings();
}

void AI::SetDifficulty()
{
    if (!aiDifficultConst)
    {
        aiDifficultConst = std::make_unique<AiDifficultConst>();
    }
}

void AI::Reset()
{
    // Routines and the old path are stopped before the targets are cleared, and CreatePath comes
    // after. targetPosition is not cleared, so a request made here still heads for the last one;
    // it is dropped if the battle is not playing or createPathTimer is too young.
    StopAllRoutines();
    DestroyPath();
    moveDir = {};
    blockedSteps = 0;
    threatTarget = {};
    victimTarget = nullptr;
    desireTarget = {};
    targetObject = {};
    CreatePath();
    dashDistance = BattleExtension::GetProperty(*m_player, PropertyType::dashDistance);
}

void AI::DestroyPath()
{
    hasPath = false;
    reachedEndOfPath = true;
}

void AI::Simulate(Fixed dt)
{
    if (fsm)
    {
        fsm->OnUpdate(dt);
    }
}

void AI::FrameHook(float dt)
{
    RunFrameHook(dt, IsPlaying());
}

void AI::RunFrameHook(float dt, bool playing)
{
    // The count goes up before anything runs, and inHook_ marks the stretch in which RoutineFrame
    // answers with this frame instead of the next.
    ++frameCount_;
    inHook_ = true;
    if (playing)
    {
        if (m_player->isAlive())
        {
            OnUpdate(dt);
        }
        else
        {
            hasPath = false;
            fsm->EnterState<AiDead>();
        }
    }
    ResumeRoutines(dt);
    moveDir = {};
    inHook_ = false;
}

void AI::OnUpdate(float dt)
{
    // scanTimer also grows outside AiAttacking, so a bot that enters that state after a longer
    // time scans on its next update rather than waiting a full delay.
    if (scanTimer > scanDelay && fsm->InState<AiAttacking>())
    {
        ScanPointsOfInterest();
        ConsiderChangingState();
        scanTimer = 0.0f;
        scanDelay = aiDifficultConst ? aiDifficultConst->scanDelay() : 1.0f;
    }
    scanTimer += dt;
    actionTimer += dt;
    createPathTimer += dt;
    if (inputTimer <= inputDelay)
    {
        inputTimer += dt;
    }
    // A temporary reluctance lasts while the cooldown is positive: a cooldown of 0.5 with steps of
    // 0.25 is used up after two updates, and the third puts the default back. From then on the
    // default is written at each update, so a value set without a duration does not last.
    if (stateChangeReluctanceCooldown > 0.0f)
    {
        stateChangeReluctanceCooldown -= dt;
    }
    else
    {
        stateChangeReluctance = stateChangeReluctanceDefault;
    }
    if (pathHoldTimer_ > 0.0f)
    {
        pathHoldTimer_ -= dt;
    }
    // The dash leaves the old path behind, so a new one is asked for on the first update after it
    // ends. The flag makes that a single request.
    if (m_player->IsDashing())
    {
        createPathAfterDash = true;
    }
    else if (createPathAfterDash)
    {
        createPathAfterDash = false;
        CreatePath();
    }
    if (actionTimer > actionDelay)
    {
        actionTimer = 0.0f;
        actionDelay = aiDifficultConst ? aiDifficultConst->actionDelay() : 1.0f;
        TakeAction();
    }
}

void AI::LocateTarget()
{
    // For a vanished target the reluctance goes back to its default before the scan, so the
    // reconsidering that follows starts from it and not from a temporary value.
    if (!IsObjectStillThere(targetObject))
    {
        stateChangeReluctance = stateChangeReluctanceDefault;
        ScanPointsOfInterest();
        ConsiderChangingState();
        return;
    }
    targetPosition = targetObject.Position();
}

void AI::CreatePath()
{
    // createPathTimer grows in OnUpdate, so a second call before the next update is refused.
    // Callers must not count on a request having been made.
    if (!IsPlaying() || createPathTimer < createPathDelay)
    {
        return;
    }
    createPathTimer = 0.0f;
    const Vec3 position = Position();
    // Already at the target, so no path is asked for. A bot at a switch turns to it and attacks,
    // and a collecting one goes over to AiDiverting.
    if (Vec3::Distance(position, targetPosition) < nextWaypointDistance)
    {
        if (fsm->InState<AiFlickingSwitch>() && IsObjectStillThere(targetObject))
        {
            m_player->RotateSnapTo(ToFixed((targetObject.Position() - position).Normalized()));
            DoAttack();
        }
        else if (fsm->InState<AiCollecting>())
        {
            fsm->EnterState<AiDiverting>();
        }
        reachedEndOfPath = true;
        return;
    }
    Vec3 start = position;
    Vec3 end = targetPosition;
    if (MovingFloor* floor = RidingFloor())
    {
        // The floor's graph moves with it: search in its starting frame.
        start = floor->GetInverseTransformPoint(start);
        end = floor->GetInverseTransformPoint(end);
    }
    const bool pathing = fsm->InState<AiWandering>() || fsm->InState<AiCollecting>() ||
                         fsm->InState<AiAttacking>() || fsm->InState<AiDiverting>() ||
                         fsm->InState<AiFlickingSwitch>() || fsm->InState<AiFleeing>();
    // The hold after failed paths stops just the request: the arrival handling above still works,
    // and the timer has been zeroed already, so a call refused here uses up the delay too.
    if (!pathing || pathHoldTimer_ > 0.0f)
    {
        return;
    }
    LevelManager* level = LevelManager::Instance();
    const dm::engine::nav::GraphMask mask =
        level != nullptr ? level->GetBestGraphForTarget(position, targetPosition) : 0;
    reachedEndOfPath = false;
    PathFollower::recalculatingPath = RequestPath(start, end, mask);
}

void AI::OnPathComplete(const Path& answered)
{
    PathFollower::OnPathComplete(answered);
    if (answered.IsError())
    {
        // Two failures in a row change nothing but the count. The third logs and holds requests
        // for one second; a fourth after that holds again without another log line, and one good
        // answer sets the count back to zero.
        if (++failedPaths_ >= kFailedPathsBeforeHold)
        {
            if (failedPaths_ == kFailedPathsBeforeHold)
            {
                // Built on the stack and handed on as a text: the log road keeps room for it.
                std::array<char, 192> room{};
                LineBuilder line(room);
                line.Append("AI: bot ").Append(m_player->guid).Append(" finds no path (");
                line.Append(dm::engine::nav::ToString(answered.error)).Append(") ").Append(failedPaths_);
                line.Append(" times in a row; it stands and asks again in a second");
                BDebugLogText(line.Text());
            }
            pathHoldTimer_ = kFailedPathHold;
        }
        return;
    }
    failedPaths_ = 0;
    pathLength = path.Length();
}

AI::Vec3 AI::GetCurrentWaypointPosition() const
{
    return WorldWaypoint(currentWaypoint, RidingFloor());
}

AI::Vec3 AI::GetFinalWaypointPosition() const
{
    return WorldWaypoint(WaypointCount() - 1, RidingFloor());
}

bool AI::IsTargetPathable() const
{
    return hasPath && WaypointCount() > 0 &&
           Vec3::Distance(GetFinalWaypointPosition(), targetPosition) <= 2.0f;
}

float AI::WaypointReach() const
{
    float reach = nextWaypointDistance;
    if (BattleExtension::HasBuff(*m_player, BuffType::Slide))
    {
        reach *= 2.0f;
    }
    return reach;
}

bool AI::IsPositionCloseToCurrentWaypoint(Vec3 position) const
{
    return Vec3::Distance(position, GetCurrentWaypointPosition()) < WaypointReach();
}

bool AI::IsPositionTooFarFromCurrentWaypoint(Vec3 position) const
{
    return Vec3::Distance(position, GetCurrentWaypointPosition()) > currentWaypointTooFarDistance;
}

void AI::MoveOnPath(PathEndDelegate onEndReached)
{
    moveDir = {};
    if (!hasPath)
    {
        // While an answer is pending the bot stands still and onEndReached is not called, as the
        // end is not known yet.
        if (PathFollower::recalculatingPath)
        {
            return;
        }
        reachedEndOfPath = true;
        if (onEndReached)
        {
            onEndReached();
        }
        return;
    }
    const Vec3 position = Position();
    // Nothing below changes the hero's buffs, place or floor before it steers: the reach is read once,
    // and the waypoint it steers to is the one the loop compared last.
    const float reach = WaypointReach();
    Vec3 waypoint{};
    const auto closeToWaypoint = [&]
    {
        waypoint = GetCurrentWaypointPosition();
        return Vec3::Distance(position, waypoint) < reach;
    };
    // Several waypoints can be passed in one step. The index test must stay ahead of
    // closeToWaypoint, which looks the waypoint up and leaves it in waypoint for the steering
    // below.
    while (hasPath && currentWaypoint < WaypointCount() && closeToWaypoint())
    {
        ++currentWaypoint;
        const int count = WaypointCount();
        // A last waypoint on a hazard is caught before the bot steers to it. Of six waypoints the
        // last has index 5; unless AiIdle is entered, the index becomes 6, which ends the loop and
        // leads to the end-of-path code.
        if (currentWaypoint == count - 1 &&
            BattleUtil::IsPointOnHazard(ToFixed(GetCurrentWaypointPosition())))
        {
            if (RidingFloor() != nullptr && Random().ChancePercent(25.0f))
            {
                fsm->EnterState<AiIdle>();
            }
            else
            {
                // The path would lead onto the hazard: it ends before it.
                currentWaypoint = count;
            }
        }
    }
    if (hasPath && currentWaypoint < WaypointCount())
    {
        if (Blocked(position))
        {
            return;
        }
        PushTowards(position, waypoint);
        AvoidOtherActors();
        AvoidFire();
        return;
    }
    // The flags are settled before the callback runs, so a path the callback asks for is not
    // marked as finished afterwards.
    blockedSteps = 0;
    hasPath = false;
    reachedEndOfPath = true;
    moveDir = {};
    if (onEndReached)
    {
        onEndReached();
        return;
    }
    const Vec3 up = Up();
    // The distance before the hazard's nine floor queries: both are plain questions.
    if (!m_player->IsDashing() && Vec3::Distance(targetPosition, position) > 5.0f &&
        LevelExt::IsPositionTouchingHazard(*m_player, ToFixed(position + up), 0))
    {
        // The target lies beyond an obstacle or a hazard.
        Dash({up.x, up.y}, true, true, false, true);
    }
}

bool AI::Blocked(const Vec3& position)
{
    // Once a step while a path is followed. A bot that cannot walk is not blocked, only held.
    if (!m_player->canWalk() || m_player->IsDashing() || Vec3::Distance(position, blockedAt) > kBlockedReach)
    {
        // The anchor moves when the bot gets more than 0.25 away from it, not at each step, so a
        // bot shuffling inside that circle is still counted. The step that sets the anchor counts
        // as zero, and the 23rd counted step after it takes the detour.
        blockedAt = position;
        blockedSteps = 0;
        return false;
    }
    if (++blockedSteps < kBlockedSteps)
    {
        return false;
    }
    // Pressed against other heroes or an obstacle the path does not know: the path is given up for a
    // detour to a roaming point, after which the state it was followed in takes over again.
    blockedSteps = 0;
    hasPath = false;
    moveDir = {};
    // The roaming point is picked before the branch below because CreatePath heads for
    // targetPosition.
    SetRandomTargetPos();
    if (fsm->InState<AiDiverting>())
    {
        CreatePath();
    }
    else
    {
        fsm->EnterState<AiDiverting>();
    }
    return true;
}

void AI::PushControllerTowardsNextWaypoint()
{
    PushTowards(Position(), GetCurrentWaypointPosition());
}

void AI::AvoidOtherActors()
{
    const ActorContext* context = Actor::Context();
    if (!m_player->IsDashing() && context != nullptr)
    {
        DivertAroundObjectsOnLayer(context->actorLayer);
    }
}

void AI::AvoidFire()
{
    // Nearly always no cell burns anywhere: then the look-up says no, and the facing it needs is not
    // worked out. All of them are plain questions.
    Vec3 probe;
    if (AnyFire() && FireAhead(Position(), Up(), probe) && m_player->canBeHit())
    {
        DivertPath(probe);
    }
}

void AI::DivertAroundObjectsOnLayer(dm::engine::physics::LayerMask layer)
{
    // Outside a detour a hit only makes the bot reconsider its state. When that would change nothing,
    // the probe and its sight cast, both plain questions, are not asked: the outcome is the same.
    if (!fsm->LastStateIs<AiDiverting>() && ReconsideringChangesNothing())
    {
        raycastHit.reset();
        return;
    }
    raycastHit = Probe(Position(), layer, m_player->body);
    if (raycastHit &&
        LevelExt::IsInLineOfSight(*m_player, ToFixed(Vec2f{raycastHit->point.x, raycastHit->point.y})))
    {
        DivertPath({raycastHit->point.x, raycastHit->point.y, 0.0f});
    }
}

void AI::DivertPath(Vec3 avoidPosition)
{
    // The last state decides. Outside a detour the obstacle just triggers reconsidering and
    // avoidPosition goes unused; during one, a new target is worked out from it and AiDiverting is
    // entered again to head there.
    if (!fsm->LastStateIs<AiDiverting>())
    {
        ConsiderChangingState();
        return;
    }
    targetPosition = DivertedTarget(Position(), Up(), avoidPosition, Random());
    fsm->EnterState<AiDiverting>();
}

void AI::SetRandomTargetPos()
{
    const LevelManager* level = LevelManager::Instance();
    float w = 0.0f;
    float h = 0.0f;
    if (level != nullptr && level->levelBoundary != nullptr)
    {
        w = level->levelBoundary->size.x;
        h = level->levelBoundary->size.y;
    }
    float rotation = 0.0f;
    if (level != nullptr && level->currentLevel)
    {
        rotation = LevelTurn(level->currentLevel->GetTransform().Rotation());
    }
    const Vec3 position = Position();
    const Vec3 up = Up();
    // Three points are drawn and the one lying most in the facing direction wins, which favours
    // going on over turning back. The draws are made whatever the earlier points are worth, so the
    // stream moves on by the same count at each pick.
    float best = -1.0f;
    for (int i = 0; i < 3; ++i)
    {
        // Keeps 2 units off the edges: a boundary 40 wide gives x from -18 to 18. The point is
        // then turned about the origin by the level's own rotation.
        const float x = Random().Range(2.0f - w * 0.5f, w * 0.5f - 2.0f);
        const float y = Random().Range(2.0f - h * 0.5f, h * 0.5f - 2.0f);
        const Vec3 point = rotation != 0.0f ? RotateAbout({x, y, 0.0f}, {}, rotation) : Vec3{x, y, 0.0f};
        const float dot = DotTowards(position, up, point);
        if (dot > best)
        {
            targetPosition = point;
            best = dot;
        }
    }
}

void AI::ReactToTeleportal()
{
    const Vec3 position = Position();
    if (hasPath && currentWaypoint < WaypointCount() && IsPositionTooFarFromCurrentWaypoint(position))
    {
        const Vec3 ahead = position + Up();
        int found = -1;
        for (int i = currentWaypoint; i < WaypointCount(); ++i)
        {
            const float d = Vec3::Distance(ahead, WorldWaypoint(i, RidingFloor()));
            // Looks for waypoints in a ring around a point just ahead of the bot, later matches
            // replacing earlier ones. With distances 5.0, 2.0, 1.0 and 2.5 the fourth is kept, so
            // the bot rejoins the path as far along as the ring allows.
            if (d >= 1.5f && d < 3.0f)
            {
                found = i;
            }
        }
        if (found >= 0)
        {
            currentWaypoint = found;
            return;
        }
    }
    CreatePath();
}

bool AI::Dash(Vec2f dashDirection, bool avoidObstacles, bool allowOutOfBounds,
              bool allowHazardInFrontOfEndPoint, bool /*trackFailedAttempts*/)
{
    const auto direction = ToFixed(dashDirection);
    if (!LevelExt::IsDashSafe(*m_player, direction, avoidObstacles, allowOutOfBounds,
                              allowHazardInFrontOfEndPoint))
    {
        return false;
    }
    m_player->RotateSnapTo(direction);
    moveDir = dashDirection;
    m_player->inputMove = direction;
    // The path no longer fits where the dash ends. OnUpdate asks for a fresh one once it has seen
    // the dash and IsDashing turns false again.
    hasPath = false;
    return true;
}

void AI::ScanPointsOfInterest()
{
    // The scores start from zero but the targets stay: a scan in which nothing scores above zero
    // leaves the earlier threat, victim and desire in place.
    bestDesireSoFar = bestVictimSoFar = bestThreatSoFar = 0.0f;
    BattleManager* manager = BattleManager::instance();
    if (manager == nullptr)
    {
        return;
    }
    for (Entity* explosion : manager->activeExplosives)
    {
        if (explosion != nullptr)
        {
            ScanAsThreat(BotTarget::Of(explosion), ThreatType::Explosive);
        }
    }
    const std::size_t fires = manager->activeFires.size();
    // Thins out large fires lists to limit the scoring. Fewer than five are passed over, which
    // also keeps stride from being zero in the modulo below. Twelve fires give a stride of 2 and
    // six samples; nine give a stride of 1, so all nine are looked at.
    if (fires >= 5)
    {
        const std::size_t stride = fires / 5;
        for (std::size_t i = 0; i < fires; ++i)
        {
            if (i % stride == 0)
            {
                if (auto* fire = dynamic_cast<Entity*>(manager->activeFires[i]))
                {
                    ScanAsThreat(BotTarget::Of(fire), ThreatType::Fire);
                }
            }
        }
    }
}

void AI::ScanAsThreat(const BotTarget& go, ThreatType type)
{
    // The target's place is looked up once for the view test and the score.
    const Vec3 at = go.Position();
    if (!ScanPointInView(at))
    {
        return;
    }
    const float interest = InterestOfThreat(go, type, at, bestThreatSoFar);
    // Strictly greater, so of equal scores the first one scanned stays. This is also what lets
    // InterestOfThreat return an inexact value when the score cannot pass the bar.
    if (interest > bestThreatSoFar)
    {
        threatTarget = go;
        bestThreatSoFar = interest;
    }
}

void AI::ScanAsVictim(Player* hero)
{
    if (hero == nullptr || !ScanPointInView(PositionOf(*hero)))
    {
        return;
    }
    const float interest = InterestOfVictim(hero, bestVictimSoFar);
    if (interest > bestVictimSoFar)
    {
        victimTarget = hero;
        bestVictimSoFar = interest;
    }
}

void AI::ScanAsDesirable(const BotTarget& go, DesirableType type)
{
    // The target's place is looked up once for the view test and the score.
    const Vec3 at = go.Position();
    if (!ScanPointInView(at))
    {
        return;
    }
    const float interest = InterestOfDesire(go, type, at, bestDesireSoFar);
    if (interest > bestDesireSoFar)
    {
        desireTarget = go;
        bestDesireSoFar = interest;
    }
}

bool AI::ScanPointInView(Vec3 point) const
{
    if (scanView_.kept)
    {
        return scanView_.everywhere || Vec3::Distance(scanView_.from, point) <= scanView_.radius;
    }
    if (BattleDefine::match() != MatchDefinition::KingOfTheHill)
    {
        return true;
    }
    return Vec3::Distance(Position(), point) <= ConstCfg::KOTHAIViewRadius();
}

void AI::KeepScanView(bool keep)
{
    // The kept view is a snapshot of the bot's place and must be let go when the scan ends;
    // otherwise later view tests would measure from where the bot stood then.
    scanView_.kept = false;
    if (keep)
    {
        const bool everywhere = BattleDefine::match() != MatchDefinition::KingOfTheHill;
        scanView_ = {true, everywhere, everywhere ? Vec3{} : Position(),
                     everywhere ? 0.0f : ConstCfg::KOTHAIViewRadius()};
    }
}

void AI::SetStateChangeReluctance(float changeReluctance, float duration)
{
    stateChangeReluctanceCooldown = duration;
    stateChangeReluctance = changeReluctance;
}

bool AI::CanISeeTarget(const Player* hero) const
{
    if (hero == nullptr)
    {
        return false;
    }
    // The impossible difficulty sees through tussocky. On the others a hero inside it is seen just
    // when tussockyControl says so, and without a world or a control it stays unseen.
    if (Difficulty() == MatchEnum::BotDifficulty::impossible || !hero->IsInTussocky())
    {
        return true;
    }
    const World::GameWorld* world = BattleManager::world();
    return world != nullptr && world->tussockyControl && world->tussockyControl->Discover(*m_player, *hero);
}

BotTarget AI::NearbyPlant(Vec3 pos)
{
    const ActorContext* context = Actor::Context();
    if (context == nullptr || context->physics == nullptr)
    {
        return {};
    }
    nearbyPlants.fill({});
    const int hits =
        context->physics->World().OverlapCircle({pos.x, pos.y}, 10.0f, context->plantLayer, nearbyPlants);
    if (hits <= 0)
    {
        return {};
    }
    const auto& services = BotServices::Current();
    int chosen = -1;
    float bound = 0.0f;
    const bool hard = Difficulty() == MatchEnum::BotDifficulty::hard;
    for (int i = 0; i < hits; ++i)
    {
        const auto collider = nearbyPlants[static_cast<std::size_t>(i)];
        const float tilt = services.PlantTilt(collider);
        // Plants tilted 0.33 or less are passed over here but can still come up in the random
        // fallback below.
        if (tilt <= 0.33f)
        {
            continue;
        }
        // On hard, tilts of 0.5, 0.8 and 0.8 give the third plant. On the other difficulties the
        // tilt is just a filter and distance decides, the earlier hit staying on a tie. bound
        // therefore holds a tilt in one case and a distance in the other.
        if (hard)
        {
            // The most bent plant; equal tilts go to the later hit.
            if (chosen < 0 || tilt >= bound)
            {
                chosen = i;
                bound = tilt;
            }
            continue;
        }
        // The nearest qualifying plant.
        const float d = Distance2D(pos, BotTarget::Of(collider).Position());
        if (chosen < 0 || d < bound)
        {
            chosen = i;
            bound = d;
        }
    }
    // Reached when no plant is tilted enough: one of the hits is drawn at random, and the stream
    // is touched in this case alone.
    if (chosen < 0)
    {
        chosen = Random().Range(0, hits);
    }
    return BotTarget::Of(nearbyPlants[static_cast<std::size_t>(chosen)]);
}

}  // namespace GamePlay
