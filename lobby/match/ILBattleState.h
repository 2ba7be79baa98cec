#pragma once

#include "core/time/TimeTrigger.h"

#include "battle/match/LocalMatch.h"
#include "battle/world/BattleEngine.h"

#include "lobby/base/define/ILState.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// Where the battle's arenas are read from, and what else the battle world gets.
struct ILBattleSettings
{
    std::filesystem::path levelFolder;
    /// The text assets of the monsters' abilities and behaviour trees.
    std::filesystem::path textFolder;
    /// Extra set-up of the battle world (views, a HUD, a person's input).
    std::vector<std::function<void(GamePlay::BattleContext&)>> installers;
    /// A windowed run's frames (see LocalMatchDef::nextFrame); empty plays headless at full speed.
    std::function<std::optional<double>()> nextFrame;
    /// A person plays each battle in a window: called last on the battle's set-up, it gives the match
    /// the window's frames, views and input (and takes the local hero from the bot brain). Empty: the
    /// settings above, a bot brain playing the local hero.
    std::function<void(GamePlay::World::LocalMatchDef&)> window;
    /// The window's own UI in for the battle (true) around the battle's set-up, its runs, a challenge's
    /// restart and the battle's exit, and the lobby's back after each (false): the battle's HUD runs on
    /// what the lobby holds between.
    std::function<void(bool battle)> windowTurn;
    /// Whether the novice guide leads the player now (the guide is the hall's; the start object sets
    /// this). Empty: no guide.
    std::function<bool()> guiding;
};

/// The last battle: its seed, world hash and participants, as a plain battle would replay it.
struct ILLastBattle
{
    std::uint32_t seed = 0;
    std::uint64_t hash = 0;
    std::int32_t steps = 0;
    GamePlay::World::MatchParticipants participants;
};

/// Game state 2: turns the prepared battle (ILBattleEntry) into a running one. It shows the loading
/// window, sets up the battle world with the registered participants a few frames later, plays the
/// match and hands its result to the battle service, which reports it and opens the result window; the
/// way out of that window quits the match and the lobby goes back to the hall. A battle that cannot be
/// set up (or is not set up in time) goes back to the hall with a message. Main thread.
class ILBattleState : public Quillmere::Core::ILState
{
public:
    /// Set-up must be done within this time of real time, else the battle is given up.
    static constexpr float kSetupTimeoutSeconds = 10.0F;
    /// The battle's own message for a battle that could not start.
    static constexpr std::string_view BATTLE_START_FAILED = "BATTLE_START_FAILED_EVENT";
    /// Models are outlined at the battle's width while the battle state holds.
    static constexpr int BATTLE_OUTLINE_STYLE = 2;
    /// The audio row played as the battle is set up.
    static constexpr int BATTLE_MUSIC = 5;

    using Settings = ILBattleSettings;
    static Settings& settings();
    /// The host's way to settings().window (by name, as the host links no lobby code); an empty one
    /// hands the battles back to the bot brain. Answers true.
    static bool SetWindowPlay(std::function<void(GamePlay::World::LocalMatchDef&)> play);
    /// The host's way to settings().windowTurn (by name); an empty one turns nothing. Answers true.
    static bool SetWindowTurn(std::function<void(bool)> turn);

    ILBattleState() = default;
    /// A battle still held (the client shut down over its result window) is let go of first, while the
    /// battle scene and its manager are there.
    ~ILBattleState() override;
    ILBattleState(const ILBattleState&) = delete;
    ILBattleState& operator=(const ILBattleState&) = delete;

    void OnEnter() override;
    void OnExit() override;

    std::int32_t defeatedCount = 0;

    using LastBattle = ILLastBattle;
    static const LastBattle& Last();

    /// The steps of entering, run on their frames: the battle scene loaded (into the process's scene
    /// world, additively; skipped when it is still loaded), set-up, then the match.
    void LoadGameScene();
    void Setup();
    void Play();
    /// The match's end (the result window's continue or the time-out box): the ended battle, kept
    /// under the result window, is quit and its exit routine takes the lobby back to the hall, once.
    void QuitMatch();
    /// Whether an ended battle is still held (its world under the result window).
    bool HoldsBattle() const { return match_ != nullptr; }
    /// Whether the held challenge plays its level again (the defeat window's try again was taken).
    bool Replaying() const { return replaying_; }

private:
    /// The lobby around the battle's session: the exit routine's loading window and its return.
    class SessionHost final : public GamePlay::World::IBattleSessionHost
    {
    public:
        void StartLoading() override;
        void EndLoading() override;
        void OnExitBattleState() override;
        /// While a window's UI is in for the battle's frames (a runner that quits its own battle starts
        /// the exit there), what the session asks of the lobby waits until the lobby's UI is back.
        void Away(bool away);
        bool exited = false;

    private:
        void Do(std::function<void()> call);
        bool away_ = false;
        std::vector<std::function<void()>> waiting_;
    };
    /// The window's UI in for one step of the battle (its set-up, its run), the lobby's back after it.
    class WindowTurn;

    /// Where a challenge level's powerup choice stands: the battle waits for the lobby's skill dialog.
    enum class SkillChoice
    {
        None,
        Asked,  // the battle paused for it; the run is handed back to the lobby
        Shown,  // the dialog is open, its confirm resumes the battle
    };
    void AskSkillChoice();
    void OnTryAgain(Quillmere::Core::EventData& ev);
    void OnSkillChosen(Quillmere::Core::EventData& ev);
    void DropSkillChoice();

    void PollGameScene();
    /// The battle's object pools, filled as their templates load; LogPools says what they hold.
    void CreatPool();
    void LogPools();
    /// "GameScene" as the battle sees it: its world and the scene manager its exit unloads it with.
    void MakeSceneManager();
    void BindGameScene(GamePlay::BattleContext& context);
    void GiveUp(const std::string& message);
    /// The battle's exit routine run (disconnected: nothing goes back to the lobby) and the match let go of.
    void LetGo(bool disconnected);
    void CheckDefeatTips();
    void StepTimedOut();

    // Declared before the match, so they outlive it: its exit unloads the scene through them.
    dm::engine::scene::World* sceneWorld_ = nullptr;
    std::unique_ptr<dm::engine::scene::SceneManager> scenes_;
    SessionHost host_;
    std::unique_ptr<GamePlay::World::LocalMatch> match_;
    Quillmere::Core::TimerHandle step_;
    Quillmere::Core::TimerHandle setupTimeout_;
    Quillmere::Core::TimerHandle tipsCheck_;
    bool inBattle_ = false;
    SkillChoice skillChoice_ = SkillChoice::None;
    bool replaying_ = false;
};

}  // namespace Quillmere::UI
