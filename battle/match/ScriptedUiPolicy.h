#pragma once

#include "battle/match/MatchServices.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{
class BattleContext;
}

namespace GamePlay::World
{

/// The battle dialogs for a battle nobody watches: it answers what the battle waits on as a player would,
/// a deterministic number of steps later. The powerup choice picks one of its offer `pickDelay` logic
/// steps after it opened (and after each pick while choices wait); the tutorial's guide starts the match
/// `guideDelayFrames` frames after the arena is ready. In PvE it takes (or refuses) the revive, reads the
/// safety tip, picks the challenge's and the guide's powerups and answers the breakthrough tutorial's
/// guide (a dash when a monster fires, two powerups at the first level). Every delay and pick comes from the
/// battle's "uiPolicy" stream, so a battle with the policy replays exactly from its seed. The displays it is
/// asked for are kept as lines (`Log`). Install with Install(context) before the world is made.
class ScriptedUiPolicy : public IMatchDialogs
{
public:
    static constexpr std::string_view kStream = "uiPolicy";

    struct Settings
    {
        /// Logic steps between an offer and its pick: drawn in [min, max].
        std::int32_t pickDelayMin = 8;
        std::int32_t pickDelayMax = 24;
        /// How many powerups one offer shows.
        std::int32_t offerSize = 3;
        /// Rendered frames between the guide's trigger and its start request.
        std::int32_t guideDelayFrames = 30;
        /// The revive offer of a breakthrough chapter is taken (else refused).
        bool acceptRevive = true;
        /// Real seconds a paused battle's dialog stays open before it is answered: drawn in [min, max].
        float answerSecondsMin = 0.5f;
        float answerSecondsMax = 1.5f;
        /// Powerups picked at a challenge level's start.
        std::int32_t challengePicks = 2;
        /// The challenge level's start is answered here; false leaves it to the host (the lobby's skill
        /// dialog), and the match stays paused until the host publishes the choice.
        bool answerChallengeStart = true;
    };

    explicit ScriptedUiPolicy(BattleContext& context);
    ScriptedUiPolicy(BattleContext& context, Settings settings);
    ~ScriptedUiPolicy() override;
    ScriptedUiPolicy(const ScriptedUiPolicy&) = delete;
    ScriptedUiPolicy& operator=(const ScriptedUiPolicy&) = delete;

    /// Becomes the battle's dialogs, answers on the battle's PreStep hook and listens for the guide's
    /// triggers.
    void Install();
    void Uninstall();

    void ShowCountDown(std::string_view title, float remaining, float duration) override;
    void ShowRoundTitle(std::string_view key, float seconds) override;
    void ShowDeath(std::string_view countDownKey, float seconds) override;
    void OpenPowerupChoice(Actor& hero) override;
    void ClosePowerupChoice() override;
    bool IsPowerupChoiceOpen() const override { return choosing_ != nullptr; }
    const PowerupPick* LastPowerupPick() const override { return pick_.number > 0 ? &pick_ : nullptr; }
    void ShowLevelTitle(bool boss, std::int32_t level, float seconds) override;
    void OpenRespawn(float countdown, std::function<void(bool)> answer) override;
    void OpenDropParts(const std::vector<std::shared_ptr<VerifyInfo>>& records) override;
    void OpenTutorialSafe(const std::vector<std::string>& pages, std::function<void()> done) override;
    void OpenAssignedPowerups(Actor& hero, const std::vector<std::int32_t>& series) override;

    /// One step of the policy (the PreStep hook): a due pick is made.
    void Step();

    /// The lines noted so far, oldest first.
    std::vector<std::string> Log() const;
    std::int32_t Picks() const { return picks_; }

private:
    void Schedule();
    void Pick();
    /// Calls `answer` a drawn number of real seconds from now (paused battles do not step).
    void Later(std::function<void()> answer);
    /// Up to `count` enabled powerup series of the table, drawn without repeats.
    std::vector<std::int32_t> DrawSeries(std::int32_t count);
    void Subscribe(std::string_view key, std::function<void(Quillmere::Core::EventData&)> handler);
    std::int32_t Frame() const;

    BattleContext& context_;
    Settings settings_;
    Actor* choosing_ = nullptr;
    std::int32_t dueFrame_ = -1;
    std::int32_t picks_ = 0;
    static constexpr std::size_t kLogRoom = 4096;
    void Note(std::string_view line);
    // The lines, each ended by '\n'.
    std::string log_;
    // The last pick, its lists' room kept for the next.
    PowerupPick pick_;
    std::uint64_t guideToken_ = 0;
    std::vector<std::uint64_t> pveTokens_;
    bool installed_ = false;
};

}  // namespace GamePlay::World
