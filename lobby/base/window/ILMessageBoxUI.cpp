/*
 * Fills the box from a request and turns its clicks into a close followed by the matching
 * callback. Init binds the layout nodes and hooks the buttons, which stay hooked until Destroy,
 * while Show may refill the box many times in between. Callbacks and the layer belong to one
 * showing: Hiding clears them, so a click handler must copy its callback before it closes the box.
 */
#include "lobby/base/window/ILMessageBoxUI.h"

#include "engine/scene/GameObject.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"

#include "ui/windows/WindowManager.h"

namespace Quillmere::UI
{

namespace
{

// A label shows the translation of `key` when `given` is empty, else `given` as it is.
void SetLabel(dm::engine::ui::Text* label, const std::string& given, std::string_view key)
{
    if (label == nullptr)
    {
        return;
    }
    if (given.empty())
    {
        label->SetTerm(std::string(key));
    }
    else
    {
        label->term.clear();
        label->text = given;
    }
    label->SetVerticesDirty();
}

void SetShown(dm::engine::ui::Button* button, bool shown)
{
    if (button != nullptr)
    {
        button->GetGameObject().SetActive(shown);
    }
}

}  // namespace

void ILMessageBoxUI::Init(BaseWindowPtr win)
{
    // Binding comes before hooking, since Hook reads the button references that the binding fills.
    InitBound<ILMessageBoxUINodes>(win, *this);
    Hook(true);
}

void ILMessageBoxUI::Hook(bool on)
{
    // The delegates are built anew from the same method and object on each call, for hooking and
    // unhooking alike. The cancel and close buttons share one handler, so both run the cancel
    // callback.
    const auto ok = ExtensionUtil::ClickCallback::Bind<&ILMessageBoxUI::ClickOk>(this);
    const auto cancel = ExtensionUtil::ClickCallback::Bind<&ILMessageBoxUI::ClickCancel>(this);
    HookClicks({{okbtn.Get(), ok}, {cancelbtn.Get(), cancel}, {closebtn.Get(), cancel}}, on);
}

void ILMessageBoxUI::Show(const std::string& desp, Callback clickCallback, Callback clickCancelCallback,
                          const std::string& title, bool is2btn, const std::string& okbtntxt,
                          const std::string& cancelbtntxt, int size, bool ableCancelClose)
{
    // Refilling a shown box replaces both callbacks; those of the earlier request are dropped
    // without being run.
    _clickCallback = std::move(clickCallback);
    _clickCancelCallback = std::move(clickCancelCallback);
    ableCancelClosed = ableCancelClose;
    // One flag governs the close button, a tap on the mask and the answer of AbleCancelClose.
    SetShown(closebtn.Get(), ableCancelClose);
    SetLabel(stitle.Get(), title, "COMMON_TIPS_TITLE");
    if (auto* text = sdesp.Get())
    {
        text->term.clear();
        text->text = desp;
        text->SetVerticesDirty();
    }
    SetDesAlignment(MIDDLE_CENTER);
    SetShown(cancelbtn.Get(), is2btn);
    SetLabel(oktxt.Get(), okbtntxt, "MENU_OK");
    SetLabel(canceltxt.Get(), cancelbtntxt, "MENU_CANCEK");
    if (size < 0 || size >= static_cast<int>(BOX_SIZE.size()))
    {
        BDebug::LogError("ILMessageBoxUI: size " + std::to_string(size) + " is not 0, 1 or 2; 0 is used");
        size = 0;
    }
    // Axis 0 takes the width and axis 1 the height: size 1 makes the panel 974 by 695.
    if (auto* rect = panelrect.Get())
    {
        rect->SetSizeWithCurrentAnchors(0, BOX_SIZE[static_cast<std::size_t>(size)].x);
        rect->SetSizeWithCurrentAnchors(1, BOX_SIZE[static_cast<std::size_t>(size)].y);
    }
}

void ILMessageBoxUI::Show(const std::string& desp, Callback clickCallback, const std::string& title,
                          bool is2btn, int size)
{
    // The short forms have no cancel callback, so cancelling only closes the box. Here the empty
    // button texts also select the translated defaults.
    Show(desp, std::move(clickCallback), {}, title, is2btn, {}, {}, size, true);
}

void ILMessageBoxUI::Show(const std::string& desp, Callback clickCallback, const std::string& title,
                          bool is2btn, const std::string& okbtntxt, const std::string& cancelbtntxt, int size)
{
    Show(desp, std::move(clickCallback), {}, title, is2btn, okbtntxt, cancelbtntxt, size, true);
}

void ILMessageBoxUI::SetDesAlignment(int alignment)
{
    // Codes outside 0 to 8 leave the alignment as it was.
    if (auto* text = sdesp.Get(); text != nullptr && alignment >= 0 && alignment <= 8)
    {
        text->alignment = static_cast<dm::engine::ui::TextAnchor>(alignment);
        text->SetVerticesDirty();
    }
}

void ILMessageBoxUI::Close()
{
    // -1 stands for the ordinary dialog layer; another value, set through SetTopDialogLayer, means
    // the box was opened as a top dialog and has to be closed there.
    if (topDialogLayer == -1)
    {
        WindowManager::CloseDialog(std::string(UINAME), false);
    }
    else
    {
        WindowManager::CloseTopDialogByName(std::string(UINAME));
    }
}

void ILMessageBoxUI::ClickOk()
{
    // Closing drops the callbacks: the one to run is kept first, and it may open the box again.
    Callback kept = _clickCallback;
    Close();
    if (kept)
    {
        kept();
    }
}

void ILMessageBoxUI::ClickCancel()
{
    Callback kept = _clickCancelCallback;
    Close();
    if (kept)
    {
        kept();
    }
}

void ILMessageBoxUI::ClickMaskUI(dm::engine::ui::PointerEventData& /*evt*/)
{
    // A tap on the mask closes the box without running either callback.
    if (ableCancelClosed)
    {
        Close();
    }
}

void ILMessageBoxUI::Hiding()
{
    _clickCallback = {};
    _clickCancelCallback = {};
    // Back to the default, so the next showing does not inherit this one's layer.
    topDialogLayer = -1;
    ILDialog::Hiding();
}

void ILMessageBoxUI::Destroy()
{
    Hook(false);
    _clickCallback = {};
    _clickCancelCallback = {};
    topDialogLayer = -1;
    ILDialog::Destroy();
}

}  // namespace Quillmere::UI
