/*
 * Keeps an actor's buffs, one object per type: buffList_ gives the order in which they are walked
 * and hashed, while Held finds the same object by its type. AddBuff takes a buff from the battle's
 * pool or restarts the one held; OnSimulate steps it and, once it is disabled, unlists it and
 * returns it to the pool. List and slot have to change together, which AddBuff and RemoveBuff see
 * to. Ending a buff can remove others, so removals and walks hold their own shared_ptr copy and
 * look at the list again afterwards.
 */
#include "battle/combat/BuffMgr.h"

#include "battle/combat/ControlBuffs.h"
#include "battle/combat/DotBuffs.h"
#include "battle/combat/ProtectionBuffs.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/IGameobjectHelper.h"

#include <algorithm>

namespace GamePlay
{

namespace
{

BuffPool& Pool()
{
    return BattleContext::Current().Slot<BuffPool>();
}

// Calls visit.template operator()<T>() with the buff class T of the type; the default result for
// MaxSP, None and values outside the table, which have no class.
template <typename Visit>
auto WithBuffClass(BuffType type, Visit&& visit) -> decltype(visit.template operator()<RageBuff>())
{
    // The result type is taken from the RageBuff call, so a visitor must return that same type for
    // every class. A new buff class needs a case here, or AddBuff cannot create it.
    switch (type)
    {
        case BuffType::Rage:
            return visit.template operator()<RageBuff>();
        case BuffType::Stealth:
            return visit.template operator()<StealthBuff>();
        case BuffType::Invlunerable:
            return visit.template operator()<InvlunerableBuff>();
        case BuffType::JumpDamageUp:
            return visit.template operator()<JumpDamageUpBuff>();
        case BuffType::Toxic:
            return visit.template operator()<ToxicBuff>();
        case BuffType::Immovable:
            return visit.template operator()<ImmovableBuff>();
        case BuffType::Slide:
            return visit.template operator()<SlideBuff>();
        case BuffType::Freeze:
            return visit.template operator()<FreezeBuff>();
        case BuffType::OnFire:
            return visit.template operator()<OnFireBuff>();
        case BuffType::Slime:
            return visit.template operator()<SlimeBuff>();
        case BuffType::MoveRate:
            return visit.template operator()<MoveRateBuff>();
        case BuffType::Stun:
            return visit.template operator()<StunBuff>();
        case BuffType::Pushback:
            return visit.template operator()<PushbackBuff>();
        case BuffType::Drill:
            return visit.template operator()<DrillBuff>();
        case BuffType::Unstoppable:
            return visit.template operator()<UnstoppableBuff>();
        case BuffType::Movement:
            return visit.template operator()<MovementBuff>();
        case BuffType::FeignDeath:
            return visit.template operator()<FeignDeathBuff>();
        case BuffType::Enwind:
            return visit.template operator()<EnwindBuff>();
        case BuffType::Ghost:
            return visit.template operator()<GhostBuff>();
        case BuffType::DamageDeepen:
            return visit.template operator()<DamageDeepenBuff>();
        case BuffType::Weak:
            return visit.template operator()<WeakBuff>();
        case BuffType::Revenge:
            return visit.template operator()<RevengeBuff>();
        case BuffType::Stiff:
            return visit.template operator()<StiffBuff>();
        default:
            return {};
    }
}

}  // namespace

// Maps a buff to those that keep it from being added while they are enabled. The relation is
// one-way unless listed twice: Stun and Freeze block each other, but Invlunerable blocks Toxic
// while Toxic does not block Invlunerable. A type without an entry is not rejected, and buffs
// already running are not removed by this table.
const std::map<BuffType, std::vector<BuffType>>& BuffMgr::exclusions()
{
    static const std::map<BuffType, std::vector<BuffType>> table = {
        {BuffType::Stun, {BuffType::Invlunerable, BuffType::Unstoppable, BuffType::Drill, BuffType::Freeze}},
        {BuffType::Freeze, {BuffType::Invlunerable, BuffType::Unstoppable, BuffType::Drill, BuffType::Stun}},
        {BuffType::Pushback, {BuffType::Invlunerable, BuffType::Unstoppable, BuffType::Drill}},
        {BuffType::Stiff, {BuffType::Invlunerable, BuffType::Unstoppable, BuffType::Drill}},
        {BuffType::OnFire, {BuffType::Invlunerable, BuffType::Drill}},
        {BuffType::Toxic, {BuffType::Invlunerable, BuffType::Drill}},
    };
    return table;
}

BuffMgr::BuffMgr()
{
    buffList_.reserve(32);
}

Actor* BuffMgr::m_actor() const
{
    return ToActor(m_entity_);
}

void BuffMgr::Init(IGameobject* igo)
{
    EComponent::Init(igo);
}

std::shared_ptr<Buff> BuffMgr::CreatBuff(BuffType type)
{
    // The lambda names its return type so that each class yields the same pointer type; a type
    // without a class gives null.
    return WithBuffClass(type, []<typename T>() -> std::shared_ptr<Buff> { return Pool().GetPool<T>(); });
}

void BuffMgr::StockPool(std::size_t perClass)
{
    BuffPool& pool = Pool();
    // Relies on Stiff having the highest value: a type numbered above it would not be stocked.
    // Values without a class are passed over.
    for (std::int32_t t = 0; t <= static_cast<std::int32_t>(BuffType::Stiff); ++t)
    {
        WithBuffClass(static_cast<BuffType>(t),
                      [&pool, perClass]<typename T>() -> bool
                      {
                          pool.Stock<T>(perClass);
                          // The result is unused, but it cannot be void, since the default branch
                          // of WithBuffClass returns {}.
                          return true;
                      });
    }
}

void BuffMgr::RecyclePool(std::shared_ptr<Buff> buff)
{
    Pool().RecyclePool(std::move(buff));
}

void BuffMgr::ClearBuffPool()
{
    if (BuffPool* pool = BattleContext::Current().FindSlot<BuffPool>())
    {
        pool->ClearBuffPool();
    }
}

bool BuffMgr::RejectAdd(BuffType type) const
{
    const auto it = exclusions().find(type);
    if (it == exclusions().end())
    {
        return false;
    }
    const std::vector<BuffType>& blockers = it->second;
    for (auto b = blockers.rbegin(); b != blockers.rend(); ++b)
    {
        // HasBuff asks for an enabled buff, so a blocker that has ended but is still listed no
        // longer blocks.
        if (HasBuff(*b))
        {
            return true;
        }
    }
    return false;
}

// Returns null when the type is blocked or has no class. Otherwise the manager keeps ownership,
// and the returned pointer is good only while the buff stays listed. A second add of the same type
// restarts the same object without calling OnEnd, and also revives one that ended but was not yet
// unlisted.
IBuff* BuffMgr::AddBuff(BuffType type, Fixed duration, Actor* caster, int overlay, BuffParam data)
{
    if (RejectAdd(type))
    {
        return nullptr;
    }
    std::shared_ptr<Buff>* held = Held(type);
    if (held == nullptr)
    {
        return nullptr;  // no class
    }
    std::shared_ptr<Buff> buff = *held;
    if (!buff)
    {
        buff = CreatBuff(type);
        if (!buff)
        {
            return nullptr;
        }
        *held = buff;
        buffList_.push_back(buff);
    }
    buff->buffType(type);
    buff->mActor(m_actor());
    buff->caster(caster);
    // Taken over in place: the buff's lists keep their storage from earlier starts.
    buff->m_data.fpdatas.assign(data.fpdatas.begin(), data.fpdatas.end());
    buff->m_data.vector2datas.assign(data.vector2datas.begin(), data.vector2datas.end());
    // With 2 left and a new duration of 3, a non-zero overlay gives 5 and a zero overlay gives 3.
    // Max drops the overshoot of a timer that ran below zero.
    const Fixed next = overlay != 0 ? Max(Fixed::Zero(), buff->leftTimer()) + duration : duration;
    buff->duration(next);
    buff->currentOverlay(buff->currentOverlay() + 1);
    // Comes last: OnStart copies the new duration into leftTimer_, which the sum above still
    // needed, and finds the actor, caster and numbers already set.
    buff->OnStart();
    return buff.get();
}

bool BuffMgr::HasBuff(BuffType type) const
{
    const std::shared_ptr<Buff>* held = Held(type);
    return held != nullptr && *held && (*held)->enable();
}

// Unlike HasBuff, this also returns a disabled buff that is still listed, so callers who need a
// running one must check enable().
IBuff* BuffMgr::GetBuff(BuffType type) const
{
    const std::shared_ptr<Buff>* held = Held(type);
    return held != nullptr ? held->get() : nullptr;
}

void BuffMgr::RemoveBuff(BuffType type)
{
    if (const std::shared_ptr<Buff>* held = Held(type); held != nullptr && *held)
    {
        const std::shared_ptr<Buff> buff = *held;
        RemoveBuff(buff);
    }
}

void BuffMgr::RemoveBuff(const std::shared_ptr<Buff>& buff)
{
    if (!buff)
    {
        return;
    }
    // The argument may refer to the slot or a list element, both of which are cleared below; this
    // copy keeps the buff alive until it is recycled.
    const std::shared_ptr<Buff> held = buff;
    if (held->enable())
    {
        held->OnEnd();
    }
    // The end may have removed it already (a feigned death clears the buffs): give it back once.
    const auto listed = std::find(buffList_.begin(), buffList_.end(), held);
    if (listed == buffList_.end())
    {
        return;
    }
    buffList_.erase(listed);
    // The slot is emptied only if it still holds this very object.
    if (std::shared_ptr<Buff>* slot = Held(held->buffType()); slot != nullptr && *slot == held)
    {
        *slot = nullptr;
    }
    RecyclePool(held);
}

void BuffMgr::ClearBuffs()
{
    while (!buffList_.empty())
    {
        // The last element is read afresh each turn, because ending one buff may have unlisted
        // several.
        const std::shared_ptr<Buff> last = buffList_.back();
        RemoveBuff(last);
    }
    buffs_.fill(nullptr);
}

// Going backwards, removing the current buff shifts only those already visited. If the step at
// index 3 of 4 buffs unlists two, the size is 2, so index 2 is skipped and the walk goes on at 1.
template <typename Step>
void BuffMgr::WalkFromLast(Step step)
{
    const Actor* actor = m_actor();
    if (actor == nullptr || !actor->isAlive())
    {
        return;  // a dead actor's buffs stand still
    }
    // By index from the last: a step may unlist buffs, so an index past the end is skipped.
    for (std::size_t i = buffList_.size(); i-- > 0;)
    {
        if (i < buffList_.size())
        {
            const std::shared_ptr<Buff> buff = buffList_[i];
            step(buff);
        }
    }
}

void BuffMgr::OnSimulate(Fixed dt)
{
    EComponent::OnSimulate(dt);
    WalkFromLast(
        [this, dt](const std::shared_ptr<Buff>& buff)
        {
            if (buff->enable())
            {
                buff->Simulate(dt);
            }
            else
            {
                // A buff that times out in Simulate is disabled there and reaches this branch on a
                // later step.
                RemoveBuff(buff);
            }
        });
}

void BuffMgr::OnUpdate(Fixed dt)
{
    EComponent::OnUpdate(dt);
    WalkFromLast(
        [dt](const std::shared_ptr<Buff>& buff)
        {
            // Ended buffs are skipped, not removed: unlisting them here would make the list that
            // FoldState hashes depend on the frame rate.
            if (buff->enable())
            {
                buff->Updata(dt);
            }
        });
}

// The result depends on list order, and buffs that have ended but are still listed count too.
void BuffMgr::FoldState(StateHasher& hasher) const
{
    hasher.Fold(static_cast<std::uint64_t>(buffList_.size()));
    for (const std::shared_ptr<Buff>& buff : buffList_)
    {
        hasher.Fold(static_cast<std::int32_t>(buff->buffType()));
        hasher.Fold(buff->enable());
        hasher.Fold(buff->currentOverlay());
        hasher.Fold(buff->duration());
        hasher.Fold(buff->leftTimer());
        // The guid it was applied with: the caster may be gone (a monster with its round).
        hasher.Fold(buff->casterGuid());
    }
}

void BuffMgr::Dispose()
{
    ClearBuffs();
    buffList_.clear();
    // buffComp is cleared only if it points to this manager, so another one set in the meantime
    // stays in place.
    if (Actor* actor = m_actor(); actor != nullptr && actor->buffComp == this)
    {
        actor->buffComp = nullptr;
    }
    EComponent::Dispose();
}

void AddBuffMgr(Actor& actor)
{
    const std::shared_ptr<BuffMgr> mgr = IGameobjectHelper::AddBComp<BuffMgr>(actor);
    // A plain pointer that does not own the manager; Dispose resets it.
    actor.buffComp = mgr.get();
}

}  // namespace GamePlay
