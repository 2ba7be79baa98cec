/*
 * Turns the registered participants into heroes and keeps them for the whole battle. Init creates
 * them through the hero factory, InitPlayers then hands each hero and its record to a second
 * factory, and Start sets them going and counts humans and bots. Two lists carry the state:
 * players holds plain pointers for iteration and queries, while made_ owns the actors and pairs
 * each with its record. Round clean-up only disables the heroes; Dispose is what empties both
 * lists.
 */
#include "battle/world/PlayerControl.h"

#include "core/log/BDebug.h"
#include "core/pools/ListPool.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/PropertyType.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/BattleScheduler.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerInfos.h"
#include "battle/world/WorldParts.h"

#include "generated/tables/CfgMgr.h"

#include <string>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;

namespace
{

constexpr float kParkingStart = 1000.0f;
constexpr float kParkingStride = 10.0f;
constexpr float kHeadBarDelay = 0.95f;

// The lower bound is exclusive and the upper one inclusive: kBeforeFirst itself is not a property,
// throwCD is the last that counts. A property added after throwCD needs this bound moved.
bool KnownProperty(std::int32_t id)
{
    return id > static_cast<std::int32_t>(PropertyType::kBeforeFirst) &&
           id <= static_cast<std::int32_t>(PropertyType::throwCD);
}

}  // namespace

PlayerControl::PlayerControl()
{
    players.reserve(16);
    made_.reserve(16);
}

void PlayerControl::Init(IGameobject* igo)
{
    WComponent::Init(igo);
    const MatcherRegistry& registry = BattleManager::memberBattleInfos();
    const std::int64_t local = PlayerInfos::RoleID();
    // Created before the loop, so the local hero takes index 0 and the first parking place.
    // Without a registry entry for the local id, the battle simply has no local hero.
    if (const std::shared_ptr<PlayerStaticData> mine = registry.Find(local))
    {
        CreatePlayer(*mine);
    }
    for (const auto& [guid, data] : registry.Entries())
    {
        // The local id is skipped because its hero was already tried above; without this it would
        // get a second one. The result of CreatePlayer is not needed here: a participant that
        // fails is logged and the rest still join.
        if (guid != local && data)
        {
            CreatePlayer(*data);
        }
    }
}

Actor* PlayerControl::CreatePlayer(const PlayerStaticData& data)
{
    const std::string who = "participant " + std::to_string(data.PlayerID);
    if (m_world_ == nullptr)
    {
        BDebug::LogError("PlayerControl::CreatePlayer: " + who + " has no world to join");
        return nullptr;
    }
    BattleFactories& factories = m_world_->Context().Slot<BattleFactories>();
    if (!factories.player)
    {
        BDebug::LogError("PlayerControl::CreatePlayer: no hero factory is registered; " + who +
                         " is left out");
        return nullptr;
    }
    // Tested before the factory runs, so nothing has to be undone for a model without a row.
    if (CfgMgr::GetCharacterCfg(data.CharacterModeID) == nullptr)
    {
        BDebug::LogError("PlayerControl::CreatePlayer: " + who + " has hero model " +
                         std::to_string(data.CharacterModeID) + ", which no Character row has; left out");
        return nullptr;
    }
    // This loop only logs. An unknown id does not keep the hero out, and the record goes on to the
    // factory unchanged.
    for (const auto& [id, value] : data.propertys)
    {
        if (!KnownProperty(id))
        {
            BDebug::LogWarning("PlayerControl::CreatePlayer: " + who + " has unknown property id " +
                               std::to_string(id) + "; it is ignored");
        }
    }
    // Parked by place in the list: 1000 + 10 × a 64-bit role id would leave the fixed-point range.
    const float park = kParkingStart + kParkingStride * static_cast<float>(players.size());
    // The list grows only on success, so a refused hero leaves no gap: the first three made stand
    // at 1000, 1010 and 1020 on both axes.
    std::shared_ptr<Actor> hero = factories.player(*m_world_, data, {park, park, 0.0f});
    if (!hero)
    {
        BDebug::LogError("PlayerControl::CreatePlayer: the hero factory refused " + who);
        return nullptr;
    }
    if (data.PlayerID == PlayerInfos::RoleID())
    {
        m_world_->mPlayer(hero.get());
    }
    if (data.PlayerType == static_cast<std::int32_t>(PlayerType::Bot))
    {
        ++botCount;
    }
    Actor* raw = hero.get();
    players.push_back(raw);
    // The raw pointer was taken above because the move leaves hero empty. The record is looked up
    // again by id to share the registry's ownership instead of pointing at the caller's reference;
    // when the lookup finds none, the hero stays in the list with no data.
    made_.push_back({std::move(hero), BattleManager::memberBattleInfos().Find(data.PlayerID)});
    return raw;
}

void PlayerControl::InitPlayers()
{
    if (m_world_ == nullptr)
    {
        return;
    }
    BattleFactories& factories = m_world_->Context().Slot<BattleFactories>();
    if (!factories.initPlayer)
    {
        return;
    }
    for (std::size_t i = 0; i < made_.size(); ++i)
    {
        // A hero without a record is passed over, as the factory takes both by reference.
        if (made_[i].actor && made_[i].data)
        {
            factories.initPlayer(*m_world_, *made_[i].actor, *made_[i].data);
        }
    }
}

void PlayerControl::Start()
{
    if (IBattlePresentation* screen = BattleUtil::presentation())
    {
        screen->HideAllBars();
    }
    // Reset first because the loop counts up from the stored value; a second Start would otherwise
    // add to the old number.
    BattleDefine::numPlayers(0);
    BattleScheduler* scheduler = m_world_ != nullptr ? &m_world_->Context().Slot<BattleScheduler>() : nullptr;
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        Actor* player = players[i];
        IHeroParts* parts = player->heroParts;
        if (parts != nullptr)
        {
            parts->Go(Fixed::FromRatio(3, 2), Fixed::FromRatio(3, 10));
            if (BattleExtension::IsMe(player))
            {
                parts->ShowLocalPlayerSign(2.0f);
            }
        }
        if (!IsBot(*player))
        {
            BattleDefine::numPlayers(BattleDefine::numPlayers() + 1);
        }
        if (scheduler != nullptr && parts != nullptr)
        {
            scheduler->DelayedCall(kHeadBarDelay,
                                   [this, parts]
                                   {
                                       if (m_world_ != nullptr)
                                       {
                                           parts->ShowHeadBar(true);
                                       }
                                   });
        }
    }
    // Bots are the remainder: 6 heroes with 2 humans give 4. A hero without a record is not a bot
    // to IsBot, so it counts as human here.
    BattleDefine::numBots(static_cast<int>(players.size()) - BattleDefine::numPlayers());
}

std::shared_ptr<std::vector<Actor*>> PlayerControl::GetPlayers(TeamType team) const
{
    auto list = Framework::ListPool<Actor*>::Get();
    for (Actor* p : players)
    {
        if (p->Team == team)
        {
            list->push_back(p);
        }
    }
    return list;
}

Actor* PlayerControl::GetPlayer(std::int64_t roleId) const
{
    // The local player is answered without a search. The guid is compared as well, so any other id
    // falls through to the list.
    if (m_world_ != nullptr && m_world_->mPlayer() != nullptr && m_world_->mPlayer()->guid == roleId)
    {
        return m_world_->mPlayer();
    }
    for (Actor* p : players)
    {
        if (p->guid == roleId)
        {
            return p;
        }
    }
    return nullptr;
}

// In a team match the heroes of one side share a key, so two Blue heroes both get 1; otherwise
// each guid is its own key.
std::int64_t PlayerControl::GetRowID(const Actor& player)
{
    if (BattleDefine::IsTeam())
    {
        return static_cast<std::int64_t>(player.Team);
    }
    return player.guid;
}

const IMatchRunner* PlayerControl::Runner()
{
    return runner_.Of(m_world_ != nullptr ? m_world_->matchRunner.get() : nullptr);
}

// With two Blue heroes and one Red alive, in that order, a runner with teams gives 2 and any other
// case gives 3; player is the Red hero both times. With nobody alive the result is 0 and player is
// null.
std::int32_t PlayerControl::OpponentsLeftStandingNow(Actor*& player)
{
    player = nullptr;
    const IMatchRunner* runner = Runner();
    const bool byTeam = runner != nullptr && runner->PvpTeamCount() > 0;
    std::int32_t count = 0;
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        Actor* p = players[i];
        if (!p->isAlive())
        {
            continue;
        }
        // Overwritten at each living hero, even one whose side is already counted, which is why
        // the last one remains.
        player = p;
        bool counted = false;
        if (byTeam)
        {
            // A side counts once, at its first living hero.
            for (std::size_t j = 0; j < i && !counted; ++j)
            {
                counted = players[j]->Team == p->Team && players[j]->isAlive();
            }
        }
        count += counted ? 0 : 1;
    }
    return count;
}

// Matches by address, not by guid, so only the very actor made here finds its record. The pointer
// returned is not owning and must not outlive the entry in made_.
const PlayerStaticData* PlayerControl::StaticData(const Actor& player) const
{
    for (const Made& m : made_)
    {
        if (m.actor.get() == &player)
        {
            return m.data.get();
        }
    }
    return nullptr;
}

bool PlayerControl::IsBot(const Actor& player) const
{
    const PlayerStaticData* data = StaticData(player);
    return data != nullptr && data->PlayerType == static_cast<std::int32_t>(PlayerType::Bot);
}

// The heroes stay listed and owned, so the same actors remain available to later rounds; only
// Dispose lets them go.
void PlayerControl::CleanUpRound()
{
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        players[i]->DisableActor();
    }
}

void PlayerControl::Dispose()
{
    IBattlePresentation* screen = BattleUtil::presentation();
    for (std::size_t i = players.size(); i > 0; --i)
    {
        // Guards against a list that gets shorter while heroes are disposed: an index past the new
        // end is skipped, not read.
        if (i > players.size())
        {
            continue;
        }
        Actor* p = players[i - 1];
        if (screen != nullptr)
        {
            screen->RemoveCameraTarget(*p, 1.5f);
        }
        p->Dispose();
    }
    // The plain pointers here and in the world are cleared before made_ drops its ownership, so
    // neither is left pointing at a freed hero.
    players.clear();
    if (m_world_ != nullptr)
    {
        m_world_->mPlayer(nullptr);
    }
    made_.clear();
    WComponent::Dispose();
}

}  // namespace GamePlay::World
