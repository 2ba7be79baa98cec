#pragma once

#include "engine/render/CpuRasterBackend.h"

#include "battle/view/core/ViewArt.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace GamePlay
{
class BattleContext;
}

namespace GamePlay::World
{

class GameWorld;

/// Frames of a battle as PNG files, drawn on the CPU with no display: the battle's views through the
/// battle camera (the arena, heroes in their side's colour with the local hero marked, monsters, discs
/// and projectiles in flight, pickups, doors, hazard cells, head bars) with the step in a corner; or,
/// with `debugShapes`, the top-down outlines of the colliders, cells, boundary and fighters. One PNG per
/// call, "step_<n>.png". Reaches no process-wide state: battles on several threads may each draw.
class MatchSnapshot
{
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 720;

    explicit MatchSnapshot(bool debugShapes = false) : debugShapes_(debugShapes) {}

    /// Makes the folder; false, with `error`, when it cannot.
    bool Open(const std::filesystem::path& folder, std::string& error);
    /// Puts the battle's views (with this art) into a match before it is prepared; the camera follows
    /// the match's camera targets. Nothing to install for the debug outlines.
    std::function<void(BattleContext&)> Installer(std::shared_ptr<const ViewArt> art) const;
    /// The colour behind the arena.
    static constexpr dm::engine::render::Color kBackground{0.08f, 0.09f, 0.1f, 1.0f};
    /// Draws the world as it is now and writes the frame of that step.
    bool Write(GameWorld& world, std::int32_t step, std::string& error);
    /// Draws the world as it is now into `out`, fitted into a screen of that size (at least 1 × 1):
    /// the views when they are installed, else the outlines. `label` goes into a corner with the views.
    void Draw(GameWorld& world, int width, int height, dm::engine::render::DrawList& out,
              const std::string& label = {});
    /// What is drawn over each written frame (the HUD), given the frame's draw list; none by default.
    void SetOverlay(std::function<void(dm::engine::render::DrawList&)> overlay)
    {
        overlay_ = std::move(overlay);
    }
    /// The back end of the last frame (its pixels).
    const dm::engine::render::CpuRasterBackend& Backend() const { return backend_; }
    std::int32_t FramesWritten() const { return written_; }
    bool DebugShapes() const { return debugShapes_; }

private:
    void DrawShapes(GameWorld& world, int width, int height, dm::engine::render::DrawList& list);

    std::filesystem::path folder_;
    bool debugShapes_ = false;
    dm::engine::render::CpuRasterBackend backend_;
    std::function<void(dm::engine::render::DrawList&)> overlay_;
    std::int32_t written_ = 0;
    std::int32_t lastStep_ = -1;
    std::int32_t repeat_ = 0;
};

}  // namespace GamePlay::World
