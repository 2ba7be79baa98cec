/*
 * Passes the hero's display requests on to the IPlayerHud that hud() returns. Each method asks for
 * that pointer afresh and does nothing when it is null, so battle code can call these without
 * checking for a HUD first. Nothing is stored or queued here: a request made while there is no HUD
 * is lost, and whoever made it has to send it again.
 */
#include "battle/player/Player.h"

#include <string_view>

namespace GamePlay
{

// HUD hooks.

void Player::SetBattleHudActive()
{
    if (IPlayerHud* h = hud())
    {
        h->ToggleBattleTestBar();
    }
}

void Player::ShowAlertHUD(std::string_view text)
{
    if (IPlayerHud* h = hud())
    {
        h->ShowAlert(text, 1.5f, 0.1f);
    }
}

void Player::SetHeadBarActive(bool active)
{
    if (IPlayerHud* h = hud())
    {
        h->ShowHeadBar(active);
    }
}

void Player::RefreshHpHUD()
{
    if (IPlayerHud* h = hud())
    {
        h->RefreshHP();
    }
}

void Player::RefreshLevelHUD()
{
    if (IPlayerHud* h = hud())
    {
        h->RefreshLevel();
    }
}

void Player::RefreshSpHUD()
{
    if (IPlayerHud* h = hud())
    {
        h->RefreahSP();
    }
}

void Player::PickupExpHUD(float value)
{
    if (IPlayerHud* h = hud())
    {
        h->PickupExp(value);
    }
}

// Player::shieldAbsorbDamage passes the remaining share of the shield's total as progress, and the
// remaining absorb amount itself as hitsLeft.
void Player::RefreshShieldHUD(float progress, float hitsLeft)
{
    if (IPlayerHud* h = hud())
    {
        h->RefreshShield(progress, hitsLeft);
    }
}

void Player::SetShieldHUDActive(bool active, float hitsLeft)
{
    if (IPlayerHud* h = hud())
    {
        h->SetShieldActive(active, hitsLeft);
    }
}

void Player::SyncSpHUDProgress(float progress)
{
    if (IPlayerHud* h = hud())
    {
        h->SyncSPProgress(progress);
    }
}

void Player::SetReviveBarActive(bool active)
{
    if (IPlayerHud* h = hud())
    {
        h->ShowReviveBar(active);
    }
}

void Player::ShowLocalPlayerSignHUD(float seconds)
{
    if (IPlayerHud* h = hud())
    {
        h->ShowLocalPlayerSign(seconds);
    }
}

}  // namespace GamePlay
