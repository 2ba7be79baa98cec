/*
 * Connects the lotto system to its windows: Install fills two static hooks of ILDrawLottoSystem,
 * which open the chooser and enter the draw window, and Define registers the three window classes
 * with a module domain, the jackpot one as a dialog and the others as activities.
 */
#include "lobby/drawlotto/ui/ILDrawLottoWindows.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/window/WindowClasses.h"
#include "lobby/drawlotto/ILDrawLottoSystem.h"
#include "lobby/drawlotto/ui/ILDrawLottoChooseUI.h"
#include "lobby/drawlotto/ui/ILDrawLottoJackpotUI.h"
#include "lobby/drawlotto/ui/ILDrawLottoUI.h"

namespace Quillmere::UI
{

void ILDrawLottoWindows::Install()
{
    ILDrawLottoSystem::openChooser = []
    { WindowManager::OpenWindow(std::string(ILDrawLottoChooseUI::UINAME)); };
    ILDrawLottoSystem::openDrawWindow = [](std::int32_t kind, ILDrawLottoData* data)
    { ILDrawLottoChooseUI::OnClickGotoDrawLotto(kind, data); };
}

void ILDrawLottoWindows::Define(dm::engine::module::ModuleDomain& domain)
{
    DefineWindowClass<ILDrawLottoUI, ILActivity>(domain);
    DefineWindowClass<ILDrawLottoChooseUI, ILActivity>(domain);
    DefineWindowClass<ILDrawLottoJackpotUI, ILDialog>(domain);
}

}  // namespace Quillmere::UI
