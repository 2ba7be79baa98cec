#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace GamePlay::World
{

/// The fixed points of a battle's life at which the session and the world call the per-battle services
/// of the higher targets (particles, decals, HUD manager, hazard cells, level, ...).
enum class BattleHook : std::uint8_t
{
    /// BattleManager::Setup, after BattleUtil::Setup.
    SessionSetup,
    /// GameWorld::Start, last.
    WorldStart,
    /// Before the first stage of every logic step that runs: record scripted and bot input here, one
    /// frame per step.
    PreStep,
    /// The hazard stage of the step, after the battle clock.
    StepHazards,
    /// The last stage of BattleManager::CleanUpRound.
    CleanUpRound,
    /// BattleManager::QuitMatch, after BattleUtil::Dispose and BattleDefine::Dispose.
    QuitMatch,
    /// BattleManager::DestroyManager.
    DestroyManager,
    /// The first step of the replay task, before the battle windows close.
    ReplayReset,
    /// The last of GameWorld::Dispose (or of a world that goes undisposed), while the world's physics is
    /// still there: whatever keeps bodies in it lets them go, whoever quits.
    DisposeWorld,
};
inline constexpr std::size_t kBattleHookCount = static_cast<std::size_t>(BattleHook::DisposeWorld) + 1;

/// The pre-step hooks in the order they run each step (lower first; an equal order runs by name). One
/// table, so what a step reads before it moves anything reads in one place.
namespace PreStepOrder
{
/// The scripted UI policy ("match.uiPolicy") answers what a dialog waits on, before any input of the
/// step is recorded.
inline constexpr int kScriptedUi = 5;
/// The monsters' path seekers take the answers of the paths asked last step ("ai.pathAnswers").
inline constexpr int kMonsterPathAnswers = 10;
/// The scripted hero's input frame of this step ("player.scriptedInput", after "ai.pathAnswers" by name).
inline constexpr int kScriptedInput = 10;
/// The bot brains record their input frames ("ai.botBrains"), after the paths are known.
inline constexpr int kBotBrains = 20;
/// The monsters' behaviour trees step ("ai.monsterTrees"), after the bots chose.
inline constexpr int kMonsterTrees = 30;
/// The moving floors' riders and the obstacles' pushes, in place before the actors move and the physics
/// steps ("MapObjects").
inline constexpr int kMapObjects = 50;
}  // namespace PreStepOrder

/// The services registered for each hook point; they run in their order number, then by name. The
/// numbers that the session's own order asks for are listed with the hook's users on the board.
/// Main thread of the battle.
class BattleHooks
{
public:
    using Action = std::function<void()>;

    // Room for more services than a point has, so one added in play does not grow the run's list.
    BattleHooks() { due_.reserve(64); }

    /// Adds the service, or replaces the one of that name at that point.
    void Add(BattleHook point, int order, std::string name, Action action);
    void Remove(BattleHook point, std::string_view name);
    /// Runs the services of the point; one that adds or removes services changes the next run only.
    void Run(BattleHook point) const;
    bool Empty(BattleHook point) const;
    /// The names of the point's services in their run order.
    std::vector<std::string> Names(BattleHook point) const;

private:
    using Key = std::pair<int, std::string>;
    struct Point
    {
        std::map<Key, std::shared_ptr<const Action>> services;
        // The services that do something, in their run order: remade on each change, so a run walks no
        // tree.
        std::vector<std::shared_ptr<const Action>> runOrder;
    };
    Point& PointOf(BattleHook point) { return points_[static_cast<std::size_t>(point)]; }
    const Point& PointOf(BattleHook point) const { return points_[static_cast<std::size_t>(point)]; }
    static void Remake(Point& point);

    std::array<Point, kBattleHookCount> points_;
    // Reused by the outermost Run, so the hooks of every step allocate nothing once warmed up.
    mutable std::vector<std::shared_ptr<const Action>> due_;
    mutable int running_ = 0;
};

}  // namespace GamePlay::World
