#pragma once

#include "engine/ui/Selectable.h"

#include "ui/text/TextRe.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILDeleteAccountUINodes.h"

namespace Quillmere::UI
{

/// "Player/ILDeleteAccountUI": asks the server to delete the account after a confirmation; the game quits
/// once the server answered. The next log-in offers to cancel the deletion. Main thread.
class ILDeleteAccountUI : public ILHookedWindow<ILDialog>, public ILDeleteAccountUINodes
{
public:
    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void ClickOkbtn();
    void CloseUI();

private:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI
