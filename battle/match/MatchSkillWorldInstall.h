#pragma once

namespace GamePlay
{

class BattleContext;

/// Registers the real skill world and disc effects of a battle (before InstallPowerups, whose
/// map-objects world then stays unused). Called at battle set-up with the context bound.
void InstallMatchSkillWorld(BattleContext& context);

}  // namespace GamePlay
