/*
 * Runs teleporter pairs and a machine that drops items, both on fixed-point timers counted down
 * once per battle step. A portal goes from None to Preparing to Cooldowning and back: Scan looks
 * for a hero while it is idle, Activate starts it and its partner, and DoTeleportal carries the
 * heroes when the preparation ends. The two halves step separately but share the step number,
 * which keeps their timers level. The machine drops from Spit, which also starts the next wait.
 */
#include "battle/objects/TeleportalLogic.h"

#include "engine/physics/FixedPhysics.h"
#include "engine/scene/Transform.h"

#include "core/util/UtilText.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/DropCellMgr.h"
#include "battle/objects/MapObjectMath.h"
#include "battle/objects/MapObjectServices.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using MapObjectMath::FixedTime;

Fixed TeleportalLogic::Setting(int tenThousandths)
{
    return Fixed::FromDouble(Util::RoundClip4(tenThousandths));
}

void TeleportalLogic::Setup()
{
    _state = State::None;
    timer = Fixed::Zero();
    MapObjectServices::Current().View().PortalEffects(*this, false, false, false);
}

void TeleportalLogic::Activate()
{
    if (_state != State::None)
    {
        return;
    }
    // The state changes before the partner is started: the partner's Activate calls back into this
    // one when the two are linked both ways, and the idle test above then ends the recursion.
    _state = State::Preparing;
    timer = Setting(settings.prepare);
    // True when this portal has had its Step already and the partner starts it afterwards. With a
    // preparation of three steps begun in step 10, both halves have two left after that step and
    // fire together in step 12. Zero is excluded because both counters start there before any
    // step.
    if (steppedAt_ == now_ && now_ != 0)
    {
        timer -= FixedTime();
    }
    // With no exit, or one of another class, the cast gives null and this half starts alone.
    if (auto* partner = dynamic_cast<TeleportalLogic*>(exit))
    {
        partner->now_ = now_;
        partner->Activate();
    }
    MapObjectServices::Current().View().PortalEffects(*this, true, true, false);
}

void TeleportalLogic::Scan()
{
    MapObjectServices::Current().View().PortalEffects(*this, true, false, false);
    const std::vector<Actor*>* players = BattleUtil::GetPlayers();
    if (players == nullptr)
    {
        return;
    }
    const Fixed reach = Setting(settings.radius);
    const FixedVector2 here = TS_Position();
    // One hero in reach is enough. Permission to be carried is not looked at here, so a hero that
    // has just arrived can still start an idle portal.
    for (auto it = players->rbegin(); it != players->rend(); ++it)
    {
        if (*it != nullptr && MapObjectMath::WithinReach((*it)->TS_Position(), here, reach))
        {
            Activate();
            return;
        }
    }
}

void TeleportalLogic::Step(std::uint64_t stepNumber)
{
    now_ = stepNumber;
    // The state tests are separate ifs, not a chain, so one call can pass through several states:
    // the step that finds a hero already counts towards the preparation, and the step that carries
    // heroes already counts towards the cooldown.
    if (_state == State::None)
    {
        Scan();
    }
    if (_state == State::Preparing)
    {
        if (timer > Fixed::Zero())
        {
            timer -= FixedTime();
        }
        if (timer <= Fixed::Zero())
        {
            timer = Fixed::Zero();
            DoTeleportal();
        }
    }
    if (_state == State::Cooldowning)
    {
        if (timer > Fixed::Zero())
        {
            timer -= FixedTime();
        }
        if (timer <= Fixed::Zero())
        {
            timer = Fixed::Zero();
            _state = State::None;
        }
    }
    steppedAt_ = stepNumber;
}

void TeleportalLogic::DoTeleportal()
{
    // Set before the tests for players and exit, so a portal that carries nobody still cools down.
    _state = State::Cooldowning;
    timer = Setting(settings.cd);
    MapObjectServices& services = MapObjectServices::Current();
    const std::vector<Actor*>* players = BattleUtil::GetPlayers();
    if (players != nullptr && exit != nullptr)
    {
        const Fixed reach = Setting(settings.tradius);
        const FixedVector2 here = TS_Position();
        const dm::engine::scene::Vector3 to = exit->GetTransform().Position();
        for (auto it = players->rbegin(); it != players->rend(); ++it)
        {
            Actor* hero = *it;
            // A hero exactly at tradius is carried, since only a greater distance is skipped.
            if (hero == nullptr || !services.Heroes().CanUseTeleportal(*hero) ||
                FixedVector2::Distance(hero->TS_Position(), here) > reach)
            {
                continue;
            }
            // The partner can fire later in this same step, with the hero now standing on it;
            // without this mark it would send the hero straight back.
            services.Heroes().CanUseTeleportal(*hero, false);
            const dm::engine::fixmath::FloatVector3 at = hero->position();
            // Only x and y come from the exit; the hero keeps its own z.
            hero->position({to.x, to.y, at.z});
            // The body goes with the hero at once, so this step's queries and contacts see it where it
            // landed, not where it stood.
            if (const ActorContext* actors = Actor::Context();
                actors != nullptr && actors->physics != nullptr && hero->physicsCollider)
            {
                actors->physics->SetTransform(actors->physics->World().BodyOf(hero->physicsCollider),
                                              hero->TS_Position(), Fixed::Zero());
                actors->physics->World().SyncTransforms();
            }
            services.View().OnPlayerTeleportal(*hero, *this);
            BattleExtension::AddTimer(
                *hero, FixedTime() * Fixed::FromInt(3),
                Quillmere::Core::Action::From(
                    this, [hero] { MapObjectServices::Current().Heroes().CanUseTeleportal(*hero, true); }));
        }
    }
    services.View().PortalEffects(*this, false, false, true);
}

void EnergyFurnaceLogic::Setup()
{
    Spit();
}

void EnergyFurnaceLogic::Spit()
{
    // The wait restarts before the host test, so a client that drops nothing keeps its timer
    // running too.
    _timer = Fixed::FromDouble(Util::RoundClip4(settings.cd));
    if (BattleDefine::useServer() && !BattleDefine::isHost())
    {
        return;
    }
    const int r = radius.ToInt();
    const dm::engine::scene::Vector3 p = GetTransform().Position();
    const dm::engine::fixmath::FloatVector2 at =
        DropCellMgr::Instance().OccupyCell({p.x, p.y}, static_cast<float>(r + 1), static_cast<float>(r + 6));
    BattleBus::Current().Send<std::int32_t, dm::engine::fixmath::FloatVector3>(BattleConst::MAP_DROP_ITEM_MSG,
                                                                               kDropRow, {at.x, at.y, 0.0f});
}

void EnergyFurnaceLogic::Step()
{
    // The remainder is cut at zero, so a wait of 2.5 steps drops an item every third step. A wait
    // of zero never gets in here, which leaves only the drop made at set-up.
    if (_timer > Fixed::Zero())
    {
        _timer = Max(Fixed::Zero(), _timer - FixedTime());
        if (_timer <= Fixed::Zero())
        {
            Spit();
        }
    }
}

}  // namespace GamePlay
