/*
 * Counts the players near the arena's edge each frame and eases the border's alpha towards a
 * strong or faint target.
 */
#include "battle/view/scene/Border.h"

#include "engine/fixmath/Fixed.h"
#include "engine/scene/World.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelManager.h"
#include "battle/view/core/BattleReads.h"

#include <algorithm>

namespace GamePlay
{

void Border::Step(const LevelManager* levels, const std::vector<Actor*>* players, float deltaTime)
{
    playersNearEdge = 0;
    if (levels != nullptr && players != nullptr)
    {
        const auto reach = dm::engine::fixmath::Fixed::FromRatio(133, 100);
        for (const Actor* player : *players)
        {
            // Scaling the position tests nearness: with an edge at 10, a player at 7.6 reaches
            // 10.108 and counts, one at 7.5 reaches 9.975 and does not.
            if (player != nullptr && !levels->IsInBounds(player->TS_Position() * reach))
            {
                ++playersNearEdge;
            }
        }
    }
    targetAlpha = playersNearEdge >= 1 ? kNear : kFar;
    if (currentAlpha != targetAlpha)
    {
        // The clamp stops overshoot: 0.02 s closes a tenth of the gap, 0.2 s or more all of it.
        currentAlpha += (targetAlpha - currentAlpha) * std::min(std::max(deltaTime * 5.0f, 0.0f), 1.0f);
    }
}

void Border::Update()
{
    const LevelManager* levels = BattleReads::Levels();
    Step(levels, levels != nullptr ? BattleUtil::GetPlayers() : nullptr, GetWorld().Time().deltaTime);
}

}  // namespace GamePlay
