#pragma once

#include "core/pools/ILModuleSystem.h"

#include "lobby/base/unlock/ILocateTo.h"

#include "generated/lobby/enums/ILBreakthroughKinds.h"
#include "generated/protocol/progression.dm.fwd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ILChapterCfg;
struct ILLevelCfg;

namespace Quillmere::UI
{

class BaseWindow;

namespace BreakthroughEvents
{
inline constexpr std::string_view UPDATE_BREAKTHROUGH_LEVEL = "UPDATE_BREAKTHROUGH_LEVEL";
inline constexpr std::string_view BREAKTHROUGH_CHAPTER_CHANGED_EVENT = "BREAKTHROUGH_CHAPTER_CHANGED_EVENT";
inline constexpr std::string_view UPDATE_BREAKTHROUGH_REDDOT = "UPDATE_BREAKTHROUGH_REDDOT";
inline constexpr std::string_view RECEIVE_BREAKTHROUGH_LEVEL_REWARD = "RECEIVE_BREAKTHROUGH_LEVEL_REWARD";
}  // namespace BreakthroughEvents

/// The progress of one model as the server's last checkpoint record gave it.
struct ILChapterInfo
{
    std::vector<std::int32_t> receivedAwardIds;
    std::int32_t chapterNum = 0;
    std::int32_t chapterID = 0;
    std::int32_t levelNum = 0;
    std::int32_t levelID = 0;
    const ILChapterCfg* ccfg = nullptr;
    /// Kept when a record names no level, so the furthest level is not forgotten.
    const ILLevelCfg* lcfg = nullptr;
    std::int32_t maxBreakChapterNum = 0;
    std::int32_t maxProgressIndex = 0;

    void Cleanup() { *this = {}; }
};

/// What the hall's battle button does for the chosen chapter.
struct ILBreakthroughStartCheck
{
    enum class Outcome
    {
        Start,     ///< open and enough stamina: the start request goes out
        Exchange,  ///< open but short of stamina: the stamina exchange dialog opens
        Refused,   ///< not open (or nothing chosen): `tip` goes to the top alert when not empty
    };
    Outcome outcome = Outcome::Refused;
    std::string tip;
};

/// The chapter campaign's model: the chapters in play order, the two progress records, the chosen
/// chapter and new-chapter sign of each model. Progress only ever comes from the server's checkpoint
/// records. Main thread only.
class ILBreakthroughSystem : public Quillmere::Core::ILModuleSystem<ILBreakthroughSystem>,
                             public Quillmere::Core::ILocateTo
{
public:
    static constexpr std::int32_t NORMAL_CHAPTER = 1;
    static constexpr std::int32_t DIFF_CHAPTER = 2;
    static constexpr std::int32_t kHardModuleId = 33;
    static constexpr std::string_view kNoChapterTip = "ADVENTURE_UI_16";
    static constexpr std::string_view kLaterChapterTip = "MISSION_GROW_UI_5";

    void Init() override;
    void Destroy() override;
    /// Jump 4 opens the chapter window, jump 5 the level rewards moved to (chapter index, level number).
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

    // Numbering.
    const ILChapterCfg* GetChapterByNum(std::int32_t num) const;
    std::int32_t GetChpatersCount() const { return static_cast<std::int32_t>(chapterSortDic.size()); }
    const std::vector<const ILChapterCfg*>& Chapters() const { return chapterCfgList; }
    /// The 0-based position of a level in its chapter, -1 when unknown.
    std::int32_t LevelNum(std::int32_t chapterID, std::int32_t levelID) const;
    /// -1 for an unknown chapter, 0 for a level number outside it.
    std::int32_t LevelNumToLevelId(std::int32_t chapterNum, std::int32_t levelNum) const;
    std::int32_t GetLevelIDByNum(std::int32_t chapterNum, std::int32_t levelNum) const;

    // Progress.
    void SetCheckPoint(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRoleCheckPointInfo* res);
    void ReciveLoginCheckPointResponse(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxGettCheckPointResponse& res);
    const ILChapterInfo* GetChapterInfo(bool isDiff) const;
    /// Empty when open, else the tip to show.
    std::string IsChapterUnlock(std::int32_t chapterID, bool isDiff) const;
    bool IsLevelUnlock(std::int32_t levelID, bool isDiff) const;
    bool IsLevelPass(std::int32_t chapterNum, std::int32_t levelNum, bool isDiff) const;
    bool IsChapterPass(std::int32_t chapterNum, bool isDiff) const;
    ChapterLevelRewrdState LevelRewardState(std::int32_t levelID, bool isDiff) const;
    std::int32_t maxProgressIndex() const;
    /// The hall's first-pass tip for the furthest chapter of the current model: the chapter's text with
    /// its announced item's name in the item tier's colour; empty once passed or with nothing announced.
    std::string BreakthroughChapterReward() const;
    /// The same for the chapter of that number in the given model.
    std::string BreakthroughChapterReward(std::int32_t chapterNum, bool isDiff) const;
    /// Up to three item ids the chapter's monsters may drop in that model, the most shown first; built
    /// once per chapter and model.
    const std::vector<std::int32_t>& GetChapterMaybeReward(const ILChapterCfg* cfg, bool isDiff) const;
    /// Collectable level rewards of a model, over every chapter.
    std::int32_t CountCollectableRewards(bool isDiff) const;

    // Choice of chapter and model.
    void SetCurChapter(bool isDiff, const ILChapterCfg* cfg);
    const ILChapterCfg* GetCurChapter(bool isDiff) const;
    bool CurModelIsHard() const { return curModel == BreakthroughModel::Hard; }
    void SetNewSign(bool isDiff, std::int32_t id);
    bool IsNewSign(bool isDiff, std::int32_t id) const;
    void ClearNewSign(bool isDiff, std::int32_t id);

    /// The hall's battle button: the chosen chapter must be open, then the stamina held must reach the
    /// cost. A failing condition is answered before the stamina is looked at.
    ILBreakthroughStartCheck CheckStart(std::int64_t staminaHeld, std::int64_t staminaCost) const;

    /// Moves the level rewards window that jump 5 opened to (chapter index, level number); bound by the
    /// window's class when the lobby defines it.
    static inline std::function<void(Quillmere::UI::BaseWindow&, int chapterIndex, int levelNumber)>
        jumpToLevel;

    /// The furthest chapter number of the current model before the last battle or sweep (the result
    /// window's rookie period reads it).
    std::int32_t lastBreakthroughMaxChapter = 0;

private:
    static std::size_t Slot(bool isDiff) { return isDiff ? 1 : 0; }
    void FillData(ILChapterInfo& info, std::int32_t chapterNum, std::int32_t levelNum,
                  const std::vector<std::int32_t>& awardIds, bool isDiff) const;
    void PublishFacts() const;

    std::vector<const ILChapterCfg*> chapterCfgList;
    std::map<std::int32_t, const ILChapterCfg*> chapterSortDic;
    std::map<std::int32_t, std::map<std::int32_t, std::int32_t>> levelIndexs;
    std::array<std::optional<ILChapterInfo>, 2> maxChapterInfo;
    mutable std::array<std::map<std::int32_t, std::vector<std::int32_t>>, 2> previewRewards;
    // These survive a Destroy: the choice is the player's, not the server's.
    std::array<const ILChapterCfg*, 2> curChapterInfo{};
    std::array<std::optional<std::int32_t>, 2> newchapter;
    BreakthroughModel curModel = BreakthroughModel::Nomarl;
};

}  // namespace Quillmere::UI
