/*
 * Routes each HUD request to the host's hook when one is set and otherwise to state kept in this
 * slot, so hook and fallback never both run.
 */
#include "battle/hud/core/HudServices.h"

#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"

#include "battle/entity/BattleContext.h"

namespace Quillmere::UI
{

HudServices& HudServices::Current()
{
    return GamePlay::BattleContext::Current().Slot<HudServices>();
}

dm::engine::fixmath::EngineRandom& HudServices::Random()
{
    // Seeded once; later calls continue the same sequence, and the same battle seed gives the same
    // sequence again.
    if (!random_)
    {
        // Not one of the battle's named streams: those are folded into the state hash.
        random_.emplace(
            GamePlay::BattleContext::StreamSeed(GamePlay::BattleContext::Current().Seed(), "hudLooks"));
    }
    return *random_;
}

float HudServices::UnscaledDelta()
{
    const dm::engine::scene::World* world = Quillmere::Core::SceneWorld::TryGet();
    return world != nullptr ? world->Time().unscaledDeltaTime : 0.0f;
}

void HudServices::ShowRewardAd(std::int32_t advertId, std::function<void()> success,
                               std::function<void(std::int32_t)> failure) const
{
    if (showRewardAd)
    {
        showRewardAd(advertId, std::move(success), std::move(failure));
        return;
    }
    // Here success runs before the method returns, so callers must be ready for it at once;
    // failure is not called.
    if (success)
    {
        success();
    }
}

Role::GameOptions& HudServices::Options()
{
    return options ? options() : own_;
}

void HudServices::SetSfxVolume(bool on)
{
    if (setSfxVolume)
    {
        setSfxVolume(on);
        return;
    }
    // Writing through Options() changes the host's record if it gave one, else own_.
    Options().sfxVolume = on ? 1.0f : 0.0f;
}

void HudServices::SetMusicVolume(bool on)
{
    if (setMusicVolume)
    {
        setMusicVolume(on);
        return;
    }
    Options().musicVolume = on ? 1.0f : 0.0f;
}

}  // namespace Quillmere::UI
