/*
 * Answers questions about the hero from its separately held parts (property sheet, static data,
 * match record, input, ultimate, view, HUD, bot brain) and passes small commands on to them. A
 * part may be absent, so its pointer is tested first: getters then fall back to zero, null or the
 * base actor's answer, and commands do nothing. The pointers handed out are borrowed from the
 * parts and are to be tested by the caller.
 */
#include "engine/fixmath/FixedMath.h"

#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/player/AttackState.h"
#include "battle/player/InputMgr.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/StaticDataMgr.h"

#include <algorithm>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedQuaternion;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FixedVector3;

// Accessors.

IPlayerHud* Player::hud()
{
    // Kept once found; a HUD made after the hero's first refresh is still found.
    if (_hud == nullptr)
    {
        _hud = GetHud<IPlayerHud>();
    }
    return _hud;
}

// Looked up on each call, unlike the HUD, so the methods below take it once into a local and test
// that.
IPlayerAppear* Player::appearance() const
{
    return Appearance<IPlayerAppear>();
}

Fixed Player::speedLimit() const
{
    const Fixed limit = property ? property->speedLimit() : Fixed::Zero();
    // A limit of 4 becomes 8 during a dash; without a property the limit is zero, dashing or not.
    return IsDashing() ? limit * Fixed::FromInt(2) : limit;
}

bool Player::canWalk() const
{
    const IUltimate* ultimate = skillMrg != nullptr ? skillMrg->ultimate() : nullptr;
    // The ultimate can only withdraw permission: when it does not forbid moving, the actor's own
    // rule still decides.
    return !(ultimate != nullptr && ultimate->NoMove()) && Actor::canWalk();
}

bool Player::canRotate() const
{
    const IUltimate* ultimate = skillMrg != nullptr ? skillMrg->ultimate() : nullptr;
    return !(ultimate != nullptr && ultimate->NoRotate()) && Actor::canRotate();
}

bool Player::throwCdOut() const
{
    // A hero without a cooldown component counts as ready to throw.
    return cooldownComp() == nullptr || !cooldownComp()->InCooling(CooldownType::THROW);
}

std::int32_t Player::Level() const
{
    const PlayerProperty* p = mproperty();
    return p != nullptr ? p->Level : 0;
}

void Player::Level(std::int32_t v)
{
    // Without a property the new level is dropped silently, and the getter goes on answering 0.
    if (PlayerProperty* p = mproperty())
    {
        p->Level = v;
    }
}

Fixed Player::EXP() const
{
    const PlayerProperty* p = mproperty();
    return p != nullptr ? p->EXP() : Fixed::Zero();
}

void Player::EXP(Fixed v)
{
    if (PlayerProperty* p = mproperty())
    {
        p->EXP(v);
    }
}

Fixed Player::FinalExp() const
{
    const PlayerProperty* p = mproperty();
    // Reads the exp field directly, while EXP goes through the property's accessor, so logic in
    // that accessor does not run here.
    return p != nullptr ? p->exp : Fixed::Zero();
}

void Player::FinalExp(Fixed v)
{
    if (PlayerProperty* p = mproperty())
    {
        p->exp = v;
    }
}

FixedVector2 Player::TS_Up() const
{
    return (TS_Rotation() * FixedVector3::Up()).XY();
}

float Player::FacingDegrees() const
{
    const FixedVector2 up = TS_Up();
    // Measured from straight up, counter-clockwise positive: up (0, 1) gives 90 - 90 = 0, left
    // (-1, 0) gives 90 and right (1, 0) gives -90.
    return (dm::engine::fixmath::Atan2(up.y, up.x) * Fixed::Rad2Deg() - Fixed::FromInt(90)).ToFloat();
}

FixedVector2 Player::DeathPosition() const
{
    // One scale length behind the hero: at (2, 3), facing up with scale 1, this is (2, 2).
    return TS_Position() - TS_Up() * localScale_;
}

const PlayerStaticData* Player::StaticData() const
{
    return staticMgr ? staticMgr->_info.get() : nullptr;
}

// IHeroCombat.

void Player::BreakAttackState()
{
    BreakState<AttackState>();
}

std::int32_t Player::EquipmentID() const
{
    return staticMgr ? staticMgr->EquipmentID() : 0;
}

std::vector<std::int32_t>* Player::StartingSkills()
{
    // Points into the static info itself, so edits by the caller change that info; null means no
    // info, which differs from an empty list.
    return staticMgr && staticMgr->_info ? &staticMgr->_info->skills : nullptr;
}

std::vector<std::int32_t>* Player::EquipSkills()
{
    return staticMgr && staticMgr->_info ? &staticMgr->_info->equipSkills : nullptr;
}

const std::vector<std::int32_t>* Player::SkillSeries() const
{
    return staticMgr && staticMgr->_info ? &staticMgr->_info->skillSeries : nullptr;
}

const CharacterCfg* Player::Character() const
{
    return staticMgr ? staticMgr->cfg : nullptr;
}

FixedVector2 Player::CurrentAim() const
{
    return playerInput ? playerInput->curInput.ts_aim() : FixedVector2{};
}

void Player::AddUltimateCast()
{
    // Nothing is counted while no score is current.
    if (matchRecord && matchRecord->GetCurScore())
    {
        auto& record = *matchRecord->GetCurScore();
        record.ultimate_skill_count(record.ultimate_skill_count() + 1);
    }
}

void Player::AddUltimateDamage(float damage)
{
    if (matchRecord && matchRecord->GetCurScore())
    {
        auto& record = *matchRecord->GetCurScore();
        record.ultimate_damage(record.ultimate_damage() + damage);
    }
}

// IHeroParts.

void Player::ResetThrownDiscs()
{
    // Only forgets the pointers; the discs are not recycled here.
    projectiles.clear();
}

void Player::ResetBotBrain()
{
    if (m_playerAI_)
    {
        m_playerAI_->Reset();
    }
}

void Player::DisableBotBrain()
{
    if (m_playerAI_)
    {
        m_playerAI_->enabled(false);
    }
}

void Player::Evaporate()
{
    if (IPlayerAppear* view = appearance())
    {
        view->Evaporate();
    }
}

void Player::ForceTransform()
{
    // Outside the view test, so a hero without a view still gets its body synced.
    SyncBody();
    if (IPlayerAppear* view = appearance())
    {
        view->ForceTransform();
    }
}

void Player::HudForceTransform()
{
    if (IPlayerHud* h = hud())
    {
        h->ForceTransform();
    }
}

void Player::StartAppear()
{
    if (IPlayerAppear* view = appearance())
    {
        view->StartAppear();
    }
}

}  // namespace GamePlay
