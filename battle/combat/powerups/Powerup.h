#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/Actor.h"
#include "battle/entity/EEventData.h"
#include "battle/entity/EventMgr.h"
#include "battle/entity/ISkillMgr.h"
#include "battle/entity/PropertyType.h"

#include "generated/tables/CoreRecords.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace GamePlay
{
class IHeroCombat;
class PlayerProperty;
}  // namespace GamePlay

namespace GamePlay::Powerup
{

/// A hit record unpacked: the other actor (none when its guid names no live actor), the source, the
/// amount and the damage type.
struct HitRecord
{
    Actor* actor = nullptr;
    DamegeSource source = DamegeSource::none;
    dm::engine::fixmath::Fixed damage;
    DamageType type = DamageType::None;
    bool DiscOrMelee() const { return source == DamegeSource::disc || source == DamegeSource::melee; }
};

/// The live behaviour of one in-battle skill of a hero. Its skill makes it once, gains it on every
/// level (re-reading the numbers of the level's row), steps it and disposes of it. It keeps a ledger of
/// what it applied to its hero (ability-layer shares by the key they were set under, AI-layer amounts,
/// powerup-field contributions, event subscriptions), so its disposal takes back exactly that and
/// leaves what other powerups applied alone.
class Powerup : public IPowerup
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    Actor* m_player = nullptr;
    Skill* skill = nullptr;
    const PowerupCfg* cfgLevel = nullptr;
    std::int32_t level = 0;
    bool isEnable = false;
    /// The AI-layer amounts added to the hero, by type.
    std::pmr::map<PropertyType, Fixed> growthAI{Room()};
    /// The ability-layer amounts set, by type (the last one of each type).
    std::pmr::map<PropertyType, Fixed> attributes{Room()};

    /// Where a powerup made now takes its object and its ledgers from: a skill manager's room while
    /// it makes one, the heap otherwise. The room outlives every powerup made in it.
    static std::pmr::memory_resource* Room();
    class RoomScope
    {
    public:
        explicit RoomScope(std::pmr::memory_resource* room);
        ~RoomScope();
        RoomScope(const RoomScope&) = delete;
        RoomScope& operator=(const RoomScope&) = delete;

    private:
        std::pmr::memory_resource* before_;
    };
    // The object's block remembers its room, so that it goes back where it came from.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;

    Powerup() = default;
    Powerup(const Powerup&) = delete;
    Powerup& operator=(const Powerup&) = delete;
    ~Powerup() override = default;

    /// Binds the hero and the skill; classes subscribe to the hero's events here, after the base.
    virtual void Initialize(Actor& player, Skill& owner);
    /// On creation and on every level gained: the skill's level and row, enabled, then RecordProperty.
    virtual void OnGain();
    /// The event handler; the base does nothing.
    virtual void Trigger(EEventData* /*data*/) {}
    /// The powerup has just fired.
    virtual void SendTriggerEvent() {}
    virtual void OnBreak() {}
    /// Once per battle step while the skill is enabled.
    virtual void OnSimulate(Fixed /*dt*/) {}
    /// Its running state, folded into the world hash.
    virtual void FoldState(StateHasher& /*hasher*/) const {}
    /// The numbers of the current row; the base swaps the AI-layer amounts of the previous row for
    /// those of this one.
    virtual void RecordProperty();
    /// Takes back the ability-layer shares this powerup set.
    virtual void RevemoPropertys();
    /// The AI layer, RevemoPropertys, the remaining field contributions and subscriptions taken back;
    /// then unbound and disabled. Not used again after.
    virtual void Dispose();

    /// The id of the current row (not the series).
    std::int32_t ID() const { return cfgLevel != nullptr ? cfgLevel->ID : 0; }

    /// The hero's ability-layer entry of the type for this powerup: value, or ratio × the hero's value
    /// of the type without this powerup's own entry.
    void SetSkillPro(PropertyType type, Fixed value);
    void SetSkillProRatio(PropertyType type, Fixed ratio);

    static HitRecord SerializableHit(const EEventData* data);
    static HitRecord SerializableBeHit(const EEventData* data) { return SerializableHit(data); }
    /// A table flag: exactly 1.
    static bool IsTrue(Fixed value) { return value == Fixed::One(); }

    /// A stored table number with four implied decimals (halves away from zero) as fixed point.
    static Fixed TableNumber(std::int64_t stored);
    /// fields[i] of a row as a number; 0 when the row has no such field.
    static Fixed RowField(const PowerupCfg* row, std::size_t i);
    static std::size_t RowFieldCount(const PowerupCfg* row);
    Fixed Field(std::size_t i) const { return RowField(cfgLevel, i); }
    std::size_t FieldCount() const { return RowFieldCount(cfgLevel); }

    /// The actor of a guid among the battle's entities (heroes, monsters, clones), or none.
    static Actor* FindActor(std::int64_t guid);

protected:
    /// Subscribes Method to the hero's event; every subscription ends with the powerup. The key is a
    /// literal: the ledger keeps it as it is.
    template <auto Method, std::size_t N>
    void Listen(const char (&key)[N]);
    void StopListening(std::string_view key);

    /// This powerup's contribution to one of the hero's powerup fields becomes value − neutral (the
    /// field's value without powerups: 0, or 1 for the multipliers), whatever it was before.
    void SetField(Fixed Actor::*field, Fixed value, Fixed neutral = Fixed::Zero());
    /// Adds to this powerup's contribution.
    void AddField(Fixed Actor::*field, Fixed delta);
    /// Takes this powerup's contribution to the field back.
    void ClearField(Fixed Actor::*field);
    Fixed FieldContribution(Fixed Actor::*field) const;
    /// own = fields[index] of the row, and the hero's field carries it.
    void Mirror(Fixed& own, std::size_t index, Fixed Actor::*field)
    {
        own = Field(index);
        SetField(field, own);
    }

    IHeroCombat* Hero() const;
    PlayerProperty* Store() const;
    /// The hero's statistic, or 0 without a hero.
    Fixed Stat(Fixed (Property::*get)() const) const;

private:
    void TakeBackAI();
    void ClearFields();

    std::pmr::vector<std::pair<std::string_view, EventMgr::Handler>> listens_{Room()};
    std::pmr::vector<std::pair<Fixed Actor::*, Fixed>> fields_{Room()};
    /// The ability-layer entries set: type and the key they were set under.
    std::pmr::vector<std::pair<PropertyType, std::int32_t>> shares_{Room()};
};

namespace Detail
{
template <typename M>
struct MethodOf;
template <typename C>
struct MethodOf<void (C::*)(EEventData*)>
{
    using Class = C;
};
}  // namespace Detail

template <auto Method, std::size_t N>
void Powerup::Listen(const char (&key)[N])
{
    if (m_player == nullptr)
    {
        return;
    }
    using T = typename Detail::MethodOf<decltype(Method)>::Class;
    T* self = static_cast<T*>(this);
    // Only the object is captured, so the handler and its copies keep it inline.
    EventMgr::Handler handler = EventMgr::Handler::From(this,
                                                        [self](EEventData* data)
                                                        {
                                                            if (self->m_player != nullptr)
                                                            {
                                                                (self->*Method)(data);
                                                            }
                                                        });
    m_player->Register(key, handler);
    listens_.emplace_back(std::string_view(key), std::move(handler));
}

}  // namespace GamePlay::Powerup
