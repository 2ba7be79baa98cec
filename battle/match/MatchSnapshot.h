#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Sdl2Backend.h"
#include "engine/scene/World.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace GamePlay::World
{

class GameWorld;

/// Top-down frames of a battle through the debug drawing, headless on the SDL2 back end: the level's
/// colliders coloured by layer, the hazard cells, the boundary, the heroes with their facing and HP
/// (dead ones crossed out), the discs and the projectiles. One PNG per call, "step_<n>.png".
class MatchSnapshot
{
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 720;

    /// Makes the folder; false, with `error`, when it cannot.
    bool Open(const std::filesystem::path& folder, std::string& error);
    /// Draws the world as it is now and writes the frame of that step.
    bool Write(GameWorld& world, std::int32_t step, std::string& error);
    /// What is drawn over each frame (the HUD), given the frame's draw list; none by default.
    void SetOverlay(std::function<void(dm::engine::render::DrawList&)> overlay)
    {
        overlay_ = std::move(overlay);
    }
    /// The back end of the last frame (its pixels).
    const dm::engine::render::Sdl2Backend& Backend() const { return backend_; }

private:
    std::filesystem::path folder_;
    // The debug drawer's own scene (its singleton lives there).
    dm::engine::scene::World drawing_;
    dm::engine::render::Sdl2Backend backend_;
    std::function<void(dm::engine::render::DrawList&)> overlay_;
};

}  // namespace GamePlay::World
