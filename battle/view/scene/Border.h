#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace GamePlay
{

class Actor;
class LevelManager;

/// The arena's border line: faint while everyone keeps to the middle, stronger once a player nears
/// the edge (a quarter of the way in from it).
class Border : public dm::engine::scene::Component
{
public:
    static constexpr float kNear = 0.6f;
    static constexpr float kFar = 0.2f;

    float targetAlpha = 0.07f;
    float currentAlpha = 0.07f;
    std::int32_t playersNearEdge = 0;

    /// One frame: the target from the players near the edge, the alpha eased towards it.
    void Step(const LevelManager* levels, const std::vector<Actor*>* players, float deltaTime);

protected:
    void Update() override;
};

}  // namespace GamePlay
