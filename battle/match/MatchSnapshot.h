#pragma once

#include "engine/render/Sdl2Backend.h"
#include "engine/scene/World.h"

#include <cstdint>
#include <filesystem>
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
    /// The colour behind the arena.
    static constexpr dm::engine::render::Color kBackground{0.08f, 0.09f, 0.1f, 1.0f};

    /// Draws the world as it is now and writes the frame of that step.
    bool Write(GameWorld& world, std::int32_t step, std::string& error);
    /// Draws the world as it is now into `out`, fitted into a screen of that size (at least 1 × 1).
    void Draw(GameWorld& world, int width, int height, dm::engine::render::DrawList& out);
    /// The back end of the last frame (its pixels).
    const dm::engine::render::Sdl2Backend& Backend() const { return backend_; }

private:
    std::filesystem::path folder_;
    // The debug drawer's own scene (its singleton lives there).
    dm::engine::scene::World drawing_;
    dm::engine::render::Sdl2Backend backend_;
};

}  // namespace GamePlay::World
