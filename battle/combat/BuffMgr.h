#pragma once

#include "battle/combat/Buff.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BuffPool.h"
#include "battle/entity/EComponent.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace GamePlay
{

/// The buffs of one actor: at most one of each type, added, refreshed or refused by the exclusion
/// rules, stepped last listed first and unlisted the step after they end. Buff objects come from and go
/// back to the battle's buff pool (a context slot).
class BuffMgr : public EComponent, public IBuffQuery
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    BuffMgr();

    /// The buff added or refreshed, or null when refused or the type has no class. With overlay the
    /// time left is extended by the duration, otherwise it becomes the duration.
    IBuff* AddBuff(BuffType type, Fixed duration, Actor* caster, int overlay, BuffParam data) override;
    /// A buff of the type is held and enabled.
    bool HasBuff(BuffType type) const override;
    /// The held buff of the type, enabled or not.
    IBuff* GetBuff(BuffType type) const override;
    void FoldState(StateHasher& hasher) const override;
    void RemoveBuff(BuffType type) override;
    void ClearBuffs() override;

    bool RejectAdd(BuffType type) const;
    /// Ends the buff if still enabled, unlists it and gives it back to the pool.
    void RemoveBuff(const std::shared_ptr<Buff>& buff);
    /// A buff of the type's class from the pool; none for MaxSP, None and values outside the table.
    static std::shared_ptr<Buff> CreatBuff(BuffType type);
    /// Makes perClass new buffs of every class into the battle's pool before play, so the first buff
    /// of a class started in play is made already.
    static void StockPool(std::size_t perClass);
    static void RecyclePool(std::shared_ptr<Buff> buff);
    static void ClearBuffPool();

    Actor* m_actor() const;
    const std::vector<std::shared_ptr<Buff>>& buffList() const { return buffList_; }

    void Init(IGameobject* igo) override;
    void Dispose() override;

    /// The refusal rules: a buff of the key type is refused while the actor has one of the listed types
    /// (tested from last to first).
    static const std::map<BuffType, std::vector<BuffType>>& exclusions();

protected:
    void OnSimulate(Fixed dt) override;
    void OnUpdate(Fixed dt) override;

private:
    template <typename Step>
    void WalkFromLast(Step step);

    /// Every type with a class is below this (BuffType::Stiff is the last).
    static constexpr std::size_t kKinds = static_cast<std::size_t>(BuffType::Stiff) + 1;
    /// The held buff's place for the type; null for types without a class.
    std::shared_ptr<Buff>* Held(BuffType type)
    {
        const auto at = static_cast<std::size_t>(type);
        return at < kKinds ? &buffs_[at] : nullptr;
    }
    const std::shared_ptr<Buff>* Held(BuffType type) const
    {
        const auto at = static_cast<std::size_t>(type);
        return at < kKinds ? &buffs_[at] : nullptr;
    }

    // By type, in place: buffs start and end all match long, kinds in turn.
    std::array<std::shared_ptr<Buff>, kKinds> buffs_;
    std::vector<std::shared_ptr<Buff>> buffList_;
};

/// Gives an actor its buff component and points buffComp at it.
void AddBuffMgr(Actor& actor);

}  // namespace GamePlay
