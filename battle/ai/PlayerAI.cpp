/*
 * Steers a computer-played hero by scoring what is around it and turning the best scores into a
 * state. ScanPointsOfInterest rates opponents, explosive discs, pickups and fallen allies, leaving
 * a best desire, victim and threat; ChooseState compares these with the ambient level, and
 * ConsiderChangingState sets the target and enters the state. OnUpdate ages the grudges and sets
 * the ambient level before the base update, then sends the movement and may strike at close range.
 * Hits taken arrive as events and become grudges, which raise the attacker's score as a victim.
 * SetDifficulty must have run before hits leave grudges.
 */
#include "battle/ai/PlayerAI.h"

#include "engine/fixmath/FixedVector3.h"

#include "battle/ai/BotServices.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IGameobjectHelper.h"
#include "battle/level/LevelExt.h"
#include "battle/level/LevelManager.h"
#include "battle/level/OutBoundsMgr.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerActionType.h"
#include "battle/player/PlayerWorld.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using namespace BotGeometry;
using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector3;

namespace
{

// A starting capacity, not a limit: a seventeenth live grudge makes the list grow.
constexpr std::size_t kGrudgesPerAttacker = 16;

// min(max(k − distance / diag, 0), cap), with no division by a zero diagonal.
float Nearness(float distance, float diag, float k, float cap)
{
    // With k 1.5 and cap 2, a distance of 20 on a diagonal of 40 gives 1.5 - 0.5 = 1. A zero
    // diagonal gives k itself, up to the cap, whatever the distance.
    const float ratio = diag > 0.0f ? distance / diag : 0.0f;
    return std::min(std::max(k - ratio, 0.0f), cap);
}

Fixed BestDamage(const Actor& actor)
{
    // Each kind of damage is the hero's own value plus its AI share, and the larger sum counts.
    const Fixed melee = BattleExtension::GetProperty(actor, PropertyType::meleeDamage) +
                        BattleExtension::GetPropertyAI(&actor, PropertyType::meleeDamage);
    const Fixed thrown = BattleExtension::GetProperty(actor, PropertyType::throwDamage) +
                         BattleExtension::GetPropertyAI(&actor, PropertyType::throwDamage);
    return melee > thrown ? melee : thrown;
}

Fixed HitPoints(const Actor& actor)
{
    return actor.HP() + BattleExtension::GetPropertyAI(&actor, PropertyType::hp);
}

// A score whose one cast or look-up (`ask`) picks between two values: when neither beats the bar the
// scan does not need to know which, and the question is not asked.
template <typename Ask>
float Decided(float ifYes, float ifNo, float bar, Ask ask)
{
    // The value returned here may not be the true score, only one that cannot win. With a bar of
    // 2, scores of 1.9 and 1.7 return 1.7 unasked. This holds only for callers that demand a score
    // strictly above the bar, and for questions that draw no random number.
    if (ifYes <= bar && ifNo <= bar)
    {
        return ifNo;
    }
    return ask() ? ifYes : ifNo;
}

}  // namespace

// Grudges.

PlayerAI::Hatred::Hatred(float start, float stableTime, float decayTime)
    : t1(stableTime), t2(decayTime), hatred_(start)
{
    // The rate that brings the start value to 0 in t2 once t1 has passed: a start of 2 and a decay
    // time of 4 lose 0.5 per unit of time.
    delta = t2 > 0.0f ? start / t2 : 0.0f;
}

void PlayerAI::Hatred::Update(float dt)
{
    timer += dt;
    // The step that reaches t1 already takes a full dt of decay, not just the part beyond t1.
    if (timer >= t1)
    {
        // A decay time of 0 or less: spent at once.
        hatred_ = t2 > 0.0f ? hatred_ - delta * dt : 0.0f;
    }
}

PlayerAI::PlayerAI(Player& hero) : AI(hero)
{
    fsm->SetOwerData(this);
    // Kept in a member because the destructor must hand the same handler back to UnRegister.
    onBeHit_ = EventMgr::Handler::Bind<&PlayerAI::OnBeHitEvent>(this);
    hero.Register(PlayerActionType::OnBeHit, onBeHit_);
}

PlayerAI::~PlayerAI()
{
    if (m_player != nullptr)
    {
        // Without this the hero would keep a handler bound to a destroyed object.
        m_player->UnRegister(PlayerActionType::OnBeHit, onBeHit_);
    }
}

void PlayerAI::OnBeHitEvent(EEventData* data)
{
    if (data != nullptr)
    {
        OnBeHit(*data);
    }
}

void PlayerAI::SetDifficulty()
{
    // Goes first: aiDifficultConst is used on the next line without a null test, so it must be set
    // by the time the base call returns.
    AI::SetDifficulty();
    aiDifficultConst->InitDifficult(*m_player, Random());
    inputDelay = aiDifficultConst->inputDelay();
    actionDelay = aiDifficultConst->actionDelay();
    scanDelay = aiDifficultConst->scanDelay();
    gettingBearingsDuration = aiDifficultConst->gettingBearingsDuration();
    const MatchDefinition match = BattleDefine::match();
    if (match == MatchDefinition::LootGoldenDisc || match == MatchDefinition::KingOfTheHill)
    {
        // The opening phase is cut by a third in these two modes, for example from 3 to 1.98.
        gettingBearingsDuration *= 0.66f;
    }
    // An even draw: the bot either moves at full speed at the start or barely creeps.
    gettingBearingsSpeed = Random().ChancePercent(50.0f) ? 1.0f : 0.05f;
    // OnUpdate slows the bot only while the timer is above 0.85 of the duration, so a draw of 0.85
    // or less skips the slow part altogether.
    gettingBearingsTimer = gettingBearingsDuration * Random().Range(0.75f, 1.0f);
    // A grudge list for every other hero now, so that hits during the match allocate nothing.
    if (const auto* players = BattleUtil::GetPlayers())
    {
        for (const Actor* other : *players)
        {
            if (other != nullptr && other != m_player)
            {
                // An entry that exists keeps its grudges; only its capacity is raised.
                // heldGrudges_ stores the addresses of these lists, so an entry must stay in place
                // while its list is held.
                hatredList.try_emplace(other->guid).first->second.reserve(kGrudgesPerAttacker);
            }
        }
        heldGrudges_.reserve(players->size());
    }
}

void PlayerAI::Reset()
{
    AI::Reset();
    // Restarts the routine from the current routine frame, so time before the reset does not
    // count.
    interestRoutine_ = {true, RoutineFrame(), 1.0f};
    // No hero interests the bot as a victim until the first draw.
    aggressionMod = 0.0f;
    fsm->EnterState<AiWandering>();
    unsafeDashAttempts = 0;
}

void PlayerAI::OnUpdate(float dt)
{
    Player& hero = *m_player;
    // Ages the grudges before the base update, so a score taken there sees this step's values.
    UpdateHatred(dt);
    dashDistance = BattleExtension::GetProperty(hero, PropertyType::dashDistance);
    if (BattleExtension::HasSkill(hero, PowerupType::MoveFaster))
    {
        dashDistance = dashDistance * Fixed::FromFloat(1.037037f);
    }
    // Asked once for the hook: nothing in it starts or ends a cooldown (its presses reach the hero at
    // the hero's next step).
    const bool throwReady = hero.throwCdOut();
    // Probe's ray is divertingDistance long, so the bot looks farther ahead while its throw is not
    // ready.
    divertingDistance = throwReady ? 3.0f : 5.0f;
    if (PointInBounds(Position()))
    {
        // With an ambientInterestMod of 1 the level is 0.7 in here and 2.75 outside. ChooseState
        // needs a desire, victim or threat to beat this level, so a higher one favours wandering.
        ambientInterestLevel = ambientInterestMod * 0.7f;
    }
    else
    {
        // Wandering, whose targets lie inside the boundary, wins more often out here.
        nervousMod = 0.5f;
        ambientInterestLevel = ambientInterestMod * 2.75f;
    }
    if (gettingBearingsTimer > 0.0f)
    {
        gettingBearingsTimer -= dt;
        // Only the first part of the phase is slowed: with a duration of 2, while more than 1.7 is
        // left.
        if (gettingBearingsTimer > 0.85f * gettingBearingsDuration)
        {
            moveDir.x *= gettingBearingsSpeed;
            moveDir.y *= gettingBearingsSpeed;
        }
    }
    AI::OnUpdate(dt);
    // Comes after the base update, so the direction it leaves in moveDir is what gets recorded. A
    // zero direction records nothing.
    if (InputMgr* input = playerInput(); input != nullptr && (moveDir.x != 0.0f || moveDir.y != 0.0f))
    {
        input->Record(PlayerInputType::Move, ToFixed(moveDir));
    }

    // A close-range strike at whoever stands right beside the bot.
    static constexpr float kStrikeChance[] = {60.0f, 70.0f, 80.0f, 90.0f};
    const auto difficulty = Difficulty();
    // Indexed by the enum's value, so the table needs one entry per difficulty, in the enum's
    // order.
    float p = kStrikeChance[static_cast<int>(difficulty)];
    if (gettingBearingsTimer > 0.0f)
    {
        p *= 0.5f;
    }
    // The top difficulty may strike even while its throw is not ready; the others must wait for
    // it.
    if (!throwReady && difficulty != MatchEnum::BotDifficulty::impossible)
    {
        return;
    }
    // The draw stands first, so it is made whether or not the timer allows a strike. Swapping the
    // two tests would change how many random numbers the bot uses.
    if (!Random().ChancePercent(p) || actionTimer <= 0.5f * actionDelay)
    {
        return;
    }
    const auto* players = BattleUtil::GetPlayers();
    if (players == nullptr)
    {
        return;
    }
    // Just over two body radii: a radius of 0.5 gives a reach of 1.1.
    const PlaneReach reach(hero.physicsColliderRadius() * Fixed::FromFloat(2.2f));
    const auto me = hero.TS_Position();
    for (Actor* other : *players)
    {
        if (other == nullptr || other == &hero)
        {
            continue;
        }
        // The first hero in the list within reach ends the loop, not the nearest, and whether or
        // not there is an object to attack. Restarting actionTimer only after an attack spaces the
        // strikes.
        if (reach.Holds(me, other->TS_Position()))
        {
            if (BestObjectToAttack() != nullptr)
            {
                DoAttack();
                actionTimer = 0.0f;
            }
            return;
        }
    }
}

void PlayerAI::FrameHook(float dt)
{
    // A bot that was never reset (its host skipped the respawn) still starts roaming.
    // Asked once for both: entering a state does not change the battle's state.
    const bool playing = IsPlaying();
    if (playing && fsm->CurrentState() == nullptr && m_player->isAlive())
    {
        fsm->EnterState<AiWandering>();
    }
    // Obstacles move after this hook and before the step: sight lines asked here are not kept for it.
    sightFrame_ = -1;
    RunFrameHook(dt, playing);
    sightFrame_ = -1;
}

void PlayerAI::UpdateHatred(float dt)
{
    // Only the lists holding grudges: each ages on its own, so their order does not matter.
    for (std::size_t held = heldGrudges_.size(); held-- > 0;)
    {
        std::vector<Hatred>& grudges = *heldGrudges_[held];
        // Runs backwards so that an erase does not shift the grudges still to be aged.
        for (std::size_t i = grudges.size(); i-- > 0;)
        {
            grudges[i].Update(dt);
            if (grudges[i].hatred() <= 0.0f)
            {
                grudges.erase(grudges.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (grudges.empty())
        {
            // The last list fills the gap, and having been visited already, it is not aged twice.
            // With three lists, emptying index 1 moves index 2 there and the loop goes on to 0.
            // The emptied list stays in hatredList with its capacity for the next hit.
            heldGrudges_[held] = heldGrudges_.back();
            heldGrudges_.pop_back();
        }
    }
}

void PlayerAI::OnBeHit(const EEventData& data)
{
    const Actor* attacker = BattleUtil::GetPlayer(data.longdata);
    if (attacker == nullptr || aiDifficultConst == nullptr)
    {
        return;
    }
    // A division by 0 (the bot has no HP left) gives no positive grudge.
    const float ratio =
        std::min((data.fpdata / m_player->HP()).ToFloat(), aiDifficultConst->counterRatioCoeff());
    // Strongest at 1.5 beside the bot and 0 from one and a half diagonals on; the cap of 2 is not
    // reached. An fpdata of 30 against 60 HP, a mod coefficient of 2 and a near of 1 start a
    // grudge of 1, if the ratio cap is at least 0.5.
    const float near = Nearness(Distance2D(Position(), PositionOf(*attacker)), Diagonal(), 1.5f, 2.0f);
    const float start = ratio * aiDifficultConst->counterModCoeff() * near;
    // Covers an attacker that had no list when SetDifficulty made them.
    auto [entry, made] = hatredList.try_emplace(attacker->guid);
    if (made)
    {
        // Grudges fade within seconds: a few slots per attacker last the match.
        entry->second.reserve(kGrudgesPerAttacker);
    }
    std::vector<Hatred>& grudges = entry->second;
    grudges.emplace_back(start, aiDifficultConst->counterStableTime(), aiDifficultConst->counterDecayTime());
    // A list must be held once only, or UpdateHatred would age its grudges several times in one
    // step.
    if (std::find(heldGrudges_.begin(), heldGrudges_.end(), &grudges) == heldGrudges_.end())
    {
        heldGrudges_.push_back(&grudges);
    }
}

float PlayerAI::HatredOf(const Player& hero) const
{
    const auto it = hatredList.find(hero.guid);
    float sum = 0.0f;
    if (it != hatredList.end())
    {
        // Each hit keeps its own grudge and they add up: 0.3 and 0.2 give 0.5, which
        // InterestOfVictim turns into a factor of 1.5. A hero without a list gives 0.
        for (const Hatred& h : it->second)
        {
            sum += h.hatred();
        }
    }
    return sum;
}

// The scan.

bool PlayerAI::SightTo(Vec3 point)
{
    const World::GameWorld* world = BattleManager::world();
    const std::int32_t frame = world != nullptr ? world->frame() : -1;
    // Answers last for one world frame. A new frame empties the store by resetting the counters,
    // and old entries are overwritten later.
    if (frame != sightFrame_)
    {
        sightFrame_ = frame;
        sightCount_ = 0;
        sightNext_ = 0;
    }
    const auto from = m_player->TS_Position();
    const auto to = ToFixed(point);
    for (std::size_t i = 0; i < sightCount_; ++i)
    {
        // Both ends must match exactly in fixed point, so a move of the bot or of the point leads
        // to a new cast.
        if (sights_[i].from == from && sights_[i].to == to)
        {
            return sights_[i].sees;
        }
    }
    const bool sees = LevelExt::IsInLineOfSight(from, to);
    sights_[sightNext_] = {from, to, sees};
    // Works as a ring: once the store is full, the oldest answer is replaced. With room for 8, the
    // ninth cast takes the place of the first.
    sightNext_ = (sightNext_ + 1) % sights_.size();
    sightCount_ = std::min(sightCount_ + 1, sights_.size());
    return sees;
}

// Scores go through figures kept for the length of the scan by a scope object, whose destructor
// ends the keeping on the early return as well. The order of the scans decides ties where a later
// score must be strictly higher, as in ScanAsHeroThreat.
void PlayerAI::ScanPointsOfInterest()
{
    // The level and its size do not change within a scan: both are read once for every score.
    struct ScanScope
    {
        PlayerAI& ai;
        explicit ScanScope(PlayerAI& owner) : ai(owner)
        {
            ai.scanLevel_ = LevelManager::Instance();
            ai.scanDiagonal_ = ai.Diagonal();
            // Marks the kept figures as unknown, so each is worked out afresh at its first use in
            // this scan and values from the last one do not leak in.
            ai.scanDamage_.known = false;
            ai.scanHitPoints_.known = false;
            ai.scanThrowReady_.known = false;
            ai.scanExpMod_.known = false;
            ai.scanHero_.hero = nullptr;
            ai.KeepScanView(true);
            // Raised once the kept values are in place, because ScanDiagonal, PointInBounds and
            // FactsOf read them as soon as it is true. The destructor lowers it first for the same
            // reason.
            ai.scanning_ = true;
        }
        ~ScanScope()
        {
            ai.scanning_ = false;
            ai.KeepScanView(false);
        }
        ScanScope(const ScanScope&) = delete;
        ScanScope& operator=(const ScanScope&) = delete;
    } scope(*this);
    AI::ScanPointsOfInterest();
    Player* me = m_player;
    World::GameWorld* world = BattleManager::world();
    if (me == nullptr || world == nullptr || me->m_world() == nullptr)
    {
        return;
    }
    const auto* players = BattleUtil::GetPlayers();
    if (players != nullptr)
    {
        for (Actor* actor : *players)
        {
            auto* hero = ToPlayer(actor);
            if (hero != nullptr && hero != me && hero->isAlive() && BattleExtension::AreOpponents(me, hero))
            {
                // The two scans stand together for each hero because scanHero_ keeps the facts of
                // a single hero: what the victim score looked up can serve the threat score.
                ScanAsVictim(hero);
                ScanAsHeroThreat(*hero);
            }
        }
    }
    const BotServices& services = BotServices::Current();
    // The service fills discRoom_ and its return value sets the length, so entries left from an
    // earlier scan are not read.
    const std::span<const BotDisc> discs(discRoom_.data(), services.ActiveDiscs(discRoom_));
    for (const BotDisc& disc : discs)
    {
        if (disc.entity != nullptr && disc.explosive)
        {
            ScanAsThreat(BotTarget::Of(disc.entity), ThreatType::Explosive);
        }
    }
    const std::span<const BotPickup> pickups(pickupRoom_.data(), services.ExpPickups(pickupRoom_));
    for (const BotPickup& pickup : pickups)
    {
        if (pickup.entity != nullptr)
        {
            // InterestOfDesire has no parameter for the worth of a pickup and reads it from this
            // member, so it must be set before each call.
            scanExp_ = pickup.expValue;
            ScanAsDesirable(BotTarget::Of(pickup.entity), DesirableType::DroppedEXP);
        }
    }
    scanExp_ = 0.0f;
    const IPlayerRules* rules = PlayerWorld::Rules();
    // Fallen allies matter only under rules that let a team revive them.
    if (rules != nullptr && rules->teamRevives() && players != nullptr)
    {
        for (Actor* actor : *players)
        {
            auto* hero = ToPlayer(actor);
            if (hero != nullptr && hero != me && !hero->isAlive() && !BattleExtension::AreOpponents(me, hero))
            {
                ScanAsDesirable(BotTarget::Of(hero), DesirableType::Corpse);
            }
        }
    }
}

float PlayerAI::InterestOfDesire(const BotTarget& /*go*/, DesirableType type, Vec3 at, float bar)
{
    // A quarter of the diagonal costs nothing: on a diagonal of 40 anything up to 10 away scores
    // 1, something 30 away 0.5, and from 50 on 0.
    const float near = Nearness(Distance2D(Position(), at), ScanDiagonal(), 1.25f, 1.0f);
    const auto inBounds = [&] { return PointInBounds(at); };
    switch (type)
    {
        case DesirableType::Corpse:
        {
            const float mod = aiDifficultConst ? aiDifficultConst->reviveTeammateMod() : 0.0f;
            const auto score = [&](float in) { return in * near * greedyMod * mod; };
            // Out of bounds the score is 0. The boundary is looked up only if the in-bounds score
            // would beat the bar.
            return Decided(score(1.0f), score(0.0f), bar, inBounds);
        }
        case DesirableType::Powerup:
            return near * 1.5f * greedyMod;
        case DesirableType::DroppedEXP:
        {
            // Worked out once per scan and shared by the pickups. Without difficulty data it is 1,
            // whereas a corpse then scores 0.
            const float mod =
                OwnFigure(scanExpMod_, [&] { return aiDifficultConst ? aiDifficultConst->expMod() : 1.0f; });
            const auto score = [&](float in) { return near * in * scanExp_ * greedyMod * mod; };
            return Decided(score(1.0f), score(0.0f), bar, inBounds);
        }
        default:
            return 0.0f;
    }
}

float PlayerAI::HitsFactor(const std::vector<float>& mods, Fixed hp, Fixed damage)
{
    if (mods.empty() || damage <= Fixed::Zero())
    {
        return 0.0f;
    }
    // The number of hits needed, rounded up, picks the entry: 70 HP against 30 damage needs 3 hits
    // and takes mods[2]. More hits than entries take the last one, and 0 HP takes the first.
    const std::int64_t n =
        std::clamp<std::int64_t>(Ceiling(hp / damage).ToInt(), 1, static_cast<std::int64_t>(mods.size()));
    return mods[static_cast<std::size_t>(n - 1)];
}

float PlayerAI::InterestOfVictim(Player* hero, float bar)
{
    Player& me = *m_player;
    // A disarmed bot sees no victims at all.
    if (hero == nullptr || me.IsDisarmed() || aiDifficultConst == nullptr)
    {
        return 0.0f;
    }
    const Vec3 at = PositionOf(*hero);
    const HeroFacts facts = FactsOf(*hero, at);
    // The bonus needs both: the bot can throw and the hero cannot. In the other cases the factor
    // is 0.8.
    const float ready = facts.throwReady && !facts.heroThrowReady ? 1.2f : 0.8f;
    // Penalises heroes behind the bot without rewarding those ahead: a dot of -1 gives 0.8, while
    // 0 and above give 1.
    const float facing = std::min(1.0f + 0.2f * facts.dot, 1.0f);
    const float seen = facts.seen ? 1.0f : 0.25f;
    const float near = Nearness(facts.distance, ScanDiagonal(), 1.5f, 2.0f);
    const float frozen = BattleExtension::HasBuff(*hero, BuffType::Freeze) ? 1.3f : 1.0f;
    const float mode = BattleDefine::match() == MatchDefinition::KingOfTheHill ? 0.5f : 1.0f;
    const float hits = HitsFactor(aiDifficultConst->attackVictimMod(), HitPoints(*hero),
                                  OwnFigure(scanDamage_, [&] { return BestDamage(me); }));
    // The 1 keeps a hero without grudges in the running, since the factors are multiplied.
    const float grudge = 1.0f + HatredOf(*hero);
    // The sight cast last: the other factors are plain questions.
    const auto score = [&](float sight)
    { return ready * facing * sight * seen * near * frozen * mode * hits * grudge * aggressionMod; };
    // A clear line adds only a tenth, so the cast is skipped when even the raised score would not
    // beat the bar.
    return Decided(score(1.1f), score(1.0f), bar, [&] { return SightTo(at); });
}

float PlayerAI::InterestOfThreat(const BotTarget& go, ThreatType type, Vec3 at, float bar)
{
    switch (type)
    {
        case ThreatType::Fire:
        {
            const Vec3 position = Position();
            // The doubled distance makes p reach 0 at half the diagonal. With the 0.5 limit below,
            // a fire counts only within a quarter: on a diagonal of 40, one 10 away still counts
            // and one 11 away does not.
            const float p = Nearness(Distance2D(position, at) * 2.0f, ScanDiagonal(), 1.0f, 1.0f);
            if (p < 0.5f)
            {
                return 0.0f;
            }
            // A fire behind the bot weighs most, one straight ahead nothing.
            return p * (0.5f - 0.5f * DotTowards(position, Up(), at)) * nervousMod;
        }
        case ThreatType::Explosive:
            // Within 17 and in plain sight a disc weighs six times as much: a nervousMod of 0.5
            // gives 3 instead of 0.5. Farther off both values are the same.
            return Decided(Distance2D(Position(), at) < 17.0f ? 6.0f * nervousMod : nervousMod, nervousMod,
                           bar, [&] { return SightTo(at); });
        case ThreatType::Player:
        {
            Player* threat = go.Hero();
            return threat != nullptr ? InterestOfHeroThreat(*threat, at, bar) : 0.0f;
        }
    }
    return 0.0f;
}

float PlayerAI::InterestOfHeroThreat(Player& threat, Vec3 at, float bar)
{
    if (aiDifficultConst == nullptr)
    {
        return 0.0f;
    }
    Player& me = *m_player;
    const HeroFacts facts = FactsOf(threat, at);
    float ready = 1.0f;
    // The reverse of the victim score: a hero who can throw while the bot cannot counts double.
    // When both or neither can, the factor stays 1.
    if (facts.heroThrowReady && !facts.throwReady)
    {
        ready = 2.0f;
    }
    else if (facts.throwReady && !facts.heroThrowReady)
    {
        ready = 0.8f;
    }
    float burning = 1.0f;
    if (BattleExtension::HasBuff(threat, BuffType::OnFire))
    {
        // A burning hero weighs five times as much, unless the bot is on fire too.
        burning = BattleExtension::HasBuff(me, BuffType::OnFire) ? 1.0f : 5.0f;
    }
    const float seen = facts.seen ? 1.0f : 0.5f;
    // Runs from 0.4 for a hero straight ahead to 0.5 for one directly behind, so direction matters
    // little here.
    const float facing = 0.45f - 0.05f * facts.dot;
    const float near = Nearness(facts.distance * 2.0f, ScanDiagonal(), 1.0f, 1.0f);
    // The bot's own hit points against the hero's damage, the other way round from
    // InterestOfVictim.
    const float hits =
        HitsFactor(aiDifficultConst->assaultedThreatMod(),
                   OwnFigure(scanHitPoints_, [&] { return HitPoints(me); }), BestDamage(threat));
    const auto score = [&](float sight)
    { return ready * burning * seen * facing * sight * near * hits * nervousMod; };
    // A blocked line still keeps 0.6 of the score.
    return Decided(score(1.0f), score(0.6f), bar, [&] { return SightTo(at); });
}

void PlayerAI::ScanAsHeroThreat(Player& hero)
{
    // ScanAsThreat for a hero of the players' list, whose place and hero answers both ask whether it
    // is still registered: asked once. An unregistered one scores nothing there.
    if (!IsRegisteredEntity(&hero))
    {
        return;
    }
    const Vec3 at = PositionOf(hero);
    if (!ScanPointInView(at))
    {
        return;
    }
    const float interest = InterestOfHeroThreat(hero, at, bestThreatSoFar);
    if (interest > bestThreatSoFar)
    {
        threatTarget = BotTarget::Of(&hero);
        bestThreatSoFar = interest;
    }
}

// The state choice.

bool PlayerAI::GettingBearings() const
{
    return gettingBearingsTimer > 0.1f && Difficulty() != MatchEnum::BotDifficulty::impossible;
}

bool PlayerAI::DesireWins() const
{
    // A tie with any rival loses, and the target must still be set.
    const float D = bestDesireSoFar;
    return D > bestVictimSoFar && D > bestThreatSoFar && D > ambientInterestLevel &&
           D > stateChangeReluctance && desireTarget;
}

bool PlayerAI::DesireOutOfReach() const
{
    // A desire closer than this counts as reached, so ChooseState passes on to the other choices
    // instead of collecting it.
    return Distance2D(desireTarget.Position(), Position()) >= nextWaypointDistance;
}

PlayerAI::StateChoice PlayerAI::ChooseState() const
{
    const bool bearings = GettingBearings();
    // DesireWins is not asked while the bot is getting its bearings, since that alone decides for
    // wandering.
    return ChooseState(bearings, !bearings && DesireWins());
}

PlayerAI::StateChoice PlayerAI::ChooseState(bool bearings, bool desireWins) const
{
    const float D = bestDesireSoFar;
    const float V = bestVictimSoFar;
    const float T = bestThreatSoFar;
    const float A = ambientInterestLevel;
    const float R = stateChangeReluctance;
    if (bearings)
    {
        return StateChoice::Wander;
    }
    if (desireWins && DesireOutOfReach())
    {
        return StateChoice::Collect;
    }
    // Each winner must be strictly above all the others. With D 0.4, V 1.2, T 0.9, A 0.7 and R 0.5
    // the bot attacks; with T also 1.2 neither attack nor flight wins, and A above R sends it
    // wandering.
    if (V > D && V > T && V > A && V > R && victimTarget != nullptr)
    {
        return StateChoice::Attack;
    }
    if (T > D && T > V && T > A && T > R)
    {
        return StateChoice::Flee;
    }
    return A > R ? StateChoice::Wander : StateChoice::Stay;
}

bool PlayerAI::AlreadyCollecting() const
{
    // Coming from a retrieve does not count, because ConsiderChangingState may then go back to
    // retrieving.
    return desireTarget == targetObject && fsm->InState<AiCollecting>() && !fsm->LastStateIs<AiRetrieving>();
}

// Answers yes only if ConsiderChangingState would leave state and target alone and draw nothing,
// so the two must be changed together. A needless no is allowed: it gives none of the reasons away
// and merely leads to a full reconsideration.
bool PlayerAI::ReconsideringChangesNothing() const
{
    // Asked every step a path is followed: the two questions are asked once for both uses.
    const bool bearings = GettingBearings();
    if (!bearings && DesireWins())
    {
        // A winning desire within reach beats neither the victim nor the threat: the choice falls to
        // roaming or staying. When that and collecting agree, the desire's place is not looked up.
        const bool collecting = AlreadyCollecting();
        const bool fallback =
            ambientInterestLevel > stateChangeReluctance ? !fsm->Enters<AiWandering>() : true;
        // If collecting is true and fallback false, a desire out of reach gives true and one
        // within reach false. When both agree, the distance cannot matter.
        return (collecting == fallback || DesireOutOfReach()) ? collecting : fallback;
    }
    switch (ChooseState(bearings, false))
    {
        case StateChoice::Wander:
            return !fsm->Enters<AiWandering>();
        case StateChoice::Collect:
            return AlreadyCollecting();
        case StateChoice::Attack:
            // The target is compared too, as ConsiderChangingState would replace it even when the
            // state stays the same.
            return targetObject == BotTarget::Of(victimTarget) && !fsm->Enters<AiAttacking>();
        case StateChoice::Flee:
            // Already fleeing: no draw, and the machine stays.
            return fsm->InState<AiFleeing>() && targetObject == threatTarget;
        case StateChoice::Stay:
            return true;
    }
    return false;
}

void PlayerAI::ConsiderChangingState()
{
    const float D = bestDesireSoFar;
    const float T = bestThreatSoFar;
    const StateChoice choice = ChooseState();
    if (choice == StateChoice::Wander)
    {
        fsm->EnterState<AiWandering>();
        return;
    }
    if (choice == StateChoice::Collect)
    {
        Player& hero = *m_player;
        // Already collecting it, with no retrieve to weigh: both outcomes below leave everything as is,
        // so the count of opponents standing is not asked (a diverted bot asks this every step).
        if (AlreadyCollecting())
        {
            return;
        }
        World::GameWorld* world = BattleManager::world();
        Actor* last = nullptr;
        // With fewer than two opponents standing, or no one to ask, the bot keeps its present
        // state and target instead of collecting.
        if (world == nullptr || !world->playerControl ||
            world->playerControl->OpponentsLeftStandingNow(last) < 2)
        {
            return;
        }
        // Set before the retrieve test, whose conditions read targetObject.
        targetObject = desireTarget;
        const auto retrievePreferred = [&]
        {
            const Vec3 target = targetObject.Position();
            const auto direction = ToFixed((target - Position()).Normalized());
            // True when IsDashSafe refuses the dash, which speaks for retrieving.
            const auto dashTest = [&]
            { return !LevelExt::IsDashSafe(hero, direction, true, true, true, true); };
            const Fixed distance = FixedVector3::Distance(FixedVector3::FromVector2(hero.TS_Position()),
                                                          FixedVector3::FromVector2(ToFixed(target)));
            // With a dashDistance of 5, a target 12 away first gets a random chance to be
            // retrieved, then passes if it lies out of bounds or the dash is refused. One 8 away
            // depends on the dash test alone.
            if (distance > dashDistance * Fixed::FromInt(2))
            {
                const float chance = aiDifficultConst ? aiDifficultConst->enterRetrieveProb() : 0.0f;
                if (Random().ChancePercent(chance))
                {
                    return true;
                }
                return !PointInBounds(target) || dashTest();
            }
            return dashTest();
        };
        // The plain conditions come before retrievePreferred, which may draw a random number, so
        // no draw is made when they already fail. Moving it would change the stream for later
        // decisions.
        const bool retrieve = fsm->LastStateIs<AiRetrieving>() &&
                              !BattleExtension::HasSkill(hero, PowerupType::ExplosiveDisc) &&
                              !IsOutOfBounds() && hero.IsDisarmed() && !hero.projectiles.empty() &&
                              targetObject.IsDisc() &&
                              LevelExt::IsInLineOfSight(hero, ToFixed(targetObject.Position())) &&
                              retrievePreferred() && T < 0.5f * D;
        if (retrieve)
        {
            fsm->EnterState<AiRetrieving>();
        }
        else
        {
            fsm->EnterState<AiCollecting>();
        }
        return;
    }
    if (choice == StateChoice::Attack)
    {
        targetObject = BotTarget::Of(victimTarget);
        fsm->EnterState<AiAttacking>();
        return;
    }
    if (choice == StateChoice::Flee)
    {
        // A bot already fleeing follows the best threat without a draw. One that starts to flee
        // switches to it in a third of the cases and otherwise flees with the target it had.
        if (fsm->InState<AiFleeing>() || Random().ChancePercent(33.0f))
        {
            targetObject = threatTarget;
        }
        fsm->EnterState<AiFleeing>();
    }
}

void PlayerAI::OnPathComplete(const Path& answered)
{
    // The base call first stores the path and clears recalculatingPath, so the state changes below
    // act on the new answer.
    AI::OnPathComplete(answered);
    if (answered.IsError() || !IsPlaying() || IsTargetPathable())
    {
        return;
    }
    Player& hero = *m_player;
    // No threat counts as far. Otherwise it must be more than 5 away before the bot turns to
    // retrieving.
    const bool threatFar =
        !threatTarget.IsThere() || Vec3::Distance(threatTarget.Position(), Position()) > 5.0f;
    if (targetObject && fsm->InState<AiCollecting>() && hero.IsDisarmed() && !hero.projectiles.empty() &&
        threatFar)
    {
        // The draw is made only when the line is blocked; a clear line always leads to retrieving.
        if (LevelExt::IsInLineOfSight(hero, ToFixed(targetObject.Position())) ||
            Random().ChancePercent(50.0f))
        {
            fsm->EnterState<AiRetrieving>();
            return;
        }
    }
    // The target is cut off: perhaps by a hazard the bot can dash over.
    DashAcrossHazards();
}

// Helpers.

bool PlayerAI::IsOutOfBounds() const
{
    const auto bounds = IGameobjectHelper::GetBComp<OutBoundsMgr>(*m_player);
    // A hero without this component counts as inside.
    return bounds != nullptr && bounds->isOutOfBounds;
}

bool PlayerAI::PointInBounds(Vec3 point) const
{
    const LevelManager* level = scanning_ ? scanLevel_ : LevelManager::Instance();
    // Without a level there is no boundary, so every point is inside.
    return level == nullptr || level->IsInBounds(ToFixed(point));
}

float PlayerAI::ScanDiagonal() const
{
    return scanning_ ? scanDiagonal_ : Diagonal();
}

PlayerAI::HeroFacts PlayerAI::FactsOf(const Player& hero, Vec3 at)
{
    // Reused only within a scan and for the same hero at the same place. Outside a scan the facts
    // are gathered anew each time.
    if (scanning_ && scanHero_.hero == &hero && scanHero_.at == at)
    {
        return scanHero_;
    }
    const Vec3 position = Position();
    const HeroFacts facts{&hero,
                          at,
                          Distance2D(position, at),
                          DotTowards(position, Up(), at),
                          CanISeeTarget(&hero),
                          hero.throwCdOut(),
                          OwnFigure(scanThrowReady_, [&] { return m_player->throwCdOut(); })};
    if (scanning_)
    {
        scanHero_ = facts;
    }
    return facts;
}

float PlayerAI::Diagonal() const
{
    const LevelManager* level = LevelManager::Instance();
    const Level* current = level != nullptr ? level->currentLevel.Get() : nullptr;
    if (current == nullptr || current->box == nullptr)
    {
        // Nearness takes 0 to mean that distance does not lower a score.
        return 0.0f;
    }
    const auto size = current->box->size;
    // A box of 30 by 40 gives 50.
    return std::sqrt(size.x * size.x + size.y * size.y);
}

bool PlayerAI::ThrowHeldNow() const
{
    const InputMgr* input = playerInput();
    // Without an input manager the throw counts as not held.
    return input != nullptr && input->curInput.throwHeld;
}

}  // namespace GamePlay
