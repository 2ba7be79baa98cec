#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

#include "core/events/Delegate.h"

#include "ui/render/PanelAnimation.h"

#include "lobby/base/widgets/ILBarScreen.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILRedrawnWindow.h"
#include "lobby/challenge/ILChallengeSystem.h"

#include "generated/lobby/layout/ILChallengeChestNodes.h"
#include "generated/lobby/layout/ILChallengeStageNodes.h"
#include "generated/lobby/layout/ILChallengeUINodes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quillmere::UI
{

class ILChallengeUI;

/// One chapter button of the tower window, over child i of "ChapterGroup"; its stage points are the
/// children of child i of "ChapterLevelPanel".
class ILChallengeView : private ChallengeChapterNodes
{
public:
    void Init(ILChallengeUI& owner, std::size_t index, dm::engine::scene::GameObject& cell,
              dm::engine::scene::GameObject* pointParent);
    void SetContent(const ILChallengeChapter* chapter);
    void Select(bool flag);
    void RefreshPoint();
    void Click();
    void Cleanup();
    /// The chapter shown, looked up at each use: a reconnect rebuilds the tower under the window.
    const ILChallengeChapter* Chapter() const;

    std::int32_t chapterId = 0;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> transf;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> point_parent;
    std::size_t index = 0;

private:
    ILChallengeUI* owner_ = nullptr;
};

/// One stage on the path: a copy of "Challenge/ILChallengeStage" under its point.
class ILChallengeStageView : private ILChallengeStageNodes
{
public:
    void Init(ILChallengeUI& owner, std::size_t index, dm::engine::scene::GameObject& stage);
    void ResetParent(dm::engine::scene::Transform& parent);
    void SetContent(const ILChallengeChapter& chapter, const ILChallengeStage* stage);
    void SetActive(bool flag);
    void Click();
    void Cleanup();
    /// The stage shown, looked up at each use (see ILChallengeView::Chapter).
    const ILChallengeStage* Stage() const;

    std::int32_t stageId = 0;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    /// The star images lit, in level order, for a reader of the window.
    std::vector<bool> litStars;
    /// The stage to play runs its panel's animation.
    bool SelectPlaying() const { return anim && anim->IsPlaying(); }

private:
    ILChallengeUI* owner_ = nullptr;
    std::size_t index_ = 0;
    dm::engine::scene::Ref<PanelAnimation> anim;
};

/// One star chest above the progress bar: a copy of "Challenge/ILChallengeChest".
class ILChallengeStarChestView : private ILChallengeChestNodes
{
public:
    void Init(ILChallengeUI& owner, std::size_t index, dm::engine::scene::GameObject& chest);
    void SetContent(const ILChallengeStar* star);
    void Click();
    void Cleanup();

    std::int32_t ID = 0;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> _transf;

private:
    ILChallengeUI* owner_ = nullptr;
    std::size_t index_ = 0;
};

/// "Challenge/ILChallengeUI": the tower's chapters as buttons, the stages of the selected chapter on its
/// path, its stars with the progress bar and the star chests. It only reads the tower model. Main thread.
class ILChallengeUI : public ILRedrawnWindow<ILBarScreen>, public ILChallengeUINodes
{
public:
    static constexpr std::string_view kStageDialog = "Challenge/ILChallengeBattleUI";
    /// The bar shows the strength beside the gold and diamonds.
    ILChallengeUI()
        : ILRedrawnWindow(ILPropertyView::GOLD_AND_DIAMONDS |
                          static_cast<std::int32_t>(PropertyViewType::Strength))
    {
    }

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void OnClickChapter(std::size_t view);
    void OnClickStage(std::size_t view);
    void OnClickStarChest(std::size_t view);
    void OnClickRank();
    void OnClickTipsBtn();
    void SetStarChests();

    /// The bar's fill for a chapter: n equal segments ending under the n chests, each filling from the
    /// previous chest's threshold to its own.
    static float StarFill(const ILChallengeChapter& chapter);

    /// The selected chapter view, -1 for none.
    int SelectedView() const { return cur_chapter; }
    float ProgressFill() const { return progress_; }
    const std::vector<std::unique_ptr<ILChallengeStageView>>& StageViews() const { return stageViews; }
    const std::vector<std::unique_ptr<ILChallengeStarChestView>>& StarViews() const { return starViews; }

private:
    void Redraw() override;
    void SelectChapter(std::size_t view);
    void OnSubscribe(bool on) override;

    int cur_chapter = -1;
    int challengeIndex = -1;
    std::vector<std::unique_ptr<ILChallengeView>> challengeViews;
    std::vector<std::unique_ptr<ILChallengeStageView>> stageViews;
    std::vector<std::unique_ptr<ILChallengeStarChestView>> starViews;
    float progress_ = 0.0F;
};

}  // namespace Quillmere::UI
