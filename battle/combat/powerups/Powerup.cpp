/*
 * Gives every power-up its shared life cycle and a ledger of what it has added to the hero.
 * Initialize binds the player and skill, OnGain copies the level and calls RecordProperty, and
 * Dispose undoes it all. Property shares, AI growth, actor fields and listeners are each noted
 * when added, so that only this power-up's own part is taken back. Allocation goes through a
 * per-thread memory room, remembered in front of each object.
 */
#include "battle/combat/powerups/Powerup.h"

#include "core/util/UtilText.h"

#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IHeroCombat.h"
#include "battle/entity/PlayerProperty.h"
#include "battle/world/EntityControl.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace GamePlay::Powerup
{

using Fixed = Powerup::Fixed;

namespace
{

// One per thread, so a room set on one thread does not affect power-ups created on another.
thread_local std::pmr::memory_resource* t_room = nullptr;

// Room for the block's room pointer, keeping the object's alignment.
constexpr std::size_t kRoomHeader = alignof(std::max_align_t);
static_assert(kRoomHeader >= sizeof(std::pmr::memory_resource*));

}  // namespace

std::pmr::memory_resource* Powerup::Room()
{
    return t_room != nullptr ? t_room : std::pmr::new_delete_resource();
}

// Remembers the room that was current, so scopes can nest; they must end in reverse order on the
// same thread.
Powerup::RoomScope::RoomScope(std::pmr::memory_resource* room) : before_(std::exchange(t_room, room)) {}

Powerup::RoomScope::~RoomScope()
{
    t_room = before_;
}

// Writes the room into a header ahead of the object, so the block returns to the room it came from
// even if the scope has ended. With a 16-byte header, a 40-byte object takes 56 bytes. The room
// must outlive the object.
void* Powerup::operator new(std::size_t size)
{
    std::pmr::memory_resource* room = Room();
    auto* block = static_cast<std::byte*>(room->allocate(size + kRoomHeader, alignof(std::max_align_t)));
    *reinterpret_cast<std::pmr::memory_resource**>(block) = room;
    return block + kRoomHeader;
}

// The size must be that of the object as created, because the room is given the same total as at
// allocation.
void Powerup::operator delete(void* object, std::size_t size) noexcept
{
    std::byte* block = static_cast<std::byte*>(object) - kRoomHeader;
    std::pmr::memory_resource* room = *reinterpret_cast<std::pmr::memory_resource**>(block);
    room->deallocate(block, size + kRoomHeader, alignof(std::max_align_t));
}

void Powerup::Initialize(Actor& player, Skill& owner)
{
    m_player = &player;
    skill = &owner;
}

void Powerup::OnGain()
{
    if (skill != nullptr)
    {
        level = skill->level;
        cfgLevel = skill->cfgLevel;
    }
    isEnable = true;
    // Comes after level and cfgLevel are set, since overrides read their numbers from that row.
    RecordProperty();
}

void Powerup::RecordProperty()
{
    if (cfgLevel == nullptr)
    {
        return;
    }
    // Old growth is removed before the new is added, so recording again at a new level replaces
    // the amounts and does not pile them up.
    TakeBackAI();
    PlayerProperty* store = Store();
    if (store == nullptr || !cfgLevel->aiAttribute)
    {
        return;
    }
    for (const dm::tables::IntArray& quad : *cfgLevel->aiAttribute)
    {
        if (!quad || quad->size() < 3)
        {
            continue;  // refused at set-up; never a half-read entry
        }
        const Fixed value = BattleUtil::CalculateProperty(*m_player, *quad);
        const auto type = static_cast<PropertyType>((*quad)[0]);
        // Two entries of one type both count, so both are taken back.
        growthAI[type] += value;
        store->aiPropertys[type] += value;
    }
}

// Subtracts what growthAI recorded and drops an entry that falls to zero or below: 12 less 5 stays
// as 7, while 5 less 5 is erased. Clearing the ledger makes a second call harmless.
void Powerup::TakeBackAI()
{
    if (PlayerProperty* store = Store())
    {
        for (const auto& [type, amount] : growthAI)
        {
            const auto it = store->aiPropertys.find(type);
            if (it == store->aiPropertys.end())
            {
                continue;
            }
            it->second -= amount;
            if (it->second <= Fixed::Zero())
            {
                store->aiPropertys.erase(it);
            }
        }
    }
    growthAI.clear();
}

void Powerup::RevemoPropertys()
{
    if (PlayerProperty* store = Store())
    {
        for (const auto& [type, key] : shares_)
        {
            const auto it = store->ability_pro.find(type);
            if (it != store->ability_pro.end())
            {
                // Only the share under this power-up's key goes; other power-ups' shares of the
                // same property remain.
                it->second.erase(key);
            }
        }
    }
    shares_.clear();
    attributes.clear();
}

void Powerup::Dispose()
{
    // All the undoing comes before m_player is cleared, because the store, the actor fields and
    // the listeners are reached through it.
    TakeBackAI();
    RevemoPropertys();
    ClearFields();
    while (!listens_.empty())
    {
        StopListening(listens_.back().first);
    }
    m_player = nullptr;
    skill = nullptr;
    cfgLevel = nullptr;
    isEnable = false;
}

void Powerup::SetSkillPro(PropertyType type, Fixed value)
{
    PlayerProperty* store = Store();
    if (store == nullptr)
    {
        return;
    }
    const std::int32_t key = ID();
    // Assigns and does not add, so a repeated call replaces the earlier share. The pair is listed
    // once in shares_ for removal.
    store->ability_pro[type][key] = value;
    attributes[type] = value;
    const std::pair<PropertyType, std::int32_t> share{type, key};
    if (std::find(shares_.begin(), shares_.end(), share) == shares_.end())
    {
        shares_.push_back(share);
    }
}

void Powerup::SetSkillProRatio(PropertyType type, Fixed ratio)
{
    PlayerProperty* store = Store();
    if (store == nullptr)
    {
        return;
    }
    // Its own share is zeroed before the property is read, so it cannot feed on itself. At speed 5
    // and ratio 0.2 the share is 1; with the old share left in, a second call would make it 1.2.
    store->ability_pro[type][ID()] = Fixed::Zero();
    SetSkillPro(type, BattleExtension::GetProperty(*m_player, type) * ratio);
}

HitRecord Powerup::SerializableHit(const EEventData* data)
{
    HitRecord hit;
    if (data == nullptr)
    {
        return hit;
    }
    // Each integer is checked for before it is read, so a short event leaves the HitRecord
    // defaults in place.
    if (!data->intdatas.empty())
    {
        hit.source = static_cast<DamegeSource>(data->intdatas[0]);
    }
    if (data->intdatas.size() > 1)
    {
        hit.type = static_cast<DamageType>(data->intdatas[1]);
    }
    hit.damage = data->fpdata;
    hit.actor = FindActor(data->longdata);
    return hit;
}

Actor* Powerup::FindActor(std::int64_t guid)
{
    // The cast gives null when there is no battle world or it is of another kind, and the lookup
    // then covers players only.
    if (const auto* control = dynamic_cast<const World::EntityControl*>(Entity::BattleWorld()))
    {
        return control->FindEntity<Actor>(guid);
    }
    return BattleUtil::GetPlayer(guid);
}

Fixed Powerup::TableNumber(std::int64_t stored)
{
    return Fixed::FromDouble(Util::RoundClip4(stored));
}

Fixed Powerup::RowField(const PowerupCfg* row, std::size_t i)
{
    return i < RowFieldCount(row) ? TableNumber((*row->fields)[i]) : Fixed::Zero();
}

std::size_t Powerup::RowFieldCount(const PowerupCfg* row)
{
    return row != nullptr && row->fields ? row->fields->size() : 0;
}

void Powerup::StopListening(std::string_view key)
{
    // Searches from the newest, so one call removes only the latest listener under the key.
    // Dispose passes the last key, which is found at once, so its loop ends.
    for (auto it = listens_.rbegin(); it != listens_.rend(); ++it)
    {
        if (it->first == key)
        {
            if (m_player != nullptr)
            {
                m_player->UnRegister(key, it->second);
            }
            // Turns the reverse iterator into a forward one for the same entry. The key may point
            // into that entry, so it is not read after this.
            listens_.erase(std::next(it).base());
            return;
        }
    }
}

void Powerup::SetField(Fixed Actor::*field, Fixed value, Fixed neutral)
{
    // Adds only the difference from what is already contributed. With neutral 1, a value of 1.2
    // contributes 0.2; raising it to 1.5 adds a further 0.3.
    AddField(field, value - neutral - FieldContribution(field));
}

// Changes the actor's field and the ledger by the same amount, so ClearField can subtract exactly
// what was put in and leave others' parts alone.
void Powerup::AddField(Fixed Actor::*field, Fixed delta)
{
    if (m_player == nullptr)
    {
        return;
    }
    m_player->*field += delta;
    for (auto& [f, contribution] : fields_)
    {
        if (f == field)
        {
            contribution += delta;
            return;
        }
    }
    fields_.emplace_back(field, delta);
}

void Powerup::ClearField(Fixed Actor::*field)
{
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
    {
        if (it->first == field)
        {
            if (m_player != nullptr)
            {
                m_player->*field -= it->second;
            }
            fields_.erase(it);
            return;
        }
    }
}

Fixed Powerup::FieldContribution(Fixed Actor::*field) const
{
    for (const auto& [f, contribution] : fields_)
    {
        if (f == field)
        {
            return contribution;
        }
    }
    return Fixed::Zero();
}

void Powerup::ClearFields()
{
    while (!fields_.empty())
    {
        ClearField(fields_.back().first);
    }
}

IHeroCombat* Powerup::Hero() const
{
    return dynamic_cast<IHeroCombat*>(m_player);
}

PlayerProperty* Powerup::Store() const
{
    // Null without a player or when its property is of another type; callers test for it and then
    // skip the store.
    return m_player != nullptr ? dynamic_cast<PlayerProperty*>(m_player->property.get()) : nullptr;
}

Fixed Powerup::Stat(Fixed (Property::*get)() const) const
{
    return m_player != nullptr && m_player->property ? (m_player->property.get()->*get)() : Fixed::Zero();
}

}  // namespace GamePlay::Powerup
