/*
 * Drives the loading bar with a coroutine and the tip text with a second-ticker handler, both
 * started in Enter. Close only raises the speed and sets a flag; the stepping task then brings the
 * bar to full, and one step later runs the callback and closes the window. The run number ties a
 * task to one showing: Enter, Hiding and Destroy each raise it, so a task left over from before
 * ends at its next step.
 */
#include "lobby/base/window/ILLoadingUI.h"

#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/Routine.h"
#include "engine/scene/GameObject.h"

#include "core/pools/SceneWorld.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeUtility.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "ui/windows/WindowManager.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <cmath>

namespace Quillmere::UI
{

namespace
{

// The stepping task: the first step sets the bar to 0, then one every `tickPer` seconds of real time
// until the window closes itself or is gone.
dm::engine::loop::Routine Stepping(std::weak_ptr<ILWindow> weak, std::uint64_t run)
{
    bool first = true;
    while (true)
    {
        auto self = std::static_pointer_cast<ILLoadingUI>(weak.lock());
        if (!self)
        {
            co_return;
        }
        if (!self->StepBar(run, first))
        {
            co_return;
        }
        first = false;
        const double wait = static_cast<double>(self->tickPer);
        // The strong reference is dropped before the wait, so a sleeping task does not keep the
        // window alive; the next round locks the weak pointer again and ends if the window is
        // gone.
        self.reset();
        co_await dm::engine::loop::WaitRealSeconds(wait);
    }
}

}  // namespace

void ILLoadingUI::Init(BaseWindowPtr win)
{
    clickoutclose = false;
    showAnimation = false;
    ILDialog::Init(win);
    // The parts are looked up under the body, or under the window's top when the layout has no
    // body.
    dm::engine::scene::Transform* parts = root ? &root->GetTransform() : nullptr;
    if (parts == nullptr && windowRoot)
    {
        parts = &windowRoot->GetTransform();
    }
    if (parts != nullptr)
    {
        progress = ExtensionUtil::GetComponent<dm::engine::ui::Slider>(*parts, "progress");
        ratio = ExtensionUtil::GetText(*parts, "ratio");
        tip = ExtensionUtil::GetText(*parts, "tip");
        handlep = ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(*parts, "progress/handlep");
    }
    if (auto* handle = handlep.Get())
    {
        handlepos = handle->anchoredPosition;
    }
    if (auto* text = ratio.Get())
    {
        text->text.clear();
    }
    // The key list is shared by all instances, so a later Init finds it filled and skips the
    // table.
    if (TIPCODE.empty())
    {
        const auto& rows = ILCfgMgr::GetILMatchTipsCfgList();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        {
            if (const auto* row = *it; row != nullptr)
            {
                TIPCODE.push_back(row->describeKey);
            }
        }
    }
}

void ILLoadingUI::Enter()
{
    ILDialog::Enter();
    ChangeTip();
    SecondTicker::AddHandler(SecondHandler());
    // The number is raised before the task starts, so the new task carries the current one and an
    // older task no longer matches.
    ++run_;
    if (auto* runner = Quillmere::Core::SceneWorld::Coroutines())
    {
        runner->Start(Stepping(weak_from_this(), run_));
    }
}

void ILLoadingUI::ChangeTip()
{
    // An empty tips table shows no tip.
    if (!TIPCODE.empty())
    {
        const int count = static_cast<int>(TIPCODE.size());
        // The clamp keeps the index inside the list even if the draw equals count.
        const int index = std::min(random_.Range(0, count), count - 1);
        if (auto* text = tip.Get())
        {
            text->term.clear();
            text->text = Util::FormatLocalizationWord(TIPCODE[static_cast<std::size_t>(index)]);
            text->SetVerticesDirty();
        }
    }
    nextchtimestamp = TimeUtility::realtimeSinceStartup() + CHANGETIME;
}

void ILLoadingUI::OnSecond()
{
    if (TimeUtility::realtimeSinceStartup() >= nextchtimestamp)
    {
        ChangeTip();
    }
}

bool ILLoadingUI::StepBar(std::uint64_t run, bool first)
{
    if (run != run_ || window == nullptr)
    {
        return false;
    }
    if (first)
    {
        if (auto* bar = progress.Get())
        {
            bar->SetValue(0.0f);
        }
        ++steps_;
        return true;
    }
    // The flag was set by the step that drew 100 %, so the full bar stays up for one tick interval
    // before the window closes.
    if (flagExit)
    {
        CloseLoading();
        return false;
    }
    float value = Value() + speed;
    // At 0.001 a step and 0.025 s between steps, reaching 0.9 takes about 900 steps, at least 22
    // seconds. Once closing, the step is 0.1: from 0.45 the bar goes 0.55, 0.65, 0.75, 0.85, and
    // the next sum, 0.95, passes the hold and becomes 1.
    if (value >= HOLD_AT)
    {
        value = isExit ? 1.0f : HOLD_AT;
    }
    if (auto* bar = progress.Get())
    {
        bar->SetValue(value);
    }
    if (auto* text = ratio.Get())
    {
        text->term.clear();
        // The cast truncates: 0.456 shows as 45%.
        text->text = std::to_string(static_cast<int>(value * 100.0f)) + "%";
        text->SetVerticesDirty();
    }
    if (auto* handle = handlep.Get())
    {
        // Maps 0..1 onto a track centred on 0: 0 gives -783, 0.5 gives 0 and 1 gives 783.
        handle->anchoredPosition = {value * PROGRESS_W - PROGRESS_WHALF, handle->anchoredPosition.y};
    }
    if (isExit && value >= 1.0f)
    {
        flagExit = true;
    }
    ++steps_;
    return true;
}

float ILLoadingUI::Value() const
{
    const auto* bar = progress.Get();
    return bar != nullptr ? bar->Value() : 0.0f;
}

void ILLoadingUI::Close(std::function<void()> callback)
{
    speed = CLOSING_SPEED;
    isExit = true;
    if (callback)
    {
        callBack = std::move(callback);
    }
}

void ILLoadingUI::Reclaim()
{
    if (!isExit)
    {
        return;
    }
    // The callback is moved out and the state reset before it runs, so a Close called from inside
    // it takes hold on the new loading.
    std::function<void()> pending = std::move(callBack);
    callBack = {};
    speed = LOADING_SPEED;
    isExit = false;
    flagExit = false;
    if (pending)
    {
        pending();
    }
}

void ILLoadingUI::CloseLoading()
{
    Unhook();
    std::function<void()> pending = std::move(callBack);
    callBack = {};
    // The callback runs while the window is still shown, just before it closes.
    if (pending)
    {
        pending();
    }
    speed = LOADING_SPEED;
    isExit = false;
    flagExit = false;
    if (auto* text = ratio.Get())
    {
        text->text.clear();
    }
    WindowManager::CloseTopDialogByName(std::string(UINAME));
}

void ILLoadingUI::Unhook()
{
    SecondTicker::RemoveHandler(SecondHandler());
}

void ILLoadingUI::Hiding()
{
    Unhook();
    ++run_;
    ILDialog::Hiding();
}

void ILLoadingUI::Destroy()
{
    Unhook();
    ++run_;
    // A callback still waiting here is dropped without being run.
    callBack = {};
    ILDialog::Destroy();
}

}  // namespace Quillmere::UI
