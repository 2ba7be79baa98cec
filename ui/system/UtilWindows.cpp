/*
 * Turns plain function calls into window openings. Each message box or alert function packs its
 * arguments into a WindowCallback and passes it to WindowManager, which hands it the window once
 * that is ready; the callback then fills the window through its concrete class. The box overloads
 * differ only in title, button count and whether they go through OpenBox or OpenTopBox.
 * ShowUIScene stands apart and works on the cameras directly.
 */
#include "ui/system/UtilWindows.h"

#include "core/util/MonoUtils.h"

#include "ui/system/AlertUI.h"
#include "ui/system/MessageBoxUI.h"
#include "ui/windows/SWindow.h"
#include "ui/windows/WindowManager.h"

namespace Util
{

using Quillmere::UI::AlertUI;
using Quillmere::UI::BaseWindow;
using Quillmere::UI::MessageBoxUI;
using Quillmere::UI::TopDialogLayer;
using Quillmere::UI::WindowManager;

namespace
{

// The opener cannot call the window at once: it may have to load first. The callback does, with the
// captured arguments, also when the window was open already.
Quillmere::UI::WindowCallback ShowBox(std::string desp, std::string title, ClickCallback callback,
                                      bool twoButtons)
{
    // The texts are owned by the lambda, because the caller's strings may be gone by the time the
    // window has loaded.
    return [desp = std::move(desp), title = std::move(title), callback = std::move(callback),
            twoButtons](BaseWindow& win)
    {
        // BaseWindow carries the concrete window in SWin; if that is not a message box, the cast
        // gives null and nothing is shown.
        if (auto* box = dynamic_cast<MessageBoxUI*>(win.SWin.get()))
        {
            // The lambda is not mutable, so its captures are const here and the click callback
            // cannot be moved out of it.
            box->Show(desp, callback, title, twoButtons);
        }
    };
}

void OpenBox(std::string desp, std::string title, ClickCallback callback, bool twoButtons)
{
    WindowManager::OpenDialog(std::string(MessageBoxUI::UINAME),
                              ShowBox(std::move(desp), std::move(title), std::move(callback), twoButtons),
                              false, false, true);
}

// Same box and same flags as OpenBox; only the opener and the layer differ, so a change to one
// usually belongs in both.
void OpenTopBox(std::string desp, std::string title, ClickCallback callback, bool twoButtons,
                TopDialogLayer layer)
{
    WindowManager::OpenTopDialog(std::string(MessageBoxUI::UINAME), layer,
                                 ShowBox(std::move(desp), std::move(title), std::move(callback), twoButtons),
                                 false, false, true);
}

// Alerts have no choice of layer: text and number alerts both open the same window at
// SystemNotice.
void OpenAlert(Quillmere::UI::WindowCallback show)
{
    WindowManager::OpenTopDialog(std::string(AlertUI::UINAME), TopDialogLayer::SystemNotice, std::move(show),
                                 false, false, true);
}

}  // namespace

// Without a title parameter the box receives an empty title, here and in the other short
// overloads.
void MessageBoxTwoBtn(const std::string& desp, ClickCallback clickCallback)
{
    OpenBox(desp, "", std::move(clickCallback), true);
}

void MessageBoxTwoBtn(const std::string& desp, const std::string& title, ClickCallback clickCallback)
{
    OpenBox(desp, title, std::move(clickCallback), true);
}

void MessageBoxOneBtn(const std::string& desp, ClickCallback clickCallback)
{
    OpenBox(desp, "", std::move(clickCallback), false);
}

void MessageBoxOneBtn(const std::string& desp, const std::string& title, ClickCallback clickCallback)
{
    OpenBox(desp, title, std::move(clickCallback), false);
}

void MessageBoxTwoBtn(const std::string& desp, ClickCallback clickCallback, TopDialogLayer layer)
{
    OpenTopBox(desp, "", std::move(clickCallback), true, layer);
}

void MessageBoxTwoBtn(const std::string& desp, const std::string& title, ClickCallback clickCallback,
                      TopDialogLayer layer)
{
    OpenTopBox(desp, title, std::move(clickCallback), true, layer);
}

void MessageBoxOneBtn(const std::string& desp, ClickCallback clickCallback, TopDialogLayer layer)
{
    OpenTopBox(desp, "", std::move(clickCallback), false, layer);
}

void MessageBoxOneBtn(const std::string& desp, const std::string& title, ClickCallback clickCallback,
                      TopDialogLayer layer)
{
    OpenTopBox(desp, title, std::move(clickCallback), false, layer);
}

// Both str and alert are captured by value, since str is only a reference to the caller's text.
void ShowAlert(const std::string& str, Quillmere::Define::AlertType alert)
{
    OpenAlert(
        [str, alert](BaseWindow& win)
        {
            if (auto* ui = dynamic_cast<AlertUI*>(win.SWin.get()))
            {
                ui->ShowAlert(str, alert);
            }
        });
}

// The row is fixed to NumberJump; for start 10, end 25, pre "+" and an empty suf, those four
// values reach the window unchanged and the counting is done there.
void ShowNumberAlert(int start, int end, const std::string& pre, const std::string& suf)
{
    OpenAlert(
        [start, end, pre, suf](BaseWindow& win)
        {
            if (auto* ui = dynamic_cast<AlertUI*>(win.SWin.get()))
            {
                ui->ShowNumberAlert(start, end, pre, suf, Quillmere::Define::AlertType::NumberJump);
            }
        });
}

// Pass the same camera when showing and when hiding, as nothing here remembers which one was
// changed.
void ShowUIScene(bool isShow, dm::engine::scene::GameObject* sceneTransform,
                 dm::engine::render::Camera* sceneCamera)
{
    if (isShow)
    {
        WindowManager::ChangeToCameraRenderOverlayType(sceneCamera);
    }
    else
    {
        WindowManager::ChangeToCameraRenderBaseType(sceneCamera);
    }
    // In both directions the camera type changes before the scene object is switched.
    MonoUtils::SetActive(sceneTransform, isShow);
}

}  // namespace Util
