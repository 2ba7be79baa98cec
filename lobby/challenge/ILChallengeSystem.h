#pragma once

#include "core/events/EventData.h"
#include "core/pools/ILModuleSystem.h"

#include "lobby/base/unlock/ILocateTo.h"

#include "generated/lobby/enums/ILChallengeKinds.h"
#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct ILChallengeChapterCfg;
struct ILChallengeLevelCfg;
struct ILChallengeStageCfg;
struct ILChallengeStarRewardCfg;

namespace Quillmere::UI
{

namespace ChallengeEvents
{
inline constexpr std::string_view UPDATE_CHALLENGE_DATA = "UPDATE_CHALLENGE_DATA";
inline constexpr std::string_view UPDATE_RE_CHALLENGE_STAR_REWARD = "UPDATE_RE_CHALLENGE_STAR_REWARD";
/// Also the key the badge tree announces node 19 under: the skill offer changed.
inline constexpr std::string_view UPDATE_CHALLENGE_REDDOT = "UPDATE_CHALLENGE_REDDOT";
inline constexpr std::string_view CHALLENGE_MATCH_START_EVENT = "CHALLENGE_MATCH_START_EVENT";
inline constexpr std::string_view CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT =
    "CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT";
inline constexpr std::string_view CHALLENGE_MATCH_TRY_AGAIN_EVENT = "CHALLENGE_MATCH_TRY_AGAIN_EVENT";
}  // namespace ChallengeEvents

class ILChallengeChapter;

struct ILChallengeLevel
{
    std::int32_t ID = 0;
    /// None when the table has no such row.
    const ILChallengeLevelCfg* cfg = nullptr;
};

class ILChallengeStage
{
public:
    void Init(ILChallengeChapter* owner, const ILChallengeStageCfg& row, std::int32_t startStar,
              std::int32_t stageNumber);
    void RefreshState();
    /// The level to play next; none unless the stage is Open.
    const ILChallengeLevel* GetCurLevel() const;
    std::int32_t LevelCount() const { return static_cast<std::int32_t>(levels.size()); }

    std::int32_t ID = 0;
    std::int32_t LevelNum = 0;
    std::int32_t startStar = 0;
    const ILChallengeStageCfg* cfg = nullptr;
    ILChallengeChapter* chapter = nullptr;
    std::vector<ILChallengeLevel> levels;
    std::int32_t target_level_index = 0;
    ILChallengeState State = ILChallengeState::Lock;
};

struct ILChallengeStar
{
    void RefreshState();

    std::int32_t ID = 0;
    const ILChallengeStarRewardCfg* cfg = nullptr;
    ILChallengeChapter* Chapter = nullptr;
    ILChallengeState State = ILChallengeState::Lock;
};

class ILChallengeChapter
{
public:
    /// False, naming the ids, when a stage of the row has no stage row: such a chapter is left out.
    bool Init(const ILChallengeChapterCfg& row, std::int32_t index);
    void SetChapterStar(std::int32_t star) { Star = star; }
    /// `previous` is the chapter before this one in the list (none for the first).
    void RefreshState(const ILChallengeChapter* previous);
    void RefreshStarState();

    std::int32_t ID = 0;
    std::int32_t Index = 0;
    std::int32_t Star = 0;
    std::int32_t totalStar = 0;
    const ILChallengeChapterCfg* cfg = nullptr;
    std::vector<std::unique_ptr<ILChallengeStage>> stages;
    std::vector<ILChallengeStar> stars;
    ILChallengeState State = ILChallengeState::Lock;
};

/// The challenge tower: the chapters built from the four tables, filled only with the server's chapter
/// star counts and received chests; every state follows from those two. It also keeps the level of the
/// current challenge battle and the skill offer of its entry. Main thread only.
class ILChallengeSystem : public Quillmere::Core::ILModuleSystem<ILChallengeSystem>,
                          public Quillmere::Core::ILocateTo
{
public:
    static constexpr std::int32_t kJumpId = 32;
    static constexpr std::int32_t kMatchType = 8;
    /// The PvE type of a challenge battle's begin log.
    static constexpr std::int32_t kPveLogType = 1;
    static constexpr std::string_view kTowerUI = "Challenge/ILChallengeUI";
    static constexpr std::string_view kSkillUI = "Challenge/ILChallengeSkillUI";

    void Init() override;
    void Destroy() override;
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

    const std::vector<std::unique_ptr<ILChallengeChapter>>& GetChapters() const { return chapterList; }
    ILChallengeChapter* GetChapter(std::int32_t chapterId) const;
    ILChallengeStage* GetStageByLevel(std::int32_t levelId) const;
    ILChallengeStage* GetStage(std::int32_t stageId) const;
    /// The star chest of that id, in whichever chapter holds it.
    const ILChallengeStar* GetStarChest(std::int32_t chestId) const;
    bool IsGotStarReward(std::int32_t chestId) const;

    void RefreshChapter(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubChallengeCapter& record);
    void RefreshChapters(
        const std::vector<Com::Quillmere::Drakmoor2::Protocol::Msg::SubChallengeCapter>& records);
    void RefreshChaptersState();
    void RefreshGotStarRewards(std::vector<std::int32_t> ids);
    void RefreshGotStarReward(std::int32_t chestId);
    void RefreshSkillInfo(std::int32_t freeTimes, std::int32_t price, std::int64_t freeTime,
                          std::vector<std::int32_t> skillIds);
    /// Star chests receivable now, over every chapter.
    std::int32_t CountOpenStarChests() const;

    /// The entry answer: the player's battle record and the level become a Challenge battle. An answer
    /// for a level without a row, or outside an open stage of the model, enters nothing and does not
    /// call back.
    bool JoinBattle(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxChallengeEntgerResponse& answer,
                    const std::function<void()>& callback);
    static void HandlerChallengeStartEvent(Quillmere::Core::EventData& data);

    std::vector<std::int32_t> gotStarRewards;
    std::int32_t battleLevel = 0;
    std::int32_t freeRefreshSkillNum = 0;
    std::int32_t refreshPlamentDiamonds = 0;
    std::int64_t freeRefreshSkillTime = 0;
    std::vector<std::int32_t> skills;

private:
    std::vector<std::unique_ptr<ILChallengeChapter>> chapterList;
};

}  // namespace Quillmere::UI
