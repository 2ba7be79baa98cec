#pragma once

#include "core/pools/ILModuleSystem.h"
#include "core/time/TimeTrigger.h"

#include "battle/world/PlayerStaticData.h"

#include "lobby/base/window/ILSubscriber.h"

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

struct ILAIAssignCfg;
struct ILCharacterCfg;
struct ILMatchCfg;

namespace Quillmere::UI
{

/// Fills a PvP match room on the device: the local player after 0.2 s, between none and all but one of
/// the bots 0.2 s later, the rest on the once-a-second tick; the bots' heroes, trophies, levels and AI
/// difficulties come from the "AIAssign" row nearest to the player's trophies. A full room asks the
/// server for the battle (612) and, 0.66 s after its answer, enters the battle state. Main thread.
class ILSimulateMatching : public Quillmere::Core::ILModuleSystem<ILSimulateMatching>, public ILSubscriber
{
public:
    using PropertyLog = std::vector<std::pair<std::string, float>>;

    static constexpr float addBotInterval = 1.5F;

    void Init() override;
    void Destroy() override;

    void StartMatching(std::int32_t matchRowId);
    void SecondTick();
    /// The lobby's draws (bots at once, trophy spread, waits, the hero walk) from a fixed seed.
    void Seed(std::uint32_t seed) { rng_.seed(seed); }

    std::int32_t matcherLimit = 0;
    std::int32_t botLimit = 0;
    std::int32_t matcherCount = 0;
    std::int32_t playerCount = 0;
    std::int32_t botCount = 0;
    bool canAddBot = false;
    float addBotIntervalRandom = 0.0F;
    float addBotTimer = 0.0F;
    std::int32_t localPlayerTeam = 0;
    std::map<std::int32_t, std::int32_t> teamCounts;
    const ILAIAssignCfg* tableAIAssign = nullptr;
    const ILMatchCfg* matchCfg = nullptr;
    std::optional<PropertyLog> propertylog;

private:
    void OnSubscribe(bool on) override;
    void AddPlayersNow();
    void AddBotsAtOnce();
    void AddLoaclPlayer();
    void AddBot();
    void AddMatcher(const PlayerStaticData& entry);
    const ILCharacterCfg* GetRandomCharacter();
    std::int32_t GetBotTeamType() const;
    static bool HasInMatch(std::int32_t heroId);
    static std::string BotName(const ILCharacterCfg& hero);
    static const ILAIAssignCfg* InitAIAssign();
    void CheckEnterBattle();
    void MatchSuccess();
    /// Entry `index` of an AI list, clamped to its last entry (and logged) when the list is shorter.
    std::int32_t FromList(const std::optional<std::vector<std::int32_t>>& list, std::int32_t index,
                          const char* name, std::int32_t fallback) const;

    std::mt19937 rng_{std::random_device{}()};
    Quillmere::Core::TimerHandle step_;
};

}  // namespace Quillmere::UI
