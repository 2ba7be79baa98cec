#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"

#include "lobby/base/widgets/ILBarScreen.h"
#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/missions/ui/ILTaskUI.h"

#include "generated/lobby/layout/ILMainTaskUINodes.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ILGrowMissionCfg;
struct ILMIssionChapterCfg;

namespace Quillmere::UI
{

/// A chapter button of the main mission window: name, boss icon, selection frame, all-done mark, lock
/// overlay and badge. Main thread.
class ILChapterBtnView : private ChapterBtnNodes
{
public:
    void Init(dm::engine::scene::GameObject& cell,
              std::function<void(int, const ILMIssionChapterCfg*)> click);
    void SetData(int index, const ILMIssionChapterCfg& row, int nowSelect);
    void SetSelectShow(bool shown);
    void Cleanup();

private:
    void OnClick();

    const ILMIssionChapterCfg* cfg = nullptr;
    std::function<void(int, const ILMIssionChapterCfg*)> _clickHandleOne;
    int index = 0;
};

/// The main mission window, "MainTask/ILMainTaskUI": the chapters as a strip (chapters not reached yet
/// locked), the selected chapter's missions (the current chapter's sorted: claimable first, then by
/// progress; earlier chapters all shown claimed), and on the right the chapter's title, picture and award
/// with its claim button. Claims redraw only while the window is open. Main thread.
class ILMainTaskUI : public ILHookedWindow<ILBarScreen>, public ILMainTaskUINodes
{
public:
    static constexpr int AWARD_CELLS = 4;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    void Destroy() override;

    void InitInfo();
    void InitChapterBtnState();
    /// A chapter's press; the alert key shown, or empty.
    std::string ChapterBtnOnClick(int index, const ILMIssionChapterCfg* row);
    /// The award button's press; the alert key shown, or empty.
    std::string GetChapterAwardOnClick();
    void TaskGetOnClick(std::int32_t missionId);

    int SelectedIndex() const { return _curSelIndex; }
    std::int32_t SelectedChapter() const { return selectId; }
    const std::vector<const ILGrowMissionCfg*>& Missions() const { return missionCfgs; }
    ILChapterBtnView* ChapterFor(int index);

private:
    void OnSubscribe(bool on) override;
    void OnChapters(Quillmere::Core::EventData&) { InitChapterBtnState(); }
    void GetChapterAwardOnClickVoid() { GetChapterAwardOnClick(); }
    void SetChapterBtnScroll();
    void ChangeSelect(int index);
    void SetTaskScroll(std::int32_t chapterId);
    void RightRewardsShow(const ILMIssionChapterCfg& row);
    void SetChapterAwardBtnState();
    void FillChapter(dm::engine::scene::GameObject& row, int index);
    void FillTask(dm::engine::scene::GameObject& row, int index);

    std::array<ILCompoundItemView, AWARD_CELLS> conpoundList;
    std::array<bool, AWARD_CELLS> awardBound{};
    int _curSelIndex = -1;
    int _lastSelIndex = -1;
    std::vector<const ILMIssionChapterCfg*> chapterCfgList;
    std::map<dm::engine::scene::GameObject*, std::unique_ptr<ILChapterBtnView>> chapterBtnViewList;
    ILMissionRows taskViewList;
    std::int32_t selectId = 0;
    std::vector<const ILGrowMissionCfg*> missionCfgs;
};

}  // namespace Quillmere::UI
