#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "core/events/Delegate.h"

#include "lobby/base/window/ILDialog.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// The full-screen loading window: a bar that creeps to 90 % and waits there until Close lets it run
/// out, a percentage, and a game tip that changes every five seconds. Opened and ended through
/// LoadingManager.
class ILLoadingUI : public ILDialog
{
public:
    static constexpr std::string_view UINAME = "Loading/ILLoadingUI";
    static constexpr float CHANGETIME = 5.0f;
    static constexpr float PROGRESS_W = 1566.0f;
    static constexpr float PROGRESS_WHALF = 783.0f;
    static constexpr float LOADING_SPEED = 0.001f;
    static constexpr float CLOSING_SPEED = 0.1f;
    static constexpr float HOLD_AT = 0.9f;

    /// The tip keys, from the last "MatchTips" row to the first; filled once.
    static inline std::vector<std::string> TIPCODE;

    dm::engine::scene::Ref<dm::engine::ui::Slider> progress;
    dm::engine::scene::Ref<dm::engine::ui::Text> ratio;
    dm::engine::scene::Ref<dm::engine::ui::Text> tip;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> handlep;
    dm::engine::scene::Vector2 handlepos{};
    float speed = LOADING_SPEED;
    bool isExit = false;
    bool flagExit = false;
    std::function<void()> callBack;
    float tickPer = 0.025f;
    float nextchtimestamp = std::numeric_limits<float>::max();

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void PlayUISound() override {}
    /// Ends the bar task and the tip handler of this showing.
    void Hiding() override;
    void Destroy() override;
    /// The window is on screen.
    bool Shown() const { return window != nullptr && window->Active(); }

    /// Lets the bar run out; a given callback replaces the kept one (none keeps it). The window runs the
    /// callback and closes itself one step after it shows 100 %.
    void Close(std::function<void()> callback = {});
    /// A new loading that finds this window still running out: the earlier end's callback runs now and
    /// the bar creeps again.
    void Reclaim();
    /// The bar's value (0 to 1).
    float Value() const;
    /// One step of the bar task `run` (the first sets the bar to 0); false once that task is to end.
    bool StepBar(std::uint64_t run, bool first);
    /// Bar steps taken so far (tests).
    int Steps() const { return steps_; }

private:
    void ChangeTip();
    void OnSecond();
    void CloseLoading();
    void Unhook();
    Quillmere::Core::Action SecondHandler()
    {
        return Quillmere::Core::Action::Bind<&ILLoadingUI::OnSecond>(this);
    }

    static inline dm::engine::fixmath::EngineRandom random_{0x4c6f6164u};
    int steps_ = 0;
    std::uint64_t run_ = 0;  // the stepping task of this showing; a later one ends an earlier one
};

}  // namespace Quillmere::UI
