/*
 * Holds compile-time string keys for hero events, so that a sender and a listener can name an
 * event through one constant instead of repeating its text. What travels with a key is not
 * recorded here: the Send call that raises it decides that, and a new sender of an existing key
 * has to keep to the same payload.
 */
#pragma once

#include <string_view>

namespace GamePlay
{

/// The names under which a hero's actions and statistic changes are raised on its own event bus.
struct PlayerActionType
{
    // The text starts with AbilityTriggerType rather than this struct's name, so a search for a
    // raised string needs that prefix.
    static constexpr std::string_view OnAim = "AbilityTriggerType.OnAim";
    static constexpr std::string_view OnThrow = "AbilityTriggerType.OnThrow";
    static constexpr std::string_view OnMelee = "AbilityTriggerType.OnMelee";
    static constexpr std::string_view OnDash = "AbilityTriggerType.OnDash";
    // Carries the struck actor as an Entity pointer, for a rival hero and a monster alike.
    static constexpr std::string_view OnDashHit = "AbilityTriggerType.OnDashHit";
    static constexpr std::string_view OnDashEnd = "AbilityTriggerType.OnDashEnd";
    static constexpr std::string_view OnJump = "AbilityTriggerType.OnJump";
    static constexpr std::string_view OnJumpEnd = "AbilityTriggerType.OnJumpEnd";
    // Carries the frame's ultimate input, or a default vector when the hero has no input
    // component.
    static constexpr std::string_view OnCastUltimate = "AbilityTriggerType.OnCastUltimate";
    static constexpr std::string_view OnUltimateAim = "AbilityTriggerType.OnUltimateAim";
    static constexpr std::string_view OnAddSkill = "AbilityTriggerType.OnAddSkill";
    static constexpr std::string_view OnPickupDisc = "AbilityTriggerType.OnPickupDisc";
    static constexpr std::string_view OnBreakthrough = "AbilityTriggerType.OnBreakthrough";
    static constexpr std::string_view OnHit = "AbilityTriggerType.OnHit";
    static constexpr std::string_view OnKill = "AbilityTriggerType.OnKill";
    static constexpr std::string_view OnBeKill = "AbilityTriggerType.OnBeKill";
    static constexpr std::string_view OnExplosionHit = "AbilityTriggerType.OnExplosionHit";
    static constexpr std::string_view OnBeHit = "AbilityTriggerType.OnBeHit";
    static constexpr std::string_view OnHpChanged = "AbilityTriggerType.OnHpChanged";
    static constexpr std::string_view OnSpChanged = "AbilityTriggerType.OnSpChanged";
    static constexpr std::string_view OnUSPChanged = "AbilityTriggerType.OnUSPChanged";
    static constexpr std::string_view OnEXPChanged = "AbilityTriggerType.OnEXPChanged";
};

}  // namespace GamePlay
