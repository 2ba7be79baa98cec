#pragma once

#include "engine/loop/FrameLoop.h"
#include "engine/platform/VirtualClock.h"
#include "engine/scene/World.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/MatchDefinition.h"
#include "battle/match/PveAutopilot.h"
#include "battle/match/PveStaticInfo.h"
#include "battle/match/ScriptedUiPolicy.h"
#include "battle/player/ScriptedInput.h"
#include "battle/world/PlayerStaticData.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GamePlay::World
{

class GameWorld;

/// Input frames for one hero from a script: each entry applies at its logic step; the move stick holds
/// until an entry sets it again, buttons are pressed in their entry's step only.
struct InputScript
{
    /// The hero's guid; none means the local hero.
    std::optional<std::int64_t> hero;
    std::map<std::int32_t, GamePlay::ScriptedFrame> frames;
    /// Which entries set the move stick.
    std::map<std::int32_t, bool> setsMove;
};

/// Reads an input script: {"hero": guid, "frames": [{"step": n, "move": [x, y], "throw": [x, y],
/// "aim": [x, y], "ultimate": [x, y], "attack": b, "dash": b, "dashHeld": b, "throwPress": b,
/// "throwHeld": b, "ultimatePress": b}]}. Stick axes (move, throw) must lie in [-1, 1], positions (aim,
/// ultimate) within ±100000; steps are whole numbers from 0, each at most once. None, with `error`
/// naming the entry and field, for anything else.
std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error);

/// How a local match is set up: what the lobby would hand the battle.
struct LocalMatchDef
{
    MatchDefinition match = MatchDefinition::KingOfTheHill;
    bool team = false;
    std::uint32_t seed = 1;
    /// Bots beside the local hero (they stand still until a bot brain is installed).
    std::int32_t bots = 5;
    /// The bots' AIDifficult row.
    std::int32_t difficulty = 2;
    /// How many bots follow a skill build of their hero; below 0 takes every bot.
    std::int32_t buildBots = -1;
    /// The Match row; 0 takes the sample row of the mode (and team flag).
    std::int32_t matchRow = 0;
    /// Where the arenas' level files are.
    std::filesystem::path levelFolder = "content/levels";
    /// Steps before the run stops without the match's end; 0 takes the safety cap.
    std::int64_t maxSteps = 0;
    std::optional<InputScript> input;
    /// The mode arguments of a PvE match as the lobby would store them (NoStaticInfo takes the sample
    /// of the mode: chapter 1, the tutorial chapter 2, the challenge level 101).
    PveStaticInfo pve;
    /// The local hero without an input script plays itself: in a PvE match through the PveAutopilot,
    /// in a PvP match through a bot brain of the bots' difficulty (when the bots are installed).
    bool autopilot = true;
    /// Steps of a hero trial before its player leaves through the quit box; 0 takes a minute.
    std::int64_t trialSteps = 0;
    /// The scripted dialogs' settings (the revive offer, their delays).
    ScriptedUiPolicy::Settings policy;
    /// Extra set-up of the battle (a bot brain, views), run after the match's own set-up.
    std::vector<std::function<void(BattleContext&)>> installers;
    /// A windowed run's frames: called before each engine frame, it answers the real seconds the frame
    /// advances, or none when the player left (the window closed). Empty: each frame is one logic step
    /// of virtual time, as a headless run has it.
    std::function<std::optional<double>()> nextFrame;
    /// The participants of a PvP match as the lobby registers them, in that order; the one of player
    /// type 0 is the local hero. Empty: the sample heroes of the local hero and `bots` bots.
    std::vector<PlayerStaticData> participants;
    /// The battle number of the world's static information of a PvP match.
    std::int32_t battleNum = 1;
    /// The run leaves the battle at its end; false keeps the ended battle (its world and result) until
    /// the owner calls Leave, as the lobby does while its result window is open.
    bool leaveAtEnd = true;
    /// Asked before each frame: true hands the match back to its owner as it stands (Run answers with
    /// `held`), so the owner can answer a dialog in its own frames; the next Run goes on from there.
    std::function<bool()> hold;
    /// The room the game server named for the battle, which its analytics rows carry; empty for a battle
    /// of no server.
    std::string roomId;
    /// The local hero's properties by name as the lobby logs them, which the player's action rows carry.
    std::optional<std::map<std::string, float>> propertyLog;
};

/// A PvP match's participants as a file: {"matchRow": n, "battleNum": n, "players": [{"PlayerID",
/// "Team", "PlayerName", "PlayerType", "AiDifficuId", "Trophy", "CharacterID", "CharacterModeID",
/// "CharacterLevelID", "skills", "skillSeries", "characters", "propertys": {"id": value},
/// "equipSkills", "equipTreasure": [[id, star, skill]]}]}. Floats keep every bit through the file.
struct MatchParticipants
{
    std::int32_t matchRow = 0;
    std::int32_t battleNum = 1;
    std::vector<PlayerStaticData> players;
};
std::string WriteParticipants(const MatchParticipants& participants);
/// None, with `error` naming the entry and field, for a file not of that form.
std::optional<MatchParticipants> ParseParticipants(std::string_view text, std::string& error);

/// One participant's line of the result.
struct LocalMatchRow
{
    std::int32_t rank = 0;
    std::int64_t guid = 0;
    std::string name;
    std::int32_t team = 0;
    std::int32_t kills = 0;
    std::int32_t deaths = 0;
    std::int32_t score = 0;
    bool mvp = false;
    bool alive = false;
};

struct LocalMatchResult
{
    /// The match ended by its rules (a result event was published).
    bool ended = false;
    /// The player left before the end (a windowed run's window closed): the match was quit as the
    /// application quitting quits it.
    bool left = false;
    /// Why the match could not be played; empty when it could.
    std::string error;
    std::int32_t steps = 0;
    std::uint64_t hash = 0;
    /// The result event and its array ("BATTLE_RESUTLE_PVP_END_EVENT"), and the mode's last event.
    std::string resultEvent;
    std::vector<std::int32_t> resultArray;
    std::string modeEvent;
    /// Every hero's line (a PvE match: the local hero's, as the match ended).
    std::vector<LocalMatchRow> rows;
    /// A PvE match's result event and its fields (intdata: levels passed or the hero's model, longdata:
    /// the raid's damage × 10000, booldata: the challenge's victory), its statistics array (resultArray)
    /// and one line per list it carried.
    std::string pveEvent;
    std::int32_t intdata = 0;
    std::int64_t longdata = 0;
    bool booldata = false;
    std::vector<std::string> details;
    /// The PvE result event as the battle published it, for the lobby to hear it again; none without.
    std::shared_ptr<const Quillmere::Core::EventData> pveEventData;
    /// The local result of a PvE match: -1 Defeated, 0 Draw, 1 Victory.
    std::int32_t resultType = 0;
    /// Content the battle could not play (a refused behaviour tree or ability document): the run did
    /// not play what it was given.
    std::vector<std::string> refused;
    /// The run stopped because the owner's hold asked it to: the match goes on with the next Run, and
    /// nothing else of this result holds yet.
    bool held = false;
};

/// A whole local match against bots on one thread, as the lobby and the battle scene would run it: its
/// battle context, the engine loop on a virtual clock whose frames are one battle step, the level, the
/// combat, the heroes, the match runner and the scripted UI policy. The tables must be loaded first.
class LocalMatch
{
public:
    /// Steps without the end after which a run stops (20 minutes of battle time).
    static constexpr std::int64_t kSafetySteps = 15 * 60 * 20;

    explicit LocalMatch(LocalMatchDef def);
    ~LocalMatch();
    LocalMatch(const LocalMatch&) = delete;
    LocalMatch& operator=(const LocalMatch&) = delete;

    /// The participants and the world; false, with `error`, when the match cannot be made.
    bool Prepare(std::string& error);
    /// Frames until the match ends, fails or reaches the step cap; `onStep` hears each logic step with
    /// the world's hash after it.
    LocalMatchResult Run(const std::function<void(std::int32_t step, std::uint64_t hash)>& onStep = {});
    /// As Run, hearing only the step: the world's hash is made once, at the end (hashing every step
    /// costs as much as a bot's brain).
    LocalMatchResult Run(const std::function<void(std::int32_t step)>& onStep);

    BattleContext& Context() { return context_; }
    GameWorld* World() const;
    ScriptedUiPolicy& Policy() { return *policy_; }
    /// A challenge lost (or won) and kept after its end plays its level again, as the defeat window's try
    /// again asks: the match restarts itself in a new world and the next Run plays it to its own end.
    /// False, with nothing changed, for any other match or one that has not ended.
    bool TryAgain();
    /// The battle quit (unless something quit it already), the arena unloaded and the exit task run.
    /// `disconnected` quits it as a log-out does: the exit task hands nothing back to the lobby (no
    /// loading window, no return to the hall), as when the client shuts down over an ended battle.
    void Leave(bool disconnected = false);
    /// The guid of the local hero and of the first bot.
    static constexpr std::int64_t kLocalGuid = 1;

    /// The sample Match row of a mode; 0 when the sample content has none.
    static std::int32_t SampleRow(MatchDefinition match, bool team);
    /// The sample mode arguments of a PvE mode, with that seed (the lobby's sample chapter and challenge
    /// level); NoStaticInfo for the modes that take none.
    static PveStaticInfo SamplePve(MatchDefinition match, std::uint32_t seed);
    /// The sample challenge level: the lobby's ChallengeLevel row 101.
    static ChallengeStaticInfo SampleChallenge();

private:
    /// One battle step of the virtual clock and of the loop's fixed step.
    static constexpr float kStep = 0.06666667f;

    LocalMatchResult Play(const std::function<void(std::int32_t)>& onStep,
                          const std::function<void(std::int32_t, std::uint64_t)>& onHashedStep);
    void Join(std::int64_t guid, bool bot, std::int32_t team);
    /// Registers the lobby's participants; false, with `error`, when they cannot make a match.
    void SubscribePvpResults();
    bool JoinParticipants(std::int32_t row, std::int32_t& heroes, std::string& error);
    /// A PvE match's one participant, the local hero as the lobby built it.
    bool JoinPveHero(std::string& error);
    bool BrainPlaysLocalHero();
    void ListenPve();
    /// The hero trial's player confirms the quit box.
    void LeaveTrial();
    std::vector<LocalMatchRow> Rows();

    LocalMatchDef def_;
    BattleContext context_;
    BattleContextScope bound_;
    dm::engine::scene::World scene_;
    dm::engine::platform::VirtualClock clock_;
    dm::engine::loop::FrameLoop loop_;
    std::unique_ptr<ScriptedUiPolicy> policy_;
    std::vector<std::int64_t> deathOrder_;
    std::uint64_t deathToken_ = 0;
    std::shared_ptr<Quillmere::Core::EventData> endEvent_;
    std::string modeEvent_;
    std::vector<std::uint64_t> eventTokens_;
    bool prepared_ = false;
    bool pve_ = false;
    PveAutopilot autopilot_;
    std::shared_ptr<Quillmere::Core::EventData> pveEvent_;
    std::int32_t pveResult_ = 0;
    std::vector<LocalMatchRow> pveRows_;
    std::uint64_t lastHash_ = 0;
    std::int64_t localGuid_ = kLocalGuid;
    // Where a held run stopped, so the next Run counts on.
    std::int64_t runSteps_ = 0;
    std::int32_t runLastFrame_ = -1;
    bool runHeld_ = false;
    // A try again's new world is on its way: a run without a world waits for it.
    bool replaying_ = false;
};

}  // namespace GamePlay::World
