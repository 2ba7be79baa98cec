/*
 * Tracks why the wait mask is up as bits in one static set, opening the mask while the set is
 * non-empty and closing it once the set is empty. Each showing restarts a countdown driven by the
 * second ticker, which at its end clears every reason at once.
 */
#include "lobby/base/window/ILLoadingMaskUI.h"

#include "core/time/SecondTicker.h"

#include "ui/windows/WindowManager.h"

namespace Quillmere::UI
{

void ILLoadingMaskUI::Show(int reasons)
{
    _showstatus |= reasons;
    if (_showstatus > 0)
    {
        WindowManager::OpenTopDialog(std::string(UINAME), TopDialogLayer::Wait);
    }
}

void ILLoadingMaskUI::Close(int reasons)
{
    // With both reasons held (3), Close(1) leaves 2 and the mask stays; Close(2) then reaches 0
    // and closes it.
    _showstatus &= ~reasons;
    if (_showstatus == 0)
    {
        WindowManager::CloseTopDialogByName(std::string(UINAME));
    }
}

void ILLoadingMaskUI::ForceClose()
{
    _showstatus = 0;
    WindowManager::CloseTopDialogByName(std::string(UINAME));
}

void ILLoadingMaskUI::Init(BaseWindowPtr win)
{
    clickoutclose = false;
    showAnimation = false;
    _secCount = 0;
    ILDialog::Init(win);
}

void ILLoadingMaskUI::Enter()
{
    ILDialog::Enter();
    _secCount = AUTO_CLOSE_SECOND;
    SecondTicker::AddHandler(SecondHandler());
}

void ILLoadingMaskUI::OnSecond()
{
    if (_secCount < 1)
    {
        return;
    }
    --_secCount;
    // Tested only on the step from 1 to 0.
    if (_secCount == 0 &&
        !HasShowStatus(static_cast<int>(Quillmere::Define::MaskLoadingEventType::TCPReconnect)))
    {
        ForceClose();
    }
}

void ILLoadingMaskUI::Hiding()
{
    _secCount = 0;
    SecondTicker::RemoveHandler(SecondHandler());
    ILDialog::Hiding();
}

void ILLoadingMaskUI::Destroy()
{
    SecondTicker::RemoveHandler(SecondHandler());
    ILDialog::Destroy();
}

}  // namespace Quillmere::UI
