/*
 * Turns a hero into a downed one on entry, and only while the battle is Playing. OnEnter takes
 * away colliders and discs, plays the effects, records the kill, then clears motion and buffs and
 * tells the rules. One part outlasts the entry: a callback registered with the world opens the
 * death collider later. damageType and attacker feed the effects and the record, so they must be
 * set before the state is entered.
 */
#include "battle/player/DeadState.h"

#include "battle/entity/BattleExtension.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerWorld.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/WorldParts.h"

#include <vector>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;

Player* DeadState::m_player() const
{
    return ToPlayer(mOwner());
}

void DeadState::OnEnter()
{
    StateBase::OnEnter();
    Player* player = m_player();
    if (player == nullptr || !BattleManager::instance()->IsState(BattleState::Playing))
    {
        return;
    }
    player->SetHeadBarActive(false);
    player->DisableColliders();
    EnableDeathColliderAfterDelay();
    DisposeDisc();
    PlayDeathPFX();
    RecordKiller();
    if (BattleExtension::IsMe(player))
    {
        if (IBattleEffects* fx = PlayerEffects::Current())
        {
            fx->CameraShake(0.4f, 0.4f);
        }
    }
    player->actorState = StateType::None;
    player->velocity = {};
    PlayerWorld::SetLayer(player->physicsCollider, PlayerWorld::Layers().actorInsides);
    if (player->buffComp != nullptr)
    {
        player->buffComp->ClearBuffs();
    }
    if (IPlayerAppear* view = player->appearance())
    {
        view->OnPlayerDead();
    }
    // The rules hear of the death last: RecordKiller has already reported the kill or suicide, and
    // the hero has lost its motion and buffs.
    if (IPlayerRules* rules = PlayerWorld::Rules())
    {
        rules->OnPlayerDeath(*player);
    }
}

void DeadState::EnableDeathColliderAfterDelay()
{
    Player* player = m_player();
    World::GameWorld* world = PlayerWorld::World();
    if (player == nullptr || world == nullptr)
    {
        return;
    }
    // The callback runs later and holds a plain pointer, so the Player object must outlast the
    // delay. Comparing the life number makes it do nothing when the hero has meanwhile begun
    // another life.
    const std::uint64_t life = player->Life();
    world->RegisterFrame(
        Fixed::One(),
        [player, life]
        {
            if (player->Life() != life || !player->enable)
            {
                return;
            }
            PlayerWorld::SetEnabled(player->deathCollider, true);
            IPlayerRules* rules = PlayerWorld::Rules();
            // The collider opens for every hero that is still down; only the bar depends on the
            // rules and on which side the hero is.
            if (rules != nullptr && rules->teamRevives() && !BattleExtension::AreOpponents(*player))
            {
                player->SetReviveBarActive(true);
            }
        });
}

void DeadState::DisposeDisc()
{
    Player* player = m_player();
    if (player == nullptr || player->projectiles.empty())
    {
        return;
    }
    // A copy: each recycling takes its projectile out of the hero's list.
    const std::vector<Entity*> thrown = player->projectiles;
    // The list may hold entities that are not battle projectiles; the cast passes over those.
    for (std::size_t i = thrown.size(); i > 0; --i)
    {
        if (auto* projectile = dynamic_cast<World::IBattleProjectile*>(thrown[i - 1]))
        {
            projectile->GameObjectRecycle(true);
        }
    }
}

void DeadState::PlayDeathPFX()
{
    Player* player = m_player();
    if (player == nullptr)
    {
        return;
    }
    if (IPlayerAppear* view = player->appearance())
    {
        view->PlayDeathPFX(damageType);
    }
    BattleExtension::RemoveBuff(*player, BuffType::Freeze);
    if (damageType == DamegeSource::explosion)
    {
        player->GetExploded();
    }
}

void DeadState::RecordKiller()
{
    Player* player = m_player();
    if (player == nullptr)
    {
        return;
    }
    if (player->matchRecord)
    {
        // Stored even when attacker is null, so the record still gets the damage type of a death
        // without a killer.
        player->matchRecord->SetKiller(attacker, damageType);
    }
    IPlayerRules* rules = PlayerWorld::Rules();
    if (rules == nullptr || attacker == nullptr)
    {
        return;
    }
    // A hero caught by its own explosion is its own attacker, which counts as a suicide and not as
    // a kill.
    if (attacker != player)
    {
        rules->AddPlayerKill(*player, *attacker);
    }
    else
    {
        rules->AddPlayerSuicide(*player);
    }
}

}  // namespace GamePlay
