#include "battle/ai/MonsterDiscsInstall.h"

#include "battle/ai/MonsterDamageCollider.h"
#include "battle/ai/MonsterServices.h"
#include "battle/entity/BattleContext.h"
#include "battle/player/Disc.h"
#include "battle/player/PlayerDisc.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/SimpleDisc.h"

namespace GamePlay
{

namespace
{

// The disc under the trigger, read at the moment of the hit; it holds no disc between hits.
class DiscContact final : public IDiscContact
{
public:
    Disc* disc = nullptr;

    Kind kind() const override
    {
        if (dynamic_cast<const ::PlayerDisc*>(disc) != nullptr)
        {
            return Kind::PlayerDisc;
        }
        return dynamic_cast<const SimpleDisc*>(disc) != nullptr ? Kind::SimpleDisc : Kind::Other;
    }
    Actor* owner() const override { return disc->LiveOwner(); }
    bool colliderEnabled() const override { return PlayerWorld::IsEnabled(disc->projectileCollider); }
    dm::engine::fixmath::Fixed damageRate() const override { return disc->damageRate(); }
    DiscHit HitOf() const override
    {
        if (const auto* own = dynamic_cast<const ::PlayerDisc*>(disc))
        {
            return own->HitOf();
        }
        return {.owner = disc->LiveOwner(), .damageRate = disc->damageRate(), .hitCount = disc->hitCount()};
    }
    void CountHit() override { disc->hitCount(disc->hitCount() + 1); }
};

struct MonsterDiscSlot
{
    DiscContact contact;
};

}  // namespace

void InstallMonsterDiscs(BattleContext& context)
{
    auto& slot = context.Slot<MonsterDiscSlot>();
    context.Slot<MonsterServices>().discOf =
        [&slot](dm::engine::physics::ColliderHandle collider) -> IDiscContact*
    {
        auto* disc = dynamic_cast<Disc*>(PlayerWorld::BehaviourOf(collider));
        if (disc == nullptr)
        {
            return nullptr;
        }
        slot.contact.disc = disc;
        return &slot.contact;
    };
}

}  // namespace GamePlay
