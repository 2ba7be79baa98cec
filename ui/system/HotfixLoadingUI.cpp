/*
 * Shows start-up progress and asks questions on a confirm board. Init finds the widgets by path,
 * writes the first texts and hides the board; the setters then update the tip, ratio and bar. The
 * three Show methods all go through Ask, which stores the callbacks and the close rule that the
 * two click handlers later read. There is one board, so a new question replaces the previous one
 * and its callbacks.
 */
#include "ui/system/HotfixLoadingUI.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/MonoUtils.h"

namespace Quillmere::UI
{

using Quillmere::Define::GlobleDefine;

namespace
{

// Null labels are ignored, so text setters may be called even when Init found no canvas or the
// template lacks a label.
void Write(dm::engine::ui::Text* label, const std::string& text)
{
    if (label != nullptr)
    {
        label->term.clear();
        label->SetText(text);
    }
}

std::string Tip(int index)
{
    return GlobleDefine::GetCurrentLanString(index);
}

ExtensionUtil::ClickCallback Ok(HotfixLoadingUI* ui)
{
    return ExtensionUtil::ClickCallback::Bind<&HotfixLoadingUI::ClickConfirmOKHandle>(ui);
}

ExtensionUtil::ClickCallback Cancel(HotfixLoadingUI* ui)
{
    return ExtensionUtil::ClickCallback::Bind<&HotfixLoadingUI::ClickConfirmCancelHandle>(ui);
}

}  // namespace

void HotfixLoadingUI::Init(BaseWindow& win)
{
    BaseActivity::Init(win);
    showAnimation = false;
    auto* canvas = windowRoot.Get();
    if (canvas == nullptr)
    {
        return;
    }
    auto& t = canvas->GetTransform();
    using dm::engine::ui::Text;
    progress = ExtensionUtil::FindComponent<dm::engine::ui::Slider>(t, "progress");
    ratio = ExtensionUtil::FindComponent<Text>(t, "ratio");
    tip = ExtensionUtil::FindComponent<Text>(t, "tip");
    title = ExtensionUtil::FindComponent<Text>(t, "confirm/title");
    confirm = ExtensionUtil::FindGo(t, "confirm");
    confirmdesp = ExtensionUtil::FindComponent<Text>(t, "confirm/desp");
    confirmOkbtn = ExtensionUtil::FindGo(t, "confirm/btns/okbtn");
    confirmCancelbtn = ExtensionUtil::FindGo(t, "confirm/btns/cancelbtn");
    confirmOktxt = ExtensionUtil::FindComponent<Text>(t, "confirm/btns/okbtn/TextRe");
    confirmCanceltxt = ExtensionUtil::FindComponent<Text>(t, "confirm/btns/cancelbtn/TextRe");
    handlep = ExtensionUtil::FindComponent<dm::engine::ui::RectTransform>(t, "progress/handlep");
    if (auto* handle = handlep.Get())
    {
        // The template's position is kept for its y; SetProgress replaces only x.
        handlepos = handle->anchoredPosition;
    }
    Write(tip.Get(), Tip(0));
    Write(title.Get(), Tip(11));
    Write(ratio.Get(), "");
    MonoUtils::SetActive(confirm.Get(), false);
    SetTip(Tip(0));
    SetProgress(0.0f);
    ExtensionUtil::AddClickEvent(confirmOkbtn.Get(), Ok(this));
    ExtensionUtil::AddClickEvent(confirmCancelbtn.Get(), Cancel(this));
}

void HotfixLoadingUI::SetTip(const std::string& text)
{
    Write(tip.Get(), text);
}

void HotfixLoadingUI::SetProgressTip(const std::string& text)
{
    Write(ratio.Get(), text);
}

void HotfixLoadingUI::SetProgress(float value)
{
    auto* handle = handlep.Get();
    // Without a handle the method ends here, before the bar is set.
    if (handle == nullptr)
    {
        return;
    }
    float v = value;
    if (auto* bar = progress.Get())
    {
        bar->SetValue(value);
        // Read back from the bar so the handle follows the clamped value; with no bar the raw
        // value is used.
        v = bar->Value();
    }
    // Maps 0 to -783, 0.5 to 0 and 1 to 783, so the handle travels the full 1566 centred on zero.
    handlepos.x = v * PROGRESS_W - PROGRESS_WHALF;
    handle->anchoredPosition = {handlepos.x, handlepos.y};
}

void HotfixLoadingUI::Ask(std::string text, std::string okCaption, bool cancelShown, bool closeOnOk,
                          std::function<void()> ok, std::function<void()> cancel)
{
    _confirmOkCallback = std::move(ok);
    _confirmCancelCallback = std::move(cancel);
    // Read on the OK click: true hides the board before the callback, false leaves it up, so OK
    // can be pressed again and runs the same callback again.
    isCloseTipboard = closeOnOk;
    Write(confirmdesp.Get(), text);
    Write(confirmOktxt.Get(), okCaption);
    MonoUtils::SetActive(confirmCancelbtn.Get(), cancelShown);
    if (cancelShown)
    {
        Write(confirmCanceltxt.Get(), Tip(4));
    }
    MonoUtils::SetActive(confirm.Get(), true);
}

void HotfixLoadingUI::ShowResourceError(std::function<void()> ok, std::function<void()> cancel)
{
    Ask(Tip(1), Tip(5), false, true, std::move(ok), std::move(cancel));
}

void HotfixLoadingUI::ShowNewPackageTip(std::function<void()> ok, std::function<void()> cancel)
{
    Ask(Tip(10), Tip(2), false, false, std::move(ok), std::move(cancel));
}

void HotfixLoadingUI::ShowResourceNeedDownload(std::function<void()> ok, std::function<void()> cancel,
                                               int sizeMB)
{
    // Zero, negative sizes and 1 all show as 1, while 2 and above show unchanged.
    const int shown = sizeMB < 2 ? 1 : sizeMB;
    Ask(Tip(3) + std::to_string(shown) + "MB", Tip(2), true, true, std::move(ok), std::move(cancel));
}

void HotfixLoadingUI::CloseConfirm()
{
    MonoUtils::SetActive(confirm.Get(), false);
}

void HotfixLoadingUI::ClickConfirmOKHandle()
{
    // The board is hidden before the callback runs, because the callback may ask the next
    // question; hiding it afterwards would take that new question away.
    if (isCloseTipboard)
    {
        CloseConfirm();
    }
    // Copied because a callback that calls a Show method overwrites this member while it is still
    // executing.
    if (auto ok = _confirmOkCallback)
    {
        ok();
    }
}

void HotfixLoadingUI::ClickConfirmCancelHandle()
{
    CloseConfirm();
    if (auto cancel = _confirmCancelCallback)
    {
        cancel();
    }
}

void HotfixLoadingUI::Destroy()
{
    // Callbacks go first, which also releases whatever they captured. The click events must be
    // removed while the button refs are still set, since Get() on the emptied refs would no longer
    // reach the buttons.
    _confirmOkCallback = nullptr;
    _confirmCancelCallback = nullptr;
    ExtensionUtil::RemoveClickEvent(confirmOkbtn.Get(), Ok(this));
    ExtensionUtil::RemoveClickEvent(confirmCancelbtn.Get(), Cancel(this));
    confirmOkbtn = {};
    confirmCancelbtn = {};
    BaseActivity::Destroy();
}

}  // namespace Quillmere::UI
