/*
 * Runs a dialog whose buttons are hooked up in Init and unhooked in Destroy, with Show filling in
 * the content for one use. The pending callback lives in _clickCallback from Show until OK takes
 * it or Hiding or Destroy drops it, so it runs at most once. Show does not open the window; it
 * only fills it.
 */
#include "ui/system/MessageBoxUI.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "ui/windows/WindowManager.h"

namespace Quillmere::UI
{

namespace
{

ExtensionUtil::ClickCallback Ok(MessageBoxUI* box)
{
    return ExtensionUtil::ClickCallback::Bind<&MessageBoxUI::ClickOkbtnHandler>(box);
}

ExtensionUtil::ClickCallback Cancel(MessageBoxUI* box)
{
    return ExtensionUtil::ClickCallback::Bind<&MessageBoxUI::ClickCancelbtnHandler>(box);
}

void SetPlain(dm::engine::ui::Text* label, const std::string& text)
{
    if (label != nullptr)
    {
        label->term.clear();
        label->SetText(text);
    }
}

}  // namespace

void MessageBoxUI::Init(BaseWindow& win)
{
    BaseDialog::Init(win);
    auto* canvas = windowRoot.Get();
    // Without a canvas the refs stay empty and no click events are added.
    if (canvas == nullptr)
    {
        return;
    }
    auto& t = canvas->GetTransform();
    sdesp = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "tipdesp");
    stittle = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "ComPanel/title");
    okbtn = ExtensionUtil::FindGo(t, "btng/okbtn");
    cancelbtn = ExtensionUtil::FindGo(t, "btng/cancelbtn");
    closebtn = ExtensionUtil::FindGo(t, "ComPanel/closebtn");
    ExtensionUtil::AddClickEvent(okbtn.Get(), Ok(this));
    ExtensionUtil::AddClickEvent(cancelbtn.Get(), Cancel(this));
    // The close button shares the cancel handler, so both dismiss the box without running the
    // callback.
    ExtensionUtil::AddClickEvent(closebtn.Get(), Cancel(this));
}

void MessageBoxUI::Show(const std::string& text, std::function<void()> callback, const std::string& title,
                        bool twoButtons)
{
    _clickCallback = std::move(callback);
    SetPlain(sdesp.Get(), text);
    SetPlain(stittle.Get(), title);
    MonoUtils::SetActive(cancelbtn.Get(), twoButtons);
}

void MessageBoxUI::ClickOkbtnHandler()
{
    // Closed first, so the callback may open the box again with new texts.
    std::function<void()> callback = std::move(_clickCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. Taking the
    // callback out before Close also matters because Hiding clears the member.
    _clickCallback = nullptr;
    Close();
    if (callback)
    {
        callback();
    }
}

void MessageBoxUI::ClickCancelbtnHandler()
{
    Close();
}

void MessageBoxUI::Close()
{
    // This box's own window, on whichever layer it is shown: the box may be open as a dialog and as a
    // top dialog at once, and closing by name would close the other one.
    if (window == nullptr || !WindowManager::CloseUI(window, WindowType::Dialog, false))
    {
        WindowManager::CloseUI(window, WindowType::TopDialog, false);
    }
}

void MessageBoxUI::Hiding()
{
    // Dropped on hiding, so a callback left from a cancelled use cannot run in a later one.
    _clickCallback = nullptr;
    BaseDialog::Hiding();
}

void MessageBoxUI::Destroy()
{
    // Events are removed before the refs are emptied, because the refs are the way to the buttons.
    ExtensionUtil::RemoveClickEvent(okbtn.Get(), Ok(this));
    ExtensionUtil::RemoveClickEvent(cancelbtn.Get(), Cancel(this));
    ExtensionUtil::RemoveClickEvent(closebtn.Get(), Cancel(this));
    okbtn = {};
    cancelbtn = {};
    closebtn = {};
    _clickCallback = nullptr;
    BaseDialog::Destroy();
}

}  // namespace Quillmere::UI
