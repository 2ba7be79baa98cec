#pragma once

#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"
#include "core/pools/ILObject.h"

#include "ui/widgets/UIClickPassHandler.h"
#include "ui/widgets/UIGuideMask.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILSubscriber.h"

#include <memory>

namespace Quillmere::UI
{

class ILGuide;

/// Base of the guide dialog's two views.
class ILGuideBaseView : public Quillmere::Core::ILObject
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> mtransf;
    int tipsIndex = 0;
    ILGuide* guide = nullptr;

    void Cleanup() override;
    virtual void Init(dm::engine::scene::Transform* root);
    virtual void Enter(ILGuide* step);
    virtual void Hide();
    /// Closes the guide dialog, then the engine finishes the step.
    virtual void OnComplete();

protected:
    /// The step's texts; none when it has none.
    const std::vector<std::string>* Tips() const;
};

/// The dimming mask with its hole, the finger, the tip box and the click filter of a click step.
class ILGuideClickView : public ILGuideBaseView, public ILSubscriber
{
public:
    dm::engine::scene::Ref<UIGuideMask> guide_mask;
    dm::engine::scene::Ref<UIClickPassHandler> click_pass_handler;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> finger;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> tip_transf;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_tips;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> target;
    dm::engine::scene::Vector3 lastpostion{};

    ~ILGuideClickView() override;
    void Init(dm::engine::scene::Transform* root) override;
    void Enter(ILGuide* step) override;
    void Hide() override;
    void Show();
    void ShowTips();
    void ShowGuideMask();
    void FingerAnim(int showType, int fingerAnim);
    void SetClickPass();
    void RefreshTipsPosition();
    void OnClickPassHandler(bool onTarget);
    void Tick();
    void HandlerUIShowOrHideEvent(Quillmere::Core::EventData& ev);
    void HandlerChangedTargetEvent(Quillmere::Core::EventData& ev);
    /// The mask's default alpha for a show type, used when the row's is negative.
    static float DefaultAlpha(int showType);

protected:
    void OnSubscribe(bool on) override;

private:
    dm::engine::loop::Routine DelayShow(float seconds, std::shared_ptr<bool> alive);
    std::shared_ptr<bool> delay_;
};

/// The story texts: the background shows the next, the skip button completes the step.
class ILGuideStoryView : public ILGuideBaseView
{
public:
    dm::engine::scene::Ref<dm::engine::ui::Text> tips;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> skip_btn;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> next_btn;

    void Cleanup() override;
    void Init(dm::engine::scene::Transform* root) override;
    void Enter(ILGuide* step) override;
    void ShowTips();
    void OnClickNext();
    void OnClickSkip() { OnComplete(); }
};

/// The guide dialog "Gudie/ILGuidanceUI": shows the current step through one of its views; the back key
/// never closes it.
class ILGuidanceUI : public ILDialog
{
public:
    static constexpr std::string_view UINAME = "Gudie/ILGuidanceUI";

    static inline dm::engine::scene::Ref<dm::engine::ui::RectTransform> windowTransform;
    static inline dm::engine::scene::Ref<dm::engine::ui::Canvas> canvas;

    std::shared_ptr<ILGuideClickView> clicl_panel;
    std::shared_ptr<ILGuideStoryView> story_panel;
    ILGuide* guide = nullptr;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void ShowGuide(ILGuide* step);
    void Hiding() override;
    bool AbleCancelClose() override { return false; }
    void Destroy() override;

    /// The step the open guide dialog shows, null when none.
    static ILGuide* Showing();

private:
    static inline ILGuidanceUI* shown_ = nullptr;
};

}  // namespace Quillmere::UI
